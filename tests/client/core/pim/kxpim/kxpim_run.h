#pragma once
// The commands of kxpim that reach the records system: one item's object
// script, and a whole synchronisation run against KxSrv4.
#include <functional>
#include <string>
#include <vector>

#include "client/core/outlook/outlook_compare.h"

namespace kx {

// kxpim DIR script new|update KIND JSON MAPPING [--sol N] [--rid N] [--user N] [--time T]
int RunKxpimScript(const std::vector<std::string>& args, const TSyncItem& item,
                   const std::function<TDateTime(const std::string&)>& dateOf);
// kxpim DIR sync --port N --alias A --user U --password P
int RunKxpimSync(const std::vector<std::string>& args);

}  // namespace kx
