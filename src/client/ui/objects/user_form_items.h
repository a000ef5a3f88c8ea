#pragma once
// The user forms of an object's class as menu items of an object list, and
// opening the object in one of them.
#include <QString>

#include <functional>
#include <vector>

#include "client/core/forms/user_object_forms.h"
#include "client/core/records/client_records.h"

class QAction;
class QMenu;

namespace kx {

class TKartexOpenDatabase;
struct TConnectionRec;

// The cached forms of the class for the session's user and language.
TUserObjectForms ClassUserForms(const TConnectionRec& connection, const TRPL_KEY& classKey);

// One item per form inserted before `before` (the default form's in bold),
// each carrying its index as the property "Tag"; click gets the item.
std::vector<QAction*> InsertUserFormItems(QMenu& menu, QAction* before, const TUserObjectForms& forms,
                                          const std::function<void(QAction*)>& click);

// Forgets the cached forms of the class and asks the session for them
// anew; false (nothing done) without the session's form hook.
bool RefreshClassUserForms(TKartexOpenDatabase& session, const TConnectionRec& connection, const TRPL_KEY& classKey);

// Opens the object in the form through the session's hook; false without it.
bool OpenInUserForm(TKartexOpenDatabase& session, const TObjectData& object, const TUserObjectForm& form, bool v4);

}  // namespace kx
