#pragma once
// The events the data box plug-in offers the client's users: each runs the
// plug-in function of the same name.
#include <memory>
#include <string>
#include <vector>

namespace kx::mailvault {

using TPlugInEventHandler = void (*)(void* hostEvent);

struct TPlugInEvent {
    std::string Name;      // also the name of the export that runs it
    std::string MenuName;  // the language text of its caption ("_HINT" appended: its hint)
    TPlugInEventHandler Handler = nullptr;
};

using TPlugInEvents = std::vector<std::unique_ptr<TPlugInEvent>>;

// The five events, in the order the client receives them.
TPlugInEvents MailvaultEvents();

}  // namespace kx::mailvault
