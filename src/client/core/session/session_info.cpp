#include "client/core/session/session_info.h"

#include <algorithm>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "common/text/base64.h"
#include "common/text/param_list.h"
#include "common/files/password_form.h"
#include "common/text/str_utils.h"
#include "common/text/whole_number.h"

namespace kx {

namespace {

int IntOr(std::string_view text, int fallback) { return WholeNumberOr(TrimWhiteSpaceView(text), fallback); }

std::vector<std::string> NonEmptyLines(std::string_view text) {
    std::vector<std::string> lines = TextLines(text);
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return lines;
}

std::optional<std::string> NamedLineValue(const std::vector<std::string>& lines, std::string_view name) {
    for (const std::string& line : lines) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos && std::string_view(line).substr(0, eq) == name) return line.substr(eq + 1);
    }
    return std::nullopt;
}

// Fuchsia is the see-through colour of the placeholders.
const std::string& ThemePlaceholder(int pixels) {
    static const std::string small = MakeIcoPicture(16, 0xFF00FF, true), large = MakeIcoPicture(32, 0xFF00FF, true);
    return pixels == 16 ? small : large;
}

}  // namespace

bool ParseServerBanner(std::string_view text, TConnectionRec& rec) {
    if (text.find(kMakerLegalName) == std::string_view::npos) return false;
    if (const size_t at = text.find("Copyright"); at != std::string_view::npos) text = text.substr(0, at);
    if (const size_t at = text.find("(multi-platform)"); at != std::string_view::npos) text = text.substr(0, at);
    // The version is the first word that starts with a digit, so that a
    // product name holding a digit ("KxSrv4") stays whole.
    std::string product;
    size_t digit = std::string_view::npos;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] >= '0' && text[i] <= '9' && (i == 0 || text[i - 1] == ' ')) {
            digit = i;
            break;
        }
    if (digit == std::string_view::npos) {
        product = std::string(TrimWhiteSpaceView(text.substr(0, text.empty() ? 0 : text.size() - 1)));
        text = {};
    } else {
        product = std::string(TrimWhiteSpaceView(text.substr(0, digit)));
        text = text.substr(digit);
    }
    const size_t blank = text.find(' ');
    const std::string version(TrimWhiteSpaceView(text.substr(0, blank)));
    std::string details =
        blank == std::string_view::npos ? std::string() : std::string(TrimWhiteSpaceView(text.substr(blank + 1)));
    // The greeting's separator before "(multi-platform)" is not part of the details.
    while (!details.empty() && (details.back() == ',' || details.back() == ' ')) details.pop_back();
    rec.ServerProduct = product;
    rec.ServerVersion = version;
    rec.ServerPlatform = details;
    return true;
}

std::string NormalizeDbType(std::string_view text) {
    return (text == "DATA" || text == "SMP" || text == "TEST") ? std::string(text) : std::string();
}

bool ParseDBInfo(std::string_view text, const std::optional<std::string>& stream, TSessionDbInfo& info) {
    bool dbTypeChanged = false;
    std::optional<std::string> isAdmin;
    if (text.find('=') != std::string_view::npos) {
        const StringList pairs = ParseParamsText(text);
        info.UFDLevel = IntOr(ParamValue(pairs, "UFD"), 1);
        info.ClientLogsStamp = ParamValue(pairs, "clogs");
        const std::string dbType = NormalizeDbType(ParamValue(pairs, "DBTYPE"));
        dbTypeChanged = dbType != info.DbType;
        info.DbType = dbType;
        if (const auto admin = FindParamValue(pairs, "isAdmin")) {
            isAdmin = *admin;
            info.UserGroupName = ParamValue(pairs, "uGroupName");
            info.UserCommonName = ParamValue(pairs, "uCommonName");
            info.UserNTName = ParamValue(pairs, "uNTName");
            info.UserObjectId = IntOr(ParamValue(pairs, "uObjID"), 0);
        }
        info.UserUI = IntOr(ParamValue(pairs, "uUI"), 0);
    } else {
        isAdmin = std::string(text);
    }
    if (isAdmin) switch (IntOr(*isAdmin, 0)) {
        case 0: info.SecurityLevel = 0; break;
        case 1: info.SecurityLevel = kSecurityAdmins; break;
        case 2: info.SecurityLevel = 1; break;
        case 3: info.SecurityLevel = 2; break;
        default: throw ESessionError("Security: unknown security group");
    }
    info.SecHideList.clear();
    if (stream) {
        try {
            info.SecHideList = NonEmptyLines(UnscrambleText(TrimWhiteSpaceView(*stream)));
        } catch (const EKxError&) {
            info.SecHideList.clear();  // an unreadable list hides nothing
        }
    }
    return dbTypeChanged;
}

