#pragma once
// The user's own lists of records, kept for the whole run and in small files
// of the user's desktops folder: default previews of classes per language
// (_Previews_.ini), objects that are templates for new objects
// (_ObjTmpl_.ini), favourites (.fvt) and the history of picked records
// (.rcn) per database, and the property value flags of a database (.pfv).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/records/client_records.h"

namespace kx {

// ---- previews ----
struct TUserObjectPreview {
    std::string LangId;  // at most 5 characters
    TRPL_KEY ClassKey;
    std::string Location;  // at most 60 characters
    std::string User;      // at most 31 characters
};
using TUserObjectPreviews = std::vector<TUserObjectPreview>;
TUserObjectPreviews& UserObjectPreviews();

void LoadUserObjectPreviews(TUserObjectPreviews& list, const std::filesystem::path& file);
void SaveUserObjectPreviews(const TUserObjectPreviews& list, const std::filesystem::path& file);
int IndexOfUserObjectPreview(const TUserObjectPreviews& list, std::string_view langId, const TRPL_KEY& classKey);
TUserObjectPreview GetUserObjectPreview(const TUserObjectPreviews& list, std::string_view langId,
                                        const TRPL_KEY& classKey);

// ---- object templates ----
struct TUserObjectTemplate {
    std::string Database;  // server "_" alias, at most 128 characters
    TRPL_KEY Key;
    std::string Title;  // at most 128 characters
};
using TUserObjectTemplates = std::vector<TUserObjectTemplate>;
TUserObjectTemplates& UserObjectTemplates();

void LoadUserObjectTemplates(TUserObjectTemplates& list, const std::filesystem::path& file);
void SaveUserObjectTemplates(const TUserObjectTemplates& list, const std::filesystem::path& file);
int IndexOfUserObjectTemplate(const TUserObjectTemplates& list, std::string_view database, const TRPL_KEY& key);
void RemoveUserObjectTemplate(TUserObjectTemplates& list, std::string_view database, const TRPL_KEY& key);

// ---- favourites and history ----
enum TRecentRecordKind : uint8_t {
    rrkObject = 0,
    rrkObjProp = 1,
    rrkObjRel = 2,
    rrkRelProp = 3,
    rrkClass = 4,
    rrkProperty = 5,
    rrkRelation = 6,
};

struct TRecentRecord {
    std::string Database;  // lower case, at most 128 characters
    uint8_t Kind = 0;
    TRPL_KEY Key, ClassKey, IconKey;
    std::string Caption;  // at most 128 characters
    int32_t ImageIndex = -1;
};
using TRecentRecords = std::vector<TRecentRecord>;
TRecentRecords& FavouriteRecords();
TRecentRecords& RecordHistory();

int IndexOfRecentRecord(const TRecentRecords& list, std::string_view database, uint8_t kind, const TRPL_KEY& key);
int AddRecentRecord(TRecentRecords& favourites, std::string_view database, uint8_t kind, const TRPL_KEY& key,
                    std::string_view caption, const TRPL_KEY& classKey = {}, const TRPL_KEY& iconKey = {});
void RemoveRecentRecord(TRecentRecords& favourites, std::string_view database, uint8_t kind, const TRPL_KEY& key);
int AppendRecordHistory(TRecentRecords& history, std::string_view database, uint8_t kind, const TRPL_KEY& key,
                        std::string_view caption, const TRPL_KEY& classKey = {}, const TRPL_KEY& iconKey = {});
uint8_t RecentRecordKindFromName(std::string_view name);
std::string_view RecentRecordKindName(uint8_t kind);

// One database's file: entries of that database (the file's stem, lower case).
void LoadRecentRecords(TRecentRecords& list, const std::filesystem::path& file);
// Writes the entries of database whose key is not empty; with history, only
// the newest recentCount of each kind, in sections numbered with 10 digits.
// Without such entries no file is written.
void SaveRecentRecords(const TRecentRecords& list, std::string_view database, const std::filesystem::path& file,
                       bool history, int recentCount = 16);

// ---- property value flags ----
struct TObjPropValueFlag {
    TRPL_KEY PropertyKey;
    std::string Data, DataTo;  // at most 255 characters
    std::string Extension;     // at most 16 characters
    uint32_t Color = 0;
    std::string Text;  // at most 64 characters
    uint8_t MatchMode = 0;
};
using TObjPropValueFlags = std::vector<TObjPropValueFlag>;

bool SetObjPropValueFlagMode(TObjPropValueFlag& flag);
int FindObjPropValueFlag(const TObjPropValueFlags& flags, const TObjPropData& value);
int DeleteObjPropValueFlag(TObjPropValueFlags& flags, int index);
// The default colour of a flag without one (the button face colour).
inline constexpr uint32_t kDefaultFlagColor = 0xF0F0F0;
void LoadObjPropValueFlags(TObjPropValueFlags& flags, const std::filesystem::path& file);
void SaveObjPropValueFlags(const TObjPropValueFlags& flags, const std::filesystem::path& file);

}  // namespace kx
