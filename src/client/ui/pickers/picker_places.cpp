/*
 * Fills the places bar of a class, property or object picker, together with the rows or key lists
 * behind its items. FillPickerPlaces finds the open database of the connection, clears the bar and
 * hands over to the filler for that kind of picker. The fillers gather favourites, history, search
 * results, bookmarks, templates and reminders from the session, the user's lists and saved files.
 * Bar items and second-list rows are tied together by a shared number, such as pkRecent, so both
 * sides must use the same one.
 */
#include "client/ui/pickers/picker_places.h"

#include <QApplication>

#include <algorithm>
#include <filesystem>

#include "client/core/caches/user_record_lists.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/places.h"
#include "client/core/session/open_databases.h"
#include "client/ui/pickers/class_picker_requests.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/places_bar.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/search/search_window.h"
#include "client/core/caches/bookmark_list.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// The second-list rows of a bookmark category: this plus the category id.
constexpr int kPlaceBookmarkCategoryRows = 128;

// The extension keeps the kinds of results apart: ".scc" for classes and ".src" for objects.
std::string SavedResultsFile(const TConnectionRec* connection, int solId, const char* extension) {
    return (std::filesystem::path(ClientFolders().DesktopsFolder) / (ConnectionFileName(connection, solId) + extension))
        .string();
}

// The entries of one kind of this connection, in list order. An entry
// without a key is the older place of a record picked again: not listed.
std::vector<const TRecentRecord*> EntriesOf(const TRecentRecords& list, const std::string& database, uint8_t kind) {
    // The pointers lead into list itself, so it must not be changed while the result is in use.
    std::vector<const TRecentRecord*> found;
    const std::string lower = AsciiLowerCase(database);
    for (const TRecentRecord& r : list)
        if (r.Kind == kind && AsciiLowerCase(r.Database) == lower && !IsEmptyKey(r.Key)) found.push_back(&r);
    return found;
}

template <class TRecord>
std::vector<TRecord> ReadSavedResults(const std::string& file, TKartexOpenDatabase* session) {
    // Declared outside the try block, so rows already read survive an EKxError thrown further on.
    std::vector<TRecord> rows;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return rows;
    try {
        const TIniDocument ini = TIniDocument::Load(file);
        // Sections are numbered from 0 and reading stops at the first gap: with sections 0, 1 and
        // 3, two rows are read.
        for (int i = 0; ini.SectionExists(std::to_string(i)); ++i) {
            const std::string s = std::to_string(i);
            TRecord r;
            r.Key = TRPL_KEY{ini.ReadInteger(s, "KeyDB", 0), ini.ReadInteger(s, "KeyID", 0)};
            r.Name = ini.ReadString(s, "Name", "");
            r.IconKey = TRPL_KEY{ini.ReadInteger(s, "iKeyDB", 0), ini.ReadInteger(s, "iKeyID", 0)};
            r.StateFlag = static_cast<int16_t>(ini.ReadInteger(s, "state", 0));
            // The record types differ here: objects carry a class key, the others a note. The
            // constexpr test keeps each branch from being compiled for a type without that field.
            if constexpr (std::is_same_v<TRecord, TObjectData>)
                r.ClassKey = TRPL_KEY{ini.ReadInteger(s, "cKeyDB", 0), ini.ReadInteger(s, "cKeyID", 0)};
            else
                r.Note = ini.ReadString(s, "Note", "");
            r.ImageIndex = session ? session->IconImageIndex(r.IconKey) : -1;
            rows.push_back(std::move(r));
        }
    } catch (const EKxError&) {
        // An unreadable file gives no rows.
    }
    return rows;
}

