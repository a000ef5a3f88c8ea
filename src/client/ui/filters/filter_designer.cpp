/*
 * Builds the designer's frame and keeps three things in step: the Template object, the controls
 * that show it, and CurrentStorage, which says where the filter is stored and who owns it. Loading
 * runs from a stream into Template and on to the controls through RebuildView; saving runs back
 * through SaveTemplateToStream, which both the host's OnPost and the file actions use. Edits raise
 * modified_ through SetModified, and UpdateActions derives the state of the actions from that
 * flag, the SQL text, the condition count and the selected row. Non-blank SQL text takes
 * precedence over conditions. The host's callbacks may be unset, so they are tested before use.
 */
#include "client/ui/filters/filter_designer.h"
#include "client/ui/scripting/editor_search_actions.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/core/options/kartex_conf.h"
#include "client/ui/filters/filter_condition_edit.h"
#include "client/ui/filters/filter_value_dialog.h"
#include "client/ui/scripting/script_editor_highlighters.h"
#include "common/ui/model/component_model.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {


// The page number travels in the "page" property; the click handler and ShowPage read it back, so
// a button needs no entry in a separate table.
QToolButton* DesignerPageButton(QToolBar* bar, const char* name, const std::string& caption, int page) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(ToQString(caption));
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setProperty("page", page);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A widget of a tool bar shows and hides through its action.
    button->setProperty("barAction", QVariant::fromValue<QObject*>(bar->addWidget(button)));
    return button;
}

// Hiding the button itself would not last, because the tool bar's layout manages it through the
// action stored by DesignerPageButton. A button without that property is left as it is.
void ShowBarButton(QToolButton* button, bool visible) {
    if (auto* action = qobject_cast<QAction*>(button->property("barAction").value<QObject*>())) action->setVisible(visible);
}

QsciScintilla* DesignerSqlEditor(QWidget* parent, const char* name) {
    auto* editor = new QsciScintilla(parent);
    editor->setObjectName(name);
    editor->setUtf8(true);
    editor->setLexer(CreateSqlHighlighter(editor));
    return editor;
}

// Stored without the dot, since the users of it add either "*." or "." themselves.
const char* const kFilterFileExt = "flt";

// Builds Qt's filter list, whose entries are split by ";;". With the fallback texts it gives
// "Všechny podporované (*.flt);;Všechny soubory (*)". The second text carries its own pattern, so
// a translation of it has to keep the "(*)".
std::string FilterFilesFilter() {
    const std::string pattern = std::string("*.") + kFilterFileExt;
    return LangConst("FF_ALL_SUPPORTED", "Všechny podporované") + " (" + pattern + ");;" +
           LangConst("FF_ALL_FILES", "Všechny soubory (*)");
}

}  // namespace

// The order of the build calls matters: the tool bars made in BuildPages take the actions of
// BuildActions, and LanguageChanged fills controls that exist only after BuildPages. The dialogs
// are set as replaceable functions first; their lambdas read the action texts when called, not
// here.
TfrmFilterDesigner::TfrmFilterDesigner(QWidget* parentPanel) : TQVC_Frame(parentPanel) {
    setObjectName("frmFilterDesigner");
    if (parentPanel && parentPanel->layout()) parentPanel->layout()->addWidget(this);
    ValueDialog = ExecuteFilterValueDialog;
    ShowError = [](const std::string& text, const std::string& detail) {
        MsgBox(text, LangConst("MT_ERROR", "Chyba"), 16, detail);
    };
    ChooseSaveFile = [this](const std::string& proposed, const std::string& filter) {
        return FromQString(QFileDialog::getSaveFileName(this, acSaveToFile->text(), ToQString(proposed), ToQString(filter)));
    };
    ChooseOpenFile = [this](const std::string& filter) {
        const std::string dir = KartexConf().DefaultOpenDir;
        return FromQString(QFileDialog::getOpenFileName(this, acLoadFromFile->text(),
                                              std::filesystem::is_directory(dir) ? ToQString(dir) : QString(), ToQString(filter)));
    };
    // A single-shot timer restarts when started again, so several changes within 50 ms end in one
    // rendering.
    TimerUpdateVisual = new QTimer(this);
    TimerUpdateVisual->setSingleShot(true);
    TimerUpdateVisual->setInterval(50);
    connect(TimerUpdateVisual, &QTimer::timeout, this, [this] { RenderConditions(); });
    // The lookup filters the available columns once the typing pauses.
    TimerLookup = new QTimer(this);
    TimerLookup->setSingleShot(true);
    TimerLookup->setInterval(250);
    connect(TimerLookup, &QTimer::timeout, this, [this] { UpdateAvailableColumns(); });
    TimerExecute = new QTimer(this);
    TimerExecute->setSingleShot(true);
    TimerExecute->setInterval(100);
    // The state is worked out afresh when the timer fires, since conditions or SQL text may have
    // changed during the 100 ms wait.
    connect(TimerExecute, &QTimer::timeout, this, [this] {
        UpdateActions();
        if (acExecute->isEnabled()) acExecute->trigger();
    });
    BuildActions();
    BuildPages();
    LanguageChanged();
    ApplyToolbarPosition();
    // Gives the empty template a root before the host loads anything, so the first page has a
    // filter to show.
    Template.ForceRoot(tkFilter);
    ShowPage(pgCondition);
}

