#pragma once
// The hint a control shows on the design surface: its name and class, then
// what it is bound to (its data mapping), its calculation and what a click
// on it does.
#include <string>

namespace kx {

class TEventExtraData;
class TMapping;
struct TComponentText;

struct TSurfaceHintInput {
    const TComponentText* Control = nullptr;
    const TMapping* Mapping = nullptr;        // none: no mapping part
    const TEventExtraData* Event = nullptr;   // none: no click part
    bool HintCalculations = false;            // the buffer keeps calculations in hints
    // The captions of the pages "Mapping" and "Events" and of the expression action.
    std::string MappingCaption, EventsCaption, ExpressionCaption;
};

std::string SurfaceHint(const TSurfaceHintInput& input);

}  // namespace kx
