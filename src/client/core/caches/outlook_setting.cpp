/*
 * Reads configuration rows from XML into lists of column and text, then narrows them to one
 * solution.
 */
#include "client/core/caches/outlook_setting.h"

#include <algorithm>

#include "common/text/whole_number.h"
#include "common/xml/xml_document.h"

namespace kx {

bool TOutlSyncSetting::LoadFromStream(std::string_view stream) {
    rows_.clear();
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "getConfRes");
        if (!doc.root()) return false;
        for (XmlNode row : doc.root().children("R")) {
            TRow& r = rows_.emplace_back();
            for (XmlNode c : row.children()) r.emplace_back(c.name(), c.text());
        }
    } catch (const EKxError&) {
        // An error part way through leaves no half-read rows behind, and the result is false.
        rows_.clear();
    }
    return !rows_.empty();
}

void TOutlSyncSetting::RemoveClass(int solId) {
    // The first SOL_ID column decides. With solId as the fallback value, a row whose text gives no
    // number counts as a match and stays.
    std::erase_if(rows_, [&](const TRow& row) {
        for (const auto& [column, text] : row)
            if (column == "SOL_ID") return WholeNumberOr(text, solId) != solId;
        return false;
    });
}

}  // namespace kx
