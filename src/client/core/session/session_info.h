#pragma once
// What a session learns from the server about itself: the server's greeting,
// the database information (user, security group, database kind, hidden
// windows), the theme cache and reminder rows. Kept apart from the session
// object so that its answers can be read and tested without a connection.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/core/caches/picture_list.h"
#include "common/logging/errors.h"
#include "common/xml/xml_document.h"

namespace kx {

struct TConnectionRec;

class ESessionError : public EKxError {
public:
    using EKxError::EKxError;
};

// The maker's legal name that a server of this system puts into its
// "connected" greeting; the client recognises such servers by it.
inline constexpr std::string_view kMakerLegalName = "Nordwell systems";

// Reads product, version and details of a greeting of this system into the
// connection record (each cut to 50 characters); false and nothing changed
// for a greeting without the maker's legal name.
bool ParseServerBanner(std::string_view text, TConnectionRec& rec);

// ---- database information ----

inline constexpr int kSecurityAdmins = 3;

struct TSecHideItem {
    std::string Name;     // "Sec.Hide." + the window's key; empty: no entry
    std::string Caption;
    bool Hidden = false;
    int32_t ImageIndex = -1;
};
inline constexpr size_t kSecHideCount = 22;
using TSecHideItems = std::array<TSecHideItem, kSecHideCount>;

struct TSessionDbInfo {
    int UFDLevel = 1;
    std::string ClientLogsStamp;
    std::string DbType;  // "DATA", "SMP", "TEST" or empty
    int SecurityLevel = 0;
    std::string UserGroupName, UserCommonName, UserNTName;
    int UserObjectId = 0;
    int UserUI = 0;
    // name=value lines of the hidden-window list.
    std::vector<std::string> SecHideList;
};

// "DATA", "SMP", "TEST" stay; anything else (also "data") gives "".
std::string NormalizeDbType(std::string_view text);
// The database information text (name=value pairs, or the bare isAdmin
// value) and the optional hidden-window stream (scrambled text). Raises
// ESessionError "Security: unknown security group" for an unknown isAdmin
// value, leaving the security level as it was. Returns whether DBTYPE changed.
bool ParseDBInfo(std::string_view text, const std::optional<std::string>& stream, TSessionDbInfo& info);
// Hidden flags of the table from the list; nothing is hidden for administrators.
void FillSecHide(TSecHideItems& items, const TSessionDbInfo& info);
int IndexOfSecHideItem(const TSecHideItems& items, std::string_view name);
bool IsSecHidden(const TSecHideItems& items, const TSessionDbInfo& info, std::string_view name);

// ---- theme cache ----

class TThemeCache {
public:
    const std::vector<TThemeData>& Themes() const { return themes_; }
    int ThemeCount() const { return static_cast<int>(themes_.size()); }
    int CheckedThemeCount() const;
    int IndexOfTheme(const TRPL_KEY& key) const;
    TThemeData* FindTheme(const TRPL_KEY& key);
    // The theme's pictures leave both image lists; later pictures move down.
    void RemoveTheme(const TRPL_KEY& key);
    void ClearThemes() {
        themes_.clear();
        Images16.Clear();
        Images32.Clear();
    }
    // The key of the first theme that the last themes answer added.
    const TRPL_KEY& FirstNewThemeKey() const { return firstNew_; }

    // A themes answer (one row per theme, key columns of the generation);
    // new themes are selected and get see-through placeholder pictures until
    // the row's ICON_SMALL / ICON_LARGE give readable ones. Returns NoNewThemes: false when a theme was
    // added or the cache was empty before. A broken row ends the reading.
    bool ReadThemesAnswer(const XmlNode& root, int gen);
    // A deleted-themes answer: rows of RPL_GUID_DB / RPL_GUID_ID.
    void ReadDeletedThemes(const XmlNode& root);

    // One picture per theme, at the theme's ImageIndex in both lists.
    TPictureList Images16{16}, Images32{32};

private:
    void ReadThemePictures(const XmlNode& row, int32_t image);

    std::vector<TThemeData> themes_;
    TRPL_KEY firstNew_;
};

// ---- reminders ----

struct TReminderData {
    int ParentPosition = -1;  // 0 CURRENT, 1 NEXT, -1 other
    TRPL_KEY Key;
    TDateTime LastUpdate = 0;
    std::string SenderName;
    TRPL_KEY SenderKey;
    std::string RecipientName;
    TRPL_KEY IconKey, ClassKey;
    std::string Subject, Body;
    int Priority = 0;
    int ReadOver = 0;
    TDateTime Received = 0, DeliverAt = 0, Sent = 0;
    std::string Command;
    int CommandSolId = 0;
    int CommandObjectId = 0;
    int32_t ImageIndex = -1;
};

// Who reads a MESSAGES row: the session keeps the command's object and no
// icon id; the reminders manager of 4.x databases keeps ICON_ID as the icon
// and takes the sender also as "id" alone for the object key.
enum class TReminderRowReader : uint8_t { Session, Manager };
void ReadReminderColumns(const XmlNode& row, TReminderData& reminder, TReminderRowReader reader);
// The session's reading.
void ReadReminderRow(const XmlNode& row, TReminderData& reminder);

}  // namespace kx