void FillClassPlaces(TfrmClassPopup& window, TOutlookBar& bar, TConnectionRec* c, TKartexOpenDatabase* session) {
    const int group = bar.AddGroup(LangConst("PLG_PLACES", "Místa"));
    bar.AddItem(group, LangProperty("TfrmMain.acClasses.Caption", "Třídy"), {}, pkClasses);
    bar.AddItem(group, LangConst("PLG_RECENT", "Naposledy vybrané"), {}, pkRecent);
    bar.AddItem(group, LangConst("PLG_FAVORITES", "Oblíbené"), {}, pkFavorites);
    bar.AddItem(group, LangConst("PLG_SEARCH", "Výsledky hledání"), {}, pkSearch);
    const std::string database = ConnectionFileName(c);
    // Takes over just what the stored record knows; the remaining TClassData fields keep their
    // defaults.
    auto toClass = [&](const TRecentRecord& r) {
        TClassData d;
        d.Key = r.Key;
        d.IconKey = r.IconKey;
        d.Name = r.Caption;
        d.ImageIndex = session ? session->IconImageIndex(r.IconKey) : -1;
        return d;
    };
    std::vector<TClassData> favourites;
    for (const TRecentRecord* r : EntriesOf(FavouriteRecords(), database, rrkClass)) favourites.push_back(toClass(*r));
    // A stable sort, so favourites that compare equal stay in the order of the user's list.
    std::stable_sort(favourites.begin(), favourites.end(), ClassNameBefore);
    for (const TClassData& d : favourites) window.AddSecondRow(pkFavorites, d);
    const auto history = EntriesOf(RecordHistory(), database, rrkClass);
    // Walks the history from its end, so the entry added last to the list becomes the first row.
    for (auto it = history.rbegin(); it != history.rend(); ++it) window.AddSecondRow(pkRecent, toClass(**it));
    for (const TClassData& d : ReadSavedResults<TClassData>(SavedResultsFile(c, window.GetSolId(), ".scc"), session))
        window.AddSecondRow(pkSearch, d);
}

// Unlike the other two fillers, this one adds no second-list rows; it gives each place a KeyList,
// with the bar item serving as the handle to the place.
void FillPropertyPlaces(TfrmPropPopup& window, TOutlookBar& bar, TConnectionRec* c) {
    const int group = bar.AddGroup(LangConst("PLG_PLACES", "Místa"));
    bar.AddItem(group, LangProperty("TfrmMain.acProperties.Caption", "Vlastnosti"), {}, pkProperties);
    QListWidgetItem* recent = bar.AddItem(group, LangConst("PLG_RECENT", "Naposledy vybrané"), {}, pkRecent);
    QListWidgetItem* classes = bar.AddItem(group, LangConst("PLG_CLASSPROPS", "Vlastnosti třídy"), {}, pkClasses);
    QListWidgetItem* relations = bar.AddItem(group, LangConst("PLG_RELPROPS", "Vlastnosti vazby"), {}, pkRelations);
    std::string list = ";";
    const auto history = EntriesOf(RecordHistory(), ConnectionFileName(c), rrkProperty);
    // Every key ends up between semicolons: a history of A then B gives ";B;A;". An empty history
    // leaves ";", the same value the class and relation places start with.
    for (auto it = history.rbegin(); it != history.rend(); ++it) list += PropKeyText((*it)->Key) + ";";
    window.Place(recent).KeyList = list;
    window.Place(classes).KeyList = ";";
    window.Place(relations).KeyList = ";";
}

TObjectData RecentObjectOf(const TRecentRecord& r, TKartexOpenDatabase* session) {
    TObjectData d;
    d.Key = r.Key;
    d.ClassKey = r.ClassKey;
    d.IconKey = r.IconKey;
    d.Name = r.Caption;
    d.ImageIndex = session ? session->IconImageIndex(r.IconKey) : -1;
    return d;
}

// The session's reminders that point to an object.
std::vector<TObjectData> PlaceReminderObjects(const TfrmObjectPopup2& window, TKartexOpenDatabase& session) {
    std::vector<TObjectData> reminders;
    for (const TReminderData& r : session.Reminders) {
        // An object ID of 0 marks a reminder that points to no object.
        if (r.CommandObjectId == 0) continue;
        TObjectData d;
        // Without a positive solution ID the reminder belongs to the window's solution:
        // CommandSolId 0 and object 42 in a window of solution 5 give the key {5, 42}.
        d.Key = TRPL_KEY{r.CommandSolId > 0 ? r.CommandSolId : window.GetSolId(), r.CommandObjectId};
        d.ClassKey = r.ClassKey;
        d.IconKey = r.IconKey;
        d.Name = r.Subject;
        d.Note = r.Body;
        d.ImageIndex = session.IconImageIndex(r.IconKey);
        reminders.push_back(std::move(d));
    }
    return reminders;
}

