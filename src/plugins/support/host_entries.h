#pragma once
// The client's entry points as a plug-in binds them from the host's texts:
// each is a 64-bit decimal address in a name=value line. An address of 0 or
// a value that is no number leaves the entry unbound; callers check before
// calling.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/plugins/plugin_host_callbacks.h"

namespace kx {

using TAppMainRequestEntry = int32_t (*)(int32_t requestType, char* buffer);
using TSendCommandEntry = decltype(&TCP_SendCommand);
using TSendStreamEntry = decltype(&TCP_SendStream);
using TRegisterEntry = decltype(&TCP_RegisterProcessCommandAndStream);
using TUnregisterEntry = decltype(&TCP_UnregisterProcessCommandAndStream);

struct THostEntries {
    TAppMainRequestEntry APP_MainRequest = nullptr;
    TSendCommandEntry TCP_SendCommand = nullptr;
    TSendStreamEntry TCP_SendStream = nullptr;
    TRegisterEntry TCP_RegisterProcessCommandAndStream = nullptr;
    TUnregisterEntry TCP_UnregisterProcessCommandAndStream = nullptr;
};

// The library's one set of host entry points.
THostEntries& HostEntries();

// The lines of a host text (CR LF or LF ends).
std::vector<std::string> SplitHostLines(std::string_view text);
// The value of the first line "name=..." (case-insensitive name); found
// tells whether there was one.
std::string HostLineValue(const std::vector<std::string>& lines, std::string_view name, bool* found = nullptr);
// The trimmed value as an unsigned 64-bit decimal number; 0 for anything else.
uint64_t HostAddressValue(std::string_view value);

// Reads the address of line name into address. With always false a missing
// line keeps the address; with always true it becomes 0.
template <class T>
void ReadHostAddress(const std::vector<std::string>& lines, std::string_view name, T& address, bool always = false) {
    bool found = false;
    const std::string value = HostLineValue(lines, name, &found);
    if (!found && !always) return;
    address = reinterpret_cast<T>(static_cast<uintptr_t>(found ? HostAddressValue(value) : 0));
}

// Binds the five entry points from the lines that name them.
void ReadHostEntries(const std::vector<std::string>& lines);

}  // namespace kx