void FillSecHide(TSecHideItems& items, const TSessionDbInfo& info) {
    const bool admin = info.SecurityLevel == kSecurityAdmins;
    for (TSecHideItem& item : items) {
        item.Hidden = false;
        if (admin || item.Name.empty()) continue;
        const auto value = NamedLineValue(info.SecHideList, item.Name);
        item.Hidden = value && *value == "1";
    }
}

int IndexOfSecHideItem(const TSecHideItems& items, std::string_view name) {
    for (size_t i = 1; i < items.size(); ++i)
        if (!items[i].Name.empty() && items[i].Name == name) return static_cast<int>(i);
    return 0;
}

bool IsSecHidden(const TSecHideItems& items, const TSessionDbInfo& info, std::string_view name) {
    if (info.SecurityLevel == kSecurityAdmins) return false;
    const int i = IndexOfSecHideItem(items, name);
    return i > 0 && items[i].Hidden;
}

// ---- theme cache ----

int TThemeCache::CheckedThemeCount() const {
    return static_cast<int>(std::count_if(themes_.begin(), themes_.end(), [](const TThemeData& t) { return t.Selected; }));
}

int TThemeCache::IndexOfTheme(const TRPL_KEY& key) const {
    for (size_t i = 0; i < themes_.size(); ++i)
        if (SameKey(themes_[i].Key, key)) return static_cast<int>(i);
    return -1;
}

TThemeData* TThemeCache::FindTheme(const TRPL_KEY& key) {
    const int i = IndexOfTheme(key);
    return i < 0 ? nullptr : &themes_[i];
}

void TThemeCache::RemoveTheme(const TRPL_KEY& key) {
    const int i = IndexOfTheme(key);
    if (i < 0) return;
    const int32_t removedImage = themes_[i].ImageIndex;
    Images16.Delete(removedImage);
    Images32.Delete(removedImage);
    themes_.erase(themes_.begin() + i);
    // The images of the later themes move one place down in the image lists.
    for (size_t j = i; j < themes_.size(); ++j)
        if (themes_[j].ImageIndex > removedImage) --themes_[j].ImageIndex;
}

bool TThemeCache::ReadThemesAnswer(const XmlNode& root, int gen) {
    const bool hadThemes = !themes_.empty();
    bool noNewThemes = hadThemes;
    firstNew_ = {};
    if (!root) return noNewThemes;
    try {
        const TRPL_KEY_NAMES names = KeyNames(ktTHEMES, gen);
        for (XmlNode row = root.child(); row; row = row.nextSibling()) {
            if (!row.isElement()) continue;
            TRPL_KEY key;
            ReadRplKey(row, key, names);
            TThemeData* theme = hadThemes ? FindTheme(key) : nullptr;
            if (!theme) {
                TThemeData added;
                added.Key = key;
                added.ImageIndex = Images16.Add(ThemePlaceholder(16));
                Images32.Add(ThemePlaceholder(32));
                added.Selected = true;
                themes_.push_back(added);
                theme = &themes_.back();
                if (firstNew_.IsEmpty()) firstNew_ = key;
                noNewThemes = false;
            }
            const int32_t image = theme->ImageIndex;
            const bool selected = theme->Selected;
            ReadThemeData(row, theme);
            ReadThemePictures(row, image);
            theme->Key = key;
            theme->ImageIndex = image;
            theme->Selected = selected;
        }
    } catch (const EKxError&) {
        // A broken answer ends the reading; what was read stays.
    }
    return noNewThemes;
}