TfrmFilterDesigner::~TfrmFilterDesigner() = default;

void TfrmFilterDesigner::BuildActions() {
    // The shortcut context limits a key to the time when focus is in this frame or a child of it.
    // That works only because addAction also attaches the action to the frame.
    const auto action = [this](const char* name, const std::string& text, QKeySequence key = {}) {
        auto* a = new QAction(ToQString(text), this);
        a->setObjectName(name);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        addAction(a);
        return a;
    };
    acExecute = action("acExecute", LangConst("FLT_EXECUTE", "Spustit filtr"), Qt::Key_F5);
    acExecuteSimple = action("acExecuteSimple", LangConst("FLT_EXECUTESIMPLE", "Spustit s diagnostikou"));
    acPost = action("acPost", LangConst("FLT_POST", "Uložit filtr"), QKeySequence(Qt::CTRL | Qt::Key_S));
    acPostAsNew = action("acPostAsNew", LangConst("FLT_POSTASNEW", "Uložit jako nový filtr"));
    acLoadFromFile = action("acLoadFromFile", LangConst("FLT_LOADFROMFILE", "Načíst ze souboru..."));
    acSaveToFile = action("acSaveToFile", LangConst("FLT_SAVETOFILE", "Uložit do souboru..."));
    acDelCond = action("acDelCond", LangConst("FLT_DELCOND", "Odstranit podmínku"));
    acClearAllCond = action("acClearAllCond", LangConst("FLT_CLEARALLCOND", "Odstranit všechny podmínky"));
    acMoveCondUp = action("acMoveCondUp", LangConst("FLT_MOVECONDUP", "Posunout nahoru"));
    acMoveCondDn = action("acMoveCondDn", LangConst("FLT_MOVECONDDN", "Posunout dolů"));
    acDuplicateCond = action("acDuplicateCond", LangConst("FLT_DUPLICATECOND", "Zdvojit podmínku"));
    acRefreshColumns = action("acRefreshColumns", LangConst("FLT_REFRESHCOLUMNS", "Načíst dostupné sloupce"));
    acAddColumn = action("acAddColumn", LangConst("FLT_ADDCOLUMN", "Přidat sloupec"));
    acDelColumn = action("acDelColumn", LangConst("FLT_DELCOLUMN", "Odebrat sloupec"));
    acMoveColUp = action("acMoveColUp", LangConst("FLT_MOVECOLUP", "Sloupec nahoru"));
    acMoveColDn = action("acMoveColDn", LangConst("FLT_MOVECOLDN", "Sloupec dolů"));
    acGetColWidth = action("acGetColWidth", LangConst("FLT_GETCOLWIDTH", "Převzít šířky sloupců"));
    acCopySQL = action("acCopySQL", LangConst("FLT_COPYSQL", "Zkopírovat"), QKeySequence(Qt::CTRL | Qt::Key_C));
    // OnExecute is tested at the time of the click because the host assigns its events after
    // construction. The action is passed on so that the host can tell a plain run from a
    // diagnostic one.
    connect(acExecute, &QAction::triggered, this, [this] { if (OnExecute) OnExecute(acExecute); });
    connect(acExecuteSimple, &QAction::triggered, this, [this] { if (OnExecute) OnExecute(acExecuteSimple); });
    connect(acPost, &QAction::triggered, this, [this] { PostFilter(); });
    // The filter under its name as another template; the one it came from stays.
    connect(acPostAsNew, &QAction::triggered, this, [this] {
        // Clearing the location and key cuts the link to the stored filter, so saving cannot
        // address the old record through them.
        CurrentStorage.AsNew = true;
        CurrentStorage.Location.clear();
        CurrentStorage.Key = {};
        NewNotStored = true;
        // SetModified ignores a value that is already set. Dropping the flag first makes the next
        // call refresh the actions and notify the host even when the filter was already modified;
        // PostFilter then needs the flag, as acPost is enabled only for a modified filter.
        modified_ = false;
        SetModified(true);
        PostFilter();
    });
    connect(acSaveToFile, &QAction::triggered, this, [this] { SaveToFileAction(); });
    connect(acLoadFromFile, &QAction::triggered, this, [this] { LoadFromFileAction(); });
    // The five actions share one handler, so each connection captures its own action pointer by
    // value for ConditionAction to tell them apart.
    for (QAction* a : {acDelCond, acClearAllCond, acMoveCondUp, acMoveCondDn, acDuplicateCond})
        connect(a, &QAction::triggered, this, [this, a] { ConditionAction(a); });
    connect(acRefreshColumns, &QAction::triggered, this, [this] { if (OnRequestColumns) OnRequestColumns(); });
    connect(acAddColumn, &QAction::triggered, this, [this] { AddColumnsFromSelection(); });
    connect(acDelColumn, &QAction::triggered, this, [this] { DeleteSelectedColumns(); });
    connect(acMoveColUp, &QAction::triggered, this, [this] { MoveSelectedColumn(-1); });
    connect(acMoveColDn, &QAction::triggered, this, [this] { MoveSelectedColumn(1); });
    connect(acGetColWidth, &QAction::triggered, this, [this] {
        if (!OnGetColWidth) return;
        // Edits still pending in the column fields are completed before the widths are read and
        // written.
        CommitColumnEdits();
        int width = 0;
        // Column 0 is the main column, asked for with id 0 and no name; its width goes through the
        // edit field. The others are asked for with id -1 and their caption.
        OnGetColWidth(0, {}, width);
        edMainColWidth->setText(QString::number(width));
        for (int i = 1; i < Template.GetColumnCount(); ++i) {
            TFilterColumn column = Template.GetColumn(i);
            // The current width is the starting value, so a column whose width the host leaves
            // untouched keeps it. The column here is a local copy and must be written back with
            // SetColumn.
            int w = column.Width;
            OnGetColWidth(-1, column.Caption, w);
            column.Width = w;
            Template.SetColumn(i, column);
        }
        CommitColumnEdits();
        LoadColumnsView();
        SetModified(true);
    });
}

