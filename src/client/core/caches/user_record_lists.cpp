/*
 * Keeps a user's small lists in memory and in files: object previews as plain text lines;
 * templates, favourites, history and property value flags as ini sections. The list functions work
 * on a list passed in, and four accessors supply lists shared by the whole process. Loading and
 * saving are explicit calls, so a change to a list reaches the disk when the matching save
 * function runs. Texts are cut to fixed lengths on loading, and for recent records also on adding.
 * Write and read errors are not caught here and reach the caller.
 */
#include "client/core/caches/user_record_lists.h"

#include <algorithm>
#include <array>
#include <map>

#include "client/core/records/record_readers.h"
#include "common/files/atomic_file.h"
#include "common/files/ini_file.h"
#include "common/text/text_case.h"
#include "common/text/utf8_iter.h"

namespace kx {

namespace {

// The limit counts characters, not bytes, so a multi-byte letter is not split: "řešení" cut to 3
// keeps "řeš", which is five bytes.
std::string Cut(std::string_view text, size_t characters) {
    return std::string(text.substr(0, Utf8PrefixBytes(text, characters)));
}

// A missing file gives an empty document, so a first start loads empty lists. A file that exists
// but cannot be read raises instead.
TIniDocument LoadIni(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return TIniDocument::FromText("");
    return TIniDocument::FromText(ReadFileBytes(file));
}

void SaveIni(const TIniDocument& ini, const std::filesystem::path& file) { WriteFileAtomic(file, ini.ToText()); }

// A missing entry reads as 0, so a key that was not written comes back with 0 in both parts.
TRPL_KEY ReadKey(const TIniDocument& ini, const std::string& section, const char* db, const char* id) {
    return {ini.ReadInteger(section, db, 0), ini.ReadInteger(section, id, 0)};
}

void WriteKey(TIniDocument& ini, const std::string& section, const char* db, const char* id, const TRPL_KEY& key) {
    ini.WriteString(section, db, std::to_string(key.DbID));
    ini.WriteString(section, id, std::to_string(key.ID));
}

// The position in this table is the kind's number, from 0 for "object" to 6 for "relation". Saved
// files hold that number, so reordering the names would change what existing files mean.
constexpr std::array<std::string_view, 7> kRecentKindNames = {"object", "objprop", "objrel",  "relprop",
                                                              "class",  "property", "relation"};

TRecentRecord MakeRecord(std::string_view database, uint8_t kind, const TRPL_KEY& key, std::string_view caption,
                         const TRPL_KEY& classKey, const TRPL_KEY& iconKey) {
    TRecentRecord r;
    // Stored names are in lower case because IndexOfRecentRecord lowers the name it searches for
    // and then compares exactly.
    r.Database = Cut(AsciiLowerCase(database), 128);
    r.Kind = kind;
    r.Key = key;
    r.Caption = Cut(caption, 128);
    r.ClassKey = classKey;
    r.IconKey = iconKey;
    return r;
}

}  // namespace

// ---- previews ----

TUserObjectPreviews& UserObjectPreviews() {
    // Created at the first call and kept until the program ends, so callers share one list and may
    // hold the reference.
    static TUserObjectPreviews list;
    return list;
}

// Reads lines of the form language:key=location,user, where language and user are optional.
// "cs:3,120=left,user1" gives the language cs, the key 3,120, the location left and the user
// user1. Old entries are dropped first, even when the file is missing.
void LoadUserObjectPreviews(TUserObjectPreviews& list, const std::filesystem::path& file) {
    list.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    const std::string text = ReadFileBytes(file);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack a line break; it then runs to the end of the text.
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        // Moves on before the checks below, so a line skipped with continue cannot be read again
        // forever.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The name ends at the first '=', so further ones belong to the value.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view name = line.substr(0, eq), value = line.substr(eq + 1);
        TUserObjectPreview p;
        const size_t colon = name.find(':');
        if (colon != std::string_view::npos) {
            p.LangId = Cut(name.substr(0, colon), 5);
            // The language and its colon must go before StrToKey sees the rest, which is the key
            // alone.
            name.remove_prefix(colon + 1);
        }
        p.ClassKey = StrToKey(name);
        // A line without a usable key could not be matched to a class, so it is dropped.
        if (p.ClassKey.IsEmpty()) continue;
        const size_t comma = value.find(',');
        // Without a comma the count is npos and the whole value becomes the location; the user
        // then stays empty.
        p.Location = Cut(value.substr(0, comma), 60);
        if (comma != std::string_view::npos) p.User = Cut(value.substr(comma + 1), 31);
        list.push_back(std::move(p));
    }
}

