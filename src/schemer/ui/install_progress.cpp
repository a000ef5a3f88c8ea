/*
 * Runs a prepared setup in a small window without asking for anything beforehand. Showing the
 * window arms a single-shot timer, its timeout does the whole run in one blocking call on the GUI
 * thread, and a second timer then accepts the dialog. Settings, log and outcome are members, so
 * the caller reads the outcome after exec() has returned.
 */
#include "schemer/ui/install_progress.h"

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include "schemer/setup_runner.h"
#include "schemer/ui/setup_wizard.h"

namespace kx::schemer {

TfrmProgress::TfrmProgress(TSchemer_Conf conf, QWidget* parent) : QDialog(parent), conf_(std::move(conf)) {
    setObjectName("frmProgress");
    setWindowTitle("Instalace, aktualizace databází");
    resize(438, 109);
    auto* group = new QGroupBox(" Zpracování   ");
    lbProgress_ = new QLabel("Vyberte databázi");
    lbProgress_->setObjectName("lbProgress");
    lbProgress_->setTextFormat(Qt::PlainText);
    lbProgress_->setWordWrap(true);
    progressBar_ = new QProgressBar;
    progressBar_->setObjectName("ProgressBar");
    progressBar_->setRange(0, 100);
    progressBar_->setVisible(false);
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(lbProgress_);
    inner->addWidget(progressBar_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    timerStart_ = new QTimer(this);
    timerStart_->setInterval(500);
    timerStart_->setSingleShot(true);
    connect(timerStart_, &QTimer::timeout, this, &TfrmProgress::StartWork);
    timerClose_ = new QTimer(this);
    timerClose_->setInterval(1000);
    timerClose_->setSingleShot(true);
    connect(timerClose_, &QTimer::timeout, this, &QDialog::accept);
}

void TfrmProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The run starts from the event loop and not from here, so the window can be painted before
    // the thread is blocked.
    timerStart_->start();
}

void TfrmProgress::StartWork() {
    raise();
    outcome_ = RunDatabaseList(conf_, log_, [this](int32_t position, const std::string& text) {
        ShowProgressOn(progressBar_, lbProgress_, position, text);
    });
    progressBar_->setVisible(false);
    // Tested ahead of allOk, so a run that did nothing is reported as interrupted whatever allOk
    // holds.
    if (outcome_.lastResult == srNothingDone) {
        lbProgress_->setText("Zpracování přerušeno");
    } else if (outcome_.allOk) {
        lbProgress_->setText("Úspěšně dokončeno");
    } else {
        lbProgress_->setText(QString::fromStdString("Chyba zpracování:\r\n" + LastMessageText(log_)));
        std::string question = "Během zpracování došlo k chybám, zobrazit protokol ?\r\n\r\n";
        for (const std::string& error : outcome_.errors) question += error + "\r\n";
        if (QMessageBox::warning(this, windowTitle(), QString::fromStdString(question), QMessageBox::Yes | QMessageBox::No) ==
            QMessageBox::Yes) {
            TfrmMakeLog view(outcome_.logFile, this);
            view.exec();
        }
    }
    // Armed only after the question and the log view are closed, so the final text stays visible
    // for a full second afterwards.
    timerClose_->start();
}

}  // namespace kx::schemer
