// The shortcut editor frame.
#include "client/ui/shortcuts/shortcut_editor_frame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

#include "client/core/caches/shortcut_list.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/system_commands.h"
#include "client/core/plugins/script_cache.h"
#include "client/core/plugins/script_cache_item.h"
#include "client/core/records/display_texts.h"
#include "client/core/session/ex_info_list.h"
#include "client/core/session/open_databases.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/scripting/editor_search_actions.h"
#include "client/ui/main/main_form.h"
#include "client/ui/scripting/script_catalogue.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {
namespace {

// Data kept on each row of the command list: the command's id, its default parameter list and, for
// system and script commands, an image number.
constexpr int kEdIdRole = Qt::UserRole, kEdDefaultsRole = Qt::UserRole + 1, kEdImageRole = Qt::UserRole + 2;
// In the order of TShortCutCommandKind: the constructor adds one box entry per name, and the box's
// index is then used directly as the kind.
constexpr const char* kEdKindNames[] = {"system", "script", "plugin", "ide"};

// Returns the widget it names, so that a member can be created, named and stored in a single
// initializer.
template <class Widget>
Widget* EdNamed(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QWidget* EdPage(QTabWidget* pages, const char* name, const char* caption) {
    auto* page = EdNamed(new QWidget(pages), name);
    // The layout becomes the page's own, which is why later code can add controls through
    // page->layout() without creating one.
    new QVBoxLayout(page);
    pages->addTab(page, QString::fromStdString(caption));
    return page;
}

std::string EdText(const QString& s) { return s.toStdString(); }

QsciScintilla* EdCodeEditor(QWidget* page, const char* name) {
    auto* editor = EdNamed(new QsciScintilla(page), name);
    editor->setUtf8(true);
    // A line break typed in the editor is a single "\n", whatever the platform's own convention.
    editor->setEolMode(QsciScintilla::EolUnix);
    page->layout()->addWidget(editor);
    return editor;
}

// A parameter's caption: its language text, else its name.
std::string EdParamCaption(const std::string& name) {
    // For the parameter "sol" the text "CMM_PRM_sol" is looked up; when that is missing or empty
    // the caption is "sol:".
    const std::optional<std::string> text = LanguageManager().FindConst("CMM_PRM_" + name);
    return (text && !text->empty() ? *text : name) + ":";
}

// The page a system command has besides the command page.
std::string EdPageOfCommand(const std::string& id) {
    // The returned names must equal the object names given to the pages in the constructor, since
    // ShowPages finds the page by comparing the two.
    if (SameTextAscii(id, "system.sql")) return "tsSQL";
    if (SameTextAscii(id, "system.dbsetup")) return "tsDBS";
    if (SameTextAscii(id, "system.showUserForm")) return "tsExtra";
    return {};
}

}  // namespace

// Builds the controls and connects their handlers. Two flags keep changes made by code apart from
// the user's: Filling silences the handlers of the kind box, the command list and the grid, and
// Loading makes doModified return at once. Code that sets a control's content has to raise the
// fitting flag, or the change is written into Shortcut as an edit.
TfrmShortCutEd::TfrmShortCutEd(QWidget* host, QWidget* parentPanel)
    : TQVC_Frame(parentPanel),
      edName(EdNamed(new QLineEdit(this), "edName")),
      cbGroup(EdNamed(new QComboBox(this), "cbGroup")),
      lbGroup(EdNamed(new QLabel(this), "lbGroup")),
      lbCommand(EdNamed(new QLabel(this), "lbCommand")),
      imgLargeIcon(EdNamed(new QLabel(this), "imgLargeIcon")),
      edHint(EdNamed(new QPlainTextEdit(this), "edHint")),
      sbIcon(EdNamed(new QToolButton(this), "sbIcon")),
      sbDbIcon(EdNamed(new QToolButton(this), "sbDbIcon")),
      cbShortCutVisible(EdNamed(new QCheckBox(this), "cbShortCutVisible")),
      cbMainVisible(EdNamed(new QCheckBox(this), "cbMainVisible")),
      cbAgentVisible(EdNamed(new QCheckBox(this), "cbAgentVisible")),
      pgCommand(EdNamed(new QTabWidget(this), "pgCommand")),
      host_(host) {
    setObjectName("frmShortCutEd");
    Inform = [this](const std::string& text) {
        ShowMessageDlg2(text, LangConst("MT_INFORMATION", "Informace"), MB_OK | MB_ICONINFORMATION);
    };
    // For display only: Load ticks it when the session's ExInfo holds the shortcut, and no handler
    // is connected that would write it back.
    cbMainVisible->setEnabled(false);
    tsCommand = EdPage(pgCommand, "tsCommand", "Příkaz");
    tsSQL = EdPage(pgCommand, "tsSQL", "SQL");
    tsDBS = EdPage(pgCommand, "tsDBS", "DBSETUP");
    tsExtra = EdPage(pgCommand, "tsExtra", "Extra");
    lvCommandKinds = EdNamed(new QComboBox(tsCommand), "lvCommandKinds");
    lvCommands = EdNamed(new QListWidget(tsCommand), "lvCommands");
    vstParams = EdNamed(new QTableWidget(0, 3, tsCommand), "vstParams");
    vstParams->verticalHeader()->hide();
    vstParams->horizontalHeader()->setStretchLastSection(true);
    btnFillCurrentConnection = EdNamed(new QPushButton("Aktuální připojení", tsCommand), "btnFillCurrentConnection");
    for (QWidget* w : std::initializer_list<QWidget*>{lvCommandKinds, lvCommands, vstParams, lbCommand,
                                                       btnFillCurrentConnection})
        tsCommand->layout()->addWidget(w);
    seSQL = EdCodeEditor(tsSQL, "seSQL");
    seDBS = EdCodeEditor(tsDBS, "seDBS");
    mExtra = EdNamed(new QPlainTextEdit(tsExtra), "mExtra");
    tsExtra->layout()->addWidget(mExtra);
    const auto action = [this](const char* name, QWidget* owner) {
        auto* a = EdNamed(new QAction(this), name);
        if (owner) owner->addAction(a);
        return a;
    };
    acDefaulDBS = action("acDefaulDBS", seDBS);
    acClearDBS = action("acClearDBS", seDBS);
    // Created before the lexers and popup menus below, which come from it. The editor to search is
    // given as a function, because it depends on the page that is current when it is asked for.
    search_ = new TEditorSearchActions(pgCommand, [this] { return SearchEditor(); });
    acFind = search_->acFind;
    acFindNext = search_->acFindNext;
    acReplace = search_->acReplace;
    seSQL->setLexer(search_->Services()->SqlHighlighter());
    seDBS->setLexer(search_->Services()->XmlHighlighter());
    search_->AddPopupMenu(seSQL, "pumSQL");
    search_->AddPopupMenu(seDBS, "pumDBS", {acDefaulDBS, acClearDBS});
    connect(acDefaulDBS, &QAction::triggered, this, [this] {
        seDBS->setText("<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<DBSETUP>\n</DBSETUP>");
        doModified(seDBS);
    });
    connect(acClearDBS, &QAction::triggered, this, [this] {
        seDBS->clear();
        doModified(seDBS);
    });

    auto* grid = new QGridLayout(this);
    grid->addWidget(edName, 0, 0, 1, 2);
    grid->addWidget(lbGroup, 0, 2);
    grid->addWidget(cbGroup, 0, 3);
    grid->addWidget(imgLargeIcon, 0, 4);
    grid->addWidget(sbIcon, 0, 5);
    grid->addWidget(sbDbIcon, 0, 6);
    grid->addWidget(edHint, 1, 0, 1, 4);
    grid->addWidget(cbShortCutVisible, 2, 0);
    grid->addWidget(cbMainVisible, 2, 1);
    grid->addWidget(cbAgentVisible, 2, 2);
    grid->addWidget(pgCommand, 3, 0, 1, 7);
    grid->setRowStretch(3, 1);

    for (const char* kind : kEdKindNames) {
        const std::optional<std::string> text = LanguageManager().FindConst(std::string("CMM_KIND_") + kind);
        lvCommandKinds->addItem(QString::fromStdString(text && !text->empty() ? *text : kind));
    }
    // A QComboBox selects the first item added to it. The selection is taken back here, before the
    // handler is connected, so that no command list is filled yet.
    lvCommandKinds->setCurrentIndex(-1);
    connect(lvCommandKinds, &QComboBox::currentIndexChanged, this, [this](int kind) {
        // ShowStoredCommand sets the kind and fills the list itself; without this check its
        // setCurrentIndex would run FillCommands as well.
        if (Filling) return;
        FillCommands(kind);
        doModified(lvCommandKinds);
    });
    connect(lvCommands, &QListWidget::currentRowChanged, this, [this](int row) {
        if (Filling) return;
        SelectCommand(row);
        doModified(lvCommands);
    });
    connect(vstParams, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // ShowParams changes items too while it fills the grid. As EditCell calls ShowParams, the
        // Filling check also stops the two from calling each other without end.
        if (Filling || Loading || item->column() == 0) return;
        // The text is copied out of the item before the call, because ShowParams replaces every
        // item of the grid, including this one.
        EditCell(item->row(), item->column(), EdText(item->text()));
    });
    // textEdited comes only from the user's typing, while textChanged comes from setText as well.
    // That difference lets SelectCommand tell a typed name from one it filled in itself.
    connect(edName, &QLineEdit::textEdited, this, [this] { nameTyped_ = true; });
    connect(edName, &QLineEdit::textChanged, this, [this] { doModified(edName); });
    connect(edHint, &QPlainTextEdit::textChanged, this, [this] { doModified(edHint); });
    for (QCheckBox* box : {cbShortCutVisible, cbAgentVisible})
        connect(box, &QCheckBox::toggled, this, [this, box] { doModified(box); });
    connect(cbGroup, &QComboBox::currentIndexChanged, this, [this] { doModified(cbGroup); });
    for (QsciScintilla* editor : {seSQL, seDBS})
        connect(editor, &QsciScintilla::textChanged, this, [this, editor] { doModified(editor); });
    connect(mExtra, &QPlainTextEdit::textChanged, this, [this] { doModified(mExtra); });
    connect(btnFillCurrentConnection, &QPushButton::clicked, this, [this] { btnFillCurrentConnectionClick(); });
    AskIconFile = [this] {
        return EdText(QFileDialog::getOpenFileName(this, {}, {}, "Icons (*.ico)"));
    };
    connect(sbIcon, &QToolButton::clicked, this, [this] { sbIconClick(); });
    // A QLabel has no clicked signal, so eventFilter makes the picture act like sbIcon.
    imgLargeIcon->installEventFilter(this);
    connect(sbDbIcon, &QToolButton::clicked, this, [this] { sbDbIconClick(); });
    // No command is chosen yet, so the SQL, DBSETUP and Extra pages start hidden.
    ShowPages({});
    ReadColumnWidths();
    ApplyLanguage();
}

