// The server's state on the general page: the status check, the start/stop
// button, and the service and start-up options.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstring>

#include "common/language/language_manager.h"
#include "common/protocol/service_control.h"
#include "common/ui/dialogs/message_dialog.h"
#include "manager/manager_window.h"
#include "manager/server_control.h"

namespace kx::mngr {
namespace {

constexpr int kInstallWaitMs = 10000;

// The timer stops while a handler runs and starts again after it, also
// when the handler raised.
class TTimerPause {
public:
    explicit TTimerPause(QTimer* timer) : timer_(timer) { timer_->stop(); }
    ~TTimerPause() { timer_->start(); }
    TTimerPause(const TTimerPause&) = delete;
    TTimerPause& operator=(const TTimerPause&) = delete;

private:
    QTimer* timer_;
};

void ShowShellError(const char* what, int error) {
    MsgDlg(mtError, LangFormat("MC_SHELLEXECERROR", {std::string(what)}, "Soubor \"%s\" nelze otevřít."),
           "Error " + std::to_string(error) + ": " + std::strerror(error));
}

void ShowServiceError(const std::exception& e) { MsgDlg(mtError, e.what()); }

}  // namespace

void TfrmManager::SetStatus(const std::string& text, const QColor& colour) {
    lbStatus_->setText(QString::fromStdString(text));
    QPalette palette = lbStatus_->palette();
    palette.setColor(QPalette::WindowText, colour);
    lbStatus_->setPalette(palette);
}

void TfrmManager::CheckStatus() {
    TTimerPause pause(timerStatus_);
    const bool running = IsServerRunning();
    if (serverState_ != -1 && running == (serverState_ == 1)) return;
    CheckServiceOption();
    serverState_ = running ? 1 : 0;
    if (running) SetStatus(LangConst("LBL_SERVERON", "spuštěn"), QColor(0, 128, 0));
    else SetStatus(LangConst("LBL_SERVEROFF", "zastaven"), QColor(128, 0, 0));
    const QString caption = QString::fromStdString(running ? LangConst("SB_STOP", "Zastavit") : LangConst("SB_START", "Spustit"));
    sbState_->setText(caption);
    sbState_->setToolTip(caption + " server");
    sbState_->setEnabled(true);
    if (running && dbListFingerprint_.empty()) ReadDBList();
}

void TfrmManager::StateButtonClicked() {
    TTimerPause pause(timerStatus_);
    try {
        if (serverState_ == 1) {
            sbState_->setEnabled(false);
            SetStatus(LangConst("LBL_SERVERSHUTTINGDOWN", "server se ukončuje ..."), palette().color(QPalette::WindowText));
            QApplication::processEvents();
            StopServer();
        } else if (serverState_ == 0) {
            sbState_->setEnabled(false);
            StartServer();
        }
    } catch (const EServiceError& e) {
        ShowServiceError(e);
    }
}

void TfrmManager::StartServer() {
    SetStatus(LangConst("LBL_SERVERSTARTING", "server se spouští ..."), palette().color(QPalette::WindowText));
    // The server reads the port as it is typed now.
    if (edPort_->hasFocus()) edPort_->editingFinished();
    ShowCurrentSetup();
    QApplication::processEvents();
    if (cbService_->isChecked()) {
        if (IsServicePaused(kServerServiceName)) ContinueService(kServerServiceName);
        else StartServiceAndWait(kServerServiceName);
        return;
    }
    if (const int error = StartServerProgram(); error != 0) ShowShellError("Kartex4 - Server", error);
}

void TfrmManager::ServiceClicked() {
    if (loading_) return;
    try {
        if (cbService_->isChecked() && !ServiceExists(kServerServiceName)) {
            TTimerPause pause(timerStatus_);
            int error = 0;
            if (!InstallServerService(kInstallWaitMs, error)) {
                loading_ = true;
                cbService_->setChecked(false);
                loading_ = false;
                if (error != 0) ShowShellError("KxSrv4", error);
            }
        }
        WriteBoolKey("Server", "Service", cbService_->isChecked());
        StartUpClicked();
    } catch (const EServiceError& e) {
        ShowServiceError(e);
    }
}

void TfrmManager::StartUpClicked() {
    if (loading_) return;
    try {
        if (cbService_->isChecked()) {
            SetServiceStartType(kServerServiceName, cbStartUp_->isChecked() ? kServiceAutoStart : kServiceDemandStart);
            SetProgramAutostart(false);
        } else {
            SetProgramAutostart(cbStartUp_->isChecked());
            if (ServiceExists(kServerServiceName)) SetServiceStartType(kServerServiceName, kServiceDemandStart);
        }
    } catch (const EServiceError& e) {
        ShowServiceError(e);
    }
    WriteKey("Server", "StartUp", cbStartUp_->isChecked() ? "1" : "0");
}

// A ticked service box without a service is unticked as a user would.
void TfrmManager::CheckServiceOption() {
    if (!cbService_->isChecked() || ServiceExists(kServerServiceName)) return;
    cbService_->setChecked(false);
    ServiceClicked();
}

}  // namespace kx::mngr
