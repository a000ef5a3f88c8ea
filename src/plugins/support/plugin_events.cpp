#include "plugins/support/plugin_events.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "plugins/support/plugin_hooks.h"

namespace kx {

void SetEventText(unsigned char (&field)[256], std::string_view text) {
    const size_t length = std::min<size_t>(text.size(), 255);
    field[0] = static_cast<unsigned char>(length);
    std::memcpy(field + 1, text.data(), length);
}

int32_t FillPlugInEvents(TPlugInEventInfo** events, int32_t* count) {
    const TPlugInHooks& hooks = PlugInHooks();
    if (!hooks.OnGetPlugInEvent || !hooks.OnGetPlugInEventCount || !count) return 1;
    const int32_t total = std::max(0, hooks.OnGetPlugInEventCount());
    if (!events || !*events) {
        *count = total;
        return 0;
    }
    const int32_t filled = std::clamp(*count, 0, total);
    for (int32_t i = 0; i < filled; ++i) {
        std::string name, hint, caption;
        int32_t value = 0;
        hooks.OnGetPlugInEvent(i, name, hint, value, caption);
        TPlugInEventInfo& record = (*events)[i];
        SetEventText(record.Name, name);
        SetEventText(record.Hint, hint);
        SetEventText(record.Caption, caption);
        std::memcpy(&record.Reserved, &value, sizeof value);
    }
    *count = total - filled;
    return 0;
}

}  // namespace kx
