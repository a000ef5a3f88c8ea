#pragma once
// The user object form cache: for each class, language, user and database,
// the user forms that the server offers for the class and which of them was
// chosen last. One list for every database, kept between runs in the file
// _Forms_.ini of the user's desktops folder: one section per entry, named
// by the entry's index.
#include <string>
#include <string_view>
#include <vector>

#include "client/core/connections/short_text.h"
#include "common/records/rpl_key.h"

namespace kx {

class XmlNode;

struct TUserObjectForm {
    TShortText<5> LangId;
    TRPL_KEY ClassKey;
    TShortText<60> Location;
    TShortText<31> UserName;  // the form's user
    TShortText<60> Name;
    TShortText<128> Descr;
    bool Default = false;      // the form last chosen
    TShortText<31> ForUser;    // upper case: the logged-in user the entry belongs to
    TShortText<255> Database;  // lower case: server "_" alias
};
using TUserObjectForms = std::vector<TUserObjectForm>;

// The process-wide cache.
TUserObjectForms& UserObjectForms();

// <desktops folder>/_Forms_.ini
std::string UserObjectFormsFileName();
// Replaces the cache by the file's entries, cut to the field widths, ForUser
// upper-cased, Database lower-cased, sorted. A missing file gives an empty
// cache; a file that cannot be read too, and the result is false.
bool LoadUserObjectForms(const std::string& fileName = UserObjectFormsFileName());
// Rewrites the file with every entry that has a location, under its index;
// up to 10 tries 100 ms apart. False when it could not be written.
bool SaveUserObjectForms(const std::string& fileName = UserObjectFormsFileName());

// By Name, without regard to case; equal names keep their order.
void SortUserObjectForms(TUserObjectForms& forms);

// The database part of cache entries for a connection: server "_" alias, lower case.
std::string FormsDatabaseName(std::string_view server, std::string_view alias);

// The entry belongs to (language, class, user, database): same class key
// (ids equal, database parts equal or either 0), LangId equal, ForUser equal
// to the upper-cased user, Database empty or equal to the lower-cased database.
bool MatchesUserObjectForm(const TUserObjectForm& form, std::string_view langId, const TRPL_KEY& classKey,
                           std::string_view forUser, std::string_view database);
// The matching entries of the cache, in cache order; true when there is any.
bool GetCachedUserObjectForms(std::string_view langId, const TRPL_KEY& classKey, std::string_view forUser,
                              TUserObjectForms& forms, std::string_view database);
// Removes the matching entries; always false.
bool RemoveCachedUserObjectForms(std::string_view langId, const TRPL_KEY& classKey, std::string_view forUser,
                                 std::string_view database);
// Of the matching entries, exactly those with that location and user name
// become the default.
void MarkDefaultUserObjectForm(std::string_view langId, const TRPL_KEY& classKey, std::string_view forUser,
                               std::string_view database, std::string_view location, std::string_view userName);

// Takes the server's form list of a class (root TEMPLATE_HEADERS, one
// element per template header) into the cache: the class's entries for
// (langId, forUser, database) are replaced by its FORM headers, the form
// that was the default stays the default, and the cache is sorted. A
// document that breaks off keeps what was read. True when a form was added.
bool StoreObjectFormsAnswer(const XmlNode& root, std::string_view langId, const TRPL_KEY& classKey,
                            std::string_view forUser, std::string_view database);

}  // namespace kx
