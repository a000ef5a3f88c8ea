#pragma once
// TfrmJoinClasses: the administrator's window of class joins. The class
// trees of two solutions stand side by side; below them the joins (classes
// of solution 0) with their member classes. Every edit (a new join, a class
// added or removed, data converted, a class copied into the other solution,
// a member's default parent) goes into the buffer of join operations and
// reaches the server only when the user saves.
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/core/schema/join_operations.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/virtual_tree_nodes.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace kx {

// Node kinds of the three trees.
enum TJoinNodeKind : uint8_t {
    jnkLoaded = 0,   // from the server; also a founding member of a new join
    jnkGroup = 1,    // side trees: a solution's group; joined tree: a new join
    jnkAdded = 3,    // a member added since the last reload
    jnkCopied = 7,   // a class copied since the last reload
};

struct TJoinNode {
    TClassData Data;
    TBufOp* Op = nullptr;  // the buffered operation that made the node
    uint8_t Kind = jnkLoaded;
    bool Placeholder = false;
};

class TfrmJoinClasses : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmJoinClasses(QWidget* parent = nullptr);
    ~TfrmJoinClasses() override;
    std::string ClassName() const override { return "TfrmJoinClasses"; }

    int GetOpenSecurityLevel() const override { return 3; }
    int GetEditSecurityLevel() const override { return 3; }
    int GetSecHideIndex() const override { return 10; }
    void ApplySecurityLevel(int) override {}
    bool HandlesOwnRefresh() const override { return true; }
    void RefreshData() override;
    void DoRefreshEvent(const TRefreshEvent& event, int eventId, int& status) override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    // --- the actions ---
    void Reload();
    void NewJoin();
    void DeleteJoin();
    void AddClass();
    void DeleteClass();
    void ConnData();
    void ShowCount();
    void CopyClass(bool toLeft);
    void PostAll();
    void EditClass();
    void PickDefaultParent();
    void UpdateActions();
    // Whether the user may throw the buffer away (asks when it holds edits).
    bool MayDiscardBuffer();

    // The tree the user works in (the last one focused).
    TVirtualStringTree* ActiveTree() const { return activeTree_; }
    void SetActiveTree(TVirtualStringTree* tree);
    TJoinNode* Node(TVirtualStringTree* tree, PVirtualNode node) const;
    PVirtualNode FindByKey(TVirtualStringTree* tree, const TRPL_KEY& key) const;
    PVirtualNode FindByName(TVirtualStringTree* tree, const std::string& name) const;
    int SideSolution(int side) const;
    bool Busy() const { return buffer_.Running(); }
    TJoinBuffer& Buffer() { return buffer_; }

    // --- boxes (replaceable by tests) ---
    std::function<void(const std::string& text)> Warn;
    std::function<bool(const std::string& text)> Ask;
    // The summary after a save (information or warning, with detail).
    std::function<void(bool ok, const std::string& text, const std::string& detail)> ShowSummary;
    std::function<void(const std::string& text, const std::string& detail)> ShowError;
    // The object picker of the default parent; false when cancelled.
    std::function<bool(int solId, TObjectData& data)> SelectParent;

    TVirtualStringTree *vstTree1, *vstTree2, *vstJoined;
    TVirtualTreeNodes<TJoinNode> Nodes1, Nodes2, NodesJoined;
    QComboBox *cmbSol1, *cmbSol2;
    QCheckBox *chbSecond, *cbUseJuncturedParent;
    QLabel* lbInfo;
    QPushButton *btnShowCount, *btnDefaultParent;
    QLineEdit* edDefaultParent;
    QGroupBox* gbDefaultParent;
    QWidget* pnlJoined;
    QToolBar *tbClasses, *ToolBar;
    QAction *acRefresh, *acNewJoin, *acDeleteJoin, *acAddClass, *acDeleteClass, *acConnData, *acShowCount,
        *acCopyClassL, *acCopyClassR, *acPostAll, *acEditClass, *acHelp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void DoClose(TCloseAction& action) override;

private:
    void CreateControls();
    void CreateActions();
    void FillSolutions();
    void RestartSide(int side);
    void Expand(int side, PVirtualNode node);
    void ApplyChildren(int side, const TRPL_KEY& key, const std::string& stream);
    void ApplyMembers(const std::string& stream);
    void ApplyClass(const std::string& stream);
    void RequestMembers(const TRPL_KEY& join);
    PVirtualNode GroupNode(int side, PVirtualNode parent, int64_t solId);
    void ApplyGroupVisibility(int side);
    void SortChildren(TVirtualStringTree* tree, PVirtualNode parent);
    int IconImage(const TRPL_KEY& key) const;
    void JoinedFocusChanged(PVirtualNode previous);
    void RecordDefaultParent(PVirtualNode node);
    void SaveDone();
    void SelectNode(TVirtualStringTree* tree, PVirtualNode node);
    PVirtualNode SelectedOne(TVirtualStringTree* tree, bool groupToo = false) const;
    bool AlreadyJoined(const TClassData& data);
    TVirtualStringTree* Tree(int side) const { return side == 0 ? vstTree1 : vstTree2; }
    TVirtualTreeNodes<TJoinNode>& NodesOf(TVirtualStringTree* tree) const;
    bool Idle() const;
    QVariant CellData(TVirtualStringTree* tree, PVirtualNode node, int role) const;
    std::string NodeText(const TJoinNode& d, bool joined) const;
    std::string PendingText(int side, PVirtualNode node) const;

    TJoinBuffer buffer_;
    TOpShowCnt count_;
    std::vector<PVirtualNode> pending_[2];
    std::vector<std::pair<int64_t, PVirtualNode>> groups_[2];
    TVirtualStringTree* activeTree_ = nullptr;
    PVirtualNode joinedFocus_ = nullptr;
    bool filling_ = false;
};

}  // namespace kx
