#include "server/runtime/scheduler/service_db_list.h"

#include <filesystem>

#include "common/files/folders.h"
#include "common/files/password_form.h"
#include "common/protocol/server_db_list.h"
#include "common/protocol/conn_login_rec.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// At most count characters of a UTF-8 text.
std::string DbListCutText(std::string text, size_t count) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars++ == count) {
            text.resize(i);
            break;
        }
    }
    return text;
}

bool DbListAttrBool(const XmlNode& node, std::string_view name, bool fallback) {
    const auto value = node.findAttr(name);
    if (!value) return fallback;
    const std::string v = AsciiLowerCase(TrimWhiteSpace(*value));
    if (v == "1" || v == "true" || v == "yes") return true;
    if (v == "0" || v == "false" || v == "no") return false;
    return fallback;
}

}  // namespace

std::string DefaultServiceDbListFile() { return GetServerDbListFileName(); }

int TServiceDbList::Find(std::string_view name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (SameTextUser(entries_[i].Name, name)) return static_cast<int>(i);
    return -1;
}

int TServiceDbList::Add(const std::string& name) {
    TServiceDbEntry entry;
    entry.Name = DbListCutText(name, 255);
    entries_.push_back(std::move(entry));
    return static_cast<int>(entries_.size() - 1);
}

void TServiceDbList::Remove(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    entries_.erase(entries_.begin() + index);
}

void TServiceDbList::Refresh(const std::string& fileName, const TLogLine& log) {
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec)) return;
    try {
        XmlDocument doc;
        try {
            doc = XmlDocument::LoadFile(fileName);
        } catch (const std::exception& e) {
            log("Load RefreshDBList failed (" + std::string(e.what()) + ").");
            return;
        }
        const XmlNode connection = doc.root().selectOne("//CONNECTION[@server=\"localhost\"]");
        if (!connection) return;
        for (const XmlNode& db : connection.children("DATABASE")) {
            const std::string name = db.attr("name");
            const int index = Find(name);
            if (!DbListAttrBool(db, "checktasks", true)) {
                Remove(index);
                continue;
            }
            const std::string user = TrimWhiteSpace(db.attr("user_name"));
            const std::string password = TrimWhiteSpace(db.attr("password"));
            if (user.empty() || password.empty()) continue;
            TServiceDbEntry& e = entries_[index >= 0 ? index : Add(name)];
            e.UserName = DbListCutText(user, 50);
            e.Password = DbListCutText(UnscrambleText(password), 50);
            e.Role = DbListCutText(TrimWhiteSpace(db.attr("role")), 100);
            e.Platform = static_cast<uint8_t>(PlatformFromName(db.attr("platform")));
            e.CharSet = DbListCutText(db.attr("charset"), 50);
            e.IsCommon = DbListAttrBool(db, "iscommon", false);
            e.Alias = DbListCutText(db.attr("alias"), 50);
        }
    } catch (const std::exception& e) {
        log("RefreshDBList Exception " + std::string(e.what()));
    }
}

}  // namespace kx
