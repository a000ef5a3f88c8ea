#pragma once
// The plug-in events a library offers the client: the records of
// GetPlugInEvents2 filled from the event hooks.
#include <cstdint>
#include <string_view>

#include "client/core/plugins/plugin_interface.h"

namespace kx {

// A length-prefixed text of an event record; a longer text is cut to 255.
void SetEventText(unsigned char (&field)[256], std::string_view text);

// GetPlugInEvents2's work. 1 without the event hooks (nothing written);
// else 0: with events nil, count receives the number of events; with an
// array of count records the first min(count, total) are filled and count
// receives total minus the records filled. Records beyond stay as they are.
int32_t FillPlugInEvents(TPlugInEventInfo** events, int32_t* count);

}  // namespace kx
