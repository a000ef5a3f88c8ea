#pragma once
// Requests to the client's main window through APP_MainRequest. The request
// travels in a buffer of this library's own, at least 8192 bytes and one byte
// longer than the request; the host writes its answer into it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kx {

// The buffer size for a request of length characters.
size_t AppMainRequestBufferSize(size_t length);

// 0: answered, text is the answer; 1 (from the host): no answer; -1: the
// entry is unbound or the call failed, text is the error.
int32_t CallAppMainRequest(uint8_t requestType, std::string& text);
// The same on a list of lines (joined with CR LF); on -1 the list stays.
int32_t CallAppMainRequestList(uint8_t requestType, std::vector<std::string>& lines);

}  // namespace kx
