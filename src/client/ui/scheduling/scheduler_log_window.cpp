/*
 * Keeps a log on screen through a loop of request, answer and timer. RequestLog stops the timer
 * and sends the command, ProcessStream takes the log and the status out of the XML answer and
 * queues ShowLog, and ShowLog fills the controls, settles the interval and starts the single-shot
 * timer, whose timeout calls RequestLog again. The timer is started nowhere else, so the next
 * automatic request waits for a shown answer. Saving, mailing and copying share ReportText, which
 * reads the controls and not the stored strings.
 */
#include "client/ui/scheduling/scheduler_log_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <fstream>

#include "client/core/net/prc_response.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

constexpr const char* kLogParams = "scheduler=1,sched_status=1";
// Has to stay in lower case, because ShowLog looks for it in a lowered copy of the line. It is
// matched against the server's text and so is not translated, unlike the label of the same
// wording.
const QString kNextCheck = QStringLiteral("další kontrola:");

// Numbers start at 1 and are not used twice in one run of the program.
int NextLogWindowId() {
    static int id = 0;
    return ++id;
}

std::string LogCaption(const char* component, const char* def) {
    return LangComponentProperty("TfrmShedulerLog", component, "Caption", def);
}

}  // namespace

// A time still ahead gives the distance plus one second, so the request falls after the check:
// announced 10:00:30 at 10:00:10 gives 20000 + 1000 = 21000. Only the time of day is compared, so
// 00:00:05 read at 23:59:50 counts as long past, and the upper bound makes it 60000.
int SchedLogInterval(const std::string& nextCheck, int64_t nowMs) {
    TDateTime value = 0;
    if (!TryStrToDateTime(nextCheck, value, *RegionalSettings())) return 60000;
    const int64_t announced = TimeOfDayMs(value);
    const int64_t interval = announced >= nowMs ? announced - nowMs + 1000 : nowMs - announced - 1000;
    return static_cast<int>(std::clamp<int64_t>(interval, 1000, 60000));
}

TfrmShedulerLog::TfrmShedulerLog(QWidget* parent) : TQVC_Form(parent), Id(NextLogWindowId()) {
    setObjectName("frmShedulerLog");
    setWindowTitle(QString::fromStdString(LogCaption("self", "Log plánovače")));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    top->setObjectName("TopPanel");
    auto* topLayout = new QHBoxLayout(top);
    lbStrNextCheck = new QLabel(QString::fromStdString(LogCaption("lbStrNextCheck", "další kontrola:")), top);
    lbNextCheck = new QLabel(top);
    lbNextCheck->setObjectName("lbNextCheck");
    lbText = new QLabel(QString::fromStdString(LogCaption("lbText", "Text zprávy")), top);
    lbText->setObjectName("lbText");
    topLayout->addWidget(lbText, 1);
    topLayout->addWidget(lbStrNextCheck);
    topLayout->addWidget(lbNextCheck);
    layout->addWidget(top);
    mDetail = new QPlainTextEdit(this);
    mDetail->setObjectName("mDetail");
    mDetail->setAccessibleName("Log");
    mDetail->setReadOnly(true);
    mDetail->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(mDetail, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(QString::fromStdString(LogCaption("btnOk", "&Ok")), this);
    btnOk->setDefault(true);
    btnRefresh = new QPushButton(QString::fromStdString(LogCaption("btnRefresh", "&Aktualizovat")), this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnRefresh);
    layout->addLayout(buttons);
    acSaveAs = new QAction(QString::fromStdString(LangConst("MT_SAVEAS", "Uložit jako ...")), this);
    acSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    acEmailTo = new QAction(QString::fromStdString(LangConst("MT_EMAILTO", "Odeslat email ...")), this);
    acCopyToClip = new QAction(QString::fromStdString(LangConst("MT_COPYTOCLIPBOARD", "Zkopírovat do schránky")), this);
    // The cast gives both list elements one type, without which the loop's list could not be
    // deduced. Both widgets show the same three actions as their context menu.
    for (QWidget* w : {top, static_cast<QWidget*>(mDetail)}) {
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        w->addActions({acSaveAs, acEmailTo, acCopyToClip});
    }
    addAction(acSaveAs);
    tmrNextCheck = new QTimer(this);
    // Single shot, so a slow answer does not let requests pile up; ShowLog arms it anew.
    tmrNextCheck->setSingleShot(true);
    tmrNextCheck->setInterval(1000);
    connect(tmrNextCheck, &QTimer::timeout, this, [this] { RequestLog(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { RequestLog(); });
    connect(acSaveAs, &QAction::triggered, this, [this] { SaveAs(); });
    connect(acEmailTo, &QAction::triggered, this, [this] {
        const std::string link = MailLink(ReportText());
        // The hook is looked up when the action fires, so it can be set at any time after
        // construction; without it the link goes to the shell.
        if (OpenLink) OpenLink(link);
        else ShellExecuteMsg(this, "open", link, {}, {}, 1);
    });
    connect(acCopyToClip, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(QString::fromStdString(ReportText())); });
    ShowMessage = [](bool warning, const std::string& text, const std::string& detail) {
        MsgDlg(warning ? mtWarning : mtError, text, detail);
    };
    resize(720, 480);
}

void TfrmShedulerLog::RequestLog() {
    // A refresh by button replaces the pending automatic one. Without a connection nothing is sent
    // and the timer stays stopped.
    tmrNextCheck->stop();
    if (GetConnection()) SendCommand("getServerLog", kLogParams);
}

void TfrmShedulerLog::ProcessCommand(TPrcResponse& r) {
    if (SameTextAscii(r.Event, "getServerLogFailed"))
        ShowMessage(true, "Nelze přečíst logy ze serveru.", r.Params);
    else if (SameTextAscii(r.Event, "commandFail") || SameTextAscii(r.Event, "commandWarning") ||
             SameTextAscii(r.Event, "Error"))
        ShowMessage(false, r.Params, {});
}

void TfrmShedulerLog::ProcessStream(TPrcResponse& r) {
    // The first word of the stream name decides; a name without a space is compared whole, since
    // substr then takes everything.
    const std::string first = r.StreamName.substr(0, r.StreamName.find(' '));
    if (!SameTextAscii(first, "ServerLog")) return;
    LogText.clear();
    // The status is collected in a local and stored only after the whole document has been read,
    // so an unreadable answer leaves StatusText as it was.
    std::string status;
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(r.Stream, "ServerLog");
        bool log = false, stat = false;
        for (const XmlNode& child : doc.root().children()) {
            if (child.name() == "SCHEDULER") {
                LogText = child.text();
                log = true;
            } else if (child.name() == "SCHED_STATUS") {
                status = child.text();
                stat = true;
            }
            if (log && stat) break;
        }
    } catch (const std::exception&) {
        return;
    }
    StatusText = status;
    // Queued, so the window is filled from the event loop after this handler has returned. With
    // this as the context object the call is dropped if the window is destroyed first.
    if (!LogText.empty()) QTimer::singleShot(0, this, [this] { ShowLog(); });
}

void TfrmShedulerLog::ShowLog() {
    mDetail->setPlainText(QString::fromStdString(LogText));
    mDetail->moveCursor(QTextCursor::End);
    mDetail->verticalScrollBar()->setValue(mDetail->verticalScrollBar()->maximum());
    lbNextCheck->clear();
    const QStringList lines = mDetail->toPlainText().split('\n');
    // Searched from the end, because the last announcement in the log is the one that counts.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const qsizetype at = lines[i].toLower().indexOf(kNextCheck);
        if (at < 0) continue;
        // The position comes from the lowered copy, the text from the original line. One character
        // after the colon is skipped: in "Další kontrola: 14:05:00" the marker takes 15
        // characters, and mid(16) gives "14:05:00".
        const QString next = lines[i].mid(at + kNextCheck.size() + 1).trimmed();
        lbNextCheck->setText(next);
        tmrNextCheck->setInterval(SchedLogInterval(next.toStdString(), TimeOfDayMs(Now())));
        break;
    }
    lbText->setText(QString::fromStdString("Log Plánovače\n" + StatusText));
    // Comes after the search because a status text overrides the announced time; the timer is
    // started last, with the interval that won.
    if (!StatusText.empty()) tmrNextCheck->setInterval(5000);
    if (GetConnection()) tmrNextCheck->start();
}

