#pragma once
// TfrmSecurityRights4: the rights of every group on one record of a 4.x
// database (a class, property, relation, template, solution or object),
// one grid row per group. The rights dialog embeds it, and so do user forms
// on their object pages.
#include <functional>
#include <string>
#include <vector>

#include "client/core/security/security_document.h"
#include "client/core/security/security_rights_rules.h"
#include "client/ui/framework/qvc_frame.h"
#include "common/records/rpl_key.h"

class QAction;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class TRightsHeaderView;

class TfrmSecurityRights4 : public TQVC_Frame {
    Q_OBJECT
public:
    explicit TfrmSecurityRights4(QWidget* parent = nullptr);

    std::string ClassName() const override { return "TfrmSecurityRights4"; }
    // Attaches to the connection and loads the rights of the record.
    void Init(TConnectionRec* connection, const TRPL_KEY& recordKey, std::function<void()> onPosted,
              QWidget* ownerForm, bool readOnly, TSecurityTableType pageKind);
    void LoadRights();
    std::string RightsParams() const;
    void SetReadOnly(bool value);
    bool IsReadOnly() const;
    bool CanPost() const;
    void Refresh() {}
    void EmptyMapping() {}
    // Sends the changed rights; read-only, only reports back.
    void Post();

    void ProcessStream(TPrcResponse& r) override;
    void ProcessCommand(TPrcResponse& r) override;
    void LoadRightsDocument(const std::string& bytes);

    // What a group's cell shows: 0 denied, 1 allowed, 2 denied by the class.
    TSecRights CellValues(const TScUser& group) const;
    // A click on right n of a row: ignored while read-only; the own group
    // asks first.
    void ClickRight(int row, int n);
    // R W I D M keys on the focused (or every selected) row.
    bool KeyRight(int key);
    // The dialog of the own-group question (Yes to go on); MsgDlg by default.
    std::function<bool()> ConfirmOwnGroup;
    // The message boxes of failures and notes; MsgDlg by default.
    std::function<void(uint8_t type, const std::string& text, const std::string& detail)> ShowMessage;

    TRPL_KEY RecordKey;
    TSecurityTableType PageKind = TSecurityTableType::Class;
    bool ReadOnly = false, EditAllowed = false, Modified = false, Posted = false;
    std::function<void()> OnPosted;
    TScUserList Users, Groups;
    TSecRightsTable Rights, ClassRights;
    int OwnGroupRow = -1;
    std::string HelpText;

    QTreeWidget* vstRights;
    TRightsHeaderView* hdrRights;
    QLabel* lblShortCutHelp;
    QAction* acPost;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The record entries of the last answer, one list per kind.
    std::vector<TScClass> classEntries_;
    std::vector<TScProperty> propEntries_;
    std::vector<TScRelation> relEntries_;
    std::vector<TScTemplate> templateEntries_;
    std::vector<TScSolution> solutionEntries_;
    std::vector<TScObject> objectEntries_;
    bool hasRecordEntry_ = false;

    void UpdateTexts();
    void UpdateHelpLine();
    void RebuildRows();
    void ShowRow(int row);
    // The record's key as its rights keys use it.
    int EntrySolId() const;
    int EntryId() const;
    const TSecRightsItem* ClassRightOf(const std::string& group) const;
    void ToggleRow(int row, int n);
    size_t ReadEntries(const XmlDocument& doc);
    std::string RecordName() const;
    void Message(uint8_t type, const std::string& text, const std::string& detail = {});
    int pressRow_ = -1, pressIcon_ = -1;
    int IconAt(int x) const;
};

}  // namespace kx
