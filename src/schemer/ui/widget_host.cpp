/*
 * Makes a QApplication only when the process has no application object yet, and notes whether
 * widgets can be used.
 */
#include "schemer/ui/widget_host.h"

#include <QApplication>

namespace kx::schemer {

TWidgetHost::TWidgetHost() {
    // QApplication keeps referring to argc and argv, so they are static to outlive it.
    static int argc = 1;
    static char name[] = "Schemer";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) own_ = std::make_unique<QApplication>(argc, argv);
    ok_ = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

TWidgetHost::~TWidgetHost() = default;

}  // namespace kx::schemer