void TfrmShortCutEd::ApplyLanguage() {
    search_->ApplyLanguage();
}

// The grid's column widths of the current desktop, when it keeps them.
void TfrmShortCutEd::ReadColumnWidths() {
    TfrmMain* main = frmMain();
    TDesktopManager* manager = main ? main->DesktopManager() : nullptr;
    // Without a main window or an active desktop manager the grid keeps its default widths.
    if (!manager || !manager->Active()) return;
    const TIniDocument ini = TIniDocument::Load(main->MainDesktopFile());
    const std::string section = std::string(kDesktopPrefix) + "Special.ShCutDlg";
    if (!ini.SectionExists(section)) return;
    // The keys are prmsCol0 to prmsCol2; the current width is passed as the default, so a column
    // without a stored one stays as it is.
    for (int column = 0; column < 3; ++column)
        vstParams->setColumnWidth(
            column, ini.ReadInteger(section, "prmsCol" + std::to_string(column), vstParams->columnWidth(column)));
}

// ------------------------------------------------------------------ command lists

QListWidgetItem* TfrmShortCutEd::AddRow(const std::string& caption, const std::string& id,
                                        const std::string& defaults, const std::string& hint) {
    // Giving the list as the parent appends the row to it and hands it the ownership.
    auto* item = new QListWidgetItem(QString::fromStdString(caption), lvCommands);
    item->setData(kEdIdRole, QString::fromStdString(id));
    item->setData(kEdDefaultsRole, QString::fromStdString(defaults));
    item->setToolTip(QString::fromStdString(hint));
    return item;
}

