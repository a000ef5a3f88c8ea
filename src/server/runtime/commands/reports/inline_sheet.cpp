#include "server/runtime/commands/reports/inline_sheet.h"

#include <algorithm>

#include "common/xml/xml_document.h"
#include "common/xml/xml_utils.h"
#include "server/runtime/services/mht_builder.h"

namespace kx {

std::string SubstituteSheetValues(std::string condition, const StringList& values) {
    StringList sorted = values;
    std::sort(sorted.begin(), sorted.end());
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        const size_t eq = it->find('=');
        if (eq == std::string::npos || eq == 0) continue;
        const std::string name = "$" + it->substr(0, eq), value = it->substr(eq + 1);
        for (size_t p = condition.find(name); p != std::string::npos; p = condition.find(name, p + value.size()))
            condition.replace(p, name.size(), value);
    }
    return condition;
}

bool TreeGridPage(const std::string& treeGrid, const std::string& styleSheetFile, std::string& mht,
                  std::string& error, const TMHTInput* headers) {
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(treeGrid, "sheet");
        const XmlDocument xsl = XmlDocument::LoadFile(styleSheetFile);
        TMHTInput input;
        if (headers) CopyMailHeaders(*headers, input);
        input.html = TransformXML(doc, xsl);
        if (!BuildMHT(input, mht)) {
            error = mht;
            return false;
        }
        if (mht.empty()) mht = " ";
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace kx
