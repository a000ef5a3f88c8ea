/*
 * Holds the forms known for object classes in one process-wide list and keeps a copy of it in an
 * INI file. A load replaces the whole list; a server answer replaces the entries of one language,
 * class, user and database; lookups copy matching entries out. MatchesUserObjectForm is the filter
 * they share, and it relies on users being stored in upper case and databases in lower case, which
 * both ways of filling the list see to. Changes stay in memory until SaveUserObjectForms is
 * called.
 */
#include "client/core/forms/user_object_forms.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <optional>

#include "client/core/records/client_records.h"
#include "client/core/options/ini_saver.h"
#include "client/core/records/listed_template.h"
#include "common/logging/errors.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// User texts come from files and the server; a text that is not UTF-8 after
// all must not stop a load or a sort.
std::string UpperUser(std::string_view text) {
    try {
        return UpperCaseUser(text);
    } catch (const EKxError&) {
        return AsciiUpperCase(text);
    }
}

std::string LowerUser(std::string_view text) {
    try {
        return LowerCaseUser(text);
    } catch (const EKxError&) {
        return AsciiLowerCase(text);
    }
}


int64_t ReadInt64(const TIniDocument& ini, const std::string& section, std::string_view key) {
    const std::string text = ini.ReadString(section, key, "");
    int64_t value = 0;
    // The whole text must be a number: "12" gives 12, while "12x", an empty text or a value beyond
    // 64 bits gives 0.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

// INI values are one line each: a line break would start a line of its own.
std::string BlanksForBreaks(std::string_view text) {
    std::string line(text);
    // Each break character becomes one blank, so a CR LF pair leaves two.
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

TUserObjectForm ReadFormEntry(const TIniDocument& ini, const std::string& section) {
    TUserObjectForm form;
    form.LangId = ini.ReadString(section, "langid", "");
    form.ClassKey = {ReadInt64(ini, section, "CKeyDB"), ReadInt64(ini, section, "CKeyID")};
    form.Location = ini.ReadString(section, "location", "");
    form.UserName = ini.ReadString(section, "username", "");
    form.Name = ini.ReadString(section, "name", "");
    form.Descr = ini.ReadString(section, "descr", "");
    form.Default = ini.ReadBool(section, "default", false);
    // Brings user and database into the case that MatchesUserObjectForm compares with, whatever
    // case the file holds.
    form.ForUser = UpperUser(ini.ReadString(section, "ForUser", ""));
    form.Database = LowerUser(ini.ReadString(section, "database", ""));
    return form;
}

void WriteEntry(TIniDocument& ini, const std::string& section, const TUserObjectForm& form) {
    // The key names have to stay the same as those in ReadFormEntry, or a saved field comes back
    // as its default.
    ini.WriteString(section, "langid", BlanksForBreaks(form.LangId.str()));
    ini.WriteString(section, "CKeyDB", std::to_string(form.ClassKey.DbID));
    ini.WriteString(section, "CKeyID", std::to_string(form.ClassKey.ID));
    ini.WriteString(section, "location", BlanksForBreaks(form.Location.str()));
    ini.WriteString(section, "username", BlanksForBreaks(form.UserName.str()));
    ini.WriteString(section, "name", BlanksForBreaks(form.Name.str()));
    ini.WriteString(section, "descr", BlanksForBreaks(form.Descr.str()));
    ini.WriteBool(section, "default", form.Default);
    ini.WriteString(section, "ForUser", BlanksForBreaks(form.ForUser.str()));
    ini.WriteString(section, "database", BlanksForBreaks(form.Database.str()));
}

}  // namespace

// The reference to the list stays valid, but one to an entry does not outlast a sort, an insertion
// or a removal.
TUserObjectForms& UserObjectForms() {
    static TUserObjectForms forms;
    return forms;
}

// The folder text is joined as it is, so it must already end with a separator.
std::string UserObjectFormsFileName() { return ClientFolders().DesktopsFolder + "_Forms_.ini"; }

bool LoadUserObjectForms(const std::string& fileName) {
    TUserObjectForms& cache = UserObjectForms();
    // Emptied before the read, so a failed load leaves no entries of an earlier file.
    cache.clear();
    TIniDocument ini;
    try {
        ini = TIniDocument::Load(fileName);
    } catch (const EKxError&) {
        return false;  // unreadable: the forms are asked for again
    }
    for (const std::string& section : ini.ReadSections()) cache.push_back(ReadFormEntry(ini, section));
    SortUserObjectForms(cache);
    return true;
}

bool SaveUserObjectForms(const std::string& fileName) {
    TIniDocument ini;
    const TUserObjectForms& cache = UserObjectForms();
    // The index names the section, so skipped entries leave gaps: with no location in entry 1 of
    // three, sections 0 and 2 are written. The load walks the sections that exist and does not
    // mind.
    for (size_t i = 0; i < cache.size(); ++i)
        if (!cache[i].Location.empty()) WriteEntry(ini, std::to_string(i), cache[i]);
    return SaveIniInBackground(ini, fileName);
}

void SortUserObjectForms(TUserObjectForms& forms) {
    // The user's locale orders the names as the user reads them ("čtenář" before "dopis").
    // The C locale orders by code, which puts "čtenář" after "zákazník": the
    // common order of the languages stands in for it.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
    QCollator collator{locale};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The stable sort keeps forms in their previous order when their names differ only in case or
    // not at all.
    std::stable_sort(forms.begin(), forms.end(), [&](const TUserObjectForm& a, const TUserObjectForm& b) {
        return collator.compare(QString::fromStdString(a.Name.str()), QString::fromStdString(b.Name.str())) < 0;
    });
}

std::string FormsDatabaseName(std::string_view server, std::string_view alias) {
    // Server "SRV" and alias "Main" give "srv_main".
    return LowerUser(std::string(server) + "_" + std::string(alias));
}

bool MatchesUserObjectForm(const TUserObjectForm& form, std::string_view langId, const TRPL_KEY& classKey,
                           std::string_view forUser, std::string_view database) {
    // The user and database arguments may come in any case, while the stored ones are compared as
    // they are. An entry without a database matches every database; the language must match
    // exactly.
    return SameKey(form.ClassKey, classKey) && form.LangId == langId && form.ForUser == UpperUser(forUser) &&
           (form.Database.empty() || form.Database == LowerUser(database));
}

bool GetCachedUserObjectForms(std::string_view langId, const TRPL_KEY& classKey, std::string_view forUser,
                              TUserObjectForms& forms, std::string_view database) {
    // The list passed in must not be UserObjectForms() itself, which would be emptied here before
    // the search. Matches are copied in the order of the cache.
    forms.clear();
    for (const TUserObjectForm& form : UserObjectForms())
        if (MatchesUserObjectForm(form, langId, classKey, forUser, database)) forms.push_back(form);
    return !forms.empty();
}

bool RemoveCachedUserObjectForms(std::string_view langId, const TRPL_KEY& classKey, std::string_view forUser,
                                 std::string_view database) {
    // Entries without a database are removed for any database name, as the filter accepts them.
    std::erase_if(UserObjectForms(), [&](const TUserObjectForm& form) {
        return MatchesUserObjectForm(form, langId, classKey, forUser, database);
    });
    return false;
}

void MarkDefaultUserObjectForm(std::string_view langId, const TRPL_KEY& classKey, std::string_view forUser,
                               std::string_view database, std::string_view location, std::string_view userName) {
    // Each matching form is set anew, so the previous default loses its mark; if no form has this
    // location and user, none stays marked. Forms outside the filter keep theirs.
    for (TUserObjectForm& form : UserObjectForms())
        if (MatchesUserObjectForm(form, langId, classKey, forUser, database))
            form.Default = form.Location == location && form.UserName == userName;
}

bool StoreObjectFormsAnswer(const XmlNode& root, std::string_view langId, const TRPL_KEY& classKey,
                            std::string_view forUser, std::string_view database) {
    TUserObjectForms& cache = UserObjectForms();
    std::optional<TUserObjectForm> lastDefault;
    // The old entries go before the answer is looked at, so an empty or foreign root leaves none
    // for this filter. The default is remembered first, as it is known only from them; with
    // several marked, the last one counts.
    std::erase_if(cache, [&](const TUserObjectForm& form) {
        if (!MatchesUserObjectForm(form, langId, classKey, forUser, database)) return false;
        if (form.Default) lastDefault = form;
        return true;
    });
    const std::string user = UpperUser(forUser);
    const std::string db = LowerUser(database);
    bool added = false;
    try {
        if (root && root.name() == "TEMPLATE_HEADERS") {
            for (const XmlNode& element : root.children()) {
                const TListedTemplate listed = ReadListedTemplate(element);
                // The answer can list templates of other kinds, which are no forms.
                if (listed.RootElement != kFormTemplateRoot) continue;
                TUserObjectForm form;
                form.LangId = listed.LangID;
                form.ClassKey = classKey;
                form.Location = listed.Location;
                form.UserName = listed.User;
                form.Name = listed.Name;
                form.Descr = listed.Description;
                form.ForUser = user;
                form.Database = db;
                // The mark passes on only to the form that agrees in location, user name, user and
                // database; if the answer no longer has it, no new form is marked.
                form.Default = lastDefault && lastDefault->Location == form.Location &&
                               lastDefault->UserName == form.UserName && lastDefault->ForUser == form.ForUser &&
                               lastDefault->Database == form.Database;
                cache.push_back(std::move(form));
                added = true;
            }
        }
    } catch (const EKxError&) {
        // What was read stays.
    }
    // New entries were appended at the end, so the list is sorted again, also after an answer that
    // broke off with an error.
    SortUserObjectForms(cache);
    return added;
}

}  // namespace kx
