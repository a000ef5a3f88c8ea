/*
 * Gives a dialog three actions on one report text: saving it to a file, mailing it and copying it
 * to the clipboard, each reachable from a shared popup menu. The text is not stored; the report
 * callback runs again for each action, so the output follows the dialog's state at that moment. A
 * failed save ends in MsgBox, and mailing goes through ShellExecuteMsg, which shows its own error
 * box.
 */
#include "common/ui/dialogs/report_actions.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>

#include <cstdint>
#include <fstream>

#include "common/language/language_manager.h"
#include "common/logging/message_report.h"
#include "common/ui/model/component_model.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/dialogs/shell_dialogs.h"

namespace kx {

// Being a child of the dialog, this object is destroyed with it, so dialog_ needs no separate
// cleanup.
TReportActions::TReportActions(QDialog* dialog, std::function<std::string()> report)
    : QObject(dialog), dialog_(dialog), report_(std::move(report)) {
    setObjectName("alMsgDlg");
    auto make = [&](const char* name, const char* id, const char* def, QKeySequence key) {
        auto* action = new QAction(ToQString(LangConst(id, def)), dialog);
        action->setObjectName(name);
        action->setShortcut(key);
        // Together with addAction on the dialog, this lets Ctrl+S and Ctrl+C work while the menu
        // is closed.
        action->setShortcutContext(Qt::WindowShortcut);
        dialog->addAction(action);
        return action;
    };
    acSaveAs = make("acSaveAs", "MT_SAVEAS", "Uložit jako ...", QKeySequence("Ctrl+S"));
    acEmailTo = make("acEmailTo", "MT_EMAILTO", "Odeslat email ...", QKeySequence());
    acCopyToClip = make("acCopyToClip", "MT_COPYTOCLIPBOARD", "Zkopírovat do schránky", QKeySequence("Ctrl+C"));
    pumMain = new QMenu(dialog);
    pumMain->setObjectName("pumMain");
    pumMain->addActions({acSaveAs, acEmailTo, acCopyToClip});
    connect(acSaveAs, &QAction::triggered, this, &TReportActions::saveAs);
    connect(acEmailTo, &QAction::triggered, this, &TReportActions::emailTo);
    connect(acCopyToClip, &QAction::triggered, this, &TReportActions::copyToClip);
}

void TReportActions::AttachMenu(std::initializer_list<QWidget*> widgets, bool leftClick) {
    for (QWidget* w : widgets) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The signal reports a point in the widget's own coordinates, while popup wants screen
        // coordinates.
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& pos) { pumMain->popup(w->mapToGlobal(pos)); });
        if (leftClick) w->installEventFilter(this);
    }
}

// Sees events only of widgets that AttachMenu registered with leftClick, hence the cast to
// QWidget. Returning true swallows the press, so the widget itself does not react to it.
bool TReportActions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* w = static_cast<QWidget*>(watched);
        pumMain->popup(w->mapToGlobal(QPoint(0, 0)));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

std::string TReportActions::ProposedFileName() const {
    return "msg_" + std::to_string(reinterpret_cast<uintptr_t>(dialog_)) + ".txt";
}

bool TReportActions::SaveReportTo(const std::string& fileName) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << report_() << '\n';
    // Closing before the test flushes the buffer, so a full disk is noticed as well as a file that
    // could not be opened.
    out.close();
    if (out) return true;
    MsgBox(LangFormat("MC_FILEWRITEERROR", {fileName}, "Soubor \"%s\" nelze zapsat."), LangConst("MT_ERROR"),
           MB_ICONERROR, {});
    return false;
}

std::string TReportActions::MailLink() const {
    const std::string subject =
        FromQString(dialog_->windowTitle()) + " ID " + std::to_string(reinterpret_cast<uintptr_t>(dialog_));
    return BuildMailLink(subject, report_());
}

void TReportActions::saveAs() {
    QFileDialog save(dialog_);
    save.setObjectName("SaveDialog");
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    save.setNameFilters({"*.txt", "*.*"});
    save.setDefaultSuffix("txt");
    save.selectFile(ToQString(ProposedFileName()));
    if (save.exec() == QDialog::Accepted && !save.selectedFiles().isEmpty())
        SaveReportTo(FromQString(save.selectedFiles().first()));
}

void TReportActions::emailTo() { ShellExecuteMsg(dialog_, "open", MailLink(), {}, {}, 1); }

void TReportActions::copyToClip() {
    const std::string report = report_();
    // An empty report leaves the clipboard's present content alone.
    if (!report.empty()) QGuiApplication::clipboard()->setText(ToQString(report));
}

}  // namespace kx
