// The back/forward history of the objects window and its menu, and the
// bookmark menus whose items locate the bookmarked objects.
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

// The image list is filled on the first call and kept in the static, so later openings of the
// history menu only look the image up.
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
    // The menu is filled each time it is about to show, so it reflects NavIndex at that moment and
    // nothing has to update it when the history changes.
    connect(pumHistory, &QMenu::aboutToShow, this, [this] { FillHistoryMenu(); });
    acHistBack->setMenu(pumHistory);
    ToolBar->addAction(acHistBack);
    ToolBar->addAction(acHistForw);

    pumBookmarks = new QMenu(this);
    pumBookmarks->setObjectName("pumBookmarks");
    // The separator marks where the bookmark items begin. RebuildBookmarkMenus removes whatever
    // follows it and keeps whatever stands before it, so fixed items belong above it.
    pumBookmarksSep = pumBookmarks->addSeparator();
    pumBookmarksSep->setObjectName("pumBookmarksSep");
    connect(pumBookmarks, &QMenu::aboutToShow, this, [this] { RebuildBookmarkMenus(); });
    miGoToBookmark = new QMenu(caption("miGoToBookmark", "Přejít na záložku"), this);
    miGoToBookmark->setObjectName("miGoToBookmark");
    // The disabled entry fills the submenu until RebuildBookmarkMenus first clears it.
    miGoToBookmark->addAction(caption("miNoBookmarks", "(žádné záložky)"))->setEnabled(false);
}

// ------------------------------------------------------------------ history

void TfrmObjects4::AddToNavHistory(PVirtualNode node) {
    const TObjectData* data = NodeData(node);
    if (!data) return;
    const std::string label =
        GetDbVersion() >= 4 ? TrimWhiteSpace(data->Name) : TrimWhiteSpace(data->ClassName + " " + data->Name);
    AddNavHistoryEntry(NavHistory, NavIndex, KartexConf().MaxNavHist, {data->Key, label, data->ImageIndex});
    // Both arrows follow NavIndex: with three entries and NavIndex 2, back is enabled and forward
    // is not. The test for NavIndex >= 0 matters while no entry is current, because -1 would
    // otherwise count as lying before the last one.
    acHistBack->setEnabled(NavIndex > 0);
    acHistForw->setEnabled(NavIndex >= 0 && NavIndex < static_cast<int>(NavHistory.size()) - 1);
}

void TfrmObjects4::HistBack() {
    if (NavHistory.empty()) return;
    // The index stops at 0, so going back from the first entry locates that same entry again.
    NavIndex = std::max(NavIndex - 1, 0);
    LocateObject(NavHistory[static_cast<size_t>(NavIndex)].Key);
}

void TfrmObjects4::HistForw() {
    // At the last entry nothing is located: with three entries and NavIndex 2, 3 >= 3 returns. An
    // empty history with NavIndex -1 ends here too, as 0 >= 0.
    if (NavIndex + 1 >= static_cast<int>(NavHistory.size())) return;
    ++NavIndex;
    LocateObject(NavHistory[static_cast<size_t>(NavIndex)].Key);
}

void TfrmObjects4::FillHistoryMenu() {
    pumHistory->clear();
    // Only entries behind the current one are listed, the nearest first: NavIndex 3 gives 2, 1, 0.
    // The minimum keeps the start inside the list should NavIndex exceed its size.
    for (int i = std::min(NavIndex, static_cast<int>(NavHistory.size())) - 1; i >= 0; --i) {
        const TRPL_KEY_LABEL& entry = NavHistory[static_cast<size_t>(i)];
        // An empty key stands for the database root, which has no object label or icon of its own
        // and so takes the connection's name and the root image.
        const bool root = entry.Key.IsEmpty();
        QAction* item = pumHistory->addAction(ToQString(root ? ConnectionDisplayName(Connection) : entry.Label));
        item->setProperty("Tag", i);
        if (root)
            item->setIcon(object_nav_menus::DatabaseRootImage());
        else if (OpenDatabase)
            item->setIcon(PictureIcon(OpenDatabase->GetSmallImages(), entry.ImageIndex));
        connect(item, &QAction::triggered, this, [this, i] {
            // The action holds the position, not the entry, so the position is checked again on
            // the click: the history may have become shorter since the menu was filled.
            if (NavHistory.empty()) return;
            NavIndex = std::clamp(i, 0, static_cast<int>(NavHistory.size()) - 1);
            LocateObject(NavHistory[static_cast<size_t>(NavIndex)].Key);
        });
    }
}

// ------------------------------------------------------------------ bookmarks

void TfrmObjects4::RebuildBookmarkMenus() {
    // The loop walks a copy of the action list, so removing actions from the menu does not shift
    // the positions still to be visited.
    const QList<QAction*> items = pumBookmarks->actions();
    for (qsizetype i = items.indexOf(pumBookmarksSep) + 1; i < items.size(); ++i) {
        pumBookmarks->removeAction(items[i]);
        // QMenu::removeAction only detaches an action, so it has to be deleted separately;
        // deleteLater puts that off until control is back in the event loop.
        items[i]->deleteLater();
    }
    miGoToBookmark->clear();
    // Without an open database the old items are already gone and both menus stay without
    // bookmarks.
    if (!OpenDatabase) return;
    const std::vector<TBookmark>& bookmarks = OpenDatabase->Bookmarks.Bookmarks();
    for (size_t i = 0; i < bookmarks.size(); ++i) {
        const TBookmark& bookmark = bookmarks[i];
        // Each menu gets its own action for a bookmark, because an action made by addAction
        // belongs to that menu and goes when the menu is cleared.
        for (QMenu* menu : {pumBookmarks, miGoToBookmark}) {
            QAction* item = menu->addAction(PictureIcon(OpenDatabase->GetSmallImages(), bookmark.ImageIndex),
                                            ToQString(bookmark.Caption));
            item->setProperty("Tag", static_cast<int>(i));
            connect(item, &QAction::triggered, this, [this, i] { BookmarkItemClick(static_cast<int>(i)); });
        }
    }
}

void TfrmObjects4::BookmarkItemClick(int index) {
    if (!OpenDatabase) return;
    const std::vector<TBookmark>& bookmarks = OpenDatabase->Bookmarks.Bookmarks();
    // The index dates from the last rebuild of the menus, so it is checked against the present
    // list before the key is read.
    if (index < 0 || index >= static_cast<int>(bookmarks.size())) return;
    LocateObject(bookmarks[static_cast<size_t>(index)].Key);
}

}  // namespace kx