// Row numbers must equal command indexes: ShowStoredCommand uses the result of FindSystemCommand
// as a row. Sorting the list or leaving out a command here would select the wrong one there.
void TfrmShortCutEd::FillSystem() {
    for (int i = 0; i < kSystemCommandCount; ++i) {
        const TGenSystemCommand& command = SystemCommand(i);
        QListWidgetItem* row = AddRow(DisplayTexts().SystemCommands[static_cast<size_t>(i)],
                                      "system." + std::string(command.Name), std::string(command.ParamNames), {});
        // The image is the command's index plus 2, so index 0 has image 2. showObjectByProp is the
        // exception and takes 4, the number that index 2 gets.
        row->setData(kEdImageRole, command.Name == "showObjectByProp" ? 4 : i + 2);
    }
}

void TfrmShortCutEd::FillScripts() {
    const std::string language = LanguageManager().GetLangID();
    TScriptCache& cache = ScriptCache();
    for (int i = 0; i < cache.Count(); ++i) {
        const TScriptItem* script = cache.Item(i);
        // A script with no language of its own is offered under every language, one with a
        // language only under the current one.
        if (!script || !script->Enabled || !(script->LangID.empty() || script->LangID == language)) continue;
        for (const auto& method : script->Methods()) {
            // The description is what the user sees in the list, so a method without one is not
            // offered.
            if (method->Description.empty()) continue;
            std::string defaults = method->Params;
            // The script's SOL_ID becomes one more default: Params "a,b" with SOL_ID "5" gives
            // "a,b,sol=5", and empty Params gives "sol=5" without a leading comma.
            if (!script->SOL_ID.empty()) defaults += (defaults.empty() ? "" : ",") + ("sol=" + script->SOL_ID);
            AddRow(script->Name + ": " + method->Description, "script." + script->FileName + "." + method->Name,
                   defaults, {})
                ->setData(kEdImageRole, 1);
        }
    }
}