std::string TfrmShedulerLog::ReportText() const {
    const FormatSettings& fs = *RegionalSettings();
    const TVersionInfo& version = ProgramVersionInfo();
    std::string text = "Zpráva ze " + FormatDateTime(fs.shortDateFormat + " " + fs.longTimeFormat, Now(), fs) + ", " +
                       version.GetProductName() + " " + version.GetFileVersion() + ", " +
                       FormatDateTime(fs.shortDateFormat, version.GetFileDate(), fs) + "\r\n";
    const std::string rule(60, '-');
    // The label holds a heading and the status parted by "\n"; the report uses "\r\n" throughout,
    // so the breaks are converted here and the memo's lines are joined again below.
    text += rule + "\r\n" + lbText->text().replace("\n", "\r\n").toStdString() + "\r\n";
    const QString memo = mDetail->toPlainText();
    if (!memo.isEmpty()) {
        text += "\r\n" + rule + "\r\n\r\n";
        for (const QString& line : memo.split('\n')) text += line.toStdString() + "\r\n";
    }
    return text;
}

// RFC 6068: subject and body percent-encoded whole, line breaks as %0D%0A.
std::string TfrmShedulerLog::MailLink(const std::string& report) const {
    // Everything outside the unreserved characters is encoded as UTF-8 bytes, so a "&" in the log
    // becomes %26 and cannot end the body early.
    const auto encode = [](const std::string& text) {
        return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
    };
    return "mailto:?subject=" + encode(windowTitle().toStdString() + " ID " + std::to_string(Id)) +
           "&body=" + encode(report);
}

void TfrmShedulerLog::SaveAs() {
    const QString name = QFileDialog::getSaveFileName(this, {}, QString("msg_%1.txt").arg(Id), "*.txt;;*.*");
    // An empty name means the dialog was cancelled.
    if (name.isEmpty()) return;
    // Binary, because the report already carries "\r\n"; text mode on Windows would write
    // "\r\r\n".
    std::ofstream out(name.toStdString(), std::ios::binary);
    out << ReportText();
}

void TfrmShedulerLog::keyPressEvent(QKeyEvent* e) {
    // Escape closes with mrOk just as Enter does, so the caller sees one result for all these
    // keys.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        SetModalResult(mrOk);
        return;
    }
    TQVC_Form::keyPressEvent(e);
}

void ShowSchedulerLog(TConnectionRec* connection) {
    if (!connection) return;
    TfrmShedulerLog window;
    // The connection has to be set before RequestLog, which sends nothing without one. The queued
    // ShowLog then runs inside the modal loop.
    window.SetConnection(connection);
    window.RequestLog();
    window.ShowModal();
}

}  // namespace kx
