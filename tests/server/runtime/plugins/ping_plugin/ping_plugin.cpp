// A server plug-in for the tests: declares KX_PING_NAME and "formDataX",
// attaches to each connection with a counter of its own, and refuses every
// connection while KX_TEST_PLUGIN_REFUSE is set.
#include <cstdlib>
#include <cstring>
#include <string>

#include "server/runtime/plugins/server_plugin_abi.h"

#ifndef KX_PING_NAME
// Only a default: a build that defines the name itself gets the same library under another
// command.
#define KX_PING_NAME "pingX"
#endif

// C linkage keeps the exported names unmangled, so they can be looked up by their plain text.
#define KX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct TConnection {
    int calls = 0;
};

void Put(kx_set_text set, void* target, const std::string& text) { set(target, text.data(), text.size(), 1); }

}  // namespace

KX_EXPORT void getCommandList(void* list, kx_set_text add) {
    // The third argument is the name's length; the literal 9 below must change together with
    // "formDataX".
    add(list, KX_PING_NAME, std::strlen(KX_PING_NAME), 0);
    add(list, "formDataX", 9, 0);
}

KX_EXPORT int setOptions(intptr_t*, const char*) { return 1; }

KX_EXPORT int setConnection(intptr_t* context, void* transaction, const char* params, void* error,
                            kx_set_text setText) {
    // A null transaction means detach. Clearing the context makes a second detach harmless and
    // lets a later attach start a new count.
    if (!transaction) {
        delete reinterpret_cast<TConnection*>(*context);
        *context = 0;
        return 1;
    }
    // The variable only has to exist; even an empty value refuses.
    if (std::getenv("KX_TEST_PLUGIN_REFUSE")) {
        Put(setText, error, "refused by the test");
        return 0;
    }
    if (!params || !std::strstr(params, "UserName=")) return 0;
    // A repeated attach keeps the existing object, so its count goes on.
    if (*context == 0) *context = reinterpret_cast<intptr_t>(new TConnection);
    return 1;
}

KX_EXPORT int processCommand(intptr_t* context, const char* command, const char* params, const char*, size_t,
                             void* replyName, void* replyText, void* resultStream, kx_set_text setText) {
    // Needs an earlier successful setConnection, since the context is used without a test for
    // zero.
    auto* connection = reinterpret_cast<TConnection*>(*context);
    // Counted before the outcome is known, so failed calls count too.
    ++connection->calls;
    if (std::strcmp(command, "formDataX") == 0) {
        Put(setText, resultStream, std::string("<FORM_DATA calls=\"") + std::to_string(connection->calls) +
                                       "\"><REQUEST><![CDATA[" + params + "]]></REQUEST></FORM_DATA>");
        return 1;
    }
    if (std::strstr(params, "fail")) {
        Put(setText, replyText, "asked to fail");
        return 0;
    }
    Put(setText, replyName, "pongX");
    Put(setText, replyText, std::string(params) + ",calls=" + std::to_string(connection->calls));
    return 1;
}
