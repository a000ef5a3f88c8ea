#pragma once
// A plug-in library's start in a test program, as the client does it: the
// host's main request answered by host (whose Answer the test sets), errors
// swallowed, the support started and InitPlugIn handed the Czech host text.
#include <string>

#include "client/core/plugins/plugin_host_callbacks.h"
#include "client/core/plugins/plugin_host_texts.h"
#include "plugins/support/plugin_exports.h"
#include "plugins/support/plugin_hooks.h"

namespace kx::test {

inline void StartPlugInOnHost(TAppMainRequestHost& host) {
    host.ShowError = [](const std::exception&) {};
    SetAppMainRequestHost(&host);
    InitPlugInSupport();
    std::string text;
    AppendPlugInHostInterface("CZ", text);
    InitPlugIn(nullptr, nullptr, nullptr, text.c_str());
}

}  // namespace kx::test
