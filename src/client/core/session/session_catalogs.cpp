// The session's catalogs: the icon library, the extended information with
// its view templates and button order, the solution list, the template
// headers and the Outlook setting — their requests and their answers.
#include <array>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/session_rows.h"
#include "common/text/base64.h"
#include "common/records/dataset_writer.h"
#include "common/files/folders.h"
#include "common/text/param_list.h"
#include "common/text/quoted_pair.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// The icons every library has, whatever the server sends: extended
// information falls back to them (report, filter, user form and action).
struct TBuiltInIcon {
    int64_t Id;
    std::string_view Name;
    uint32_t Colour;
};
constexpr std::array<TBuiltInIcon, 4> kBuiltInIcons = {{
    {-40, "RTM Folder", 0xE8B84A},
    {-500, "RTM Report", 0x3A7BD5},
    {-501, "RTM User Form", 0x4CAF50},
    {-502, "RTM Filter", 0xD2691E},
}};

// Draws all the pictures once, at the first call, and hands out references that stay valid until
// the program ends. They are base64 text because AddParsed is fed the same form as the server's
// picture columns. The icon argument is a position in kBuiltInIcons, not an Id, and neither index
// is checked.
const std::string& BuiltInPicture(size_t icon, int size) {
    static const auto pictures = [] {
        std::array<std::array<std::string, 3>, kBuiltInIcons.size()> all;
        for (size_t i = 0; i < kBuiltInIcons.size(); ++i) {
            all[i][kIconSmall] = EncodeBase64(MakeIcoPicture(16, kBuiltInIcons[i].Colour));
            all[i][kIconLarge] = EncodeBase64(MakeIcoPicture(32, kBuiltInIcons[i].Colour));
        }
        return all;
    }();
    return pictures[icon][size];
}

// A picture column counts only when it has content.
std::string PictureText(const XmlNode& column) {
    // A column of nothing but blanks and line breaks becomes an empty string, which ReadIcons
    // relies on to tell rows without pictures. Other text is returned untrimmed.
    std::string text = column.text();
    return text.find_first_not_of(" \t\r\n") == std::string::npos ? std::string() : text;
}

}  // namespace

// ---- icon library ----

TRPL_CONN_KEY TKartexOpenDatabase::ConnKey(const TRPL_KEY& key) const {
    // Database and id numbers can repeat between connections, so the library's keys also carry the
    // connection's socket, or null when there is no connection.
    return SetRplConnKey(key, Connection ? Connection->Socket.get() : nullptr);
}

// AddBuiltInIcons takes a negative index to mean that the library lacks the icon.
int TKartexOpenDatabase::IconImageIndex(const TRPL_KEY& key) const { return Icons.GetImageIndex(ConnKey(key)); }

std::string TKartexOpenDatabase::CacheFolder() const {
    if (Owner && !Owner->CacheFolder.empty()) return Owner->CacheFolder;
    return ClientFolders().CacheFolder;
}

TKX_ShortCutList* TKartexOpenDatabase::GetShortCutList() const { return Owner ? &Owner->ShortCuts : nullptr; }

std::string TKartexOpenDatabase::DesktopFolder() const {
    if (Owner && !Owner->DesktopFolder.empty()) return Owner->DesktopFolder;
    return ClientFolders().DesktopsFolder;
}

// ---- file caches ----

void TKartexOpenDatabase::SaveFileCaches() {
    if (!Connection) return;
    // The caches belong to the solution they were loaded for, which need not be the current one.
    // Loaded for 3 and switched to 5, they must still go to the files of 3; the current id is used
    // only when nothing has been loaded yet.
    const int solId = cacheSolId_.value_or(SolIdValue());
    const std::string desktops = DesktopFolder(), cache = CacheFolder();
    // Without a folder (no client folders) nothing is kept on disk.
    if (!desktops.empty()) Bookmarks.SaveToFile(TBookmarkList::GetFileName(*Connection, solId, desktops));
    if (cache.empty()) return;
    PropertyValues.SaveToFile(TPropertiesValues::GetCacheFileName(*Connection, solId, cache));
    RegLists.Save(TRegLists::GetFileName(*Connection, solId, cache));
}

