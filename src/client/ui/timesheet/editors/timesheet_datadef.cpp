// The time sheet designers' data definitions: the GROUPS and ITEMS roots
// with their statements, the SQL editor of the focused statement and the
// form page of the form definitions.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

#include "client/ui/scripting/script_editor_highlighters.h"
#include "client/ui/templates/template_popup.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/editors/timesheet_texts.h"
#include "client/ui/timesheet/editors/named_widget.h"

namespace kx {

namespace {

// The children a statement node is created with.
std::vector<int> StatementChildKinds(int kind) {
    // Only the select statements, kinds 1 and 7, bring parts with them. The kinds listed here
    // return an empty list themselves, which is what ends the recursion in AddDefinition after one
    // level.
    if (kind == 1) return {2, 3, 5};
    if (kind == 7) return {8, 9, 10, 11, 13};
    return {};
}

// These two kinds keep a serialized form description in their text instead of SQL. They are shown
// on the form page, and both the seSQL handler and acEditDataDefExecute must pass them by, or SQL
// text would overwrite the description.
bool IsFormKind(int kind) { return kind == 5 || kind == 13; }

// The object name is the key by which ShowDataDefPage finds the page again, so a renamed page
// needs the same change there and in DataDefFocusChanged.
QWidget* NamedPage(QStackedWidget* book, const char* name) {
    auto* page = new QWidget(book);
    page->setObjectName(name);
    book->addWidget(page);
    return page;
}

}  // namespace

// Climbs from the node to its ancestors and puts each name in front of what is collected so far. A
// node without a Parent adds nothing, and a null node gives an empty path. For a kind 2 node below
// a kind 1 statement, the first round yields the name of kind 2 and the second puts the name of
// kind 1 and a backslash before it.
std::string DefinitionNodePath(PVirtualNode node) {
    std::string path;
    for (; node && node->Parent; node = node->Parent) {
        const TTSDataItem* item = TTimeSheetEditors::DataItemOf(node);
        if (!item) break;
        path = path.empty() ? DataDefKindText(item->Kind) : DataDefKindText(item->Kind) + "\\" + path;
    }
    return path;
}

// Relies on CreateActions having run, because the actions are put on the tool bar and into the
// tree's menu here. The tab and the labels stay without captions until AfterLanguageChange fills
// them.
void TTimeSheetEditors::CreateDataDefPage() {
    tsDataDef = NamedWidget<QWidget>(pcDesigners, "tsDataDef");
    pcDesigners->addTab(tsDataDef, {});
    auto* layout = new QVBoxLayout(tsDataDef);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar3 = NamedWidget<QToolBar>(tsDataDef, "ToolBar3");
    ToolBar3->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : {acAddGroupSql, acAddItemSql, acEditDataDef, acDelDataDef}) ToolBar3->addAction(action);
    layout->addWidget(ToolBar3);
    auto* sSQL = new QSplitter(Qt::Vertical, tsDataDef);
    sSQL->setObjectName("sSQL");
    layout->addWidget(sSQL, 1);
    vstDataDef = NamedWidget<TVirtualStringTree>(sSQL, "vstDataDef", true);
    // The tree's menu offers the insert definitions besides what the tool bar has room for.
    vstDataDef->setContextMenuPolicy(Qt::ActionsContextMenu);
    vstDataDef->addActions({acAddGroupSql, acAddItemSql, acAddGroupIns, acAddItemIns, acEditDataDef, acDelDataDef});
    vstDataDef->setHeaderHidden(true);
    vstDataDef->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(vstDataDef, &QTreeView::doubleClicked, this, [this] {
        if (acEditDataDef->isEnabled()) acEditDataDefExecute();
    });
    // The page is loaded for the new node before the actions are updated. The node is read from
    // the tree when the signal comes, so this also covers a focus that has been cleared.
    connect(vstDataDef->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        DataDefFocusChanged(vstDataDef->FocusedNode());
        UpdateActions();
    });
    auto* pSQL = NamedWidget<QWidget>(sSQL, "pSQL");
    auto* sqlLayout = new QVBoxLayout(pSQL);
    sqlLayout->setContentsMargins(0, 0, 0, 0);
    pDataItem = NamedWidget<QWidget>(pSQL, "pDataItem");
    auto* itemLayout = new QHBoxLayout(pDataItem);
    itemLayout->setContentsMargins(4, 2, 4, 2);
    imgDataItem = NamedWidget<QLabel>(pDataItem, "imgDataItem");
    lbDataItem = NamedWidget<QLabel>(pDataItem, "lbDataItem");
    itemLayout->addWidget(imgDataItem);
    itemLayout->addWidget(lbDataItem, 1);
    sqlLayout->addWidget(pDataItem);
    nbDataDef = NamedWidget<QStackedWidget>(pSQL, "nbDataDef");
    sqlLayout->addWidget(nbDataDef, 1);
    // The first page added to a stacked widget becomes the current one, so nothing can be edited
    // before a definition gets the focus.
    NamedPage(nbDataDef, "Empty");
    QWidget* sqlPage = NamedPage(nbDataDef, "SQL");
    auto* sqlPageLayout = new QVBoxLayout(sqlPage);
    sqlPageLayout->setContentsMargins(0, 0, 0, 0);
    seSQL = NamedWidget<QsciScintilla>(sqlPage, "seSQL", true);
    seSQL->setUtf8(true);
    seSQL->setLexer(CreateSqlHighlighter(seSQL));
    sqlPageLayout->addWidget(seSQL);
    connect(seSQL, &QsciScintilla::textChanged, this, [this] {
        TTSDataItem* item = DataItemOf(vstDataDef->FocusedNode());
        // setText and clear raise textChanged just as typing does. Without the loadingNode_ test,
        // showing a statement would mark the template modified. The kind tests matter because
        // seSQL keeps its last text while a root or a form definition is focused, and that text
        // must not land in their items.
        if (loadingNode_ || !item || item->Kind == 0 || item->Kind == 6 || IsFormKind(item->Kind)) return;
        item->Text() = seSQL->text().toStdString();
        SetModified(true);
        // The new-item menus show the insert definitions.
        if (item->Kind == 4 || item->Kind == 12) emit DefinitionsChanged();
    });
    QWidget* formPage = NamedPage(nbDataDef, "Form");
    auto* formLayout = new QVBoxLayout(formPage);
    cbAllowForm = NamedWidget<QCheckBox>(formPage, "cbAllowForm");
    lbFormTemplate = NamedWidget<QLabel>(formPage, "lbFormTemplate");
    edFormTemplate = NamedWidget<QLineEdit>(formPage, "edFormTemplate");
    // The name is read-only because it belongs together with a location and a user. The template
    // picker sets all three at once, and typing a name would leave the other two pointing at
    // another template.
    edFormTemplate->setReadOnly(true);
    pFormPrms = NamedWidget<QWidget>(formPage, "pFormPrms");
    auto* prmsLayout = new QVBoxLayout(pFormPrms);
    prmsLayout->setContentsMargins(0, 0, 0, 0);
    edFormParams = NamedWidget<QLineEdit>(pFormPrms, "edFormParams");
    prmsLayout->addWidget(edFormParams);
    sbFormTemplate = NamedWidget<QToolButton>(formPage, "sbFormTemplate", true);
    sbFormTemplate->setText("...");
    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(edFormTemplate, 1);
    templateRow->addWidget(sbFormTemplate);
    formLayout->addWidget(cbAllowForm);
    formLayout->addWidget(lbFormTemplate);
    formLayout->addLayout(templateRow);
    formLayout->addWidget(pFormPrms);
    connect(sbFormTemplate, &QToolButton::clicked, this, [this] { sbFormTemplateClick(); });
    formLayout->addStretch(1);
    // toggled is raised by setChecked too, while textEdited comes only from the user's typing.
    // That is why loading a form has to hold back the check box in particular.
    connect(cbAllowForm, &QCheckBox::toggled, this, [this] { FormChanged(); });
    connect(edFormParams, &QLineEdit::textEdited, this, [this] { FormChanged(); });
    sSQL->setStretchFactor(0, 1);
    sSQL->setStretchFactor(1, 2);
}

