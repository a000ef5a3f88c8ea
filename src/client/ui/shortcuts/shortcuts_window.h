#pragma once
// TfrmShortcuts4: the window in which the user edits the client's shortcut
// list: groups and shortcuts in one tree, the focused entry in a detail
// pane, visibility, order, deletion, import and export. It works on a copy
// of the list and writes it back only when the user confirms; the shortcut
// bar then follows through the list's notices. It takes the command request
// "system.EditShortcuts".
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "client/core/caches/shortcut_list.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/shortcuts/shortcut_moves.h"

class QAction;
class QLabel;
class QMimeData;
class QToolBar;
class QToolButton;

namespace kx {

class TVirtualStringTree;
struct TVirtualNode;
class TfrmShortcutGroup;
class TfrmShortCutEd;

class TfrmShortcuts4 : public TQVC_Form {
    Q_OBJECT
public:
    static constexpr const char* kCommand = "system.EditShortcuts";

    explicit TfrmShortcuts4(QWidget* parent = nullptr);
    ~TfrmShortcuts4() override;

    std::string ClassName() const override { return "TfrmShortcuts4"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    bool CanUseConnection(const TConnectionRec*, const TKartexOpenDatabase*) const override { return true; }
    bool AcceptsCommand(std::string_view command) const override { return command == kCommand; }
    bool CanReuseForCommand(const TOMS_Request& request) const override { return request.GetName() == kCommand; }
    void ApplyCommand() override { FreeCommandRequest(); }
    void AfterLanguageChange() override;
    void SetConnection(TConnectionRec* connection) override;

    // The copy of the client's list (ClientList) the window edits; the tree
    // is built anew from it.
    void LoadWorkingCopy();
    // The client's list becomes equal to the copy.
    void Apply();
    bool Modified() const { return modified_; }

    // The actions.
    void AddGroup();
    void AddItem();
    void ToggleVisibility();
    void MoveUp();
    void MoveDown();
    void DeleteSelected();
    void ImportFiles();
    void ExportSelection();
    void ExportAll();
    void UpdateActions();

    // The tree's entries in tree order, and the selection.
    std::vector<TKX_ShortCutBase*> SelectedEntries() const;
    void Select(const std::vector<TKX_ShortCutBase*>& entries);
    // A drop of the selected entries on the entry (the tree's own drags only).
    bool CanDrop(TKX_ShortCutBase* target, TShortCutDrop mode) const;
    void Drop(TKX_ShortCutBase* target, TShortCutDrop mode);
    // Refreshes the detail pane for the selection (what TimerDetail runs).
    void ShowDetail();

    TKX_ShortCutList* ClientList = nullptr;
    TKX_ShortCutList WorkingCopy;
    // Message boxes and file choices (replaceable).
    std::function<int(const std::string& text, const std::string& caption, int flags, const std::string& detail)> Box;
    std::function<std::vector<std::string>(const std::string& folder)> AskImportFiles;
    std::function<std::string(const std::string& folder, const std::string& proposed)> AskExportFile;

    TVirtualStringTree* vstItems = nullptr;
    QToolBar* tbCardList;
    QToolButton* btnOther;
    QWidget* pDetail;
    QLabel* lbMulti;
    TfrmShortcutGroup* frmGroup;
    TfrmShortCutEd* frmShortCut;
    QTimer TimerDetail;
    QAction *actAddGroup, *actAddItem, *acVisibilityItem, *actMoveUp, *actMoveDown, *actDelItem, *acSImport,
        *acSExport, *acSExportAll, *acOK, *acCancel;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateTree();
    void CreateDetail();
    void ListenToWorkingCopy(bool listen);
    void SetModified(bool modified);
    void RebuildTree(const std::vector<TKX_ShortCutBase*>& selected);
    // Stores the detail pane's edits; false (warned) when a name is empty.
    bool CommitDetail();
    void UpdateVisibilityAction();
    TKX_ShortCutBase* EntryOf(const TVirtualNode* node) const;
    TVirtualNode* NodeOf(const TKX_ShortCutBase* entry) const;
    TKX_ShortCutGroup* FocusedGroup() const;
    QMimeData* DragData() const;
    bool HandleDrag(QEvent* event);
    // DefaultOpenDir or DefaultSaveDir when that folder exists, else empty.
    std::string ExportFolder(bool forOpening) const;
    void SaveExport(TKX_ShortCutList& list, const std::string& proposed);

    bool modified_ = false, closing_ = false, ownChange_ = false;
};

// Registers the window for the desktop and for "system.EditShortcuts".
void RegisterShortcutsWindow(class TfrmMain& main);

}  // namespace kx
