// The selections window's open selection: the detail page (folder path,
// name, note), its changed mark and the selections tree's callbacks.
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/ui/bookmarks/bookmarks_tree.h"
#include "client/ui/pickers/selection_names.h"
#include "client/ui/pickers/selections_tree.h"
#include "client/ui/selections/selections_window.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {

// Needs pnlRight with its vertical layout and splPreview to exist already. The heading goes in
// above whatever the layout holds, the tabs below it.
void TfrmSelections4::CreateDetail() {
    auto* right = static_cast<QVBoxLayout*>(pnlRight->layout());
    pnlCurrentSelection = new QLabel(pnlRight);
    pnlCurrentSelection->setObjectName("pnlCurrentSelection");
    QFont bold = pnlCurrentSelection->font();
    bold.setBold(true);
    pnlCurrentSelection->setFont(bold);
    right->insertWidget(0, pnlCurrentSelection);
    pgcSelection = new QTabWidget(pnlRight);
    pgcSelection->setObjectName("pgcSelection");
    tabTitle = new QWidget;
    tabTitle->setObjectName("tabTitle");
    auto* titleLayout = new QVBoxLayout(tabTitle);
    scbDetails = new QScrollArea(tabTitle);
    scbDetails->setObjectName("scbDetails");
    scbDetails->setWidgetResizable(true);
    auto* details = new QWidget;
    auto* form = new QFormLayout(details);
    cmbPath = new QComboBox(details);
    cmbPath->setObjectName("cmbPath");
    cmbPath->setEditable(true);
    txtName = new QLineEdit(details);
    txtName->setObjectName("txtName");
    mmoNote = new QPlainTextEdit(details);
    mmoNote->setObjectName("mmoNote");
    // The labels stay empty here; TranslateSelections fills them by row number, so the order of
    // these three rows must match its table.
    form->addRow(new QLabel(details), cmbPath);
    form->addRow(new QLabel(details), txtName);
    form->addRow(new QLabel(details), mmoNote);
    scbDetails->setWidget(details);
    titleLayout->addWidget(scbDetails);
    tabObjects = new QWidget;
    tabObjects->setObjectName("tabObjects");
    auto* objectsLayout = new QVBoxLayout(tabObjects);
    objectsLayout->setContentsMargins(0, 0, 0, 0);
    // Adding the splitter to this layout moves it, with the object list and preview, from its
    // former parent onto the objects tab.
    objectsLayout->addWidget(splPreview);
    pgcSelection->addTab(tabTitle, {});
    pgcSelection->addTab(tabObjects, {});
    right->addWidget(pgcSelection, 1);
    connect(cmbPath, &QComboBox::editTextChanged, this, [this] { TextChanged(); });
    connect(txtName, &QLineEdit::textChanged, this, [this] { TextChanged(); });
    connect(mmoNote, &QPlainTextEdit::textChanged, this, [this] { TextChanged(); });
    // The path and name signals above fire on each change of text, while this one waits for Enter
    // or loss of focus, so the node is not moved in the tree for every half-typed folder.
    connect(cmbPath->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (Tree->Current && !loading_) Tree->SetNodePath(Tree->Current, GetFullName());
    });
}

// Joins folder and name with one backslash: "A\B" or "A\B\" with "C" gives "A\B\C". A blank folder
// gives the name alone, and that test also guarantees that path.back() has a character to read.
// Blanks around a non-blank folder are kept.
std::string TfrmSelections4::GetFullName() const {
    const std::string name = txtName->text().toStdString();
    std::string path = cmbPath->currentText().toStdString();
    if (QString::fromStdString(path).trimmed().isEmpty()) return name;
    if (path.back() != '\\') path += '\\';
    return path + name;
}

// Splits at the last backslash, so "A\B\C" becomes folder "A\B" and name "C"; a name without one
// clears the folder. The two fields change one after the other, so callers that fill in a record
// set loading_ to keep TextChanged from acting on the half-set name. The check at the end is then
// the only one made.
void TfrmSelections4::SetFullName(const std::string& name) {
    const size_t slash = name.rfind('\\');
    txtName->setText(QString::fromStdString(slash == std::string::npos ? name : name.substr(slash + 1)));
    cmbPath->setEditText(slash == std::string::npos ? QString() : QString::fromStdString(name.substr(0, slash)));
    if (txtName->hasFocus()) txtName->selectAll();
    Tree->ValidateSelectionName(name);
}