// The actions and tool buttons of the main window and the home pages.
void TfrmShortCutEd::FillIde() {
    std::vector<std::string> classes, captions;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<TQVC_Form*>(window);
        if (!form) continue;
        const std::string cls = form->ClassName();
        // Several windows of one class may be open, but the ids name the class and not the window,
        // so the first window found stands for all of them.
        if ((cls != "TfrmMain" && cls != "TfrmHomePage") ||
            std::find(classes.begin(), classes.end(), cls) != classes.end())
            continue;
        classes.push_back(cls);
        std::string prefix = EdText(form->windowTitle());
        // The part of the title from the first " - " on is dropped: "Main - Sales" gives the
        // prefix "Main".
        if (const size_t dash = prefix.find(" - "); dash != std::string::npos) prefix.resize(dash);
        const auto add = [&](const std::string& kind, const QString& name, QString caption, const QString& hint) {
            // The object name is the last part of the id, so a control without one cannot be
            // referred to. One whose caption is just its object name is left out too.
            if (name.isEmpty() || caption == name) return;
            // Removes the first "&" only, so "&Open" becomes "Open" and "Save && Close" becomes
            // "Save & Close". Without an "&" the length is 0 and nothing is removed.
            caption.remove(caption.indexOf('&'), caption.contains('&') ? 1 : 0);
            const std::string text = prefix + " - " + EdText(caption);
            // Captions are unique across both windows; of two equal ones the first found stays.
            if (std::find(captions.begin(), captions.end(), text) != captions.end()) return;
            captions.push_back(text);
            AddRow(text, kind + "." + cls + "." + EdText(name), "server=,dbalias=", EdText(hint));
        };
        // Separators and actions that open a menu are left out. Actions are gathered before
        // buttons, so a button with the same caption as an action is dropped in its favour.
        for (QAction* action : form->findChildren<QAction*>())
            if (!action->isSeparator() && !action->menu())
                add("action", action->objectName(), action->text(), action->toolTip());
        for (QToolButton* button : form->findChildren<QToolButton*>())
            if (!button->defaultAction()) {
                // A button showing only an icon is listed under its tool tip.
                const QString caption = button->text().isEmpty() ? button->toolTip() : button->text();
                add("click", button->objectName(), caption, button->toolTip());
            }
    }
}

