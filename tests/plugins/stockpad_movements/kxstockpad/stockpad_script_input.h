#pragma once
// A manager filled from a JSON description of one save, as kxstockpad and
// the tests read it: mode, save time, generator, location, the sources and
// destinations with their materials, and the items, each added as the
// wizard's Add adds it for the mode.
#include <memory>
#include <string>

#include "common/text/date_time.h"
#include "plugins/stockpad/model/stockpad_dm.h"

namespace kx::stockpad::test {

struct TScriptInput {
    std::unique_ptr<TStockpadDM> Manager;
    TDateTime Time = 0;
};

// Raises EKxError for a file that does not describe a save.
TScriptInput ReadScriptInput(const std::string& json);
// The saving script's bytes, with empty report documents.
std::string ScriptOf(TScriptInput& input);

}  // namespace kx::stockpad::test
