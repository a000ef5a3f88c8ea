/*
 * Edits the scripts of the shared script cache: a tree of category folders and scripts on the
 * left, the code editor with its compiler messages on the right. Tree nodes hold plain pointers to
 * cache items, so the tree has to be emptied before the cache drops them and refilled afterwards.
 * The open script is remembered by name and kind instead, which lets it be found again after a
 * reload. While loading_ is set, changes made by the code itself are not taken for the user's.
 * Saving writes the file, then updates the cache and the tree; running saves and compiles first.
 */
#include "client/ui/scripting/script_editor_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

#include <filesystem>

#include "client/core/options/app_exception.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/script_cache.h"
#include "client/core/records/display_texts.h"
#include "client/ui/lang_text.h"
#include "client/ui/main/main_form.h"
#include "client/ui/scripting/script_catalogue.h"
#include "client/ui/scripting/script_host_hooks.h"
#include "client/ui/scripting/glue/script_run.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/files/trusted_files.h"
#include "common/language/language_manager.h"
#include "common/script/script_error.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/named_action.h"
#include "common/ui/virtual_tree/vt_utils.h"
#include "common/ui/model/lang_texts.h"

namespace kx {

namespace {

// The lines that have compiler messages.
constexpr int kMessageMarker = 1;

// Splits a category at its backslashes and drops empty parts, so "A\\B\" gives A and B. An empty
// category gives no parts, which places the script directly under the root. The min turns "not
// found" into the text's length, so the last part is taken too and start then passes the end.
std::vector<std::string> CathegoryParts(const std::string& cathegory) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= cathegory.size()) {
        const size_t end = std::min(cathegory.find('\\', start), cathegory.size());
        if (end > start) parts.push_back(cathegory.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

QAction* EditorAction(QWidget* owner, const char* name, const QString& text) {
    return AddNamedAction(owner, name, text);
}

}  // namespace

// The actions are created before the toolbar takes them, and the language, option and action
// updates wait until the tree, the editor and the message list exist, because they use all of
// these. Plug-ins get the form last, when it is complete. services may be null: the editor then
// has no lexer and the search actions do nothing.
TfrmScriptEdMDI::TfrmScriptEdMDI(QWidget* owner, Tscr_func_dm* services)
    : TQVC_Form(owner), services_(services), engine_(std::make_unique<TClientScriptEngine>()) {
    setObjectName("frmScriptEdMDI");
    setWindowFlag(Qt::Window);
    // buttons is a mask of QMessageBox buttons passed as an int. The result is the button pressed,
    // which callers compare with values such as QMessageBox::Yes.
    MessageBox = [this](const std::string& text, const std::string& caption, int buttons) {
        return QMessageBox(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                           static_cast<QMessageBox::StandardButtons>(buttons), this)
            .exec();
    };
    CreateActions();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(this);
    for (QAction* a : {acNew, acEdit, acSave, acCancel, acDelete, acRefresh, acBuild, acRun, acUndo, acRedo, acFind,
                       acFindNext, acReplace})
        tools->addAction(a);
    cbLanguage = new QComboBox(this);
    cbLanguage->setObjectName("cbLanguage");
    cbLanguage->addItem("PascalScript");
    tools->addWidget(cbLanguage);
    layout->addWidget(tools);

    auto* main = new QSplitter(Qt::Horizontal, this);
    // The list panel, whose width the desktop keeps.
    auto* pMain = new QWidget(main);
    pMain->setObjectName("pMain");
    auto* listLayout = new QVBoxLayout(pMain);
    listLayout->setContentsMargins(0, 0, 0, 0);
    vstList = new TSearchTextVTree(pMain);
    listLayout->addWidget(vstList);
    vstList->setObjectName("vstList");
    vstList->Header()->OnHeaderDrawQueryElements = VTHeaderDrawQueryElements;
    vstList->Header()->OnAdvancedHeaderDraw = VTAdvancedHeaderDraw;
    vstList->CheckSupport = true;
    // Folders carry no item, so only scripts can be switched on and off.
    vstList->OnHasCheckBox = [](PVirtualNode node) { return ItemOf(node) != nullptr; };
    vstList->OnChecked = [this](TVirtualStringTree*, PVirtualNode node) { ScriptChecked(node); };
    vstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(vstList, &QTreeView::doubleClicked, this, [this] { acEditExecute(); });
    splErrors = new QSplitter(Qt::Vertical, main);
    Editor = new QsciScintilla(splErrors);
    Editor->setObjectName("Editor");
    // With UTF-8 off QScintilla keeps its text as Latin-1, which lacks Czech letters such as "ř".
    Editor->setUtf8(true);
    Editor->setMarginLineNumbers(0, true);
    if (services_) Editor->setLexer(services_->PascalHighlighter());
    lvErrors = new QTreeWidget(splErrors);
    lvErrors->setObjectName("lvErrors");
    lvErrors->setColumnCount(3);
    lvErrors->setRootIsDecorated(false);
    lvErrors->header()->hide();
    lvErrors->hide();
    main->addWidget(pMain);
    main->addWidget(splErrors);
    main->setStretchFactor(1, 1);
    layout->addWidget(main, 1);
    auto* status = new QStatusBar(this);
    stMessage = new QLabel(status);
    stModified = new QLabel(status);
    stCaret = new QLabel(status);
    status->addWidget(stMessage, 1);
    status->addWidget(stModified);
    status->addWidget(stCaret);
    layout->addWidget(status);
    vstList->OnSearchTextChanged = [this](const QString& typed) {
        stMessage->setText(typed.isEmpty() ? QString() : QString::fromStdString(DisplayTexts().Searching) + typed);
    };

    // Setting the text from code fires this signal as well; without the loading_ test, opening a
    // script would mark it as changed at once.
    connect(Editor, &QsciScintilla::textChanged, this, [this] {
        if (!loading_) SetModified(true);
    });
    connect(Editor, &QsciScintilla::cursorPositionChanged, this, [this](int line, int index) {
        // The editor counts lines and columns from 0, the display from 1: the start of the text
        // shows as "1 : 1".
        stCaret->setText(QString("%1 : %2").arg(line + 1).arg(index + 1));
        stCaret->setMinimumWidth(stCaret->fontMetrics().horizontalAdvance(stCaret->text()) + 12);
    });
    // This also runs when ShowMessages selects the first row, so a failed compile moves the caret
    // to its first message. When the list is cleared the row is -1, for which JumpToMessage finds
    // no item and does nothing.
    connect(lvErrors, &QTreeWidget::currentItemChanged, this, [this] { JumpToMessage(lvErrors->currentIndex().row()); });
    // A double click also hands the keyboard to the editor, while merely moving through the rows
    // leaves it in the list.
    connect(lvErrors, &QTreeWidget::itemDoubleClicked, this, [this] {
        JumpToMessage(lvErrors->currentIndex().row());
        Editor->setFocus();
    });
    // With hot tracking one click opens the script under the mouse.
    connect(vstList, &QTreeView::clicked, this, [this] {
        if (KartexConf().useHotTrack) acEditExecute();
    });
    Editor->markerDefine(QsciScintilla::Background, kMessageMarker);
    Editor->setMarkerBackgroundColor(QColor(128, 0, 0), kMessageMarker);
    Editor->setMarkerForegroundColor(Qt::white, kMessageMarker);
    AfterLanguageChange();
    AfterOptionsChange();
    UpdateActions();
    if (TPlugInCache* plugIns = PlugInCache()) plugIns->InitForm(this, {});
}

TfrmScriptEdMDI::~TfrmScriptEdMDI() {
    // The plug-ins let go of the form while its child widgets still exist; the base class
    // destructor deletes those afterwards.
    if (TPlugInCache* plugIns = PlugInCache()) plugIns->DeInitForm(this);
}

void TfrmScriptEdMDI::CreateActions() {
    acNew = EditorAction(this, "acNew", LangText("STR_NEWSCRIPT", "Nový skript"));
    acEdit = EditorAction(this, "acEdit", LangText("STR_EDITSCRIPT", "Upravit skript"));
    acDelete = EditorAction(this, "acDelete", LangText("STR_DELETESCRIPT", "Smazat skript"));
    acRefresh = EditorAction(this, "acRefresh", LangText("STR_RELOADSCRIPTS", "Načíst skripty znovu"));
    acSave = EditorAction(this, "acSave", LangText("STR_SAVESCRIPT", "Uložit skript"));
    acCancel = EditorAction(this, "acCancel", LangText("STR_CANCELSCRIPT", "Zrušit změny"));
    acBuild = EditorAction(this, "acBuild", LangText("STR_COMPILESCRIPT", "Přeložit"));
    acRun = EditorAction(this, "acRun", LangText("STR_RUNSCRIPT", "Spustit"));
    acUndo = EditorAction(this, "acUndo", LangText("STR_UNDO", "Zpět"));
    acRedo = EditorAction(this, "acRedo", LangText("STR_REDO", "Znovu"));
    // The search actions start without captions; AfterLanguageChange sets them, and sets them
    // again when the language changes.
    acFind = EditorAction(this, "acFind", {});
    acFindNext = EditorAction(this, "acFindNext", {});
    acReplace = EditorAction(this, "acReplace", {});
    acSrcDB = EditorAction(this, "acSrcDB", {});
    connect(acNew, &QAction::triggered, this, [this] { acNewExecute(); });
    connect(acEdit, &QAction::triggered, this, [this] { acEditExecute(); });
    connect(acDelete, &QAction::triggered, this, [this] { acDeleteExecute(); });
    connect(acRefresh, &QAction::triggered, this, [this] { acRefreshExecute(); });
    connect(acSave, &QAction::triggered, this, [this] { acSaveExecute(); });
    connect(acCancel, &QAction::triggered, this, [this] { acCancelExecute(); });
    // The success message belongs to this handler and not to acBuildExecute, because acRunExecute
    // also compiles and should go straight on to the run.
    connect(acBuild, &QAction::triggered, this, [this] {
        if (acBuildExecute())
            MessageBox(LangConst("MT_SCRIPTCOMPILED", "Skript byl úspěšně přeložen."),
                       LangConst("MT_INFORMATION", "Informace"), QMessageBox::Ok);
    });
    connect(acRun, &QAction::triggered, this, [this] { acRunExecute(); });
    connect(acUndo, &QAction::triggered, this, [this] { Editor->undo(); });
    connect(acRedo, &QAction::triggered, this, [this] { Editor->redo(); });
    connect(acFind, &QAction::triggered, this, [this] {
        if (services_) services_->ShowSearchDialog(Editor, false);
    });
    connect(acReplace, &QAction::triggered, this, [this] {
        if (services_) services_->ShowSearchDialog(Editor, true);
    });
    connect(acFindNext, &QAction::triggered, this, [this] {
        if (services_) services_->DoSearchReplace(Editor, false, false);
    });
    acFind->setShortcut(QKeySequence::Find);
    acFindNext->setShortcut(QKeySequence::FindNext);
    acReplace->setShortcut(QKeySequence::Replace);
}

void TfrmScriptEdMDI::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    acFind->setText(QString::fromStdString(LangProperty("TfrmDocText.acFind.Caption", "Najít...")));
    acFind->setToolTip(QString::fromStdString(LangProperty("TfrmDocText.acFind.Hint", "Najít text")));
    acFindNext->setText(QString::fromStdString(LangProperty("TfrmDocText.acFindNext.Caption", "Najít další")));
    acFindNext->setToolTip(QString::fromStdString(LangProperty("TfrmDocText.acFindNext.Hint", "Najít další výskyt textu")));
    acReplace->setText(QString::fromStdString(LangProperty("TfrmDocText.acReplace.Caption", "Nahradit...")));
    acReplace->setToolTip(QString::fromStdString(LangProperty("TfrmDocText.acReplace.Hint", "Nahradit text")));
    vstList->LanguageChanged();
    // The main window's item of this window is named by the window.
    if (auto* host = dynamic_cast<QObject*>(MainFormHost()))
        if (auto* item = host->findChild<QAction*>("acScriptEditor")) item->setText(QString::fromStdString(GetWindowHint()));
    // The root's caption is a translated text, so the tree is built anew. The constructor gets its
    // first filling of the tree through this call as well.
    RefillList();
    UpdateCaption();
}

std::string TfrmScriptEdMDI::GetWindowHint() const { return LangConst("STR_SCRIPTEDITOR", "Editor skriptů"); }

void TfrmScriptEdMDI::GetDesktopProperties(StringList& paths, bool& isVisible) {
    isVisible = true;
    paths.push_back("pMain.Width");
}

void TfrmScriptEdMDI::AfterOptionsChange() { vstList->setMouseTracking(KartexConf().useHotTrack); }

// ------------------------------------------------------------------ state

void TfrmScriptEdMDI::UpdateActions() {
    TScriptItem* focused = ItemOf(vstList->FocusedNode());
    // Unsaved text blocks new, edit, delete and reload, so it has to be saved or cancelled first.
    // Save and cancel are enabled in exactly the opposite case.
    acNew->setEnabled(!modified_);
    acEdit->setEnabled(focused && !modified_);
    acDelete->setEnabled(focused && !modified_);
    acRefresh->setEnabled(RefreshHandler && !modified_);
    acSave->setEnabled(modified_);
    acCancel->setEnabled(modified_);
    acBuild->setEnabled(!Editor->text().isEmpty());
    // Compiling is offered while the Pascal lexer is set. Without services the editor's lexer is
    // compared with itself, so the action stays visible.
    acBuild->setVisible(Editor->lexer() == (services_ ? services_->PascalHighlighter() : Editor->lexer()));
    acRun->setEnabled(!currentName_.empty());
    acUndo->setEnabled(Editor->isUndoAvailable());
    acRedo->setEnabled(Editor->isRedoAvailable());
    acFindNext->setEnabled(!KartexConf().gsSearchText.empty());
    acReplace->setEnabled(!Editor->isReadOnly());
}

void TfrmScriptEdMDI::UpdateCaption() {
    std::string caption = GetWindowHint();
    if (!currentName_.empty()) {
        const TScriptItem* item = ScriptCache().FindScript(currentName_);
        // If the cache no longer has the script, the caption falls back to the remembered file
        // name.
        caption += " [" + (item ? item->Name : currentName_) + "]";
    }
    setWindowTitle(QString::fromStdString(caption));
}

void TfrmScriptEdMDI::SetModified(bool value) {
    modified_ = value;
    stModified->setText(value ? LangText("STR_MODIFIED", "Změněno") : QString());
    UpdateActions();
}

// Errors while stopping the engine are of no interest: a fresh one takes its place.
void TfrmScriptEdMDI::StopEngine() { engine_ = std::make_unique<TClientScriptEngine>(); }

// A null result is how the rest of the code tells a folder from a script, so each script node must
// have its Data set. The pointer belongs to the script cache, not to the node.
TScriptItem* TfrmScriptEdMDI::ItemOf(PVirtualNode node) {
    return node ? reinterpret_cast<TScriptItem*>(node->Data) : nullptr;
}

// ------------------------------------------------------------------ tree

PVirtualNode TfrmScriptEdMDI::FolderPath(const std::string& cathegory) {
    // Walks down from the local root one part at a time, creating folders that are missing. For
    // "Print\Invoices" with only Print present, Print is reused and Invoices is added below it. An
    // empty category returns the root itself.
    PVirtualNode parent = LocalRoot;
    for (const std::string& part : CathegoryParts(cathegory)) {
        PVirtualNode found = nullptr;
        for (PVirtualNode n = vstList->GetFirstChild(parent); n && !found; n = vstList->GetNextSibling(n))
            if (!ItemOf(n) && SameTextAscii(vstList->Text(n, -1), part)) found = n;
        parent = found ? found : vstList->AddChild(parent, part);
    }
    return parent;
}

// Needs LocalRoot to be set, since the category's folders are found or created below it. The node
// is appended unsorted; callers run SortTree once they have added everything.
PVirtualNode TfrmScriptEdMDI::AddScriptNode(TScriptItem* item) {
    PVirtualNode node = vstList->AddChild(FolderPath(item->Cathegory), item->Name);
    node->Data = reinterpret_cast<intptr_t>(item);
    node->CheckState = item->Enabled ? csCheckedNormal : csUncheckedNormal;
    return node;
}

// Folders first, then scripts, each by text without regard to case.
void TfrmScriptEdMDI::SortTree(PVirtualNode parent) {
    vstList->SortChildren(parent, [this](PVirtualNode a, PVirtualNode b) {
        const bool folderA = !ItemOf(a), folderB = !ItemOf(b);
        if (folderA != folderB) return folderA;
        return AsciiLowerCase(vstList->Text(a, -1)) < AsciiLowerCase(vstList->Text(b, -1));
    });
    // Only folders are entered, since scripts are the leaves of the tree.
    for (PVirtualNode n = vstList->GetFirstChild(parent); n; n = vstList->GetNextSibling(n))
        if (!ItemOf(n)) SortTree(n);
}

// Works from the bottom up: a folder is tested after its own subfolders were cleaned, so with A\B
// where B is empty, B goes first and then A. The node passed in is never deleted itself, which
// keeps the local root even when there are no scripts.
void TfrmScriptEdMDI::RemoveEmptyFolders(PVirtualNode parent) {
    for (PVirtualNode n = vstList->GetFirstChild(parent); n;) {
        // The next sibling is fetched first, because n may be gone after the deletion.
        PVirtualNode next = vstList->GetNextSibling(n);
        if (!ItemOf(n)) {
            RemoveEmptyFolders(n);
            if (n->ChildCount() == 0) vstList->DeleteNode(n);
        }
        n = next;
    }
}

// Drops every node, and with them the pointers to cache items, before the cache is cleared. The
// open script's name and the editor's text are kept, so RefillList can focus the script again.
void TfrmScriptEdMDI::ClearList() {
    loading_ = true;
    vstList->Clear();
    LocalRoot = nullptr;
    loading_ = false;
}

void TfrmScriptEdMDI::RefillList() {
    // ScriptChecked ignores changes while this is set, so giving the nodes their check state
    // cannot write to the settings file.
    loading_ = true;
    vstList->BeginUpdate();
    vstList->Clear();
    LocalRoot = vstList->AddChild(nullptr, LangConst("STR_LOCAL_SCRIPTS", "Lokální skripty"));
    for (int i = 0; i < ScriptCache().Count(); ++i) AddScriptNode(ScriptCache().Item(i));
    SortTree(LocalRoot);
    vstList->EndUpdate();
    loading_ = false;
    vstList->SetExpanded(LocalRoot, true);
    // The cache may have been reloaded, so the open script is looked up by name and kind. If it is
    // gone, the root takes the focus; the text in the editor is left as it is.
    PVirtualNode current = FindScriptNode(currentName_);
    FocusNode(current ? current : LocalRoot);
}

PVirtualNode TfrmScriptEdMDI::FindScriptNode(const std::string& nameKey) const {
    // A new script that was not saved yet has an empty name and therefore no node.
    if (nameKey.empty()) return nullptr;
    for (PVirtualNode n = vstList->GetFirst(); n; n = vstList->GetNext(n))
        if (const TScriptItem* item = ItemOf(n);
            item && SameTextAscii(item->FileName, nameKey) && item->Kind == currentKind_)
            return n;
    return nullptr;
}

void TfrmScriptEdMDI::FocusNode(PVirtualNode node) {
    if (!node) return;
    // The folders above are opened so that the focused node can be seen. The loop stops below the
    // tree's own root node, which is not a folder of the user's.
    for (PVirtualNode p = node->Parent; p && p != vstList->RootNode(); p = p->Parent) vstList->SetExpanded(p, true);
    vstList->SetFocusedNode(node);
    vstList->SetSelected(node, true);
    UpdateActions();
}

// The path of the focused node: a script's category, or the folder captions below the root.
std::string TfrmScriptEdMDI::FocusedCathegory() const {
    PVirtualNode node = vstList->FocusedNode();
    if (const TScriptItem* item = ItemOf(node)) return item->Cathegory;
    std::string path;
    // Climbs from the focused folder and puts each caption in front: Invoices inside Print gives
    // "Invoices", then "Print\Invoices". The local root is left out, so focusing it gives an empty
    // category.
    for (; node && node != LocalRoot && node != vstList->RootNode(); node = node->Parent)
        path = vstList->Text(node, -1) + (path.empty() ? "" : "\\" + path);
    return path;
}

void TfrmScriptEdMDI::ScriptChecked(PVirtualNode node) {
    TScriptItem* item = ItemOf(node);
    // Folders have nothing to store, and changes made while the tree is being filled are not the
    // user's.
    if (!item || loading_) return;
    const bool enabled = node->CheckState == csCheckedNormal || node->CheckState == csCheckedPressed;
    if (enabled == item->Enabled) return;
    item->Enabled = enabled;
    const std::string file = ScriptCache().SettingsFileName();
    TIniDocument ini;
    try {
        // The present settings are loaded first so that saving keeps the other entries. If loading
        // fails, an empty document is used instead.
        ini = TIniDocument::Load(file);
    } catch (const std::exception&) {
        ini = TIniDocument();
    }
    // The stored value is the reverse of the check box: unchecking a script writes 1 under its
    // name with extension, checking it writes 0.
    ini.WriteInteger("Disabled", item->FileName + ScriptKindExtension(item->Kind), enabled ? 0 : 1);
    try {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        ini.Save(file);
    } catch (const std::exception& e) {
        // The item already has its new state here, so when saving fails the change still holds in
        // the cache but is not in the file.
        MessageBox(e.what(), LangConst("MT_ERROR", "Chyba"), QMessageBox::Ok);
    }
}

// ------------------------------------------------------------------ editing

void TfrmScriptEdMDI::ShowItem(TScriptItem* item) {
    // Replaces the editor's content without asking, so callers must have dealt with unsaved text
    // or mean to discard it. A null item leaves an empty editor with no name and kind 1.
    loading_ = true;
    currentName_ = item ? item->FileName : std::string();
    currentKind_ = item ? item->Kind : 1;
    Editor->setToolTip(item ? QString::fromStdString(item->Name) : QString());
    Editor->setText(item ? QString::fromStdString(item->Source) : QString());
    // For kinds other than 1 nothing is selected in the box. The empty text then makes
    // acBuildExecute return without compiling.
    cbLanguage->setCurrentIndex(item && item->Kind == 1 ? 0 : -1);
    if (services_) {
        QsciLexer* lexer = services_->PascalHighlighter();
        if (item && item->Kind == 2) lexer = services_->JScriptHighlighter();
        if (item && item->Kind == 3) lexer = services_->VBScriptHighlighter();
        Editor->setLexer(lexer);
    }
    loading_ = false;
    // A fresh engine drops the messages and state left from the script shown before.
    StopEngine();
    lvErrors->clear();
    ShowMessages(false);
    SetModified(false);
    UpdateCaption();
}

void TfrmScriptEdMDI::acNewExecute() {
    const std::string text =
        NewScriptText(1, LanguageManager().GetLangID(), LangConst("STR_NEWSCRIPT", "Nový skript"), FocusedCathegory());
    ShowItem(nullptr);
    // ShowItem has cleared the name, which later makes acSaveExecute treat the text as a new
    // script. The template is set under loading_, so it does not count as a change and an
    // untouched new script closes without a question.
    loading_ = true;
    Editor->setText(QString::fromStdString(text));
    loading_ = false;
    // ShowItem(nullptr) left the box without a selection; PascalScript must be chosen again or the
    // text would not be compiled.
    cbLanguage->setCurrentIndex(0);
    // The build action depends on whether there is text, and the template was set with change
    // handling switched off.
    UpdateActions();
}

void TfrmScriptEdMDI::acEditExecute() {
    // The tree's double click and hot tracking come here directly, past the disabled action, so
    // unsaved changes have to be tested again.
    if (TScriptItem* item = ItemOf(vstList->FocusedNode()); item && !modified_) ShowItem(item);
}

void TfrmScriptEdMDI::acCancelExecute() {
    const std::string current = currentName_;
    ShowItem(nullptr);
    if (PVirtualNode node = (currentName_ = current, FindScriptNode(current))) {
        FocusNode(node);
        // The cached item still has the text of its last load or save, since edits reach it only
        // in acSaveExecute.
        ShowItem(ItemOf(node));
    } else {
        currentName_.clear();
    }
}

// QSaveFile writes to a temporary file and replaces the real one in commit. If opening, writing or
// committing fails, or fewer bytes are written than asked, the file on disk keeps its old content
// and error gets the reason.
bool TfrmScriptEdMDI::WriteScriptFile(const std::string& path, const std::string& text, std::string& error) const {
    QSaveFile file(QString::fromStdString(path));
    if (file.open(QIODevice::WriteOnly) && file.write(text.data(), static_cast<qint64>(text.size())) ==
                                               static_cast<qint64>(text.size()) &&
        file.commit())
        return true;
    error = file.errorString().toStdString();
    return false;
}

// The file is written first: when that fails nothing else changes, and the
// editor keeps its text and stays modified.
bool TfrmScriptEdMDI::acSaveExecute() {
    TScriptCache& cache = ScriptCache();
    const std::string text = Editor->text().toStdString();
    TScriptItem* item = cache.FindScript(currentName_);
    if (item && item->Kind != currentKind_) item = nullptr;
    if (currentName_.empty()) item = nullptr;
    std::string nameKey = currentName_;
    if (!item) {
        // A new script takes its file name from its own text, so a temporary item parses the text
        // before anything is written or added to the cache.
        TScriptItem probe;
        probe.LoadFromText(text, ".pas");
        nameKey = probe.FileName;
        // A new script never takes the file of another one.
        if (cache.FindScript(nameKey)) {
            MessageBox(LangFormat("MT_SCRIPTEXISTS", {nameKey + ".pas"}, "Skript %s již existuje."),
                       LangConst("MT_ERROR", "Chyba"), QMessageBox::Ok);
            return false;
        }
    }
    const std::string fileName = nameKey + ".pas";
    std::string error;
    if (!WriteScriptFile(cache.Folder() + fileName, text, error)) {
        MessageBox(error, LangConst("MT_ERROR", "Chyba"), QMessageBox::Ok);
        return false;
    }
    // The old file name and the node are taken before LoadFromText changes the item, because the
    // node is found by the item's stored name.
    const std::string previous = item ? item->FileName + ScriptKindExtension(item->Kind) : std::string();
    vstList->BeginUpdate();
    PVirtualNode node = item ? FindScriptNode(currentName_) : nullptr;
    if (item) {
        const std::string oldCathegory = item->Cathegory;
        item->LoadFromText(text, fileName);
        // A script whose category was edited moves to its new folder, which FolderPath creates if
        // needed. The folder it left may now be empty and is removed below.
        if (node && !SameTextAscii(oldCathegory, item->Cathegory)) vstList->MoveTo(node, FolderPath(item->Cathegory));
        if (node) vstList->SetText(node, -1, item->Name);
    } else {
        item = cache.AddText(text, ".pas");
        node = AddScriptNode(item);
    }
    RemoveEmptyFolders(LocalRoot);
    SortTree(LocalRoot);
    vstList->EndUpdate();
    std::error_code ec;
    if (!previous.empty() && previous != fileName) std::filesystem::remove(cache.Folder() + previous, ec);
    currentName_ = item->FileName;
    currentKind_ = item->Kind;
    Editor->setToolTip(QString::fromStdString(item->Name));
    SetModified(false);
    FocusNode(FindScriptNode(currentName_));
    UpdateCaption();
    return true;
}

void TfrmScriptEdMDI::acDeleteExecute() {
    if (KartexConf().ConfirmDelete &&
        MessageBox(LangConst("MT_DELETETEMPLATES", "Smazat vybrané šablony?"), LangConst("MT_QUESTION", "Dotaz"),
                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    vstList->BeginUpdate();
    for (PVirtualNode node : vstList->SelectedNodes()) {
        TScriptItem* item = ItemOf(node);
        // Folders in the selection are skipped, so selecting a folder alone deletes none of its
        // scripts.
        if (!item) continue;
        std::error_code ec;
        std::filesystem::remove(ScriptCache().Folder() + item->FileName + ScriptKindExtension(item->Kind), ec);
        // When the open script is deleted its text stays in the editor without a name: Run is
        // disabled and a later save creates a new script.
        if (SameTextAscii(item->FileName, currentName_)) currentName_.clear();
        // The node goes before the item, so that no node is left pointing to an item the cache has
        // dropped.
        vstList->DeleteNode(node);
        ScriptCache().Remove(item);
    }
    RemoveEmptyFolders(LocalRoot);
    vstList->EndUpdate();
    UpdateActions();
}

void TfrmScriptEdMDI::acRefreshExecute() {
    if (const TScriptItem* item = ItemOf(vstList->FocusedNode())) {
        currentName_ = item->FileName;
        currentKind_ = item->Kind;
    }
    if (RefreshHandler) RefreshHandler();
}

// ------------------------------------------------------------------ compile and run

bool TfrmScriptEdMDI::acBuildExecute() {
    // Other languages are not compiled here, which counts as success.
    if (cbLanguage->currentText() != "PascalScript") return true;
    // Each compile gets a new engine, so messages of an earlier attempt cannot mix with the new
    // ones.
    StopEngine();
    TScriptEngine& engine = engine_->Engine();
    engine.Options().allowNoMainBegin = true;
    engine.Options().allowNoMainEnd = true;
    engine.Options().shortCircuit = true;
    const bool ok = engine.Compile(Editor->text().toStdString());
    // Messages are listed only after a failed compile. After a successful one the list is emptied
    // and hidden, and the line markers are removed.
    ShowMessages(!ok);
    return ok;
}

void TfrmScriptEdMDI::acRunExecute() {
    // The script is run by its name, not from the editor's text, so changes have to be saved
    // first. A failed save or compile ends the run before anything is executed.
    if (modified_ && !acSaveExecute()) return;
    if (currentName_.empty()) return;
    if (currentKind_ == 1 && !acBuildExecute()) return;
    try {
        // The engine that did the compiling is replaced, so the run starts without any state from
        // it.
        StopEngine();
        ExecuteScriptMethod(currentName_, {}, {}, &engine_->Engine());
    } catch (const std::exception& e) {
        MessageBox(e.what(), LangConst("MT_ERROR", "Chyba"), QMessageBox::Ok);
    }
}

// One row per message: kind and ":", "[line,column]", the text.
void TfrmScriptEdMDI::ShowMessages(bool failed) {
    lvErrors->clear();
    Editor->markerDeleteAll(kMessageMarker);
    if (failed) {
        const TScriptMessages& messages = engine_->Engine().Messages();
        for (const TScriptMessage& m : messages) {
            auto* row = new QTreeWidgetItem(lvErrors, {QString(ScriptMessageKindName(m.kind)) + ":",
                                                       QString("[%1,%2]").arg(m.pos.line).arg(m.pos.col),
                                                       QString::fromStdString(m.text)});
            // The row keeps its position as numbers, which JumpToMessage reads instead of parsing
            // the shown text.
            row->setData(0, Qt::UserRole, m.pos.line);
            row->setData(0, Qt::UserRole + 1, m.pos.col);
            if (m.pos.line > 0) Editor->markerAdd(m.pos.line - 1, kMessageMarker);
        }
        // A compile can fail without leaving a message; a general row pointing to the start of the
        // text then stands for it, so the failure is still seen.
        if (messages.empty()) {
            auto* row = new QTreeWidgetItem(lvErrors, {"Fatal Error:", QString(), "Compile failed"});
            row->setData(0, Qt::UserRole, 1);
            row->setData(0, Qt::UserRole + 1, 1);
        }
    }
    const bool rows = lvErrors->topLevelItemCount() > 0;
    lvErrors->setVisible(rows);
    if (rows) {
        // Selecting the row also moves the caret through currentItemChanged, and the editor then
        // gets the focus so that typing can start there.
        lvErrors->setCurrentItem(lvErrors->topLevelItem(0));
        Editor->setFocus();
    }
}

void TfrmScriptEdMDI::JumpToMessage(int row) {
    QTreeWidgetItem* item = lvErrors->topLevelItem(row);
    if (!item) return;
    const int line = std::max(1, item->data(0, Qt::UserRole).toInt());
    const int col = std::max(1, item->data(0, Qt::UserRole + 1).toInt());
    Editor->setCursorPosition(line - 1, col - 1);
    Editor->ensureLineVisible(line - 1);
}

// ------------------------------------------------------------------ closing

void TfrmScriptEdMDI::closeEvent(QCloseEvent* event) {
    if (modified_) {
        const int answer = MessageBox(LangConst("MT_SCRIPTCHANGED", "Skript byl změněn. Uložit změny?"),
                                      LangConst("MT_QUESTION", "Dotaz"),
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel, or a Yes whose save fails, keeps the window open with its text. No closes it and
        // drops the changes.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !acSaveExecute())) {
            event->ignore();
            return;
        }
    }
    TQVC_Form::closeEvent(event);
}

// ------------------------------------------------------------------ the main window's action

namespace {

// The common scripts are read again, through the same check of their files
// as at start, and every open editor shows them. The editors let go of the
// cached scripts before the cache drops them.
void ReloadScripts(TfrmMain& main) {
    // Handling events below may close and delete the main window, so it is watched through a
    // QPointer and tested before its next use.
    QPointer<TfrmMain> host(&main);
    main.UpdateStatusBar(2, LangConst("PG_LOADINGSCRIPTS", "Načítání skriptů..."));
    try {
        QCoreApplication::processEvents();  // the status text shows
    } catch (const std::exception& e) {
        HandleAppException(e, &main);
    }
    if (!host || QCoreApplication::closingDown() || main.Closing() || main.Stopping()) return;
    // Guarded pointers are kept because an editor may be deleted while the scripts load; the
    // refill below skips those.
    std::vector<QPointer<TfrmScriptEdMDI>> editors;
    for (TQVC_Form* form : main.ChildForms())
        if (auto* editor = qobject_cast<TfrmScriptEdMDI*>(form)) editors.emplace_back(editor);
    for (const auto& editor : editors) editor->ClearList();
    const std::string folder = ClientFolders().CommonScriptsFolder;
    ScriptCache().Clear();
    std::vector<std::string> refused, errors;
    const std::vector<std::string> files = TrustedFolderFiles(folder, refused);
    if (main.Hooks.LoadScripts) main.Hooks.LoadScripts(folder, files, errors);
    // Refused files are reported together with the load errors in one message, while the accepted
    // files are loaded all the same.
    errors.insert(errors.end(), refused.begin(), refused.end());
    if (!errors.empty()) {
        std::string detail;
        for (const std::string& e : errors) detail += e + "\r\n";
        main.AddStartMessage(mtError, LangConst("PG_LOADINGSCRIPTS", "Načítání skriptů..."), detail);
    }
    for (const auto& editor : editors)
        if (editor) editor->RefillList();
    main.UpdateStatusBar(2, {});
}

}  // namespace

// Registers the window under its class name and adds the View menu item that opens it. The
// registration comes first, so the window can be created by name even when there is no View menu.
// The callbacks hold the main window weakly and do nothing, or go without services, once it is
// gone.
void InstallScriptEditor(TfrmMain& main) {
    QPointer<TfrmMain> host(&main);
    main.FormClasses.Register("TfrmScriptEdMDI", [host](QWidget* owner, const std::string&) -> QWidget* {
        auto* editor = new TfrmScriptEdMDI(owner, host ? host->ScrFuncDM() : nullptr);
        // Closing deletes the window, so the menu item later finds none among the child forms and
        // creates a new one.
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->RefreshHandler = [host] {
            if (host) ReloadScripts(*host);
        };
        return editor;
    });
    QMenu* view = main.ViewMenu();
    if (!view) return;
    QAction* action = view->addAction(QString());
    BindLangText(action, LangKey("STR_SCRIPTEDITOR", "Editor skriptů"));
    action->setObjectName("acScriptEditor");
    QObject::connect(action, &QAction::triggered, &main, [host] {
        if (!host) return;
        // An editor that is already open is brought to the front, even from a minimised state,
        // instead of opening a second one.
        for (TQVC_Form* form : host->ChildForms())
            if (auto* editor = qobject_cast<TfrmScriptEdMDI*>(form)) {
                editor->showNormal();
                editor->activateWindow();
                return;
            }
        const TFormClass* cls = host->FormClasses.Find("TfrmScriptEdMDI");
        // If the class is not registered or has no creator, nothing opens.
        if (QWidget* editor = cls && cls->Create ? cls->Create(host, {}) : nullptr) editor->show();
    });
}

}  // namespace kx