// The node's Data carries a plain pointer whose object is owned by dataItems_. It is valid only as
// long as the entry of that node stays in the map. A null node, or Data of zero, gives a null
// pointer.
TTSDataItem* TTimeSheetEditors::DataItemOf(PVirtualNode node) {
    return node ? reinterpret_cast<TTSDataItem*>(node->Data) : nullptr;
}

// Creates the node, its item and, by calling itself, the empty parts of a select statement: kind 1
// makes four nodes in all, kind 7 six, kind 4 just one. A null parent makes a top-level node. The
// modified flag is left alone, so that loading can use this method too; callers acting for the
// user set it themselves.
PVirtualNode TTimeSheetEditors::AddDefinition(PVirtualNode parent, int kind, const std::string& text) {
    PVirtualNode node = vstDataDef->AddChild(parent, DataDefKindText(kind));
    auto item = std::make_unique<TTSDataItem>();
    // Kind has to be set before Text() is used, since Text() picks the entry of Texts by Kind. In
    // the other order the text would go to entry 0 and be lost to later reads.
    item->Kind = uint8_t(kind);
    item->Text() = text;
    // The address is taken before the unique_ptr is moved into the map. The move hands over
    // ownership without moving the object, so the pointer in Data stays good.
    node->Data = reinterpret_cast<intptr_t>(item.get());
    dataItems_[node] = std::move(item);
    for (int child : StatementChildKinds(kind)) AddDefinition(node, child, {});
    return node;
}