// The rows of an open search window of the connection; none when no such
// window has any.
std::vector<TObjectData> PlaceSearchResults(TConnectionRec* c) {
    std::vector<TObjectData> rows;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* search = qobject_cast<TfrmSearch4*>(widget);
        // Windows already being destroyed are skipped, since their list may no longer be usable;
        // those of other connections don't concern this picker.
        if (!search || search->Destroying() || search->GetConnection() != c) continue;
        // GetNextSibling stays on the level of the first node, so child nodes are not visited.
        for (PVirtualNode n = search->vstList->GetFirst(); n; n = search->vstList->GetNextSibling(n))
            if (const TSearchRow* row = search->RowData(n)) rows.push_back(row->Data);
        // The first window with rows supplies the whole result; rows of several windows are not
        // merged. A window without rows lets the search go on.
        if (!rows.empty()) break;
    }
    return rows;
}

// The bookmarks the session holds, else those of its file, read under the
// name the bookmark list writes it (port and solution included).
void PlaceBookmarkList(TConnectionRec* c, TKartexOpenDatabase& session, int solId, TBookmarkList& file,
                   const TBookmarkList*& list) {
    // On return list points either into the session or at the caller's file object, so both must
    // outlive its use. The file is read just when the session holds no bookmarks.
    list = &session.Bookmarks;
    if (!session.Bookmarks.Bookmarks().empty()) return;
    file.LoadFromFile(TBookmarkList::GetFileName(*c, solId, ClientFolders().DesktopsFolder),
                      [&session](const TRPL_KEY& key) { return session.IconImageIndex(key); });
    list = &file;
}

// Every bookmark is a row of the bookmarks place; with categories each is
// also filed under its category's own place. True when there are any.
bool FillPlaceBookmarks(TfrmObjectPopup2& window, TOutlookBar& bar, TConnectionRec* c, TKartexOpenDatabase& session,
                   bool& categories) {
    TBookmarkList file;
    const TBookmarkList* list = nullptr;
    PlaceBookmarkList(c, session, window.GetSolId(), file, list);
    if (list->Bookmarks().empty()) return false;
    categories = false;
    // A category with ID 0 alone doesn't count, so bookmarks that are merely uncategorised get no
    // group of their own.
    for (const TBookmarkCathegory& cat : list->Categories()) categories = categories || cat.id != 0;
    if (categories) {
        const int group = bar.AddGroup(LangProperty("TfrmMain.acBookmarks.Caption", "Záložky"));
        // The last argument names the rows shown by the item: category 3 uses list 131 and
        // category 0 list 128, captioned as the others. It must match the number given to
        // AddSecondRow below.
        for (const TBookmarkCathegory& cat : list->Categories())
            bar.AddItem(group, cat.id == 0 ? LangConst("PLG_OTHERS", "Ostatní") : cat.caption, {}, pkBookCath, 0, {},
                        kPlaceBookmarkCategoryRows + cat.id);
    }
    for (const TBookmark& b : list->Bookmarks()) {
        TObjectData d;
        d.Key = b.Key;
        d.ClassKey = b.ClassKey;
        d.IconKey = b.IconKey;
        d.Name = b.Caption;
        d.Note = b.Note;
        d.ImageIndex = b.ImageIndex;
        window.AddSecondRow(pkBookmarks, d);
        if (categories) window.AddSecondRow(kPlaceBookmarkCategoryRows + b.Cathegory, d);
    }
    return true;
}

