#include "plugins/support/app_main_request.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "plugins/support/host_entries.h"

namespace kx {

size_t AppMainRequestBufferSize(size_t length) { return std::max<size_t>(8192, length + 1); }

int32_t CallAppMainRequest(uint8_t requestType, std::string& text) {
    const TAppMainRequestEntry entry = HostEntries().APP_MainRequest;
    if (!entry) {
        text = "The client's request entry APP_MainRequest is not bound";
        return -1;
    }
    try {
        std::vector<char> buffer(AppMainRequestBufferSize(text.size()), '\0');
        std::memcpy(buffer.data(), text.data(), text.size());
        const int32_t result = entry(requestType, buffer.data());
        buffer.back() = '\0';  // a host that filled the buffer to its end still leaves a text
        text.assign(buffer.data());
        return result;
    } catch (const std::exception& e) {
        text = e.what();
        return -1;
    }
}

int32_t CallAppMainRequestList(uint8_t requestType, std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
    const int32_t result = CallAppMainRequest(requestType, text);
    if (result != -1) lines = SplitHostLines(text);
    return result;
}

}  // namespace kx