// Looks at direct children only and returns the first match. An empty result can mean a null node,
// no such child or a child with no text; callers can't tell these apart.
std::string TTimeSheetEditors::ChildText(PVirtualNode node, int kind) {
    if (!node) return {};
    for (const auto& child : node->Children)
        if (TTSDataItem* item = DataItemOf(child.get()); item && item->Kind == kind) return item->Text();
    return {};
}

// Adds the roots without removing earlier ones, so the tree must be empty. LoadTemplate and
// NewTemplate see to that by calling CloseTemplate first.
void TTimeSheetEditors::CreateDefinitionRoots() {
    GroupsRoot = AddDefinition(nullptr, 0, {});
    ItemsRoot = AddDefinition(nullptr, 6, {});
    UpdateActions();
}

void TTimeSheetEditors::LoadDefinitions(const TTimeSheetTemplate& tmpl) {
    vstDataDef->BeginUpdate();
    CreateDefinitionRoots();
    // One row for each root lets the same loop load groups and items: the kinds to create, how
    // many there are, and the template's getters as member pointers.
    struct TPart {
        PVirtualNode Root;
        int SelectKind, InsertKind, SelectCount, InsertCount;
        std::string (TTimeSheetTemplate::*Select)(int, XmlNode*) const;
        std::string (TTimeSheetTemplate::*Insert)(int, XmlNode*) const;
    };
    const TPart parts[] = {
        {GroupsRoot, 1, 4, tmpl.GetGroupSelectCount(), tmpl.GetGroupInsertCount(), &TTimeSheetTemplate::GetGroupSelect,
         &TTimeSheetTemplate::GetGroupInsert},
        {ItemsRoot, 7, 12, tmpl.GetItemSelectCount(), tmpl.GetItemInsertCount(), &TTimeSheetTemplate::GetItemSelect,
         &TTimeSheetTemplate::GetItemInsert}};
    for (const TPart& part : parts) {
        for (int i = 0; i < part.SelectCount; ++i) {
            XmlNode element;
            // The getter also hands back the statement's XML element, from which the texts of the
            // parts are read below. AddDefinition has already made the part nodes, so they only
            // need filling. Two group selects and one group insert thus give 2 * 4 + 1 = 9 nodes
            // under GroupsRoot.
            const std::string text = (tmpl.*part.Select)(i, &element);
            PVirtualNode node = AddDefinition(part.Root, part.SelectKind, text);
            for (const auto& child : node->Children) {
                TTSDataItem* item = DataItemOf(child.get());
                item->Text() = tmpl.GetDefinitionPart(element, item->Kind);
            }
        }
        // Insert definitions have no parts, so no element is asked for. They come after all
        // selects of their root, whatever the order in the template.
        for (int i = 0; i < part.InsertCount; ++i) AddDefinition(part.Root, part.InsertKind, (tmpl.*part.Insert)(i, nullptr));
    }
    for (PVirtualNode node = vstDataDef->GetFirst(); node; node = vstDataDef->GetNext(node))
        vstDataDef->SetExpanded(node, true);
    vstDataDef->EndUpdate();
}

