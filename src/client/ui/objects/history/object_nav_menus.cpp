// The back/forward history of the objects window and its menu. The
// bookmark menus are in object_bookmark_actions.cpp.
#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/data_module_images.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/picture_icons.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace object_nav_menus {

QIcon DatabaseRootImage() {
    static const TImageList states = [] {
        TImageList list{16};
        FillStateImages(list);
        return list;
    }();
    return states.Image(siDatabaseRoot);
}

}  // namespace object_nav_menus

void TfrmObjects4::CreateLocateParts() {
    const auto caption = [](const char* name, const char* def) {
        return ToQString(LangProperty(std::string("TfrmObjects4.") + name + ".Caption", def));
    };
    acHistBack = new QAction(caption("acHistBack", "Zpět"), this);
    acHistBack->setObjectName("acHistBack");
    connect(acHistBack, &QAction::triggered, this, [this] { HistBack(); });
    acHistForw = new QAction(caption("acHistForw", "Vpřed"), this);
    acHistForw->setObjectName("acHistForw");
    connect(acHistForw, &QAction::triggered, this, [this] { HistForw(); });
    pumHistory = new QMenu(this);
    pumHistory->setObjectName("pumHistory");
    connect(pumHistory, &QMenu::aboutToShow, this, [this] { FillHistoryMenu(); });
    acHistBack->setMenu(pumHistory);
    ToolBar->addAction(acHistBack);
    ToolBar->addAction(acHistForw);
}

// ------------------------------------------------------------------ history

void TfrmObjects4::AddToNavHistory(PVirtualNode node) {
    const TObjectData* data = NodeData(node);
    if (!data) return;
    const std::string label =
        GetDbVersion() >= 4 ? TrimWhiteSpace(data->Name) : TrimWhiteSpace(data->ClassName + " " + data->Name);
    AddNavHistoryEntry(NavHistory, NavIndex, KartexConf().MaxNavHist, {data->Key, label, data->ImageIndex});
    acHistBack->setEnabled(NavIndex > 0);
    acHistForw->setEnabled(NavIndex >= 0 && NavIndex < static_cast<int>(NavHistory.size()) - 1);
}

void TfrmObjects4::HistBack() {
    if (NavHistory.empty()) return;
    NavIndex = std::max(NavIndex - 1, 0);
    LocateObject(NavHistory[static_cast<size_t>(NavIndex)].Key);
}

void TfrmObjects4::HistForw() {
    if (NavIndex + 1 >= static_cast<int>(NavHistory.size())) return;
    ++NavIndex;
    LocateObject(NavHistory[static_cast<size_t>(NavIndex)].Key);
}

void TfrmObjects4::FillHistoryMenu() {
    pumHistory->clear();
    for (int i = std::min(NavIndex, static_cast<int>(NavHistory.size())) - 1; i >= 0; --i) {
        const TRPL_KEY_LABEL& entry = NavHistory[static_cast<size_t>(i)];
        const bool root = entry.Key.IsEmpty();
        QAction* item = pumHistory->addAction(ToQString(root ? ConnectionDisplayName(Connection) : entry.Label));
        item->setProperty("Tag", i);
        if (root)
            item->setIcon(object_nav_menus::DatabaseRootImage());
        else if (OpenDatabase)
            item->setIcon(PictureIcon(OpenDatabase->GetSmallImages(), entry.ImageIndex));
        connect(item, &QAction::triggered, this, [this, i] {
            if (NavHistory.empty()) return;
            NavIndex = std::clamp(i, 0, static_cast<int>(NavHistory.size()) - 1);
            LocateObject(NavHistory[static_cast<size_t>(NavIndex)].Key);
        });
    }
}

}  // namespace kx