void TfrmSelections4::FillPathList() {
    const QString text = cmbPath->currentText();
    // Clearing and refilling the combo changes its edit text. With its signals blocked this does
    // not count as an edit by the user, and the text kept above is put back at the end.
    QSignalBlocker block(cmbPath);
    cmbPath->clear();
    for (const std::string& path : Tree->GetFolderPaths()) cmbPath->addItem(QString::fromStdString(path));
    cmbPath->setEditText(text);
}

void TfrmSelections4::TextChanged() {
    if (loading_) return;
    Tree->ValidateSelectionName(GetFullName());
    SetModified(true);
}

// Only raises the mark or redraws: false never clears Tree->Modified, which SelectionSaved does
// itself. Calling it with false is therefore a harmless way to renew the heading, the row count
// and the actions, and an asterisk already shown remains.
void TfrmSelections4::SetModified(bool flag) {
    if (Tree->Current && Tree->IsSelectionNode(Tree->Current)) {
        if (flag && !loading_) Tree->Modified = true;
        pnlCurrentSelection->setText(QString::fromStdString("  " + GetFullName() + (Tree->Modified ? "*" : "")));
    } else {
        pnlCurrentSelection->setText(QString::fromStdString("  " + LangConst("LB_TEMPSCHEDTASK", "Nová úloha")));
    }
    UpdateStatus(16);
    UpdateSelectionActions();
}

bool TfrmSelections4::IsModified() const {
    return Tree->Current && Tree->IsSelectionNode(Tree->Current) && Tree->Modified;
}

// Fills selection from the fields, not from the tree's record. Name is the full path and Caption
// is derived from it, so Name has to be set first. A null stream means that only the texts are
// wanted and the rows are not written.
void TfrmSelections4::CollectSelectionData(TSelection& selection, std::string* stream) {
    // The name goes with the rest, so that the tree's checks of a stored name apply to it.
    selection.Note = mmoNote->toPlainText().toStdString();
    selection.Name = GetFullName();
    selection.Caption = SelectionCaptionOf(selection.Name);
    selection.UserName = GetSecurityUser();
    if (stream) *stream = Rows.WriteObjectsDataset();
}

// Empties the list at once so that the previous selection's objects are not shown during the load.
// The page is chosen only when the panel was hidden; otherwise the user's current tab stays.
void TfrmSelections4::BeforeSelectionLoad() {
    UpdateStatus(8, LangConst("PG_LOADINGDATA", "Načítání dat..."));
    Rows.Clear();
    ShowRows();
    if (!pnlRight->isVisible()) ShowRight(1);
}

void TfrmSelections4::ShowRight(int page) {
    pnlRight->show();
    pgcSelection->setCurrentIndex(page);
}

void TfrmSelections4::ShowSelection(const TSelection* selection, const std::string* stream) {
    if (!selection) {
        pnlRight->hide();
    } else {
        // While this is set, changes to the fields cannot raise Tree->Modified, either through
        // TextChanged or through SetModified.
        loading_ = true;
        // Comes before SetFullName because it puts the old edit text back, which would overwrite
        // the new folder.
        FillPathList();
        SetFullName(selection->Name);
        mmoNote->setPlainText(QString::fromStdString(selection->Note));
        SetSecurityUser(selection->UserName);
        SetModified(false);
        // Without a stream the rows stay as they are and only the texts are replaced.
        if (stream) LoadObjects(*stream, ooReplace);
        if (!pnlRight->isVisible()) ShowRight(1);
        loading_ = false;
        // Repeated after the load because the group actions depend on whether Rows is empty.
        SetModified(false);
    }
    // 8 + 16: ends the loading message of BeforeSelectionLoad and renews the row count.
    UpdateStatus(24);
    UpdateSelectionActionsLater();
}

void TfrmSelections4::UpdateSelectionActionsLater() {
    // The tree calls back before its request is over; its state is final once it has returned.
    QMetaObject::invokeMethod(this, [this] { UpdateSelectionActions(); }, Qt::QueuedConnection);
}

void TfrmSelections4::SelectionSaved() {
    UpdateStatus(8);
    // Must precede SetModified(false), which would otherwise draw the asterisk again.
    Tree->Modified = false;
    SetModified(false);
    // The saved selection may have brought a new folder into the tree.
    FillPathList();
    UpdateSelectionActionsLater();
    if (TimerTag == 1) {
        // Cleared before the start, so one request restarts the timer once and later saves leave
        // it alone.
        TimerTag = 0;
        Timer.start();
    }
}