void TTimeSheetEditors::ShowDataDefPage(const char* page) {
    // The search is limited to direct children so that a control nested inside a page can't be
    // taken for a page. An unknown name leaves the current page showing.
    if (auto* widget = nbDataDef->findChild<QWidget*>(page, Qt::FindDirectChildrenOnly)) nbDataDef->setCurrentWidget(widget);
}

// Fills the right-hand side from the node's item and chooses the page by kind. loadingNode_ is set
// for the whole run, so the change handlers of the controls don't write the values back or mark
// the template modified. With a null node everything is emptied.
void TTimeSheetEditors::DataDefFocusChanged(PVirtualNode node) {
    loadingNode_ = true;
    TTSDataItem* item = DataItemOf(node);
    if (!item) {
        ShowDataDefPage("Empty");
        pDataItem->setVisible(false);
        lbDataItem->clear();
        imgDataItem->clear();
        seSQL->clear();
    } else {
        lbDataItem->setText(QString::fromStdString(DefinitionNodePath(node)));
        pDataItem->setVisible(true);
        if (item->Kind == 0 || item->Kind == 6) {
            ShowDataDefPage("Empty");
        } else if (IsFormKind(item->Kind)) {
            const TTimeSheetForm form = ParseTimeSheetForm(item->Text());
            // A toggled signal here would lead to FormChanged while only part of the controls hold
            // the new form. The blockers keep it back at the source, in addition to the
            // loadingNode_ test in FormChanged.
            const QSignalBlocker blockCheck(cbAllowForm), blockParams(edFormParams);
            cbAllowForm->setChecked(form.UseForm);
            edFormTemplate->setText(QString::fromStdString(form.Name));
            // The two tool tips are the only place where the form's location and user are kept
            // while it is shown. FormChanged and sbFormTemplateClick read them back, so they must
            // not be used for other hints.
            edFormTemplate->setToolTip(QString::fromStdString(form.Location));
            lbFormTemplate->setToolTip(QString::fromStdString(form.User));
            edFormParams->setText(QString::fromStdString(form.Params));
            edFormParams->setModified(false);
            pFormPrms->setVisible(form.UseForm);
            ShowDataDefPage("Form");
        } else {
            seSQL->setText(QString::fromStdString(item->Text()));
            seSQL->setFirstVisibleLine(0);
            ShowDataDefPage("SQL");
        }
    }
    loadingNode_ = false;
}

// Builds the item's text anew from the controls instead of patching it. Only the five values read
// here reach the text, so a further form value would need a control of its own, filled in
// DataDefFocusChanged.
void TTimeSheetEditors::FormChanged() {
    TTSDataItem* item = DataItemOf(vstDataDef->FocusedNode());
    if (loadingNode_ || !item || !IsFormKind(item->Kind)) return;
    TTimeSheetForm form;
    form.UseForm = cbAllowForm->isChecked();
    form.Name = edFormTemplate->text().toStdString();
    form.Location = edFormTemplate->toolTip().toStdString();
    form.User = lbFormTemplate->toolTip().toStdString();
    form.Params = edFormParams->text().toStdString();
    item->Text() = TimeSheetFormText(form);
    pFormPrms->setVisible(form.UseForm);
    SetModified(true);
}

void TTimeSheetEditors::AddStatement(PVirtualNode root, int kind) {
    // The roots are null while no template is open.
    if (!root) return;
    PVirtualNode node = AddDefinition(root, kind, {});
    vstDataDef->SetExpanded(root, true);
    vstDataDef->SetExpanded(node, true);
    vstDataDef->SetFocusedNode(node);
    vstDataDef->SetSelected(node, true);
    DataDefFocusChanged(node);
    // The callers pass kinds 1, 4, 7 and 12, which are all shown on the SQL page, so seSQL is on
    // view when it takes the keyboard focus.
    seSQL->setFocus();
    SetModified(true);
}

