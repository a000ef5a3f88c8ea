// What both class tree windows take from the client options.
#include <QAction>
#include <QPalette>
#include <QVariant>

#include "client/core/options/kartex_conf.h"
#include "client/core/records/client_records.h"
#include "client/core/records/record_keys.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/data_module_images.h"
#include "client/ui/picture_icons.h"
#include "client/ui/admin/classes/classes_manager_internal.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx::classes_manager {

// The empty key stands for the database and gets its image even without a picture list. Otherwise
// an empty variant means no icon: no list, a negative index or a picture that can't be made.
QVariant ClassNodeImage(const TClassData& data, const TPictureList* images, bool ghostDeleted) {
    if (IsEmptyKey(data.Key)) return frmDM().ilStates.Image(siDatabaseRoot);
    if (!images || data.ImageIndex < 0) return {};
    const QIcon icon = PictureIcon(*images, data.ImageIndex);
    if (icon.isNull()) return {};
    return ghostDeleted && data.StateFlag == 1 ? QVariant(icon.pixmap(16, 16, QIcon::Disabled)) : QVariant(icon);
}

void ApplyClassTreeOptions(TVirtualStringTree& tree) {
    const TKartexConf& conf = KartexConf();
    QPalette palette = tree.palette();
    palette.setColor(QPalette::Base, ToQColor(conf.WColor_Classes));
    tree.setPalette(palette);
    tree.setMouseTracking(conf.useHotTrack);
}

void EditOnHotClick(TVirtualStringTree& tree, QAction& edit, const std::function<void()>& update) {
    // The action is the connection's context object, so the connection ends with it and the
    // captured reference is not used afterwards. The option is read at each click, so switching it
    // needs no reconnecting.
    QObject::connect(&tree, &QAbstractItemView::clicked, &edit, [&edit, update](const QModelIndex& index) {
        if (!index.isValid() || !KartexConf().useHotTrack) return;
        // The enabled state is brought up to date first, since the test below must judge the row
        // just clicked.
        update();
        if (edit.isEnabled()) edit.trigger();
    });
}

}  // namespace kx::classes_manager
