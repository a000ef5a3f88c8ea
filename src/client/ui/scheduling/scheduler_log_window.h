#pragma once
// TfrmShedulerLog: the server scheduler's log and status in a modal window
// that asks the server again while it is open (when the log announces the
// next check, else every minute; every 5 s while the scheduler is busy), and
// saves, mails or copies what it shows.
#include <string>

#include "client/ui/framework/qvc_form.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace kx {

class TfrmShedulerLog : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmShedulerLog(QWidget* parent = nullptr);

    std::string ClassName() const override { return "TfrmShedulerLog"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void ProcessCommand(TPrcResponse& r) override;
    void ProcessStream(TPrcResponse& r) override;

    void RequestLog();
    // The log text on screen, the next check read from it, the timer set.
    void ShowLog();
    // The lines saved, mailed or copied.
    std::string ReportText() const;
    // The mailto link of a report text.
    std::string MailLink(const std::string& report) const;

    std::string LogText, StatusText;
    int Id;  // the number of the window in file names and mail subjects

    QLabel *lbStrNextCheck, *lbNextCheck, *lbText;
    QPlainTextEdit* mDetail;
    QPushButton *btnOk, *btnRefresh;
    QAction *acSaveAs, *acEmailTo, *acCopyToClip;
    QTimer* tmrNextCheck;

    // Boxes, replaceable where no one can answer them.
    std::function<void(bool warning, const std::string& text, const std::string& detail)> ShowMessage;
    std::function<void(const std::string& link)> OpenLink;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void SaveAs();
};

// The interval of the next refresh for the text after "další kontrola:"
// and the time of day now (ms): 1000 to 60000; 60000 for a text that is no time.
int SchedLogInterval(const std::string& nextCheck, int64_t nowMs);

// Modal, for the connection; nothing without one.
void ShowSchedulerLog(TConnectionRec* connection);

}  // namespace kx