void TTimeSheetEditors::acAddGroupSqlExecute() { AddStatement(GroupsRoot, 1); }
void TTimeSheetEditors::acAddItemSqlExecute() { AddStatement(ItemsRoot, 7); }
// The form template of a form definition, from the drop-down template
// picker under the button.
void TTimeSheetEditors::sbFormTemplateClick() {
    // The picker is 400 by 400 and hangs below the button with their right edges aligned. With the
    // button's corner at (1000, 300) it starts at (600, 300).
    const QPoint corner = sbFormTemplate->mapToGlobal(QPoint(sbFormTemplate->width(), sbFormTemplate->height()));
    TTemplateStorage storage;
    storage.Location = edFormTemplate->toolTip().toStdString();
    storage.User = lbFormTemplate->toolTip().toStdString();
    TTemplateHeader header;
    if (!SelectTemplateFromPopup(connection_, QRect(corner.x() - 400, corner.y(), 400, 400), TemplateKindBit(tkForm), {},
                                 {}, storage, header, true))
        return;
    // The tool tips and the name must be in place before FormChanged, which collects the form from
    // them. Setting them raises no signal that is connected here, hence the explicit call. A
    // cancelled picker returns earlier and leaves the form untouched.
    edFormTemplate->setToolTip(QString::fromStdString(storage.Location));
    lbFormTemplate->setToolTip(QString::fromStdString(storage.User));
    edFormTemplate->setText(QString::fromStdString(header.Name));
    FormChanged();
}

void TTimeSheetEditors::acAddGroupInsExecute() { AddStatement(GroupsRoot, 4); }
void TTimeSheetEditors::acAddItemInsExecute() { AddStatement(ItemsRoot, 12); }

void TTimeSheetEditors::acEditDataDefExecute() {
    PVirtualNode node = vstDataDef->FocusedNode();
    TTSDataItem* item = DataItemOf(node);
    if (!item || !EditSql || IsFormKind(item->Kind) || item->Kind == 0 || item->Kind == 6) return;
    // The dialog works on a copy, so the item keeps its text when EditSql returns false. On OK the
    // template counts as modified even if the text is the same.
    std::string text = item->Text();
    if (!EditSql(text, DefinitionNodePath(node))) return;
    item->Text() = text;
    loadingNode_ = true;
    seSQL->setText(QString::fromStdString(text));
    loadingNode_ = false;
    SetModified(true);
}

void TTimeSheetEditors::DeleteDefinition(PVirtualNode node) {
    // The subtree has to be listed before DeleteNode, because the child pointers can't be read
    // afterwards. The list grows while it is walked: for a kind 1 statement it starts with one
    // node and ends with four.
    std::vector<PVirtualNode> subtree{node};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (const auto& child : subtree[i]->Children) subtree.push_back(child.get());
    // The items outlive the tree nodes, so a focus change raised during the deletion still finds
    // valid Data. The erase afterwards uses the node pointers only as map keys and doesn't read
    // through them.
    vstDataDef->DeleteNode(node);
    for (PVirtualNode gone : subtree) dataItems_.erase(gone);
}

void TTimeSheetEditors::acDelDataDefExecute() {
    std::vector<PVirtualNode> selected;
    for (PVirtualNode node : vstDataDef->SelectedNodes()) {
        const TTSDataItem* item = DataItemOf(node);
        // Only whole statements can be deleted; roots and parts in the selection are skipped.
        // Statements stand directly under a root, so none of the collected nodes lies inside
        // another and each is still there when its turn comes in the loop below.
        if (item && (item->Kind == 1 || item->Kind == 4 || item->Kind == 7 || item->Kind == 12)) selected.push_back(node);
    }
    if (selected.empty()) return;
    const auto isSelected = [&](PVirtualNode node) {
        return std::find(selected.begin(), selected.end(), node) != selected.end();
    };
    // Chooses the node that gets the focus afterwards: the next sibling of the first selected
    // node, or else the previous one. If both are missing or are being deleted too, nothing is
    // focused, even when a statement further away remains.
    PVirtualNode next = vstDataDef->GetNextSibling(selected.front());
    if (!next || isSelected(next)) next = vstDataDef->GetPreviousSibling(selected.front());
    if (next && isSelected(next)) next = nullptr;
    // Dropping the focus first keeps the tree and the seSQL handler from working on a node that is
    // about to go.
    vstDataDef->SetFocusedNode(nullptr);
    for (PVirtualNode node : selected) DeleteDefinition(node);
    SetModified(true);
    emit DefinitionsChanged();
    if (next) {
        vstDataDef->SetFocusedNode(next);
        vstDataDef->SetSelected(next, true);
    }
    // Called directly so that the right-hand side also matches when next is null; it then shows
    // the empty page.
    DataDefFocusChanged(next);
    UpdateActions();
}

}  // namespace kx
