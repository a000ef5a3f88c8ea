#pragma once
// A user form of a class in the client's cache, as the server's list of the
// session's forms would leave it.
#include "client/core/connections/connection_rec.h"
#include "client/core/forms/user_object_forms.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx::test {

inline void CacheUserForm(const TConnectionRec& rec, const char* location, const TRPL_KEY& classKey) {
    TUserObjectForm form;
    form.LangId = LanguageManager().GetLangID();
    form.ClassKey = classKey;
    form.Location = location;
    form.UserName = "SYSDBA";
    form.ForUser = AsciiUpperCase(rec.LoginUser.str());
    form.Database = FormsDatabaseName(rec.Server.str(), rec.Alias.str());
    UserObjectForms().push_back(form);
}

}  // namespace kx::test
