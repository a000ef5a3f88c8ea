#include "common/templates/homepage/hp_admin_rows.h"

#include <cassert>
#include <charconv>

#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/quoted_pair.h"

namespace kx {

namespace {

int RowInt(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Descriptions travel Base64-encoded; a text that is not is kept as it is.
std::string DecodedText(const std::string& text) {
    std::string bytes;
    if (text.empty() || !TryDecodeBase64(text, bytes)) return text;
    return IsValidUtf8(bytes) ? bytes : Cp1250ToUtf8(bytes);
}

}  // namespace

bool TUserObject::ReadRow(const XmlNode& row) {
    for (XmlNode column : row.children()) {
        const std::string name = column.name();
        if (name == "USER_NAME") UserName = column.text();
        else if (name == "GROUP_NAME") GroupName = column.text();
        else if (name == "FLAG_GROUP") IsGroup = RowInt(column.text());
        else if (name == "SYSTEM_FLAG") SystemFlag = RowInt(column.text());
    }
    return !UserName.empty();
}

bool TTemplateParams::ReadRow(const XmlNode& row) {
    for (XmlNode column : row.children()) {
        const std::string name = column.name();
        if (name == "NAME") Location = column.text();
        else if (name == "EXTENSION") Extension = column.text();
        else if (name == "CAPTION") Caption = column.text();
        else if (name == "DESCRIPTION") Description = DecodedText(column.text());
        else if (name == "USER_NAME") UserName = column.text();
        else if (name == "SPECIAL") Special = column.text();
    }
    return !Location.empty() && !Caption.empty();
}

std::string TTemplateParams::RequestCommand() const {
    assert(Kind >= 1 && Kind <= 5);
    return Kind <= 2 ? "getTemplate" : "getConf";
}

std::string TTemplateParams::RequestParams(int64_t solID, bool forStoring, const std::string& langID) const {
    assert(Kind >= 1 && Kind <= 5);
    const std::string sol = "SOL_ID=" + std::to_string(solID);
    if (Kind <= 2) return sol + "," + QuotedPair("location=" + Location) + ",extension=" + Extension + ",langid=" + langID;
    std::string text = sol + (Kind == 4 ? ",cfg=sol" : ",cfg=user_sol") + ",section=BTN_HOMEPAGE," +
                       QuotedPair("name=" + Location);
    if (Kind != 4) text += ",username=" + UserName;
    if (!forStoring) text += ",bin=1,dataset=0";
    return text;
}

}  // namespace kx