void TKartexOpenDatabase::LoadFileCaches() {
    if (!Connection) return;
    // The old solution's caches are written out before the lists are cleared and refilled below.
    // Moving this further down would save the new contents under the old solution's names.
    if (cacheSolId_) SaveFileCaches();
    const int solId = SolIdValue();
    const std::string desktops = DesktopFolder(), cache = CacheFolder();
    Bookmarks.Clear();
    // Bookmark images are looked up while loading, so they reflect the icons the library holds at
    // that moment.
    Bookmarks.LoadFromFile(desktops.empty() ? std::string() : TBookmarkList::GetFileName(*Connection, solId, desktops),
                           [this](const TRPL_KEY& key) { return IconImageIndex(key); });
    if (!cache.empty()) {
        PropertyValues.LoadFromFile(TPropertiesValues::GetCacheFileName(*Connection, solId, cache),
                                    Connection->DbVersion);
        RegLists.Load(TRegLists::GetFileName(*Connection, solId, cache));
    }
    // Set last, because the save at the top still needs the previous value.
    cacheSolId_ = solId;
}

// Listeners get a pair of calls: begin set when work starts, then begin clear when it ends. In the
// second call `changed` says whether the icons are reported as changed, and `done` is set after a
// load but not after a deletion.
void TKartexOpenDatabase::IconsChange(bool begin, bool changed, bool done) {
    if (OnIconsChange) OnIconsChange(*this, begin, changed, done);
}

// Sends the lump of the library already held, or the word null without one, so that ReadIcons can
// recognise an unchanged library by the lump in the answer. The slIcons flag stays up until that
// answer has been read.
void TKartexOpenDatabase::LoadIcons() {
    SetLoadFlags(slIcons, 0);
    SendCommand("getIcons", Icons.Lump().empty() ? std::string("mode=1,\"LUMP=null\"")
                                                 : "mode=1," + QuotedPair("LUMP=" + Icons.Lump()));
}

void TKartexOpenDatabase::RequestIcon(const TRPL_CONN_KEY& key) {
    // While an icon load is running the request is dropped, not queued, so the caller has to ask
    // again later. Keys of other connections are ignored as well.
    if ((LoadFlags & slIcons) || !Connection || key.Connection != Connection->Socket.get()) return;
    const int i = Icons.IndexOfKey(key);
    // The icon must already be known to the library; one whose large picture is present needs no
    // request.
    if (i < 0 || Icons.GetHeader(i).Present[kIconLarge]) return;
    SetLoadFlags(slIcons, 0);
    SendCommand("getIcons", KeyParamItem("key", key.DbID, key.ID) + ",mode=2");
}

void TKartexOpenDatabase::LoadLargeIcons() {
    if (LoadFlags & slIcons) return;
    SetLoadFlags(slIcons, 0);
    TRPL_KEYS keys;
    const TConnectionData* socket = Connection ? Connection->Socket.get() : nullptr;
    for (int i = 0; i < Icons.GetCount(); ++i) {
        const TDBHeaderData& e = Icons.GetHeader(i);
        // Other connections may have icons in the same library, hence the socket test. Entries not
        // marked as loaded are left out too.
        if (e.Loaded && e.Key.Connection == socket && !e.Present[kIconLarge]) keys.push_back({e.Key.DbID, e.Key.ID});
    }
    // With nothing to ask for, no answer will come to end the load. The start and end events are
    // therefore fired here and the flag is lowered, just as ReadIcons would do.
    if (keys.empty()) {
        IconsChange(true, false, false);
        IconsChange(false, true, true);
        SetLoadFlags(0, slIcons);
        return;
    }
    SendStream(KeyRowsDataSet(keys, false), "getIconsLargeKeys", "");
}

