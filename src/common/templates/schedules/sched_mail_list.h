#pragma once
// The user list of a scheduled task: either fixed users with their mail
// addresses and the kind of reminders they get, or a select statement whose
// rows give the users (fields USER_NAME and EMAIL_TO).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/xml/xml_document.h"

namespace kx {

class TEmailItem {
public:
    explicit TEmailItem(std::string address = {}) : Address(std::move(address)) {}
    // Takes the text when the element is EMAIL_TO.
    void LoadFromElement(const XmlNode& element);
    void SaveToElement(XmlNode parent) const;

    std::string Address;
};

class TUserMailItem {
public:
    // Mail types: 0 "notReaded", 1 "notSent", 2 "ALL".
    void LoadFromElement(const XmlNode& element);
    void SaveToElement(XmlNode parent) const;
    // Replaces the addresses by the trimmed, non-empty parts of a comma text.
    void SetEmails(std::string_view text);
    // The addresses joined with ", ".
    std::string GetEmails() const;
    // The new addresses first, then the ones already there.
    void AddEmails(std::string_view text);

    std::string UserName;
    uint8_t MailType = 0;
    std::vector<TEmailItem> Emails;
};

class TUserMailList {
public:
    // List types: 0 none, 1 fixed, 2 SQL.
    void Clear();
    // Exact, case-sensitive; nullptr when absent.
    TUserMailItem* FindUser(std::string_view name);
    // Type 2 for type="SQL", otherwise 1; USER_MAIL (or the earlier
    // FWD_REMINDER) children become items, an SQL child the SQL text.
    void LoadFromElement(const XmlNode& element);
    // Writes the type and replaces the children: USER_MAIL items for a fixed
    // list, one SQL element otherwise.
    void SaveToElement(XmlNode element) const;

    uint8_t ListType = 0;
    std::string SQL;
    std::vector<TUserMailItem> Items;
};

}  // namespace kx