void TfrmFilterDesigner::BuildPages() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tlbPages = new QToolBar(this);
    tlbPages->setObjectName("tlbPages");
    layout->addWidget(tlbPages);
    tbCondition = DesignerPageButton(tlbPages, "tbCondition", LangConst("FLT_PAGE_CONDITION", "Podmínka"), pgCondition);
    tbSQL = DesignerPageButton(tlbPages, "tbSQL", LangConst("FLT_PAGE_SQL", "SQL"), pgSQL);
    tbColumns = DesignerPageButton(tlbPages, "tbColumns", LangConst("FLT_PAGE_COLUMNS", "Sloupce"), pgColumns);
    tbSort = DesignerPageButton(tlbPages, "tbSort", LangConst("FLT_PAGE_SORT", "Třídění"), pgSort);
    tbHeader = DesignerPageButton(tlbPages, "tbHeader", LangConst("FLT_PAGE_HEADER", "Hlavička"), pgHeader);
    tbDebugSQL = DesignerPageButton(tlbPages, "tbDebugSQL", LangConst("FLT_PAGE_DEBUGSQL", "Diagnostika"), pgDebugSQL);
    // The page has nothing to show until ShowDebugSQL receives the SQL of a diagnostic run.
    ShowBarButton(tbDebugSQL, false);
    tlbPages->addSeparator();
    tlbPages->addActions({acExecute, acExecuteSimple});
    // Saving has a row of its own: beside the pages it fell behind the bar's "»"
    // in a window between the shortcut column and the crossroad.
    tlbPost = new QToolBar(this);
    tlbPost->setObjectName("tlbPost");
    tlbPost->addActions({acPost, acPostAsNew, acLoadFromFile, acSaveToFile});
    layout->addWidget(tlbPost);
    for (QToolButton* b : {tbCondition, tbSQL, tbColumns, tbSort, tbHeader, tbDebugSQL})
        connect(b, &QToolButton::clicked, this, [this, b] { ShowPage(TPage(b->property("page").toInt())); });

    pcPages = new QStackedWidget(this);
    pcPages->setObjectName("pcPages");
    layout->addWidget(pcPages, 1);
    // The pages must enter pcPages in the order of TPage, because ShowPage uses the enum value as
    // the stack index and CurrentPage casts the index back. A page added out of order would open
    // under another page's button.
    BuildConditionPage();
    tsSQL = new QWidget(pcPages);
    tsSQL->setObjectName("tsSQL");
    auto* sqlLayout = new QVBoxLayout(tsSQL);
    sqlLayout->setContentsMargins(0, 0, 0, 0);
    seSQL = DesignerSqlEditor(tsSQL, "seSQL");
    sqlLayout->addWidget(seSQL);
    // Find and replace of the program's one search service, as in the text editors.
    SQLSearch = new TEditorSearchActions(tsSQL, [this] { return seSQL; });
    SQLSearch->AddPopupMenu(seSQL, "pumSQL");
    // This signal also comes from setText, so fillingHeader_ keeps loading from marking the filter
    // modified. The actions are refreshed in both cases because they depend on whether SQL text is
    // present. The handler reaches pSort through UpdateActions, so the text must not be set before
    // all pages are built.
    connect(seSQL, &QsciScintilla::textChanged, this, [this] {
        if (!fillingHeader_) SetModified(true);
        UpdateActions();
    });
    pcPages->addWidget(tsSQL);
    BuildColumnsPage();
    BuildSortPage();
    BuildHeaderPage();
    tsDebugSQL = new QWidget(pcPages);
    tsDebugSQL->setObjectName("tsDebugSQL");
    auto* debugLayout = new QVBoxLayout(tsDebugSQL);
    seDebugSQL = DesignerSqlEditor(tsDebugSQL, "seDebugSQL");
    seDebugSQL->setReadOnly(true);
    lstDebugParams = new QListWidget(tsDebugSQL);
    lstDebugParams->setObjectName("lstDebugParams");
    debugLayout->addWidget(seDebugSQL, 3);
    debugLayout->addWidget(lstDebugParams, 1);
    // Copying goes through the selection, so the whole text stays selected afterwards.
    connect(acCopySQL, &QAction::triggered, this, [this] {
        seDebugSQL->selectAll();
        seDebugSQL->copy();
    });
    pcPages->addWidget(tsDebugSQL);
}

