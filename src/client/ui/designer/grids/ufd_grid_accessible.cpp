/*
 * Registers, once per process, an accessibility factory that answers with a plain pane for the
 * designer's grids and with null for other objects, which leaves those to Qt's other factories.
 */
#include "client/ui/designer/grids/ufd_grid_accessible.h"

#include <QAccessibleWidget>

#include <mutex>

#include "client/ui/designer/grids/ufd_grid_rows.h"

namespace kx {

namespace {

QAccessibleInterface* DesignGridFactory(const QString&, QObject* object) {
    if (auto* grid = qobject_cast<TDesignGridRows*>(object)) return new QAccessibleWidget(grid, QAccessible::Pane);
    return nullptr;
}

}  // namespace

void InstallDesignGridAccessibility() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(DesignGridFactory); });
}

}  // namespace kx