void SaveUserObjectPreviews(const TUserObjectPreviews& list, const std::filesystem::path& file) {
    std::string text;
    for (const TUserObjectPreview& p : list) {
        // An entry without a location says nothing, so emptying Location is enough to drop it from
        // the file at the next save.
        if (p.Location.empty()) continue;
        if (!p.LangId.empty()) text += p.LangId + ":";
        text += std::to_string(p.ClassKey.DbID) + "," + std::to_string(p.ClassKey.ID) + "=" + p.Location;
        if (!p.User.empty()) text += "," + p.User;
        text += "\r\n";
    }
    WriteFileAtomic(file, text);
}

// The language must match exactly: an entry without a language is not a fallback for the others.
// The first of several equal entries wins.
int IndexOfUserObjectPreview(const TUserObjectPreviews& list, std::string_view langId, const TRPL_KEY& classKey) {
    for (size_t i = 0; i < list.size(); ++i)
        if (SameKey(list[i].ClassKey, classKey) && list[i].LangId == langId) return static_cast<int>(i);
    return -1;
}

TUserObjectPreview GetUserObjectPreview(const TUserObjectPreviews& list, std::string_view langId,
                                        const TRPL_KEY& classKey) {
    const int i = IndexOfUserObjectPreview(list, langId, classKey);
    if (i >= 0) return list[i];
    // A miss returns a new entry with the language and key filled in and no location. It is not
    // added to the list.
    TUserObjectPreview none;
    none.LangId = std::string(langId);
    none.ClassKey = classKey;
    return none;
}

// ---- object templates ----

TUserObjectTemplates& UserObjectTemplates() {
    static TUserObjectTemplates list;
    return list;
}

// Section names are not looked at: the entries take the order in which ReadSections returns them.
void LoadUserObjectTemplates(TUserObjectTemplates& list, const std::filesystem::path& file) {
    list.clear();
    const TIniDocument ini = LoadIni(file);
    for (const std::string& section : ini.ReadSections()) {
        TUserObjectTemplate t;
        t.Database = Cut(ini.ReadString(section, "datab", ""), 128);
        t.Key = ReadKey(ini, section, "KeyDB", "KeyID");
        t.Title = Cut(ini.ReadString(section, "title", ""), 128);
        list.push_back(std::move(t));
    }
}

void SaveUserObjectTemplates(const TUserObjectTemplates& list, const std::filesystem::path& file) {
    // Starting from an empty document renumbers the sections from 0 and leaves nothing behind of
    // entries removed since the last save.
    TIniDocument ini = TIniDocument::FromText("");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string section = std::to_string(i);
        ini.WriteString(section, "datab", list[i].Database);
        WriteKey(ini, section, "KeyDB", "KeyID", list[i].Key);
        ini.WriteString(section, "title", list[i].Title);
    }
    SaveIni(ini, file);
}

// The database name is compared exactly, case included, unlike in the recent records.
int IndexOfUserObjectTemplate(const TUserObjectTemplates& list, std::string_view database, const TRPL_KEY& key) {
    for (size_t i = 0; i < list.size(); ++i)
        if (SameKey(list[i].Key, key) && list[i].Database == database) return static_cast<int>(i);
    return -1;
}

void RemoveUserObjectTemplate(TUserObjectTemplates& list, std::string_view database, const TRPL_KEY& key) {
    // Removes duplicates as well, whereas RemoveRecentRecord takes out the first match.
    std::erase_if(list, [&](const TUserObjectTemplate& t) { return SameKey(t.Key, key) && t.Database == database; });
}

// ---- favourites and history ----

TRecentRecords& FavouriteRecords() {
    static TRecentRecords list;
    return list;
}

TRecentRecords& RecordHistory() {
    static TRecentRecords list;
    return list;
}

// A record is identified by database, kind and key together; the caption and the other two keys
// play no part.
int IndexOfRecentRecord(const TRecentRecords& list, std::string_view database, uint8_t kind, const TRPL_KEY& key) {
    const std::string db = AsciiLowerCase(database);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Kind == kind && SameKey(list[i].Key, key) && list[i].Database == db) return static_cast<int>(i);
    return -1;
}

int AddRecentRecord(TRecentRecords& favourites, std::string_view database, uint8_t kind, const TRPL_KEY& key,
                    std::string_view caption, const TRPL_KEY& classKey, const TRPL_KEY& iconKey) {
    const int found = IndexOfRecentRecord(favourites, database, kind, key);
    // An existing favourite is returned as it stands: the new caption, class key and icon key are
    // not taken over.
    if (found >= 0) return found;
    favourites.push_back(MakeRecord(database, kind, key, caption, classKey, iconKey));
    return static_cast<int>(favourites.size()) - 1;
}