void TfrmFilterDesigner::BuildHeaderPage() {
    tsHeader = new QWidget(pcPages);
    tsHeader->setObjectName("tsHeader");
    auto* form = new QFormLayout(tsHeader);
    // textEdited reports typing only, not setText, so LoadHeaderFields can fill these fields
    // without marking the filter modified.
    const auto edit = [this, form](const char* name, const std::string& label) {
        auto* e = new QLineEdit(tsHeader);
        e->setObjectName(name);
        e->setAccessibleName(ToQString(label));
        form->addRow(ToQString(label), e);
        connect(e, &QLineEdit::textEdited, this, [this] { SetModified(true); });
        return e;
    };
    edName = edit("edName", LangConst("FLT_NAME", "Název"));
    edCathegory = edit("edCathegory", LangConst("FLT_CATHEGORY", "Kategorie"));
    mDescr = new QPlainTextEdit(tsHeader);
    mDescr->setObjectName("mDescr");
    mDescr->setAccessibleName(ToQString(LangConst("FLT_DESCRIPTION", "Popis")));
    form->addRow(ToQString(LangConst("FLT_DESCRIPTION", "Popis")), mDescr);
    // QPlainTextEdit has no signal for typing alone, so the guard flag takes the place of
    // textEdited here.
    connect(mDescr, &QPlainTextEdit::textChanged, this, [this] { if (!fillingHeader_) SetModified(true); });
    edVersion = edit("edVersion", LangConst("FLT_VERSION", "Verze"));
    edLocation = edit("edLocation", LangConst("FLT_LOCATION", "Umístění"));
    edLocation->setReadOnly(true);
    cbPublic = new QCheckBox(ToQString(LangConst("FLT_PUBLIC", "Veřejný filtr")), tsHeader);
    cbPublic->setObjectName("cbPublic");
    form->addRow(QString(), cbPublic);
    edSecurity = edit("edSecurity", LangConst("FLT_SECURITY", "Vlastník"));
    // SetModified notifies the host only when the flag changes; this extra connection reports
    // every edit of the name, including those made while the filter is already modified.
    connect(edName, &QLineEdit::textEdited, this, [this] { if (OnModified) OnModified(); });
    // A public filter is one with an empty owner. Ticking the box clears the owner, and unticking
    // it puts in the current user in upper case. The clicked signal is used because it does not
    // come from setChecked, so loading a filter does not replace its owner with the current user.
    connect(cbPublic, &QCheckBox::clicked, this, [this](bool checked) {
        CurrentStorage.User = checked ? std::string() : UpperCaseUser(UserName);
        const QSignalBlocker block(edSecurity);
        edSecurity->setText(ToQString(CurrentStorage.User));
        SetModified(true);
    });
    // The reverse direction: emptying the owner ticks the public box, any text unticks it. The
    // modified flag is raised by the connection made in the edit helper above.
    connect(edSecurity, &QLineEdit::textEdited, this, [this](const QString& text) {
        CurrentStorage.User = FromQString(text);
        const QSignalBlocker block(cbPublic);
        cbPublic->setChecked(text.isEmpty());
    });
    pcPages->addWidget(tsHeader);
}

