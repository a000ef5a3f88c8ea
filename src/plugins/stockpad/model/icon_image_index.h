#pragma once
// The index of an icon in the client's small image list, asked from the
// client (request type 3) on the connection of the command channel.
#include <cstdint>

namespace kx::stockpad {

// -1 when the client does not answer or its answer has no number.
int32_t IconImageIndex(int32_t iconId);

}  // namespace kx::stockpad
