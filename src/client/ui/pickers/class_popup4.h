#pragma once
// TfrmClassPopup4: the class picker of 4.x databases, where classes belong to
// solutions. One tree loaded eagerly from the server, in one of three modes:
// 0 the window's solution, 1 the other installed solutions, 2 the classes
// that may be created under a given object. It can open at a class by
// marking the class and the path of its parents.
#include <QPoint>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/ui/framework/qvc_form.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace kx {

class TfrmClassPopup4 : public TQVC_Form {
    Q_OBJECT
public:
    enum NodeKind : uint8_t { nkClass = 0, nkSolution = 1, nkRoot = 2, nkFetching = 3 };

    TfrmClassPopup4();
    ~TfrmClassPopup4() override;
    std::string ClassName() const override { return "TfrmClassPopup4"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }

    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;

    // A parent object key may only come with mode 2.
    void SetMode(uint8_t mode, const TRPL_KEY* parentObject);
    uint8_t Mode() const { return mode_; }
    // Takes its place at the point and its initial key.
    void Place(QPoint point, const TRPL_KEY& initialKey);
    void ResetTree();
    void RequestChildren(PVirtualNode node);
    // Finds, opens and focuses the first node whose text holds the text.
    void SearchText(const std::string& text);
    // The modal choice: mode 0, optionally another solution and a marked class.
    bool ExecuteForClass(int solId, const std::string& caption, QPoint point, TClassData& data);
    int ShowAndSave();

    TClassData* NodeClass(PVirtualNode node);
    int NodeKindOf(PVirtualNode node) const;
    bool IsPending(PVirtualNode node) const;
    size_t PendingCount() const { return pending_.size(); }
    const TRPL_KEY& LastSelected() const { return lastSelected_; }

    TVirtualStringTree* vstTree;
    QLineEdit* edSearch;
    QPushButton* sbOK;
    QPushButton* sbCancel;
    QPushButton* btnHelp;
    QProgressBar* anProgress;

private:
    // The indicator runs while a level is asked for.
    void UpdateProgress();
    struct TNode {
        TClassData Data;
        uint8_t Kind = nkClass;
    };
    struct TMarkedKey {
        TRPL_KEY Key;
        bool Pending = true;
    };
    PVirtualNode AddNode(PVirtualNode parent, const TClassData& data, uint8_t kind);
    PVirtualNode PendingNodeWithKey(const TRPL_KEY& key) const;
    void Fill(uint8_t kind, TRPL_KEY parentKey, int64_t solId, const std::string& stream);
    bool TakesFocus(const TRPL_KEY& key, bool found);
    void ReadMarkedKeys(const std::string& stream);
    void UpdateOk();
    std::string SectionName() const;
    void SaveChoice(bool ok);

    std::map<PVirtualNode, TNode> nodes_;
    std::vector<PVirtualNode> pending_;
    std::vector<TMarkedKey> marked_;
    TRPL_KEY parentObject_;
    TRPL_KEY lastSelected_;
    int64_t requestSolId_ = 0;
    uint8_t mode_ = 0;
};

// True when the picker closed with OK; then the focused node's whole record
// is copied into data. False without a connection.
bool SelectClassEx(TConnectionRec* connection, uint8_t mode, QPoint point, const TRPL_KEY* parentObject,
                   TClassData& data, const std::string& caption);

}  // namespace kx