void TfrmFilterDesigner::ShowPage(TPage page) {
    // The columns are requested on the first visit to the page rather than at start. The test is
    // for an empty tree, so if the request brought nothing, the next visit asks again.
    if (page == pgColumns && vstColAvail->topLevelItemCount() == 0 && OnRequestColumns) acRefreshColumns->trigger();
    pcPages->setCurrentIndex(int(page));
    // The check marks are set here as well, because many page changes come from code and not from
    // a click on a button.
    for (QToolButton* b : {tbCondition, tbSQL, tbColumns, tbSort, tbHeader, tbDebugSQL})
        b->setChecked(b->property("page").toInt() == int(page));
}

TfrmFilterDesigner::TPage TfrmFilterDesigner::CurrentPage() const { return TPage(pcPages->currentIndex()); }

// Clears only the displayed table; the template and its storage stay as they are until the host
// loads or resets them.
void TfrmFilterDesigner::ResetView() {
    ShowPage(pgCondition);
    wbCondition->clear();
}

// Must run after the pages are built, and can run again at each change of language, so what it
// fills is cleared first.
void TfrmFilterDesigner::LanguageChanged() {
    SQLSearch->ApplyLanguage();
    LoadExtensions();
    BuildMenus();
    cbColSumOp->clear();
    static const char* const kSummaries[] = {"Žádná", "Součet", "Počet", "Průměr", "Minimum", "Maximum"};
    // The position in the list equals the number in the key: "FS_1" with the fallback "Součet" is
    // entry 1.
    for (int i = 0; i < 6; ++i) cbColSumOp->addItem(ToQString(LangConst("FS_" + std::to_string(i), kSummaries[i])));
    edLookup->setPlaceholderText(ToQString(LangConst("STR_COLFIND", "Hledat sloupec")));
    mNewColumn->setPlaceholderText(ToQString(LangConst("STR_OWNCOLFIND", "Vlastní sloupec")));
}

// The lists are emptied before the folder is looked for, so a missing Templates folder leaves no
// extensions instead of those of the previous language.
void TfrmFilterDesigner::LoadExtensions() {
    CondExtensions.clear();
    CondExtensionMenus.clear();
    ColExtensions.clear();
    SchemeExtensions.clear();
    const std::string folder = GetAppRootFolder() + "/Templates";
    if (!std::filesystem::is_directory(folder)) return;
    const TFilterDesignerExtensions ext = LoadFilterDesignerExtensions(folder, LanguageManager().GetLangID());
    for (const auto& c : ext.Conditions) {
        // A tag X with the text "equals" and menu section 2 gives "FEI_X=equals" here and
        // "FEI_X.section=2" in the menu list. A section of 0 or less adds no menu line.
        CondExtensions.push_back("FEI_" + c.Tag + "=" + c.Text);
        if (c.MenuSection > 0) CondExtensionMenus.push_back("FEI_" + c.Tag + ".section=" + std::to_string(c.MenuSection));
    }
    for (const auto& c : ext.Columns) ColExtensions.push_back(c.Name + "=" + c.Text);
    for (const auto& c : ext.Schemes) SchemeExtensions.push_back(c.Name + "=" + c.Text);
}