void RemoveRecentRecord(TRecentRecords& favourites, std::string_view database, uint8_t kind, const TRPL_KEY& key) {
    const int found = IndexOfRecentRecord(favourites, database, kind, key);
    if (found >= 0) favourites.erase(favourites.begin() + found);
}

// Puts a repeated record at the end without moving the others. With A, B listed, adding A gives an
// entry with a blank key, then B, then A, and returns 2. Indexes handed out earlier keep pointing
// at the same positions.
int AppendRecordHistory(TRecentRecords& history, std::string_view database, uint8_t kind, const TRPL_KEY& key,
                        std::string_view caption, const TRPL_KEY& classKey, const TRPL_KEY& iconKey) {
    const int found = IndexOfRecentRecord(history, database, kind, key);
    if (found >= 0) history[found].Key = {};  // stays listed, no longer matches and is not written
    history.push_back(MakeRecord(database, kind, key, caption, classKey, iconKey));
    return static_cast<int>(history.size()) - 1;
}

uint8_t RecentRecordKindFromName(std::string_view name) {
    for (size_t i = 0; i < kRecentKindNames.size(); ++i)
        if (kRecentKindNames[i] == name) return static_cast<uint8_t>(i);
    // An unknown name gives 0, the same as "object", so callers cannot tell the two apart.
    return 0;
}

std::string_view RecentRecordKindName(uint8_t kind) {
    // Numbers past the table, as a file might hold, give an empty name and not a read beyond its
    // end.
    return kind < kRecentKindNames.size() ? kRecentKindNames[kind] : "";
}

// Appends without clearing, unlike the other loaders, so the files of several databases can be
// gathered in one list. Loading the same file twice doubles its entries. The database name comes
// from the file name without its extension.
void LoadRecentRecords(TRecentRecords& list, const std::filesystem::path& file) {
    const TIniDocument ini = LoadIni(file);
    const std::string database = AsciiLowerCase(file.stem().string());
    std::vector<std::string> sections = ini.ReadSections();
    // Text order equals age order for history files, whose section names are padded with zeros to
    // equal length.
    std::sort(sections.begin(), sections.end());
    for (const std::string& section : sections) {
        TRecentRecord r;
        r.Database = Cut(database, 128);
        r.Kind = static_cast<uint8_t>(ini.ReadInteger(section, "kind", 0));
        r.Key = ReadKey(ini, section, "KeyDB", "KeyID");
        r.Caption = Cut(ini.ReadString(section, "name", ""), 128);
        r.ClassKey = ReadKey(ini, section, "cKeyDB", "cKeyID");
        r.IconKey = ReadKey(ini, section, "iKeyDB", "iKeyID");
        list.push_back(std::move(r));
    }
}

// Writes the entries of one database. For history it keeps the newest recentCount of each kind:
// with a limit of 2 and A, B, C of one kind, the walk picks C and B, and the reversal writes B, C.
// Favourites ignore the limit.
void SaveRecentRecords(const TRecentRecords& list, std::string_view database, const std::filesystem::path& file,
                       bool history, int recentCount) {
    const std::string db = AsciiLowerCase(database);
    std::vector<const TRecentRecord*> chosen;
    std::map<uint8_t, int> perKind;
    // The newest entries are the last ones; walk back to keep them.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // Entries blanked by AppendRecordHistory drop out here, before counting, so they use up
        // none of the limit.
        if (it->Database != db || it->Key.IsEmpty()) continue;
        // The counter starts at 0 for a new kind and is compared before it rises, so exactly
        // recentCount entries pass.
        if (history && perKind[it->Kind]++ >= recentCount) continue;
        // Pointers suffice because the list is not changed while they are in use.
        chosen.push_back(&*it);
    }
    // A database without entries gets no file.
    if (chosen.empty()) return;
    // Puts the oldest first again, so a later load leaves the newest at the end, where the next
    // save starts its walk.
    std::reverse(chosen.begin(), chosen.end());
    TIniDocument ini = TIniDocument::FromText("");
    for (size_t i = 0; i < chosen.size(); ++i) {
        std::string section = std::to_string(i);
        // Pads to ten digits, so 7 becomes 0000000007. Without this the sort in LoadRecentRecords
        // would put "10" before "2".
        if (history) section.insert(0, 10 - std::min<size_t>(10, section.size()), '0');
        const TRecentRecord& r = *chosen[i];
        ini.WriteInteger(section, "kind", r.Kind);
        WriteKey(ini, section, "KeyDB", "KeyID", r.Key);
        ini.WriteString(section, "name", r.Caption);
        // Empty class and icon keys are left out; ReadKey returns zeros for them on loading.
        if (!r.ClassKey.IsEmpty()) WriteKey(ini, section, "cKeyDB", "cKeyID", r.ClassKey);
        if (!r.IconKey.IsEmpty()) WriteKey(ini, section, "iKeyDB", "iKeyID", r.IconKey);
    }
    SaveIni(ini, file);
}

