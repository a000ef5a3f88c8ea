#include "client/ui/documents/media/mci_time.h"

#include <cstdio>

namespace kx {

std::string MciTimeText(int timeFormat, int64_t value, bool withUnits) {
    char text[64] = {};
    if (timeFormat == kMciFormatMilliseconds) {
        const long long minutes = value / 60000, seconds = (value / 1000) % 60;
        if (minutes < 60) {
            std::snprintf(text, sizeof text, withUnits ? "%lld:%.2lld min" : "%lld:%.2lld", minutes, seconds);
        } else {
            std::snprintf(text, sizeof text, withUnits ? "%lld:%.2lld:%.2lld h" : "%lld:%.2lld:%.2lld",
                          static_cast<long long>(value / 3600000), minutes % 60, seconds);
        }
        return text;
    }
    if (timeFormat == kMciFormatTmsf) {
        const unsigned track = value & 0xFF, minutes = (value >> 8) & 0xFF, seconds = (value >> 16) & 0xFF;
        std::snprintf(text, sizeof text, withUnits ? "%u trks %u:%.2u min" : "%u %u:%.2u", track, minutes, seconds);
        return text;
    }
    return {};
}

std::string MciDeviceForExtension(std::string_view) { return {}; }

}  // namespace kx
