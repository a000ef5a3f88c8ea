#pragma once
// An icon picture of one colour as the icon records carry it: ICO bytes in
// Base64 text; and an icon record of the server's kind with such pictures.
#include <cstdint>
#include <string>

#include "client/core/caches/cached_icon_list.h"
#include "client/core/caches/picture_list.h"
#include "common/text/base64.h"

namespace kx::test {

inline std::string IconPicture(int pixels, uint32_t rgb) { return EncodeBase64(MakeIcoPicture(pixels, rgb)); }

// "Ikona <id>" with its small picture, and its large one when asked for.
inline TParsedIconData IconRecord(const TRPL_CONN_KEY& key, bool large) {
    TParsedIconData icon;
    icon.Key = key;
    icon.Name = "Ikona " + std::to_string(key.ID);
    icon.LastUpdate = 45000.0;
    icon.Text[kIconSmall] = EncodeBase64Lines(MakeIcoPicture(16, 0x336699));
    if (large) icon.Text[kIconLarge] = EncodeBase64Lines(MakeIcoPicture(32, 0x993366));
    return icon;
}

}  // namespace kx::test
