#pragma once
// TfrmProgress: the only window of the unattended setup. It starts the work
// half a second after it is shown, reports the outcome, offers the install
// log when something failed and closes itself a second later.
#include <QDialog>

#include "schemer/installer_log.h"
#include "schemer/list_setup.h"
#include "schemer/setup_params.h"

class QLabel;
class QProgressBar;
class QTimer;

namespace kx::schemer {

class TfrmProgress : public QDialog {
public:
    explicit TfrmProgress(TSchemer_Conf conf, QWidget* parent = nullptr);

    const TListSetupOutcome& Outcome() const { return outcome_; }
    TSchemer_Conf& Conf() { return conf_; }
    QLabel* ProgressLabel() const { return lbProgress_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartWork();

    TSchemer_Conf conf_;
    TQV_Logger log_;
    TListSetupOutcome outcome_;
    QLabel* lbProgress_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QTimer* timerStart_ = nullptr;
    QTimer* timerClose_ = nullptr;
};

}  // namespace kx::schemer
