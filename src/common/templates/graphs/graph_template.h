#pragma once
// The graph template (kind 3, root GRAPH): the chart definition as component
// text in MAIN and, per series, the VALUES elements that say where its points
// come from.
#include <string>
#include <string_view>
#include <vector>

#include "common/templates/template.h"

namespace kx {

struct TGraphValues {
    std::string y, x, labels, colors, y2, x2;
};

class TGraphTemplate : public TTemplate {
public:
    // The CDATA text of MAIN.
    std::string GetMainText() const;
    // The VALUES children of the root child named by the series name in upper
    // case, in order (attribute names compared without case).
    std::vector<TGraphValues> GetSeriesValues(std::string_view seriesName) const;
    // MAIN/@autowidthmult and @autoheightmult, 0 when missing.
    int GetAutoWidthMult() const;
    int GetAutoHeightMult() const;
};

}  // namespace kx
