// What both class tree windows take from the client options.
#include <QAction>
#include <QPalette>

#include "client/core/options/kartex_conf.h"
#include "client/ui/admin/classes_manager_internal.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx::classes_manager {

// Copies the tree's own palette and changes only the base colour, so the other colours stay as
// they were.
void ApplyClassTreeOptions(TVirtualStringTree& tree) {
    const TKartexConf& conf = KartexConf();
    QPalette palette = tree.palette();
    palette.setColor(QPalette::Base, ToQColor(conf.WColor_Classes));
    tree.setPalette(palette);
    tree.setMouseTracking(conf.useHotTrack);
}

void EditOnHotClick(TVirtualStringTree& tree, QAction& edit, const std::function<void()>& update) {
    // With the action as context object the connection ends when the action is destroyed, so the
    // captured reference stays valid. The option is read at each click, and update runs first so
    // that the enabled test sees its effect.
    QObject::connect(&tree, &QAbstractItemView::clicked, &edit, [&edit, update](const QModelIndex& index) {
        if (!index.isValid() || !KartexConf().useHotTrack) return;
        update();
        if (edit.isEnabled()) edit.trigger();
    });
}

}  // namespace kx::classes_manager
