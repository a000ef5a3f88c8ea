/*
 * Loads, edits and saves the mail list of a scheduled task as XML. TUserMailList passes each user
 * element to a TUserMailItem, which in turn passes its EMAIL_TO children to TEmailItem; saving
 * takes the same path. Addresses can also be exchanged as one comma-separated text, for which
 * SplitEmails does the parsing.
 */
#include "common/templates/schedules/sched_mail_list.h"

#include <array>

#include "common/text/str_utils.h"

namespace kx {

namespace {

// The index is the stored MailType, so the order must not change; the same goes for kListTypes and
// ListType.
constexpr std::array<const char*, 3> kMailTypes{"notReaded", "notSent", "ALL"};
constexpr std::array<const char*, 3> kListTypes{"", "fixed", "SQL"};

std::vector<TEmailItem> SplitEmails(std::string_view text) {
    std::vector<TEmailItem> emails;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = TrimIsSpaceView(text.substr(start, end - start));
        // Blank parts are dropped, so "one, ,two" gives two addresses. Trimming also lets the ", "
        // written by GetEmails be read back.
        if (!part.empty()) emails.emplace_back(std::string(part));
        start = end + 1;
    }
    return emails;
}

}  // namespace

void TEmailItem::LoadFromElement(const XmlNode& element) {
    if (element && element.name() == "EMAIL_TO") Address = element.text();
}

void TEmailItem::SaveToElement(XmlNode parent) const { parent.appendChild("EMAIL_TO", Address); }

void TUserMailItem::LoadFromElement(const XmlNode& element) {
    // Without the attribute the earlier UserName stays, whereas mail type and addresses are
    // replaced in any case. An unknown type counts as 0.
    if (const auto user = element.findAttr("user")) UserName = *user;
    const std::string type = element.attr("type");
    MailType = 0;
    for (size_t i = 0; i < kMailTypes.size(); ++i)
        if (type == kMailTypes[i]) MailType = static_cast<uint8_t>(i);
    Emails.clear();
    for (const XmlNode& child : element.children("EMAIL_TO")) {
        TEmailItem& email = Emails.emplace_back();
        email.LoadFromElement(child);
    }
}

void TUserMailItem::SaveToElement(XmlNode parent) const {
    XmlNode element = parent.appendChild("USER_MAIL");
    element.setAttr("user", UserName);
    // A MailType outside the table is written as "notReaded" instead of reading past its end.
    element.setAttr("type", kMailTypes[MailType < kMailTypes.size() ? MailType : 0]);
    for (const TEmailItem& email : Emails) email.SaveToElement(element);
}

void TUserMailItem::SetEmails(std::string_view text) { Emails = SplitEmails(text); }

std::string TUserMailItem::GetEmails() const {
    std::string text;
    for (const TEmailItem& email : Emails) text += (text.empty() ? "" : ", ") + email.Address;
    return text;
}

void TUserMailItem::AddEmails(std::string_view text) {
    // Duplicates are kept. The new list is built apart and then moved in, which puts the new
    // addresses in front.
    std::vector<TEmailItem> emails = SplitEmails(text);
    emails.insert(emails.end(), Emails.begin(), Emails.end());
    Emails = std::move(emails);
}

void TUserMailList::Clear() {
    ListType = 0;
    SQL.clear();
    Items.clear();
}

// The pointer refers into Items and becomes invalid when the vector is cleared or reallocates.
// With equal names the first one is returned.
TUserMailItem* TUserMailList::FindUser(std::string_view name) {
    for (TUserMailItem& item : Items)
        if (item.UserName == name) return &item;
    return nullptr;
}

void TUserMailList::LoadFromElement(const XmlNode& element) {
    Clear();
    // The comparison is exact: a missing type or "sql" in lower case also gives a fixed list.
    ListType = element.attr("type") == "SQL" ? 2 : 1;
    for (XmlNode child = element.child(); child; child = child.nextSibling()) {
        if (!child.isElement()) continue;
        const std::string name = child.name();
        if (name == "USER_MAIL" || name == "FWD_REMINDER") Items.emplace_back().LoadFromElement(child);
        else if (name == "SQL") SQL = child.text();
    }
}

void TUserMailList::SaveToElement(XmlNode element) const {
    element.setAttr("type", kListTypes[ListType < kListTypes.size() ? ListType : 0]);
    for (XmlNode child : element.children()) child.remove();
    // Only the part that belongs to the type is written: a fixed list drops its SQL text and an
    // SQL list its Items. Type 0 is saved with an empty type and an SQL element.
    if (ListType == 1) {
        for (const TUserMailItem& item : Items) item.SaveToElement(element);
    } else {
        element.appendChild("SQL", SQL);
    }
}

}  // namespace kx
