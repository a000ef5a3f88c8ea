/*
 * Builds the events the plug-in hands to the client. A fixed table pairs an event name and a menu
 * text key with the exported function that runs it, and each row becomes one heap object owned by
 * the returned list.
 */
#include "plugins/mailvault/mailvault_events.h"

#include "plugins/mailvault/mailvault_exports.h"

namespace kx::mailvault {

TPlugInEvents MailvaultEvents() {
    const struct {
        const char* name;
        const char* menuName;
        TPlugInEventHandler handler;
    } table[] = {
        {"ShowContact", "MNU_SHOW_CONTACT", &::ShowContact},
        {"ShowMessage", "MNU_SHOW_MESSAGE", &::ShowMessage},
        {"MailvaultSignExt", "MNU_MAILVAULT_SIGNEXT", &::MailvaultSignExt},
        {"MailvaultVerifyExt", "MNU_MAILVAULT_VERIFYEXT", &::MailvaultVerifyExt},
        {"MailvaultSetting", "MNU_SETUP_MAILVAULT", &::MailvaultSetting},
    };
    TPlugInEvents events;
    // Table order is kept, so a row's position is also the index by which the library's event hook
    // finds the event.
    for (const auto& row : table)
        events.push_back(std::make_unique<TPlugInEvent>(TPlugInEvent{row.name, row.menuName, row.handler}));
    return events;
}

}  // namespace kx::mailvault
