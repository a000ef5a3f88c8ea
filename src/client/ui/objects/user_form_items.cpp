/*
 * Forms are looked up in a cache under language, class, login user and a database name made from
 * server and alias, then turned into menu items, and a chosen form is opened through the session's
 * OnOpenObjectForm hook. Without that hook neither the refresh nor the opening does anything.
 */
#include "client/ui/objects/user_form_items.h"

#include <QAction>
#include <QMenu>

#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/objects/object_row_commands.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/model/component_model.h"

namespace kx {

TUserObjectForms ClassUserForms(const TConnectionRec& connection, const TRPL_KEY& classKey) {
    TUserObjectForms forms;
    GetCachedUserObjectForms(LanguageManager().GetLangID(), classKey, connection.LoginUser.str(), forms,
                             FormsDatabaseName(connection.Server.str(), connection.Alias.str()));
    return forms;
}

std::vector<QAction*> InsertUserFormItems(QMenu& menu, QAction* before, const TUserObjectForms& forms,
                                          const std::function<void(QAction*)>& click) {
    std::vector<QAction*> items;
    for (size_t i = 0; i < forms.size(); ++i) {
        const TUserObjectForm& form = forms[i];
        // The menu owns the item; a form without a name shows its location instead.
        auto* item = new QAction(ToQString(form.Name.empty() ? form.Location.str() : form.Name.str()), &menu);
        item->setToolTip(ToQString(form.Descr.str()));
        // The index counts within the forms passed in, so a click handler has to look it up in the
        // same, unchanged list.
        item->setProperty("Tag", static_cast<int>(i));
        if (form.Default) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        // The handler is copied into the connection, so the caller's function object may be gone
        // by the time the item is clicked.
        QObject::connect(item, &QAction::triggered, &menu, [click, item] { click(item); });
        menu.insertAction(before, item);
        items.push_back(item);
    }
    return items;
}

bool RefreshClassUserForms(TKartexOpenDatabase& session, const TConnectionRec& connection, const TRPL_KEY& classKey) {
    if (!session.OnOpenObjectForm) return false;
    // The key has to be built from the same parts as in ClassUserForms, or the old entry would
    // survive. It is dropped before the request goes out, so that the request cannot be followed
    // by the loss of its own answer.
    RemoveCachedUserObjectForms(LanguageManager().GetLangID(), classKey, connection.LoginUser.str(),
                                FormsDatabaseName(connection.Server.str(), connection.Alias.str()));
    session.RequestObjectForms(classKey);
    return true;
}

bool OpenInUserForm(TKartexOpenDatabase& session, const TObjectData& object, const TUserObjectForm& form, bool v4) {
    if (!session.OnOpenObjectForm) return false;
    QObject* window = nullptr;
    session.OnOpenObjectForm(session, object.Key, {}, TrimWhiteSpace(ObjectDisplayName(object, v4)), 0, true,
                             form.UserName.str(), form.Location.str(), form.LangId.str(), window);
    return true;
}

}  // namespace kx