void TKartexOpenDatabase::SendIconUpdates(int mode, const std::vector<TIconUpdate>* updates) {
    static constexpr std::array<std::string_view, 3> kCommands = {"insertIcons", "updateIcons", "deleteIcons"};
    if (!updates) throw ESessionError("SendIconUpdates: no updates given");
    // The mode is also the index into kCommands, so this check guards the array, and the order of
    // the commands must match the iumInsert to iumDelete values.
    if (mode < iumInsert || mode > iumDelete) throw ESessionError("SendIconUpdates: unknown mode " + std::to_string(mode));
    SendStream(IconUpdatesDataSet(mode, *updates, Generation()), std::string(kCommands[mode]), "");
}

void TKartexOpenDatabase::ReadIcons(const std::string& stream) {
    SetLoadFlags(slIcons, 0);
    // Taken before any row is added: the first filling of an empty library is reported as no
    // change.
    bool quiet = IconCount() == 0;
    IconsChange(true, false, false);
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "answer");
        const XmlNode root = doc.root();
        // An answer without the attribute leaves the stored lump alone. If the library holds lump
        // A and the answer says A again, the end event reports no change; a different or empty
        // lump is stored.
        if (root && root.hasAttr("LUMP")) {
            const std::string lump = root.attr("LUMP");
            if (lump.empty() || lump != Icons.Lump())
                Icons.SetLump(lump);
            else
                quiet = true;  // the library did not change
        }
        // The names of the key columns depend on the server generation, so they are looked up once
        // for all rows.
        const TRPL_KEY_NAMES names = KeyNames(ktICONS, Generation());
        for (XmlNode row : root ? root.children() : std::vector<XmlNode>()) {
            TParsedIconData icon;
            TRPL_KEY key;
            ReadRplKey(row, key, names);
            icon.Key = ConnKey(key);
            for (XmlNode c : row.children()) {
                const std::string n = c.name();
                if (n == "RPL_LAST_UPDATE" || n == "LAST_UPDATE") icon.LastUpdate = ColumnDateTime(c.text());
                else if (n == "NAME") icon.Name = c.text();
                else if (n == "ICON_SMALL") icon.Text[kIconSmall] = PictureText(c);
                else if (n == "ICON_LARGE") icon.Text[kIconLarge] = PictureText(c);
            }
            // A row with neither a name nor a picture has nothing to show and is skipped.
            if (!icon.Name.empty() || !icon.Text[kIconSmall].empty() || !icon.Text[kIconLarge].empty())
                Icons.AddParsed(icon);
        }
    } catch (const EKxError&) {
        // A broken answer ends the reading; the end event still fires.
    }
    // Runs after the server's rows, and after a broken answer too. A server icon with the same key
    // is thus found first and keeps its place.
    AddBuiltInIcons();
    IconsChange(false, !quiet, true);
    // Lowered after the end event, so a listener that calls RequestIcon from inside that event is
    // still turned away by the flag.
    SetLoadFlags(0, slIcons);
}

void TKartexOpenDatabase::AddBuiltInIcons() {
    for (size_t i = 0; i < kBuiltInIcons.size(); ++i) {
        const TRPL_CONN_KEY key = ConnKey({0, kBuiltInIcons[i].Id});
        // Makes repeated calls harmless: ReadIcons comes through here after each answer, and icons
        // already present are not added again.
        if (Icons.GetImageIndex(key) >= 0) continue;
        TParsedIconData icon;
        icon.Key = key;
        icon.LastUpdate = 1.0;
        icon.Name = std::string(kBuiltInIcons[i].Name);
        icon.Text[kIconSmall] = BuiltInPicture(i, kIconSmall);
        icon.Text[kIconLarge] = BuiltInPicture(i, kIconLarge);
        Icons.AddParsed(icon);
    }
}

