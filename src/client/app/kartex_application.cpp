/*
 * Wraps Qt's event delivery so that an exception leaving a handler ends in a message instead of
 * passing through the event loop; the event then counts as not handled.
 */
#include "client/app/kartex_application.h"

#include <cstdio>
#include <exception>

#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

TKartexApplication::TKartexApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TKartexApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowLeftException(receiver);
    }
    return false;
}

// Must be called from within a catch block: the bare throw raises the current exception again to
// learn its type. showing_ stays set while the box runs its own event loop, so a nested failure
// goes to stderr or is dropped.
void TKartexApplication::ShowLeftException(const QObject* receiver) {
    try {
        throw;
    } catch (const std::exception& e) {
        if (showing_) {
            std::fprintf(stderr, "%s\n", e.what());
            return;
        }
        showing_ = true;
        ShowExceptionDlg(e, receiver, {});
    } catch (...) {
        if (showing_) return;
        showing_ = true;
        try {
            MsgBox("Vyjímka zpracování!", LangConst("MT_ERROR"), MB_ICONERROR);
        } catch (...) {
            // Reporting an error must never raise one.
        }
    }
    showing_ = false;
}

}  // namespace kx
