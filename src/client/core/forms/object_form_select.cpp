/*
 * Forwards each form choice to the one installed dialog procedure, or returns -1 while none is
 * installed.
 */
#include "client/core/forms/object_form_select.h"

namespace kx {

namespace {
TChooseObjectFormProc& ChooseProc() {
    // Built at the first call, so a procedure can be installed even during static initialisation.
    static TChooseObjectFormProc proc;
    return proc;
}
}  // namespace

void SetChooseObjectFormProc(TChooseObjectFormProc proc) { ChooseProc() = std::move(proc); }

int ChooseObjectForm(const TRPL_KEY& objectKey, const TRPL_KEY& classKey, TUserObjectForms& forms,
                     const TFormsReloadProc& reload, const std::string& objectName, const std::string& note) {
    const TChooseObjectFormProc& proc = ChooseProc();
    return proc ? proc(objectKey, classKey, forms, reload, objectName, note) : -1;
}

}  // namespace kx
