#pragma once
// TfrmRelPopup: a small modal list of relation definitions, picked with one
// click; it can be limited to the relations allowed between two classes.
#include <map>
#include <string>

#include "client/core/records/client_records.h"
#include "client/ui/pickers/picker_placement.h"
#include "client/ui/framework/qvc_form.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

// getRelations: "ckey_from=db,id" and "ckey_to=db,id", each quoted whole,
// for the keys that are set; empty when neither is.
std::string RelationsParams(const TRPL_KEY& from, const TRPL_KEY& to);

class TfrmRelPopup : public TQVC_Form {
    Q_OBJECT
public:
    TfrmRelPopup();
    ~TfrmRelPopup() override;
    std::string ClassName() const override { return "TfrmRelPopup"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    void Load();
    // The focused relation is the choice; the window closes.
    void Choose();
    TRelationData* NodeData(PVirtualNode node);

    TRPL_KEY InitialKey, FromKey, ToKey;
    int Outstanding = 0;
    PVirtualNode Chosen = nullptr;
    TVirtualStringTree* vstList;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::map<PVirtualNode, TRelationData> records_;
};

// The relation's key is cleared first; callers test IsEmptyKey on it.
void SelectRelation(TConnectionRec* connection, const TPickerRect& rect, const TRPL_KEY* initialKey,
                    bool borderless, TRelationData& relation);
void SelectObjectRelation(TConnectionRec* connection, const TRPL_KEY& fromClass, const TRPL_KEY& toClass,
                          const TPickerRect& rect, const TRPL_KEY* initialKey, bool borderless,
                          TRelationData& relation);

}  // namespace kx