// CurrentStorage must be set before RebuildView, which shows the location and owner from it. The
// modified flag is cleared after the controls are filled, so that the loaded state counts as
// unchanged.
void TfrmFilterDesigner::LoadTemplate(const TTemplateStorage& storage, const std::string& stream) {
    Template.LoadFromStream(stream);
    if (!Template.HasRoot()) Template.ForceRoot(tkFilter);
    Template.SolutionID = SolId;
    CurrentStorage = storage;
    RebuildView();
    SetModified(false);
    NewNotStored = false;
    // Only the condition and SQL pages are exchanged to suit the kind of filter; a user on the
    // columns, sort or header page stays there when another filter is loaded.
    const TPage page = CurrentPage();
    if (page == pgCondition || page == pgSQL) ShowPage(Template.IsSQLOnly() ? pgSQL : pgCondition);
}

// The new empty filter is created only when GetDbVersion is not 0; otherwise the template is just
// cleared and the controls other than the available columns are not refilled.
void TfrmFilterDesigner::Reset() {
    vstColAvail->clear();
    Template.Clear();
    CurrentStorage = {};
    TTemplateHeader header;
    header.Kind = tkFilter;
    if (GetDbVersion() != 0) {
        NewFilter(header, {});
        ShowPage(pgCondition);
    }
}

// The header is taken by value so that its kind can be forced to a filter whatever the caller
// passed. The root is recreated after Clear and before the header is written.
void TfrmFilterDesigner::NewFilter(TTemplateHeader header, const TTemplateStorage& storage) {
    Template.Clear();
    Template.SolutionID = SolId;
    header.Kind = tkFilter;
    Template.ForceRoot(tkFilter);
    Template.SetHeader(header);
    CurrentStorage = storage;
    // A filter without a location counts as not yet stored, even when the caller did not mark it
    // as new.
    NewNotStored = storage.AsNew || storage.Location.empty();
    RebuildView();
    SetModified(false);
}

void TfrmFilterDesigner::RebuildView() {
    LoadHeaderFields();
    RenderConditions();
    LoadColumnsView();
}

void TfrmFilterDesigner::LoadHeaderFields() {
    // Covers the description and the SQL editor, whose change signals also fire on text set by
    // code. Without it, each load would mark the filter modified.
    fillingHeader_ = true;
    const TTemplateHeader header = Template.GetHeader();
    edName->setText(ToQString(header.Name));
    edCathegory->setText(ToQString(header.Cathegory));
    mDescr->setPlainText(ToQString(header.Description));
    edVersion->setText(ToQString(header.Version));
    edLocation->setText(ToQString(CurrentStorage.Location));
    edSecurity->setText(ToQString(CurrentStorage.User));
    // The same rule as in the header page's handlers: no owner means public.
    cbPublic->setChecked(CurrentStorage.User.empty());
    seSQL->setText(ToQString(TrimWhiteSpace(Template.GetSQL())));
    fillingHeader_ = false;
}

// The host hears only of changes of the flag, not of each call, so callers may set it on every
// keystroke at little cost.
void TfrmFilterDesigner::SetModified(bool value) {
    if (value == modified_) return;
    modified_ = value;
    UpdateActions();
    if (OnModified) OnModified();
}

std::string TfrmFilterDesigner::SQLText() const { return FromQString(seSQL->text()); }

void TfrmFilterDesigner::SetSQLText(const std::string& text) { seSQL->setText(ToQString(text)); }

// Text of white space alone does not count as SQL, so such a filter still reports its conditions.
int TfrmFilterDesigner::GetConditionCount() {
    return TrimWhiteSpace(FromQString(seSQL->text())).empty() ? Template.GetConditionCount() : 0;
}

