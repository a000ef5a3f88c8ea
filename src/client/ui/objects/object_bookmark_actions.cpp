// The object list's bookmarks (the session's bookmark list, announced on the
// refresh bus), reminders, Outlook synchronisation and the rights of
// objects.
#include <QAction>
#include <QCursor>
#include <QMenu>

#include "client/core/caches/bookmark_list.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/refresh_event.h"
#include "client/ui/import/outlook_sync.h"
#include "client/ui/objects/object_row_commands.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/picture_icons.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"

namespace kx {
namespace {

constexpr int kBookmarkAddedKind = 9;
constexpr int kBookmarkRemovedKind = 10;

void AnnounceBookmark(TfrmObjects4& window, int kind, const TRPL_KEY& key) {
    TRefreshEvent event;
    event.Sender = &window;
    event.SenderType = 0;
    event.Key = TDataKey::ForKeys(window.Connection, {key}, kind);
    window.BroadcastRefresh(event);
}

}  // namespace

void TfrmObjects4::SetBookmarks() {
    if (!OpenDatabase) return;
    for (PVirtualNode node : SelectedObjectNodes()) {
        const TObjectData& data = *NodeData(node);
        if (data.Key.IsEmpty()) continue;  // the database root
        OpenDatabase->Bookmarks.Add(data, -1);
        AnnounceBookmark(*this, kBookmarkAddedKind, data.Key);
    }
    UpdateListActions();
}

void TfrmObjects4::RemoveBookmarks() {
    if (!OpenDatabase) return;
    for (PVirtualNode node : SelectedObjectNodes()) {
        const TRPL_KEY key = NodeData(node)->Key;
        OpenDatabase->Bookmarks.Remove(key);
        AnnounceBookmark(*this, kBookmarkRemovedKind, key);
    }
    UpdateListActions();
}

void TfrmObjects4::RebuildBookmarkMenus() {
    if (!pumBookmarks) return;
    const QList<QAction*> items = pumBookmarks->actions();
    for (qsizetype i = items.indexOf(pumBookmarksSep) + 1; i < items.size(); ++i) {
        pumBookmarks->removeAction(items[i]);
        items[i]->deleteLater();
    }
    for (QAction* item : miGoToBookmark->actions()) {
        miGoToBookmark->removeAction(item);
        item->deleteLater();
    }
    const std::vector<TBookmark> none;
    const std::vector<TBookmark>& bookmarks = OpenDatabase ? OpenDatabase->Bookmarks.Bookmarks() : none;
    for (size_t i = 0; i < bookmarks.size(); ++i) {
        const TBookmark& bookmark = bookmarks[i];
        const int index = static_cast<int>(i);
        for (QMenu* menu : {pumBookmarks, miGoToBookmark}) {
            QAction* item = menu->addAction(PictureIcon(OpenDatabase->GetSmallImages(), bookmark.ImageIndex),
                                            ToQString(bookmark.Caption));
            item->setProperty("Tag", index);
            connect(item, &QAction::triggered, this, [this, index] { BookmarkItemClick(index); });
        }
    }
    // An empty go-to menu says so rather than showing nothing.
    if (bookmarks.empty())
        miGoToBookmark->addAction(ToQString(LangProperty("TfrmObjects4.miNoBookmarks.Caption", "(žádné záložky)")))
            ->setEnabled(false);
}

void TfrmObjects4::BookmarkItemClick(int index) {
    if (!OpenDatabase) return;
    const std::vector<TBookmark>& bookmarks = OpenDatabase->Bookmarks.Bookmarks();
    if (index >= 0 && index < static_cast<int>(bookmarks.size()))
        LocateObject(bookmarks[static_cast<size_t>(index)].Key);
}

void TfrmObjects4::NewReminder() {
    const TObjectData* focused = FocusedObject();
    if (focused && OnReminder) OnReminder(Connection, *focused, QDate::currentDate(), ObjectCaption(*focused));
}

void TfrmObjects4::OutlookSync() {
    std::vector<PVirtualNode> nodes = SelectedObjectNodes();
    if (nodes.empty() && FocusedObject()) nodes.push_back(vstTree->FocusedNode());
    if (nodes.empty()) return;
    std::vector<TRPL_KEY> keys, classKeys;
    for (PVirtualNode node : nodes) {
        keys.push_back(NodeData(node)->Key);
        classKeys.push_back(NodeData(node)->ClassKey);
    }
    if (!ShowOutlookSync(Connection, keys, classKeys, QRect())) return;
    if (keys.size() == 1)
        RefreshCurrent();
    else
        RefreshTree();
}

void TfrmObjects4::ShowSecurity() {
    const TObjectData* focused = FocusedObject();
    if (!focused || !Connection) return;
    const bool root = focused->Key.IsEmpty() && focused->ParentKey.IsEmpty();
    const std::string title = root ? ConnectionDisplayName(Connection, LangConst("STR_LOCALHOSTALIAS", "localhost"))
                                   : ObjectCaption(*focused);
    auto request = SecurityObjectRequest(focused->Key, title);
    ExecuteRequest(request);
}

void TfrmObjects4::CopySecurity() {
    if (!OpenDatabase || !SelectObjectKey) return;
    TObjectData chosen;
    if (!SelectObjectKey(Connection, QCursor::pos(), chosen) || chosen.Key.IsEmpty()) return;
    TRPL_KEYS rows;
    for (PVirtualNode node : SelectedObjectNodes()) rows.push_back(NodeData(node)->Key);
    CopySecurityToRows(*OpenDatabase, chosen.Key, rows);
}

}  // namespace kx