void TThemeCache::ReadThemePictures(const XmlNode& row, int32_t image) {
    for (XmlNode c = row.child(); c; c = c.nextSibling()) {
        TPictureList* list = c.name() == "ICON_SMALL" ? &Images16 : c.name() == "ICON_LARGE" ? &Images32 : nullptr;
        std::string ico;
        // A picture that cannot be read leaves the one the theme had.
        if (list && DecodeIcoPicture(c.text(), ico)) list->Replace(image, std::move(ico));
    }
}

void TThemeCache::ReadDeletedThemes(const XmlNode& root) {
    if (!root) return;
    for (XmlNode row = root.child(); row; row = row.nextSibling()) {
        if (!row.isElement()) continue;
        TRPL_KEY key;
        ReadRplKeyByColumns("RPL_GUID_DB", "RPL_GUID_ID", row, key);
        if (key.ID != 0) RemoveTheme(key);
    }
}

// ---- reminders ----

void ReadReminderColumns(const XmlNode& row, TReminderData& r, TReminderRowReader reader) {
    const bool session = reader == TReminderRowReader::Session;
    r = TReminderData();
    if (session) r.ImageIndex = 0;
    const std::string parent = row.parent() ? row.parent().name() : std::string();
    r.ParentPosition = parent == "CURRENT" ? 0 : parent == "NEXT" ? 1 : -1;
    for (XmlNode c = row.child(); c; c = c.nextSibling()) {
        if (!c.isElement()) continue;
        const std::string n = c.name();
        const std::string t = c.text();
        if (n == "RPL_GUID_DB") r.Key.DbID = ColumnNumber(t);
        else if (n == "RPL_GUID_ID" || n == "MESSAGE_ID") r.Key.ID = ColumnNumber(t);
        else if (n == "RPL_LAST_UPDATE" || n == "LAST_UPDATE") r.LastUpdate = ColumnDateTime(t);
        else if (n == "USER_NAME_FROM") {
            r.SenderName = t;
            // A 3.x reminder's sender column carries the key of its object.
            if (!session) r.SenderKey = StrToKey(TrimWhiteSpaceView(t));
            else if (const size_t comma = t.find(','); comma != std::string::npos) {
                int32_t db = 0, id = 0;
                if (ParseWholeNumber(TrimWhiteSpaceView(std::string_view(t).substr(0, comma)), db) &&
                    ParseWholeNumber(TrimWhiteSpaceView(std::string_view(t).substr(comma + 1)), id))
                    r.SenderKey = {db, id};
            }
        } else if (n == "USER_NAME_TO") r.RecipientName = t;
        else if (n == "ICONS_DB") r.IconKey.DbID = ColumnNumber(t);
        else if (n == "ICONS_ID") r.IconKey.ID = ColumnNumber(t);
        else if (n == "CLASSES_DB") r.ClassKey.DbID = ColumnNumber(t);
        else if (n == "CLASSES_ID") r.ClassKey.ID = ColumnNumber(t);
        else if (n == "SUBJECT") r.Subject = t;
        else if (n == "BODY") {
            std::string body;
            r.Body = TryDecodeCp1250Base64(TrimWhiteSpaceView(t), body) ? body : t;
        } else if (n == "PRIORITY") r.Priority = IntOr(t, 3);
        else if (n == "READ_OVER") r.ReadOver = IntOr(t, 0);
        else if (n == "RECEIVED") r.Received = ColumnDateTime(t);
        else if (n == "DELIVER_AT") r.DeliverAt = ColumnDateTime(t);
        else if (n == "SENT") r.Sent = ColumnDateTime(t);
        else if (n == "CMD") r.Command = t;
        // The solution id is kept in 16 bits.
        else if (n == "CMD_SOL_ID") r.CommandSolId = static_cast<int16_t>(IntOr(t, -1));
        else if (n == "CMD_OBJECT_ID" && session) r.CommandObjectId = IntOr(t, 0);
        else if (n == "ICON_ID" && !session) r.IconKey.ID = IntOr(t, 0);
    }
}

void ReadReminderRow(const XmlNode& row, TReminderData& r) { ReadReminderColumns(row, r, TReminderRowReader::Session); }

}  // namespace kx