void TKartexOpenDatabase::ReadDeletedIcons(const std::string& stream) {
    SetLoadFlags(slIconDeletions, 0);
    IconsChange(true, false, false);
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "answer");
        for (XmlNode row : doc.root() ? doc.root().children() : std::vector<XmlNode>()) {
            TRPL_KEY key;
            // Generation 3 identifies an icon by a database and an id column; the others send an
            // id alone.
            if (Generation() == 3)
                ReadRplKeyByColumns("RPL_GUID_DB", "RPL_GUID_ID", row, key);
            else
                ReadRplKeyByColumns("", "ICON_ID", row, key);
            // An id of 0 is taken as a row without a usable key.
            if (key.ID != 0) Icons.Invalidate(ConnKey(key));
        }
    } catch (const EKxError&) {
    }
    IconsChange(false, false, false);
    SetLoadFlags(0, slIconDeletions);
}

void TKartexOpenDatabase::IconDeleted(const std::string& text) {
    IconsChange(true, false, false);
    int64_t db = 0, id = 0;
    // The library is asked only when the key could be parsed. The result is kept rather than
    // raised at once, so that the end event below fires before the error leaves this method.
    const bool known = ParseKeyValue(ParamValue(ParseParamsText(text), "key"), db, id) && Icons.Invalidate(ConnKey({db, id}));
    IconsChange(false, false, false);
    if (!known) throw ESessionError("iconDeleted: the icon library has no icon " + text);
}

// The stored indexes are looked up from the icon keys, so they have to be refreshed once the
// library has gained the icons.
void TKartexOpenDatabase::SetReminderImages() {
    NextReminder.ImageIndex = IconImageIndex(NextReminder.IconKey);
    for (TReminderData& r : Reminders) r.ImageIndex = IconImageIndex(r.IconKey);
}

// ---- extended information ----

void TKartexOpenDatabase::LoadExtendedInfo() {
    // Other generations return before the flag is raised, since no answer would come to lower it.
    if (Generation() != 4) return;
    SetLoadFlags(slExtendedInfo, 0);
    const std::string langId = Owner ? Owner->LangId : std::string();
    SendCommand("getExtendedInfo", JoinCommaQuoted({"langid=" + langId, "SOL_ID=" + GetSolId()}));
}

void TKartexOpenDatabase::ReadExtendedInfo(const std::string& stream) {
    ExInfo->ShortCuts = GetShortCutList();
    ExInfo->LoadFromStream(stream);
    // The list is rebuilt from nothing, so a second answer does not double the entries. Only items
    // of kind eikQRY become view templates.
    TemplateItems.clear();
    for (int i = 0; i < ExInfo->GetCount(); ++i) {
        const TKX_ExInfo& info = ExInfo->GetItem(i);
        if (info.Kind != eikQRY) continue;
        TTemplateItem item;
        item.Header.Kind = tkQuery;
        item.Header.Name = info.Name;
        item.Header.Cathegory = info.Cathegory;
        item.Header.Special = "_VIEW_TREE";
        item.Header.Description = info.Description;
        item.Header.LangID = info.LangId;
        item.Header.IconId = info.IconId;
        // The entry carries just an icon number, so the key is completed with database 0, the same
        // one the built-in icons use.
        item.ImageIndex = IconImageIndex({0, info.IconId});
        item.Storage.Location = info.Location;
        item.Storage.Key = {info.SolId, info.TemplateId};
        TemplateItems.push_back(std::move(item));
    }
    SetLoadFlags(0, slExtendedInfo);
    // Sent last, when the items are in place and the flag is down, so observers see the finished
    // state.
    Notifier.Notify(this, "AfterLoadExInfo");
}

void TKartexOpenDatabase::SaveButtonOrder() {
    SendStream(ButtonOrderDataSet(*ExInfo), "setConfSection",
               "SOL_ID=" + GetSolId() + ",cfg=user_sol,section=BTN_%_ORDER");
    // Fired right after sending, without waiting for the server. Observers get the same event as
    // after a fresh load and can take over the new order from ExInfo.
    Notifier.Notify(this, "AfterLoadExInfo");
}

// ---- solutions ----

void TKartexOpenDatabase::LoadSolutionList() {
    if (Generation() != 4 || !Connection) return;
    SetLoadFlags(slSolutionList, 0);
    // The source is set to the login user before FillIndex works on the list; params is joined
    // only afterwards, so whatever FillIndex adds goes out with the request.
    Solutions->SetSource(Connection->LoginUser.str());
    StringList params{"type=cache"};
    Solutions->FillIndex(params);
    SendCommand("getSolutionList", JoinCommaQuoted(params));
}