// ---- property value flags ----

bool SetObjPropValueFlagMode(TObjPropValueFlag& flag) {
    const bool d = !flag.Data.empty(), t = !flag.DataTo.empty(), e = !flag.Extension.empty();
    if (!d && !t && !e) return false;
    if (d && t && e) flag.MatchMode = 0;
    else if (d && t) flag.MatchMode = 1;
    else if (d && e) flag.MatchMode = 2;
    else if (t && e) flag.MatchMode = 3;
    else if (d) flag.MatchMode = 4;
    else if (t) flag.MatchMode = 5;
    else flag.MatchMode = 6;
    return true;
}

// Returns the first flag that fits, so the order of the list decides between overlapping flags.
// Before the search a flag needs its mode from SetObjPropValueFlagMode.
int FindObjPropValueFlag(const TObjPropValueFlags& flags, const TObjPropData& value) {
    for (size_t i = 0; i < flags.size(); ++i) {
        const TObjPropValueFlag& f = flags[i];
        if (!SameKey(f.PropertyKey, value.PropertyKey)) continue;
        const uint8_t m = f.MatchMode;
        // These three lines undo the numbering of SetObjPropValueFlagMode and must change together
        // with it. Mode 3 compares DataTo and Extension and ignores Data; mode 5 compares DataTo
        // alone.
        const bool data = m == 0 || m == 1 || m == 2 || m == 4;
        const bool dataTo = m == 0 || m == 1 || m == 3 || m == 5;
        const bool ext = m == 0 || m == 2 || m == 3 || m == 6;
        if ((!data || f.Data == value.Data) && (!dataTo || f.DataTo == value.DataTo) &&
            (!ext || f.Extension == value.Extension))
            return static_cast<int>(i);
    }
    return -1;
}

// An index out of range removes nothing. The result is the number of flags left, not a success
// code.
int DeleteObjPropValueFlag(TObjPropValueFlags& flags, int index) {
    if (index >= 0 && index < static_cast<int>(flags.size())) flags.erase(flags.begin() + index);
    return static_cast<int>(flags.size());
}

void LoadObjPropValueFlags(TObjPropValueFlags& flags, const std::filesystem::path& file) {
    flags.clear();
    const TIniDocument ini = LoadIni(file);
    for (int i = 0;; ++i) {
        const std::string section = std::to_string(i);
        // Sections are read as 0, 1, 2 and so on up to the first gap, so anything numbered after a
        // gap is not loaded.
        if (!ini.SectionExists(section)) break;
        TObjPropValueFlag f;
        f.PropertyKey = ReadKey(ini, section, "pDB", "pID");
        f.Data = Cut(ini.ReadString(section, "D", ""), 255);
        f.DataTo = Cut(ini.ReadString(section, "DTo", ""), 255);
        f.Extension = Cut(ini.ReadString(section, "Ext", ""), 16);
        // The colour is stored as a signed number and cast back: 0xFF000000 stands in the file as
        // -16777216.
        f.Color = static_cast<uint32_t>(ini.ReadInteger(section, "Clr", static_cast<int32_t>(kDefaultFlagColor)));
        f.Text = Cut(ini.ReadString(section, "Txt", ""), 64);
        // The mode is not in the file, so it is worked out again, and this must come after the
        // three texts are read.
        SetObjPropValueFlagMode(f);
        flags.push_back(std::move(f));
    }
}

void SaveObjPropValueFlags(const TObjPropValueFlags& flags, const std::filesystem::path& file) {
    TIniDocument ini = TIniDocument::FromText("");
    for (size_t i = 0; i < flags.size(); ++i) {
        // Numbering without gaps is what the loader relies on, since it stops at the first missing
        // section.
        const std::string section = std::to_string(i);
        const TObjPropValueFlag& f = flags[i];
        WriteKey(ini, section, "pDB", "pID", f.PropertyKey);
        ini.WriteString(section, "D", f.Data);
        ini.WriteString(section, "DTo", f.DataTo);
        ini.WriteString(section, "Ext", f.Extension);
        ini.WriteInteger(section, "Clr", static_cast<int32_t>(f.Color));
        ini.WriteString(section, "Txt", f.Text);
    }
    SaveIni(ini, file);
}

}  // namespace kx
