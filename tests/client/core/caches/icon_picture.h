#pragma once
// An icon picture of one colour as the icon records carry it: ICO bytes in
// Base64 text.
#include <cstdint>
#include <string>

#include "client/core/caches/picture_list.h"
#include "common/text/base64.h"

namespace kx::test {

inline std::string IconPicture(int pixels, uint32_t rgb) { return EncodeBase64(MakeIcoPicture(pixels, rgb)); }

}  // namespace kx::test
