/*
 * Keeps the one host pointer, null until set, without owning it.
 */
#include "client/ui/framework/main_form_host.h"

namespace kx {

namespace {
IMainFormHost* g_host = nullptr;
}

IMainFormHost* MainFormHost() { return g_host; }
void SetMainFormHost(IMainFormHost* host) { g_host = host; }

}  // namespace kx
