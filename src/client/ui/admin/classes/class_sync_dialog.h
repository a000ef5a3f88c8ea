#pragma once
// TfrmClassSync: the modal dialog that asks the server (synchroDefs) to bring
// descendant classes and stored data in line with the class definitions
// after a schema change, and shows the server's log of what it changed.
#include <optional>
#include <string>

#include "client/ui/framework/qvc_form.h"
#include "common/records/rpl_key.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;
class QVBoxLayout;

namespace kx {

// What the dialog sends: the checked boxes, the chosen entry of the type
// list (0, 1, 2 in the order the list shows them) and the given records.
struct TClassSyncChoice {
    bool Children = true, Data = true, DataIco = false, Delete = false, Recycle = true;
    int Entry = 0;
    std::optional<TRPL_KEY> ClassKey;
    std::optional<TRPL_KEY> ObjectKey;
    int SolId = 0;
};

// The parameter text of synchroDefs; EKxError for an entry the given
// records do not offer.
std::string ClassSyncParams(const TClassSyncChoice& choice);

class TfrmClassSync : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmClassSync(QWidget* parent = nullptr);
    ~TfrmClassSync() override;

    std::string ClassName() const override { return "TfrmClassSync"; }
    int GetOpenSecurityLevel() const override { return 2; }
    int GetEditSecurityLevel() const override { return 2; }
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    // Stores the records, fills the type list and attaches the dialog; the
    // modal run is left to Execute.
    void Prepare(TConnectionRec* connection, const TRPL_KEY* classKey, const std::string& className,
                 const TRPL_KEY* objectKey, const std::string& objectName);
    int Execute(TConnectionRec* connection, const TRPL_KEY* classKey, const std::string& className,
                const TRPL_KEY* objectKey, const std::string& objectName);
    TClassSyncChoice Choice() const;
    void Run();
    int EntryCount() const;

    QLabel *lbPage, *lbPageHint;
    QRadioButton* rgTypeItems[3] = {nullptr, nullptr, nullptr};
    QCheckBox *chChildren, *chData, *chDataIco, *chDelete, *chRecycle;
    QPushButton *sbExecute, *sbCancel, *btnHelp;
    QProgressBar* ProgressBar1;
    QTimer* TimerProgress;

protected:
    void DoClose(TCloseAction& action) override;

private:
    void StopProgress();
    // The answer is shown after the answer handler has returned.
    void Finish(int kind, const std::string& text, const std::string& detail, bool ok);

    std::optional<TRPL_KEY> classKey_, objectKey_;
    QVBoxLayout* typeLayout_ = nullptr;
};

}  // namespace kx