// Refills the list for a kind and selects the earlier command again if the new list holds it. The
// plug-in kind has no filler, so its list is empty and the selection becomes -1.
void TfrmShortCutEd::FillCommands(int kind) {
    // Has to be read before clear(), which removes the row that holds the id.
    const std::string selected = SelectedCommandId();
    Filling = true;
    lvCommands->clear();
    if (kind == sckSystem) FillSystem();
    else if (kind == sckScript) FillScripts();
    else if (kind == sckIde) FillIde();
    int row = -1;
    for (int i = 0; i < lvCommands->count() && !selected.empty(); ++i)
        if (SameTextAscii(EdText(lvCommands->item(i)->data(kEdIdRole).toString()), selected)) row = i;
    lvCommands->setCurrentRow(row);
    Filling = false;
    // The row change above was silenced by Filling, so the choice is carried out here. With -1
    // this clears the parameters and hides the extra pages.
    SelectCommand(row);
}

// ------------------------------------------------------------------ choosing a command

int TfrmShortCutEd::SelectedKind() const { return lvCommandKinds->currentIndex(); }
int TfrmShortCutEd::SelectedRow() const { return lvCommands->currentRow(); }

std::string TfrmShortCutEd::SelectedCommandId() const {
    const QListWidgetItem* item = lvCommands->currentItem();
    return item ? EdText(item->data(kEdIdRole).toString()) : std::string();
}

void TfrmShortCutEd::SelectKind(int kind) { lvCommandKinds->setCurrentIndex(kind); }

// Carries out the choice of a row: default parameters, grid, name, id label and pages. It writes
// nothing to Shortcut itself; the list's handlers do that by calling doModified afterwards.
void TfrmShortCutEd::SelectCommand(int row) {
    // When called from code the list has to follow the row; Filling keeps the list's handler from
    // calling this method again.
    if (row != lvCommands->currentRow()) {
        Filling = true;
        lvCommands->setCurrentRow(row);
        Filling = false;
    }
    // Remembered before pages are shown or hidden, which can move the focus, and given back at the
    // end so that the user can go on with the keyboard.
    QWidget* focused = host_ ? host_->focusWidget() : nullptr;
    QListWidgetItem* item = row >= 0 ? lvCommands->item(row) : nullptr;
    if (!item) {
        Params.Clear();
        ShowParams();
        ShowPages({});
        return;
    }
    Params.SelectDefaults(EdText(item->data(kEdDefaultsRole).toString()));
    ShowParams();
    // The name follows the chosen command until the user types one. An emptied field counts as
    // free again, even after typing.
    if (!nameTyped_ || edName->text().isEmpty()) {
        // The old value is restored instead of false, because Load gets here through
        // ShowStoredCommand with Loading already set and needs it to stay set.
        const bool loading = Loading;
        Loading = true;
        edName->setText(item->text());
        Loading = loading;
    }
    const std::string id = EdText(item->data(kEdIdRole).toString());
    lbCommand->setText(QString::fromStdString(id));
    ShowPages(id);
    if (focused) focused->setFocus();
}