// Reads the editor and the template directly instead of keeping a state of its own, so it can be
// called at any time after the pages are built. PostFilter and SaveToFileAction call it first and
// then rely on the enabled state.
void TfrmFilterDesigner::UpdateActions() {
    const bool sqlText = !TrimWhiteSpace(FromQString(seSQL->text())).empty();
    const bool could = OnExecute && (Template.GetConditionCount() > 0 || sqlText);
    // OnExecuteUpd can only narrow the result: it is asked when the filter could run at all, and
    // without it that alone decides.
    for (QAction* a : {acExecute, acExecuteSimple}) a->setEnabled(could && (!OnExecuteUpd || OnExecuteUpd(a)));
    pSort->setVisible(!sqlText);
    acPost->setEnabled(OnPost && modified_ && SavingEnabled);
    acPostAsNew->setEnabled(OnPost && SavingEnabled && (Template.GetConditionCount() > 0 || sqlText));
    acSaveToFile->setEnabled(Template.GetConditionCount() > 0 || sqlText);
    // The SQL page is offered only while there are no conditions, as a filter is written either as
    // SQL or as conditions.
    ShowBarButton(tbSQL, Template.GetConditionCount() == 0);
    const int row = selectedRow_, count = Template.GetConditionCount();
    // Row 0 is the root and -1 means no selection, so neither can be deleted, copied or moved.
    // With three conditions, row 1 can move down but not up, row 2 both ways, and row 3 only up.
    acDelCond->setEnabled(row > 0);
    acDuplicateCond->setEnabled(row > 0);
    acMoveCondUp->setEnabled(row > 1);
    acMoveCondDn->setEnabled(row > 0 && row < count);
    acClearAllCond->setEnabled(count > 0);
}

void TfrmFilterDesigner::ApplyToolbarPosition() {
    const bool bottom = KartexConf().FilterCondPanelPos == 1;
    // The bar is taken out first so that the index counts only what remains: 0 puts it before the
    // view, 1 after it. ToolbarAtBottom reads the same index back.
    conditionLayout_->removeWidget(tlbCondition);
    conditionLayout_->insertWidget(bottom ? 1 : 0, tlbCondition);
    // The edge lines on the three sides away from the view.
    tlbCondition->setStyleSheet(bottom ? "QToolBar { border: 1px solid palette(mid); border-top: none; }"
                                       : "QToolBar { border: 1px solid palette(mid); border-bottom: none; }");
}

bool TfrmFilterDesigner::ToolbarAtBottom() const { return conditionLayout_->indexOf(tlbCondition) == 1; }

void TfrmFilterDesigner::ShowDebugSQL(const std::string& sql, const std::vector<std::string>& lines) {
    lstDebugParams->clear();
    for (const std::string& line : lines) lstDebugParams->addItem(ToQString(line));
    if (sql.empty()) {
        // The page is left before its button disappears; otherwise the user would stay on a page
        // that no button shows as current.
        if (CurrentPage() == pgDebugSQL) ShowPage(pgCondition);
        ShowBarButton(tbDebugSQL, false);
        return;
    }
    ShowBarButton(tbDebugSQL, true);
    seDebugSQL->setText(ToQString(sql));
}

// More than a read: it completes column edits, normalises the conditions, cleans the name in its
// field and may set the location. PostFilter and SaveToFile both go through it, so a posted filter
// and a file are produced in the same way.
std::string TfrmFilterDesigner::SaveTemplateToStream() {
    CommitColumnEdits();
    // Normalising may change the conditions; the view is then redrawn shortly afterwards through
    // the timer.
    if (NormalizeConditions(Template)) TimerUpdateVisual->start();
    // Starting from the existing header keeps the values that have no field on the page, such as
    // the icon.
    TTemplateHeader header = Template.GetHeader();
    const std::string name = CleanFilterName(FromQString(edName->text()));
    // The field is rewritten only when cleaning changed the name, which otherwise spares the
    // user's cursor position.
    if (name != FromQString(edName->text())) edName->setText(ToQString(name));
    // Both parts of the icon reference are reset together, since one without the other refers to
    // nothing. Without OnCheckIcon the icon is kept.
    if (OnCheckIcon && !OnCheckIcon(header.IconDb, header.IconId)) header.IconDb = header.IconId = 0;
    header.Kind = tkFilter;
    header.Name = name;
    header.Cathegory = FromQString(edCathegory->text());
    header.Version = FromQString(edVersion->text());
    header.Description = FromQString(mDescr->toPlainText());
    Template.SetHeader(header);
    if (CurrentStorage.Location.empty() || CurrentStorage.AsNew) CurrentStorage.Location = name;
    const std::string sql = FromQString(seSQL->text());
    // The test uses the trimmed text but the text is stored as typed, so the user's own layout of
    // the SQL is kept.
    if (!TrimWhiteSpace(sql).empty()) {
        Template.SetSQL(sql);
        pSort->setVisible(false);
    }
    return Template.SaveToStream();
}