void TKartexOpenDatabase::ReadSolutionList(const std::string& stream) {
    // The source is set again before loading when the user name is empty or differs from the login
    // name.
    if (Connection && (Connection->UserName.empty() || Connection->UserName.str() != Connection->LoginUser.str()))
        Solutions->SetSource(Connection->LoginUser.str());
    Solutions->LoadFromServer(stream);
    SetLoadFlags(0, slSolutionList);
}

// Leaves an empty list with the active solution forced to -1. The flag is lowered before the error
// box is raised, so the load no longer counts as running while the box is open.
void TKartexOpenDatabase::SolutionListFailed(const std::string& text) {
    Solutions->Clear();
    Solutions->ForceActiveSolution(-1);
    SetLoadFlags(0, slSolutionList);
    if (OnErrorBox) OnErrorBox("Chyba načtení Solution list", text);
}

// ---- view templates ----

void TKartexOpenDatabase::ClearTemplateItems(bool notify) {
    TemplateItems.clear();
    if (notify && OnTemplateHeaders) OnTemplateHeaders(*this);
}

// Lists that contain commas are quoted as single pairs, otherwise their parts would read as
// separate parameters. A product id of P gives for=GENERAL,P.
void TKartexOpenDatabase::RequestTemplateHeaders() {
    const std::string langId = Owner ? Owner->LangId : std::string();
    const std::string productId = Owner ? Owner->ProductId : std::string();
    SendCommand("getTemplateHeaders",
                QuotedPair("extensions=" + std::string(TemplateKindDescs(tkQuery).extension)) + "," +
                    QuotedPair("special=_VIEW_TREE,_VIEW_TREEEX,_VIEW_3PANE,_VIEW_LISTEX,_VIEW_ICONS,_VIEW_GRID,"
                               "_VIEW_CARDS") +
                    ",langid=" + langId + "," + QuotedPair("for=GENERAL," + productId) + "," +
                    QuotedPair("SOL_ID=" + GetSolId()));
}

// ---- Outlook setting ----

void TKartexOpenDatabase::ReloadOutlookSettings() {
    if (!OutlookAvailable) return;
    // An existing object is emptied and kept, so pointers to it stay valid across a reload.
    if (OutlookSetting)
        OutlookSetting->Clear();
    else
        OutlookSetting = std::make_unique<TOutlSyncSetting>();
    RequestOutlookSetting(false);
}

void TKartexOpenDatabase::RequestOutlookSetting(bool all) {
    // Remembered because the answer is read later and ReadOutlookSetting must know whether it was
    // for the solution or for the common setting under id 0.
    OutlookSettingAll = all;
    SendCommand("getConf", "sol_id=" + (all ? std::string("0") : GetSolId()) +
                               ",cfg=sol,section=OutlSync.Setting,dataset=1");
}

void TKartexOpenDatabase::ReadOutlookSetting(const std::string& stream) {
    // An answer can arrive without ReloadOutlookSettings having created the object, as
    // RequestOutlookSetting does not do so.
    if (!OutlookSetting) OutlookSetting = std::make_unique<TOutlSyncSetting>();
    bool read = false;
    try {
        read = OutlookSetting->LoadFromStream(stream);
    } catch (const EKxError&) {
        // Drops what was read before the error. `read` is still false, so the fallback below
        // applies here too.
        OutlookSetting->Clear();  // an unreadable answer counts as no setting
    }
    // For solution 7 the first request asks for 7. If that yields nothing, id 0 is asked for, and
    // a common setting that is found has RemoveClass applied with 7. An empty common answer meets
    // neither condition, which ends the sequence instead of asking again.
    if (read && OutlookSettingAll)
        OutlookSetting->RemoveClass(SolIdValue());
    else if (!read && !OutlookSettingAll)
        RequestOutlookSetting(true);  // the solution has none of its own: the common one
}

}  // namespace kx