void TfrmSelections4::AddSelectionExecute() {
    TSelection* added = Tree->AddSelection();
    if (!added) return;
    loading_ = true;
    SetFullName(added->Name);
    mmoNote->setPlainText(QString::fromStdString(added->Note));
    SetSecurityUser(added->UserName);
    // Has to be off before SetModified(true) below, which ignores the flag during loading; the new
    // selection counts as changed from the start.
    loading_ = false;
    Rows.Clear();
    ShowRows();
    ShowRight(0);
    SetModified(true);
    txtName->setFocus();
}

void TfrmSelections4::DuplicateSelectionExecute() {
    if (!Tree->DuplicateSelection()) return;
    Rows.Clear();
    ShowRows();
    ShowRight(0);
    txtName->setFocus();
}

void TfrmSelections4::RefreshSelectionsExecute() {
    // When the list is not loaded, the open selection and its panel stay untouched.
    if (!Tree->LoadSelectionList()) return;
    vstObjects->clearSelection();
    vstObjects->SetFocusedNode(nullptr);
    pnlRight->hide();
}

void TfrmSelections4::UpdateSelectionActions() {
    // The base form's code can reach this before the tree has been created.
    if (!Tree) return;
    const bool idle = Connection && !Tree->Loading;
    const bool selection = Tree->Current && Tree->IsSelectionNode(Tree->Current);
    actAddSelection->setEnabled(idle);
    actEditSelection->setEnabled(idle && selection && !Tree->Modified);
    // Needs just a current node, so it is enabled for folders too, whereas opening and duplicating
    // need a selection without unsaved changes.
    actDeleteSelection->setEnabled(idle && Tree->Current);
    actDuplicateSelection->setEnabled(idle && selection && !Tree->Modified);
    actRefreshSelections->setEnabled(idle);
    actUpdateChanges->setEnabled(Connection && IsModified());
    for (QAction* action : GroupActions) action->setEnabled(!Rows.Empty());
    UpdateOutputActions();
    actRefreshDetails->setEnabled(Tree->IsStored(Tree->Current) && !Rows.Empty());
}

void TfrmSelections4::TranslateSelections() {
    const std::pair<QAction*, std::string> texts[] = {
        {actAddSelection, LangConst("SEL_ADDSELECTION", "Nový výběr")},
        {actEditSelection, LangConst("SEL_EDITSELECTION", "Otevřít výběr")},
        {actDeleteSelection, LangConst("SEL_DELETESELECTION", "Smazat výběr")},
        {actDuplicateSelection, LangConst("SEL_DUPLICATESELECTION", "Duplikovat výběr")},
        {actRefreshSelections, LangConst("SEL_REFRESHSELECTIONS", "Obnovit výběry")},
        {actUpdateChanges, LangConst("SEL_UPDATECHANGES", "Uložit výběr")},
        {SetActions[0], LangConst("SEL_UNION", "Sjednocení s výběrem")},
        {SetActions[1], LangConst("SEL_INTERSECTION", "Průnik s výběrem")},
        {SetActions[2], LangConst("SEL_SYMMETRICDIFFERENCE", "Symetrický rozdíl s výběrem")},
        {SetActions[3], LangConst("SEL_DIFFERENCE", "Rozdíl s výběrem")}};
    for (const auto& [action, text] : texts) action->setText(QString::fromStdString(text));
    pgcSelection->setTabText(0, QString::fromStdString(LangConst("SEL_DETAILTAB", "Popis")));
    pgcSelection->setTabText(1, QString::fromStdString(LangConst("SEL_OBJECTSTAB", "Objekty")));
    auto* form = static_cast<QFormLayout*>(scbDetails->widget()->layout());
    const std::pair<QWidget*, std::string> labels[3] = {{cmbPath, LangConst("SEL_PATHLABEL", "Složka")},
                                                        {txtName, LangConst("SEL_NAMELABEL", "Název")},
                                                        {mmoNote, LangConst("SEL_NOTELABEL", "Poznámka")}};
    for (int i = 0; i < 3; ++i) {
        const QString text = QString::fromStdString(labels[i].second);
        static_cast<QLabel*>(form->itemAt(i, QFormLayout::LabelRole)->widget())->setText(text);
        labels[i].first->setAccessibleName(text);
    }
    // Redraws the heading, whose text without an open selection is translated; an unsaved mark
    // survives.
    SetModified(false);
}

}  // namespace kx
