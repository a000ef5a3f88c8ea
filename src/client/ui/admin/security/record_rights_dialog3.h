#pragma once
// TfrmSecurityRights: which security groups hold which rights on one
// object or theme of a 3.x database, shown and changed in a dialog; OK
// sends the changed rows with setSecurityForRecords.
#include <functional>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/ui/admin/security/security_dialogs3.h"
#include "client/ui/framework/qvc_form.h"
#include "common/records/rpl_key.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace kx {

struct TSecurityRightsEntry : TSecurityRightsData {
    TRPL_KEY RecordKey;
    uint8_t ChangeState = 0;  // 0 unchanged, 1 changed, 2 added, 3 removed
    bool Visible = false;
};

class TfrmSecurityRights : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmSecurityRights(QWidget* parent = nullptr);
    ~TfrmSecurityRights() override;

    std::string ClassName() const override { return "TfrmSecurityRights"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void ProcessCommand(TPrcResponse& r) override;
    void ProcessStream(TPrcResponse& r) override;

    void Init(TConnectionRec* connection, const TRPL_KEY& key, const std::string& table, const std::string& caption);
    void Load();
    void LoadRecordRights(const std::string& bytes);
    // The names of the rights the list shows: four, six for objects.
    int RightsCount() const;
    void ShowGroupRights();
    // The user's toggle of right n of the focused group.
    void SetRight(int n, bool on);
    void SetAll();
    void AddGroups();
    void RemoveGroup();
    // The DATASET of the changes; empty when nothing changed.
    std::string ChangesDocument() const;
    void Save();
    TSecurityRightsEntry* FocusedGroup() const;
    void FocusGroup(int index);

    std::vector<TSecurityRightsEntry> Groups;
    std::string TableName;
    TRPL_KEY RecordKey;
    bool ReadOnly = false;
    int Busy = 0;
    TRunDialog3 RunDialog;

    QLabel *lbPage, *lbPageHint, *lbFarInfo;
    QTreeWidget *vstGroups, *vstRights;
    QPushButton *sbAdd, *sbRemove, *sbSetAll, *sbOK, *sbCancel;

protected:
    void DoClose(TCloseAction& action) override;

private:
    void UpdateButtons();
    void RebuildGroups();
    bool* RightField(TSecurityRightsEntry& entry, int n) const;
    bool showingRights_ = false;
};

// The check image of a right: checked or not, pressed when fixed, else hot
// under the mouse.
int RecordRightImage(bool granted, bool fixed, bool hot);

// Shows the rights of every group on the record modally; true when the
// changes were saved. False without a connection or when cancelled.
bool ShowRecordRightsDialog(const TRPL_KEY& key, const std::string& tableName, TConnectionRec* connection,
                            const std::string& caption = {});

}  // namespace kx
