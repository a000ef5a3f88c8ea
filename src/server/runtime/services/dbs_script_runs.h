#pragma once
// The two script commands as the daemon and the worker both answer them:
// a script (or stored template) run with the done text, and a stored
// template run whose variables fill a condition and a message. Mail of
// MAIL_TO steps goes out through the [SMTP] settings of ProductSrv.ini.
#include <string>

#include "common/text/param_list.h"
#include "server/platform/platform.h"

namespace kx {

// The hooks the server gives every script run: mail through SendSmtpMail
// with the server's SMTP settings ("Není nastaveno SMTP v Product.ini."
// when the server or the sender address is missing).
TPlatform::TDbsScriptHooks ServerDbsScriptHooks();

struct TDbsScriptMsgResult {
    bool Ok = false;
    std::string Error;
    std::string Condition;  // "1", "0", or empty without a condition
    std::string Message;    // never empty: a blank at least
};

// executeDbsScriptMsg: params may hold the pair condition (taken out); the
// rest names the stored template. message: the message text (may be empty).
TDbsScriptMsgResult RunDbsScriptMsg(TPlatform& platform, const std::string& params, const std::string& message);

// Every "$<name>" of text replaced by the value, from the last name of the
// sorted list to the first, so that a longer name goes before a shorter
// one that begins it.
std::string FillScriptVariables(std::string text, StringList sortedVariables);

}  // namespace kx
