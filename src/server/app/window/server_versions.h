#pragma once
// The texts of the status window's version page.
#include <string>

#include "common/files/version_info.h"

namespace kx {

// Product name and file version of the program.
std::string ServerVersionText(const TVersionInfo& program);
// "sqlgate_firebird.dll - <file version>" and the same for
// "sqlgate_mssql.dll", one line each, for the provider libraries that lie
// in programFolder (the library of this platform, "libsqlgate_....so").
std::string DriverVersionsText(const std::string& programFolder);

}  // namespace kx