// Params holds the data and the grid only shows it. The rows are built anew each time, so a
// pointer to an item does not survive this call.
void TfrmShortCutEd::ShowParams() {
    Filling = true;
    vstParams->setRowCount(Params.Count());
    for (int row = 0; row < Params.Count(); ++row) {
        auto* caption = new QTableWidgetItem(QString::fromStdString(EdParamCaption(Params.Name(row))));
        // Captions are made read-only; only value and alias can be edited.
        caption->setFlags(caption->flags() & ~Qt::ItemIsEditable);
        caption->setBackground(palette().button());
        vstParams->setItem(row, 0, caption);
        vstParams->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(Params.Value(row))));
        vstParams->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(Params.Alias(row))));
    }
    Filling = false;
}

void TfrmShortCutEd::ShowPages(const std::string& id) {
    const std::string page = EdPageOfCommand(id);
    // Noted before the loop, since hiding the current tab makes QTabWidget choose another. If the
    // noted page ends up hidden, the command page is shown, not whichever neighbour Qt picked.
    const QWidget* active = pgCommand->currentWidget();
    for (QWidget* p : {tsSQL, tsDBS, tsExtra}) pgCommand->setTabVisible(pgCommand->indexOf(p), p->objectName() == QString::fromStdString(page));
    if (active && !pgCommand->isTabVisible(pgCommand->indexOf(const_cast<QWidget*>(active))))
        pgCommand->setCurrentWidget(tsCommand);
}

// Stores the text in Params first and then redraws the grid from it, so the cell shows what Params
// holds. A row outside the list is ignored and does not count as a change.
void TfrmShortCutEd::EditCell(int row, int column, const std::string& text) {
    if (row < 0 || row >= Params.Count()) return;
    if (column == 1) Params.EditValue(row, text);
    else if (column == 2) Params.EditAlias(row, text);
    ShowParams();
    doModified(vstParams);
}

void TfrmShortCutEd::EndParamEdit() {
    // Taking the focus from an open cell editor makes Qt commit its text, which then reaches
    // EditCell through itemChanged. Calling this before Apply includes a value still being typed.
    // If the grid itself has the focus, no editor is open and nothing happens.
    if (QWidget* editor = vstParams->focusWidget(); editor && editor != vstParams) editor->clearFocus();
}

void TfrmShortCutEd::btnFillCurrentConnectionClick() {
    // Without a connection the user is told so, and neither the parameters nor the modified state
    // change.
    if (!Connection) return Inform("Není aktivní připojení");
    Params.FillConnection(Connection->Server.str(), Connection->Port.str(), Connection->Alias.str(),
                          std::to_string(SolId));
    ShowParams();
    doModified(vstParams);
}

// ------------------------------------------------------------------ loading and applying

void TfrmShortCutEd::ShowStoredCommand(const std::string& id) {
    std::string kind, module, name;
    SplitCommandName(id, kind, module, name);
    int kindIndex = -1;
    // The window commands have two prefixes, "action" and "click", as FillIde builds them, and
    // both belong to one kind. Any other prefix leaves -1, so no kind is selected and the list
    // stays empty.
    if (kind == "system") kindIndex = sckSystem;
    else if (kind == "script") kindIndex = sckScript;
    else if (kind == "click" || kind == "action") kindIndex = sckIde;
    Filling = true;
    lvCommandKinds->setCurrentIndex(kindIndex);
    lvCommands->clear();
    if (kindIndex == sckSystem) FillSystem();
    else if (kindIndex == sckScript) FillScripts();
    else if (kindIndex == sckIde) FillIde();
    int row = -1;
    // System commands are found by index; the loop below searches the other kinds by id and stops
    // at the first match.
    if (kindIndex == sckSystem && FindSystemCommand(name) >= 0) row = FindSystemCommand(name);
    for (int i = 0; i < lvCommands->count() && row < 0 && kindIndex != sckSystem; ++i)
        if (SameTextAscii(EdText(lvCommands->item(i)->data(kEdIdRole).toString()), id)) row = i;
    // A window command that FillIde did not list, for instance because its window is not open,
    // gets a row of its own under the shortcut's name. It can then be selected and Apply keeps it.
    // Load must have set edName before this.
    if (kindIndex == sckIde && row < 0) {
        AddRow(EdText(edName->text()), AsciiLowerCase(id), "server=,dbalias=", {});
        row = lvCommands->count() - 1;
    }
    lvCommands->setCurrentRow(row);
    Filling = false;
    if (row >= 0) {
        SelectCommand(row);
        lvCommands->scrollToItem(lvCommands->item(row));
    } else {
        ShowPages({});
    }
    lbCommand->setText(QString::fromStdString(row >= 0 ? SelectedCommandId() : std::string()));
}