// Rows are gathered before most bar items are added, because the bookmark and template items
// depend on whether any rows were found. The places group is created first all the same, which
// puts it ahead of the category group that FillPlaceBookmarks may add.
void FillObjectPlaces(TfrmObjectPopup2& window, TOutlookBar& bar, TConnectionRec* c, TKartexOpenDatabase& session) {
    const int places = bar.AddGroup(LangConst("PLG_PLACES", "Místa"));
    const std::string database = ConnectionFileName(c);
    // Templates are filed under server and alias, not under ConnectionFileName as the favourites
    // and history are: server "SRV" with alias "Main" gives "srv_main".
    const std::string templatesOf = AsciiLowerCase(c->Server.str() + "_" + c->Alias.str());
    bool templates = false;
    for (const TUserObjectTemplate& t : UserObjectTemplates()) {
        if (AsciiLowerCase(t.Database) != templatesOf) continue;
        templates = true;
        TObjectData d;
        d.Key = t.Key;
        d.Name = t.Title;
        d.ImageIndex = 2147483646;
        window.AddSecondRow(pkObjTempl, d);
    }
    for (const TRecentRecord* r : EntriesOf(FavouriteRecords(), database, rrkObject))
        window.AddSecondRow(pkFavorites, RecentObjectOf(*r, &session));
    std::vector<TObjectData> found = PlaceSearchResults(c);
    // The saved results are a fallback for when no open search window of this connection has rows.
    if (found.empty()) found = ReadSavedResults<TObjectData>(SavedResultsFile(c, window.GetSolId(), ".src"), &session);
    for (const TObjectData& d : found) window.AddSecondRow(pkSearch, d);
    bool categories = false;
    const bool bookmarks = FillPlaceBookmarks(window, bar, c, session, categories);
    const auto history = EntriesOf(RecordHistory(), database, rrkObject);
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        window.AddSecondRow(pkRecent, RecentObjectOf(**it, &session));
    const std::vector<TObjectData> reminders = PlaceReminderObjects(window, session);
    for (const TObjectData& d : reminders) window.AddSecondRow(pkReminders, d);

    bar.AddItem(places, LangProperty("TfrmMain.acObjects.Caption", "Objekty"), {}, pkData);
    bar.AddItem(places, LangConst("PLG_RECENT", "Naposledy vybrané"), {}, pkRecent);
    bar.AddItem(places, LangConst("PLG_FAVORITES", "Oblíbené"), {}, pkFavorites);
    if (bookmarks)
        bar.AddItem(places,
                    categories ? LangConst("PLG_BOOKMALL", "Záložky")
                               : LangProperty("TfrmMain.acBookmarks.Caption", "Záložky"),
                    {}, pkBookmarks);
    if (templates) bar.AddItem(places, LangConst("PLG_COPYTEMPL", "Šablony objektů"), {}, pkObjTempl);
    bar.AddItem(places, LangConst("PLG_SEARCH", "Výsledky hledání"), {}, pkSearch);
    // The group is created at the first query, so a session without queries shows no empty group.
    // The number counts queries alone: for a query, another kind and a query, the items get 1 and
    // 2.
    int number = 0, views = -1;
    for (const TTemplateItem& item : session.TemplateItems) {
        if (item.Header.Kind != tkQuery) continue;
        if (views < 0) views = bar.AddGroup(LangConst("PLG_VIEWS", "Pohledy"));
        bar.AddItem(views, item.Header.Name, {}, 17, ++number, item.Header.Description);
    }
    // Leaves the function, so a place added after this point would be missing whenever there are
    // no reminders.
    if (reminders.empty()) return;
    const int others = bar.AddGroup(LangConst("PLG_OTHERS", "Ostatní"));
    bar.AddItem(others, LangProperty("TfrmReminder.self.Hint", "Připomínky"), {}, pkReminders);
}

}  // namespace

void FillPickerPlaces(QWidget* form, TOutlookBar* places, TConnectionRec* connection, TPickerSecondList* second) {
    if (!places || !connection) return;
    TKartexOpenDatabase* session = OpenDatabases() ? OpenDatabases()->FindByConnection(connection, true) : nullptr;
    if (!session) return;
    // Cleared after the checks above, so a call without a connection or an open database leaves
    // the bar as it was.
    places->Clear();
    // Class and object pickers are recognised by the second list, the property picker by its
    // window. A null second is harmless, as dynamic_cast then yields null; a picker of no known
    // kind is left with an empty bar.
    if (auto* classes = dynamic_cast<TfrmClassPopup*>(second))
        FillClassPlaces(*classes, *places, connection, session);
    else if (auto* properties = qobject_cast<TfrmPropPopup*>(form))
        FillPropertyPlaces(*properties, *places, connection);
    else if (auto* objects = dynamic_cast<TfrmObjectPopup2*>(second))
        FillObjectPlaces(*objects, *places, connection, *session);
}

}  // namespace kx
