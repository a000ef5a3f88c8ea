/*
 * Stores a fetched template and re-reads its kind, clearing the old one first so unparsable text
 * leaves none behind.
 */
#include "plugins/stockpad/model/report.h"

#include "common/xml/xml_utils.h"

namespace kx::stockpad {

void TReport::LoadTemplate(std::string_view stream) {
    TemplateText.assign(stream);
    const XmlDocument doc = LoadXMLDocumentFromStream(stream);
    Kind.clear();
    if (!HasDocumentElement(doc)) return;
    if (const XmlNode main = doc.selectOne("//MAIN")) Kind = main.attr("kind");
}

}  // namespace kx::stockpad