// Shows a shortcut, or empty fields for null. Loading is set for the whole call: Shortcut already
// points to the new object while the controls are filled, and doModified would otherwise write
// half-loaded values back into it.
void TfrmShortCutEd::Load(TConnectionRec* connection, TKX_ShortCut* shortCut, bool showGroup) {
    Loading = true;
    SetConnection(connection);
    Shortcut = shortCut;
    ShowGroup = showGroup;
    TKX_ShortCutGroup* group = shortCut ? shortCut->Group : nullptr;
    const bool withGroup = showGroup && group;
    cbGroup->setVisible(withGroup);
    lbGroup->setVisible(withGroup);
    cbGroup->clear();
    if (withGroup && group->List) {
        for (const auto& g : group->List->Groups) cbGroup->addItem(QString::fromStdString(g->GetCaption()));
        cbGroup->setCurrentIndex(group->List->IndexOf(group));
    }
    edName->setText(QString::fromStdString(shortCut ? shortCut->Caption : std::string()));
    // A stored name counts as typed, so choosing another command does not replace it. A shortcut
    // without a name takes the command's.
    nameTyped_ = !edName->text().isEmpty();
    edHint->setPlainText(QString::fromStdString(shortCut ? shortCut->Hint : std::string()));
    cbShortCutVisible->setChecked(shortCut && shortCut->GetVisible());
    TKartexOpenDatabase* session = connection && OpenDatabases() ? OpenDatabases()->FindByConnection(connection, true) : nullptr;
    cbMainVisible->setChecked(session && session->ExInfo && shortCut && session->ExInfo->FindByShortCut(shortCut));
    cbAgentVisible->setChecked(shortCut && shortCut->GetAgent());
    // Emptied first, so that a shortcut without an image does not keep the pictures of the one
    // shown before.
    SmallIcon.clear();
    LargeIcon.clear();
    try {
        if (const int index = shortCut ? shortCut->GetImageIndex() : -1; index >= 0 && shortCut->Group) {
            SmallIcon = shortCut->Group->List->SmallImages.Picture(index);
            LargeIcon = shortCut->Group->List->LargeImages.Picture(index);
        }
    } catch (const std::exception&) {
        // A damaged stored icon shows none.
    }
    ShowLargeIcon();
    // Must come before ShowStoredCommand, where SelectCommand applies the row's defaults to Params
    // and draws the grid from it.
    Params.Load(shortCut ? shortCut->Command.GetParamsText() : std::string(),
                shortCut ? shortCut->Command.GetResultsText() : std::string());
    // Caught so that Load still reaches its end, where Loading is cleared; otherwise doModified
    // would ignore every later edit.
    try {
        ShowStoredCommand(shortCut ? shortCut->Command.GetName() : std::string());
    } catch (const std::exception&) {
        // A command that cannot be shown stays as stored.
    }
    // Can only follow ShowStoredCommand, which decides which page is visible. The three pages
    // share the single text Extra, so it goes to that page alone.
    if (QWidget* page = VisibleTextPage()) SetPageText(page, shortCut->Command.Extra);
    Modified = false;
    Loading = false;
}

QWidget* TfrmShortCutEd::VisibleTextPage() const {
    // ShowPages leaves at most one of the three visible, so the first found is the only one.
    for (QWidget* page : {tsSQL, tsDBS, tsExtra})
        if (pgCommand->isTabVisible(pgCommand->indexOf(page))) return page;
    return nullptr;
}

std::string TfrmShortCutEd::PageText(const QWidget* page) const {
    if (page == tsSQL) return EdText(seSQL->text());
    if (page == tsDBS) return EdText(seDBS->text());
    return EdText(mExtra->toPlainText());
}

