#pragma once
// The texts by which the server names itself: the banner of its greeting
// ("connected " + banner) and the version text of getVersion.
#include <string>

#include "common/files/version_info.h"

namespace kx {

// Product name, file version, the file's date (short date format),
// " (multi-platform), " and the copyright.
std::string BuildBannerText(const TVersionInfo& program);
// The language text LBL_VERSIONINFO filled with product name, product
// version + " (multi-platform)", file version, file date and copyright.
std::string BuildVersionText(const TVersionInfo& program);

}  // namespace kx
