#pragma once
// The user-form selection dialog as the object requester needs it. The
// dialog itself is a window and comes with the user interface, which
// installs it here; without one every choice counts as cancelled.
#include <functional>
#include <string>

#include "client/core/forms/user_object_forms.h"
#include "common/records/rpl_key.h"

namespace kx {

// A shown dialog that waits for a fresh list of forms.
class TObjectFormSelect {
public:
    virtual ~TObjectFormSelect() = default;
    virtual void FillChoices(const TUserObjectForms& forms) = 0;
};

// The dialog asks for a fresh list with itself; the list arrives later
// through FillChoices.
using TFormsReloadProc = std::function<void(TObjectFormSelect& dialog)>;

// Shows the dialog modally: the index of the chosen entry of forms,
// negative when the user cancelled.
using TChooseObjectFormProc =
    std::function<int(const TRPL_KEY& objectKey, const TRPL_KEY& classKey, TUserObjectForms& forms,
                      const TFormsReloadProc& reload, const std::string& objectName, const std::string& note)>;

void SetChooseObjectFormProc(TChooseObjectFormProc proc);
int ChooseObjectForm(const TRPL_KEY& objectKey, const TRPL_KEY& classKey, TUserObjectForms& forms,
                     const TFormsReloadProc& reload, const std::string& objectName, const std::string& note);

}  // namespace kx