void TfrmShortCutEd::SetPageText(const QWidget* page, const std::string& text) {
    const QString value = QString::fromStdString(text);
    if (page == tsSQL) seSQL->setText(value);
    else if (page == tsDBS) seDBS->setText(value);
    else mExtra->setPlainText(value);
}

QsciScintilla* TfrmShortCutEd::SearchEditor() const {
    return pgCommand->currentWidget() == tsSQL ? seSQL : seDBS;
}

bool TfrmShortCutEd::eventFilter(QObject* watched, QEvent* event) {
    // Reacts to the release, as a button's click does. Returning true ends the event here, so the
    // label does not handle it as well.
    if (watched == imgLargeIcon && event->type() == QEvent::MouseButtonRelease) {
        sbIconClick();
        return true;
    }
    return TQVC_Frame::eventFilter(watched, event);
}

void TfrmShortCutEd::Apply() {
    if (!Shortcut) return;
    // Set first, so that an empty name raises before any other field is written.
    Shortcut->SetCaption(EdText(edName->text()));
    Shortcut->SetHint(EdText(edHint->toPlainText()));
    // With no row selected the shortcut keeps its stored command name, parameters and results.
    if (!SelectedCommandId().empty()) {
        Shortcut->Command.SetName(SelectedCommandId());
        Shortcut->Command.SetParamsText(Params.ParamsText());
        Shortcut->Command.SetResultsText(Params.ResultsText());
    }
    const QWidget* page = VisibleTextPage();
    // Extra follows the visible page: after a switch from system.sql to a command without a text
    // page, the SQL is not kept.
    Shortcut->Command.Extra = page ? PageText(page) : std::string();
    // Icons are written only after a new one was chosen. The flag tells the sizes apart: false for
    // the large icon, true for the small one.
    if (IconChosen) {
        Shortcut->SetIcon(LargeIcon, false);
        Shortcut->SetIcon(SmallIcon, true);
    }
}

// Writes most changes into Shortcut at once. The name has no branch, because an empty field while
// typing would raise; it waits for Apply. A group change only sets Modified and is reported.
void TfrmShortCutEd::doModified(QObject* sender) {
    if (Loading) return;
    Modified = true;
    if (Shortcut) {
        if (sender == edHint) Shortcut->SetHint(EdText(edHint->toPlainText()));
        else if (sender == cbShortCutVisible) Shortcut->SetVisible(cbShortCutVisible->isChecked());
        else if (sender == cbAgentVisible) Shortcut->SetAgent(cbAgentVisible->isChecked());
        else if (sender == seSQL || sender == seDBS || sender == mExtra) {
            const QWidget* page = pgCommand->currentWidget();
            const QObject* pageEditor = page == tsSQL ? static_cast<QObject*>(seSQL)
                                        : page == tsDBS ? static_cast<QObject*>(seDBS)
                                        : page == tsExtra ? static_cast<QObject*>(mExtra) : nullptr;
            // Only the editor on the current page may write Extra. A change in another page's
            // editor must not overwrite the text of the command being edited.
            if (pageEditor == sender) Shortcut->Command.Extra = PageText(page);
        } else if (sender == lvCommandKinds || sender == lvCommands) {
            // After a change of kind there may be no selected row. The stored name then stays, and
            // the label goes on showing it. Only the name is written here; the new command's
            // default parameters wait for Apply or for an edit in the grid.
            if (!SelectedCommandId().empty()) Shortcut->Command.SetName(SelectedCommandId());
            lbCommand->setText(QString::fromStdString(Shortcut->Command.GetName()));
        } else if (sender == imgLargeIcon) {
            Shortcut->SetIcon(LargeIcon, false);
            Shortcut->SetIcon(SmallIcon, true);
        } else if (sender == vstParams) {
            Shortcut->Command.SetParamsText(Params.ParamsText());
            Shortcut->Command.SetResultsText(Params.ResultsText());
        }
    }
    // Called last, when Shortcut already holds the change, and also when there is no shortcut.
    if (OnModified) OnModified(*this);
}

}  // namespace kx