void TfrmFilterDesigner::PostFilter() {
    UpdateActions();
    // An enabled acPost implies that OnPost is set, which is why it is called below without
    // another test.
    if (!acPost->isEnabled()) return;
    // The header page is brought up and the name field focused before the message, so the user can
    // type the name once the message is closed.
    if (TrimWhiteSpace(FromQString(edName->text())).empty()) {
        ShowPage(pgHeader);
        edName->setFocus();
        if (ShowError) ShowError(LangConst("WARN_EMPTY_NAME", "Vyplňte kategorii a název filtru!"), {});
        return;
    }
    const std::string stream = SaveTemplateToStream();
    if (CurrentStorage.AsNew) CurrentStorage.Location = FromQString(edName->text());
    // The storage is passed by reference, so the host can change it while saving. When it returns
    // false the filter stays modified and can be saved again.
    if (OnPost(*this, CurrentStorage, stream)) {
        SetModified(false);
        seSQL->setModified(false);
    }
}

bool TfrmFilterDesigner::SaveToFile(const std::string& fileName) {
    try {
        // The stream is made before the file is opened: opening truncates, so an exception while
        // building the template would otherwise cost an existing file its content.
        const std::string stream = SaveTemplateToStream();
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error(LangFormat("MC_FILEWRITEERROR", {fileName}, "Soubor \"%s\" nelze zapsat."));
        out << stream;
        // Output is buffered, so a full disk may show only at the flush; without this test an
        // incomplete file could be reported as saved.
        if (!out.flush()) throw std::runtime_error(LangFormat("MC_FILEWRITEERROR", {fileName}, "Soubor \"%s\" nelze zapsat."));
        return true;
    } catch (const std::exception& e) {
        if (ShowError) ShowError(LangConst("MT_COMMONERROR", "Chyba"), e.what());
        return false;
    }
}

bool TfrmFilterDesigner::LoadFromFile(const std::string& fileName) {
    try {
        // Binary mode keeps line ends and other bytes as they were written; SaveToFile opens its
        // file the same way.
        std::ifstream in(fileName, std::ios::binary);
        if (!in) throw std::runtime_error(fileName);
        std::stringstream buffer;
        buffer << in.rdbuf();
        TTemplateStorage storage;
        // The location is the file name without folder and extension: "filters/Stock.flt" gives
        // "Stock".
        storage.Location = std::filesystem::path(fileName).stem().string();
        LoadTemplate(storage, buffer.str());
        // LoadTemplate clears the flag, so it is raised again afterwards: the content came from a
        // file and the host has not stored it yet.
        SetModified(true);
        return true;
    } catch (const std::exception& e) {
        if (ShowError) ShowError(LangConst("MT_COMMONERROR", "Chyba"), e.what());
        return false;
    }
}

void TfrmFilterDesigner::SaveToFileAction() {
    UpdateActions();
    if (!acSaveToFile->isEnabled() || !ChooseSaveFile) return;
    // A new or unstored filter proposes its typed name, with the characters a file name cannot
    // hold removed; otherwise the stored location is used. The name "Stock" leads to "Stock.flt",
    // placed in the default folder when that exists.
    std::string proposed = CurrentStorage.Location.empty() || CurrentStorage.AsNew
                               ? RemoveInvalidFileNameChars(FromQString(edName->text()))
                               : CurrentStorage.Location;
    proposed += std::string(".") + kFilterFileExt;
    const std::string dir = KartexConf().DefaultSaveDir;
    if (std::filesystem::is_directory(dir)) proposed = (std::filesystem::path(dir) / proposed).string();
    std::string file = ChooseSaveFile(proposed, FilterFilesFilter());
    // An empty result means the dialog was cancelled.
    if (file.empty()) return;
    // The extension is added only when the chosen name has none: "stock" becomes "stock.flt",
    // while "stock.txt" is kept as chosen.
    if (std::filesystem::path(file).extension().empty()) file += std::string(".") + kFilterFileExt;
    SaveToFile(file);
}

void TfrmFilterDesigner::LoadFromFileAction() {
    if (!ChooseOpenFile) return;
    const std::string file = ChooseOpenFile(FilterFilesFilter());
    if (!file.empty()) LoadFromFile(file);
}

}  // namespace kx
