#pragma once
// TfrmBObjWiz: the modal wizard in which the user chooses what happens
// between the objects dropped on a target object: order, move, relate,
// synchronise, copy, or move amounts and intervals between the value
// properties of source and target (which it learns with getBOInfo).
#include <cstdint>
#include <string>

#include "client/ui/admin/classes/bobj_wizard_rules.h"
#include "client/ui/framework/qvc_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

// Shows the wizard modally with the allowed operations (bit 2^code) and the
// current one focused; on OK the record holds the chosen operation and its
// values and the result is true.
bool RunBObjWiz(TBObjWizOperation& operation, uint16_t allowed, TConnectionRec* connection, int operationCode);

class TfrmBObjWiz : public TQVC_Form {
    Q_OBJECT
public:
    enum TPage { tsProgress, tsOperation, tsRelation, tsCopies, tsProperties, tsConfirm };

    TfrmBObjWiz();
    ~TfrmBObjWiz() override;

    // False at once without a connection; on OK the chosen operation is in
    // the record's Action.
    static bool Execute(TBObjWizOperation& operation, uint16_t allowed, TConnectionRec* connection, int defaultOperation);

    std::string ClassName() const override { return "TfrmBObjWiz"; }
    int GetOpenSecurityLevel() const override { return 3; }
    int GetEditSecurityLevel() const override { return 3; }
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    void AfterLanguageChange() override;

    // Shows the allowed operations, focuses the default; fills the lists.
    void Prepare(TBObjWizOperation& operation, uint16_t allowed, int defaultOperation);
    // Asks for the value properties when needed, else steps on by itself.
    void Start();
    void ReadInfo(const std::string& dataset);
    void Next();
    void Back();
    // Checks and stores the entered values of the properties page.
    void StoreValues();

    TPage Page() const;
    int FocusedOperation() const;
    void FocusOperation(int operation);
    uint16_t VisibleOperations() const;
    QTreeWidgetItem* OperationRow(int operation) const;
    void FocusProperty(QTreeWidget* list, int index);

    TBObjWizOperation* Operation = nullptr;
    int Chosen = 0, DefaultOperation = 0;
    bool NeedInfo = false;
    TBObjInfo Info;

    QStackedWidget* pages = nullptr;
    QLabel *lbPage = nullptr, *lbPageHint = nullptr, *lbProgress = nullptr, *lbPropExt = nullptr;
    // The summary of the confirmation page, under the operation's image.
    QLabel* imResult = nullptr;
    QLabel *lbResultInfo1 = nullptr, *lbResultRP = nullptr, *lbResultInfo2 = nullptr, *lbResultInfo3 = nullptr;
    QTreeWidget *vstAction = nullptr, *vstSrcProps = nullptr, *vstDstProps = nullptr, *vstTree = nullptr;
    QLineEdit *edRelation = nullptr, *edCopies = nullptr, *edValue = nullptr, *edValueTo = nullptr;
    QSpinBox* udCopies = nullptr;
    QPushButton *sbRelation = nullptr, *sbNext = nullptr, *sbBack = nullptr;

private:
    void ShowPage(TPage page);
    void ApplyVisibility();
    void SetupProperties();
    void FillConfirmation();
    void FillSummary();
    void CopiesEdited();
    void ChooseRelation();
    const TObjPropData* FocusedData(QTreeWidget* list, bool source) const;
    std::string FirstCaption() const;
    bool coupled_ = true;
};

}  // namespace kx
