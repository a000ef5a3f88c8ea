#pragma once
// TfrmSchemer: the setup wizard. The administrator picks a database (typed
// or one of the server's list), gives the administrator's login and maybe a
// new use, tests the choice and runs the setup with visible progress;
// TfrmMakeLog shows the install log of the last run.
#include <QDialog>

#include <memory>

#include "schemer/setup_wizard_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace kx::schemer {

class TfrmSchemer : public QDialog {
public:
    // install: the look of dbSetup, else of dbsSetup.
    TfrmSchemer(std::unique_ptr<TSetupWizardModel> model, bool install, QWidget* parent = nullptr);
    ~TfrmSchemer() override;

    TSetupWizardModel& Model() { return *model_; }
    // The progress callback of the runs: bar and label.
    void ShowProgress(int32_t position, const std::string& text);
    // The test; the box it shows is the caller's to answer.
    void CheckDbType();
    void Execute();

    QLineEdit* DatabaseEdit() const { return edDestDB_; }
    QComboBox* DatabaseList() const { return cmbDestDB_; }
    QLineEdit* PasswordEdit() const { return edPSW_; }
    QComboBox* UseBox() const { return cbDbType_; }
    QLabel* ProgressLabel() const { return lbProgress_; }

private:
    void Changed(QObject* sender);
    void ChangeDbTypeClicked();
    void SelectDatabaseFile();
    void ShowLog();
    void SetBusy(bool busy);

    std::unique_ptr<TSetupWizardModel> model_;
    bool guard_ = false;
    QRadioButton* rbDirectDB_ = nullptr;
    QLineEdit* edDestDB_ = nullptr;
    QPushButton* btnSelDB_ = nullptr;
    QRadioButton* rbListDB_ = nullptr;
    QComboBox* cmbDestDB_ = nullptr;
    QLineEdit* edUserName_ = nullptr;
    QLineEdit* edPSW_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QCheckBox* chbChangeDbType_ = nullptr;
    QComboBox* cbDbType_ = nullptr;
    QCheckBox* chbAskForChangeDbType_ = nullptr;
    QPushButton* btnCheckDbType_ = nullptr;
    QLabel* lbProgress_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* btnExecute_ = nullptr;
    QPushButton* btnShowLog_ = nullptr;
    QPushButton* btnNext_ = nullptr;
};

// TfrmMakeLog: a read-only view of one install log.
class TfrmMakeLog : public QDialog {
public:
    TfrmMakeLog(const std::string& fileName, QWidget* parent = nullptr);

private:
    QPlainTextEdit* memo_ = nullptr;
};

// The progress callback on a bar and a label: a non-zero position sets the
// bar, zero advances it by one (wrapping at the maximum).
void ShowProgressOn(QProgressBar* bar, QLabel* label, int32_t position, const std::string& text);

}  // namespace kx::schemer
