#pragma once
// TfrmKxcClasses: the administrator's classes manager. Its tree shows the
// database as the root, the solutions as groups and the classes under their
// groups, nested by their parent classes and loaded level by level; a
// filter narrows the groups to one solution.
#include <deque>
#include <string>

#include "client/core/records/client_records.h"
#include "client/ui/qvc_form.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QComboBox;

namespace kx {

class TfrmKxcClasses : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmKxcClasses(QWidget* parent = nullptr);
    ~TfrmKxcClasses() override;

    std::string ClassName() const override { return "TfrmKxcClasses"; }
    int GetSecHideIndex() const override { return 10; }
    int GetOpenSecurityLevel() const override { return 1; }
    int GetEditSecurityLevel() const override { return 3; }
    bool HandlesOwnRefresh() const override { return true; }
    void SetConnection(TConnectionRec* connection) override;
    void ProcessStream(TPrcResponse& response) override;
    void RefreshData() override { Reload(); }

    struct TClassNode {
        TClassData Data;
        bool Group = false;
    };

    void Reload();
    void LoadChildren(PVirtualNode node);
    void ApplyFilter();
    // The record of a node; null for none.
    TClassNode* NodeData(PVirtualNode node) const;
    PVirtualNode FindNode(const TRPL_KEY& key) const;
    bool Loading(PVirtualNode node) const;

    bool ShowDeleted = true;
    TVirtualStringTree* vstTree;
    QComboBox* cmbSol;

private:
    void FillSolutionFilter();
    void ReadChildren(const std::string& params, const std::string& stream);
    PVirtualNode AddClassNode(PVirtualNode parent, TClassNode record);
    PVirtualNode GroupNode(PVirtualNode root, int64_t solId);
    bool GroupShown(const TRPL_KEY& key) const;
    void SortChildren(PVirtualNode parent);

    std::deque<TClassNode> records_;
    std::vector<PVirtualNode> loading_;
};

}  // namespace kx
