/*
 * Builds the text of a buttons document from the inside out: HpButtonTemplate makes the templates,
 * HpSheet wraps them into a style sheet, and HpDocument puts the sheet into MAIN and adds the
 * images made by HpExternal. Texts stay UTF-8 until HpDocument converts the whole to windows-1250,
 * so the parts must not be converted before.
 */
#pragma once
// Buttons documents the home page tests share.
#include <string>

#include "common/text/base64.h"
#include "common/text/code_pages.h"

namespace kx::test {

// A button template of the style sheet.
inline std::string HpButtonTemplate(const std::string& name, const std::string& caption, const std::string& icon,
                                    const std::string& action, bool isDouble = false) {
    // The values are inserted as they are, so a caption or action with & or < must be passed
    // already escaped.
    return "<xsl:template name=\"create" + name + "\"><xsl:call-template name=\"" +
           (isDouble ? "createDoubleButton" : "createButton") + "\"><xsl:with-param name=\"buttonName\">" + caption +
           "</xsl:with-param><xsl:with-param name=\"buttonDesc\">Popis " + caption +
           "</xsl:with-param><xsl:with-param name=\"buttonIcon\">" + icon +
           "</xsl:with-param><xsl:with-param name=\"buttonAction\">" + action +
           "</xsl:with-param></xsl:call-template></xsl:template>";
}

inline std::string HpSheet(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?><xsl:stylesheet version=\"1.0\" "
           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">" + body + "</xsl:stylesheet>";
}

inline std::string HpExternal(const std::string& name, const std::string& bytes) {
    return "<EXTERNAL kind=\"image\" name=\"" + name + "\" encoded=\"1\"><![CDATA[" + EncodeBase64Lines(bytes) +
           "]]></EXTERNAL>";
}

// A whole buttons document (UTF-8 texts, saved as windows-1250 bytes).
inline std::string HpDocument(const std::string& body, const std::string& externals = {}) {
    // The sheet sits in a CDATA section, so body must not contain "]]>".
    return Utf8ToCp1250("<?xml version=\"1.0\" encoding=\"windows-1250\"?><BUTTONS name=\"T\" special=\"HOMEX_CZ\">"
                        "<MAIN kind=\"xsl\"><![CDATA[" + HpSheet(body) + "]]></MAIN>" + externals + "</BUTTONS>");
}

}  // namespace kx::test
