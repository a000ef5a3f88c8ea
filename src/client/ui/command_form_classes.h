#pragma once
// The window classes that take command requests, in registration order:
// the executor opens the first whose class accepts the request's name.
#include <functional>
#include <string>
#include <string_view>

namespace kx {

class TOMS_Request;

struct TCommandFormClass {
    std::string ClassName;
    // The class-level test of a command name (its windows' AcceptsCommand).
    std::function<bool(std::string_view commandName)> AcceptsCommand;
};

// Adds a class unless one of that name is registered already.
void RegisterCommandFormClass(TCommandFormClass formClass);
// The first registered class that accepts the request's name, or null.
const TCommandFormClass* FindCommandFormClass(const TOMS_Request& request);

}  // namespace kx
