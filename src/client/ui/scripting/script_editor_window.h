#pragma once
// TfrmScriptEdMDI: the editor of the local script files of the script
// cache. A tree of the scripts by category with their on/off check boxes, a
// code editor, the compiler's messages and a status bar; saving writes the
// file into the cache's folder and updates the cache at once.
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "client/core/plugins/script_cache_kinds.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/connections/search_text_tree.h"

class QAction;
class QComboBox;
class QLabel;
class QSplitter;
class QTreeWidget;
class QsciScintilla;

namespace kx {

class TClientScriptEngine;
class TScriptItem;
class Tscr_func_dm;

class TfrmScriptEdMDI : public TQVC_Form {
    Q_OBJECT
public:
    // services: the shared editor services (highlighters, find and replace); may be null.
    explicit TfrmScriptEdMDI(QWidget* owner = nullptr, Tscr_func_dm* services = nullptr);
    ~TfrmScriptEdMDI() override;

    std::string ClassName() const override { return "TfrmScriptEdMDI"; }
    int GetOpenSecurityLevel() const override { return 1; }
    int GetEditSecurityLevel() const override { return 1; }
    // The translated hint; the caption and the main menu's item show it.
    std::string GetWindowHint() const override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;

    // Fills the tree from the cache again and shows the current script.
    void RefillList();
    // Empty until the next refill (the cache is about to drop its scripts).
    void ClearList();

    void acNewExecute();
    void acEditExecute();
    void acDeleteExecute();
    void acRefreshExecute();
    // False when the file could not be written: the error is reported and
    // the text stays modified.
    bool acSaveExecute();
    void acCancelExecute();
    // True when the script compiled.
    bool acBuildExecute();
    void acRunExecute();

    bool Modified() const { return modified_; }
    const std::string& CurrentName() const { return currentName_; }
    TScriptKind CurrentKind() const { return currentKind_; }
    // The script of a node; nullptr for a folder.
    static TScriptItem* ItemOf(PVirtualNode node);
    PVirtualNode FindScriptNode(const std::string& nameKey) const;

    // Reloads every script (set by the main window).
    std::function<void()> RefreshHandler;
    // Message boxes (replaceable): the answer of QMessageBox's buttons.
    std::function<int(const std::string& text, const std::string& caption, int buttons)> MessageBox;

    TSearchTextVTree* vstList;
    QsciScintilla* Editor;
    QTreeWidget* lvErrors;
    QSplitter* splErrors;
    QComboBox* cbLanguage;
    QLabel *stMessage, *stModified, *stCaret;
    QAction *acNew, *acEdit, *acDelete, *acRefresh, *acSave, *acCancel, *acBuild, *acRun, *acUndo, *acRedo,
        *acFind, *acFindNext, *acReplace, *acSrcDB;
    PVirtualNode LocalRoot = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void UpdateActions();
    void UpdateCaption();
    void SetModified(bool value);
    void ShowItem(TScriptItem* item);
    void StopEngine();
    void ShowMessages(bool failed);
    void JumpToMessage(int row);
    PVirtualNode FolderPath(const std::string& cathegory);
    PVirtualNode AddScriptNode(TScriptItem* item);
    void SortTree(PVirtualNode parent);
    void RemoveEmptyFolders(PVirtualNode parent);
    std::string FocusedCathegory() const;
    void ScriptChecked(PVirtualNode node);
    void FocusNode(PVirtualNode node);
    bool WriteScriptFile(const std::string& path, const std::string& text, std::string& error) const;

    Tscr_func_dm* services_;
    std::unique_ptr<TClientScriptEngine> engine_;
    std::string currentName_;
    TScriptKind currentKind_ = 1;
    bool modified_ = false;
    bool loading_ = false;
};

// The main window's script editor: the window class, and its action in the
// View menu, which brings up the one editor or creates it.
class TfrmMain;
void InstallScriptEditor(TfrmMain& main);

}  // namespace kx
