#pragma once
// Reading a worker request's parameter text: keys and integers by name.
#include <cstdint>
#include <string_view>

#include "common/text/param_list.h"
#include "common/records/rpl_key.h"

namespace kx {

class TThrDMWorker;

// The request's parameter text as name=value lines.
StringList WorkerParams(TThrDMWorker& worker);
// The key value of a pair: "db,id" (anything after a further comma is
// not the key's), or a single id (database part 0); a missing pair or a
// part that is no number gives 0.
TRPL_KEY KeyParam(const StringList& params, std::string_view name);
// The integer value of a pair; def when it is missing, empty or no number.
int64_t IntParam(const StringList& params, std::string_view name, int64_t def);

}  // namespace kx
