#include "common/templates/homepage/hp_documents.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>

#include "common/language/language_manager.h"
#include "common/text/code_pages.h"
#include "common/text/text_case.h"
#include "common/xml/xml_cdata.h"
#include "common/xml/xml_error_capture.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

constexpr std::string_view kHpDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>";
constexpr std::string_view kHpSheetStart =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";

std::string HpDocumentStart(std::string_view rootTag) {
    std::string s;
    s += kHpDeclaration;
    s += "\r\n";
    s += rootTag;
    s += "\r\n  <MAIN kind=\"xsl\">\r\n    <![CDATA[";
    s += kHpDeclaration;
    s += "\r\n";
    s += kHpSheetStart;
    s += "\r\n";
    return s;
}

constexpr std::string_view kHpDocumentEnd = "</xsl:stylesheet>\r\n    ]]>\r\n  </MAIN>\r\n</BUTTONS>";

// The line of the source that holds the error (1-based).
std::string SourceLine(std::string_view bytes, int line) {
    size_t begin = 0;
    for (int i = 1; i < line && begin != std::string_view::npos; ++i) {
        begin = bytes.find('\n', begin);
        if (begin != std::string_view::npos) ++begin;
    }
    if (begin == std::string_view::npos || begin > bytes.size()) return {};
    size_t end = bytes.find('\n', begin);
    std::string text(bytes.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
    while (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

std::string TrimMessage(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

std::string HomePageParseErrorText(std::string_view bytes) {
    InitXmlLibrary();
    XmlErrorCapture capture;
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) return "XML PARSE ERROR: out of memory";
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), "document", nullptr,
                                      XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET);
    std::string text;
    const bool hasRoot = doc && xmlDocGetRootElement(doc);
    if (!hasRoot || ctxt->lastError.code != XML_ERR_OK) {
        const xmlError& e = ctxt->lastError;
        const std::string reason = e.code != XML_ERR_OK ? TrimMessage(e.message) : "Document is empty";
        const std::string source = Cp1250ToUtf8(SourceLine(bytes, e.line));
        text = "XML PARSE ERROR: " + reason + "\r\nline: " + std::to_string(e.line) + "\r\npos: " +
               std::to_string(e.int2) + "\r\n" + source;
    }
    if (doc) xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    return text;
}

XmlDocument ParseHomePageDocument(std::string_view bytes) {
    try {
        XmlDocument doc = XmlDocument::LoadMemory(bytes, "document");
        if (doc.root()) return doc;
    } catch (const EXmlError&) {
    }
    std::string text = HomePageParseErrorText(bytes);
    if (text.empty()) text = "XML PARSE ERROR: Document is empty\r\nline: 0\r\npos: 0\r\n";
    throw EHomePageError(text);
}

std::string SaveHomePageDocument(const XmlDocument& doc) {
    return doc.saveMemory({.encoding = "windows-1250", .indent = false, .declaration = true});
}

std::string HPEEmptyButtonsDocument() {
    return HpDocumentStart(Utf8ToCp1250(
               "<BUTTONS name=\"Uživatelské tlačítka\" cathegory=\"\" for=\"KARTEX\" special=\"HOMEX_CZ\" "
               "description=\"\" version=\"4.0\" langid=\"CZ\">")) +
           std::string(kHpDocumentEnd);
}

std::string HPELayoutStart() {
    return HpDocumentStart(Utf8ToCp1250(
        "<BUTTONS name=\"Uživatelská plocha\" cathegory=\"\" for=\"KARTEX\" special=\"HOMEX_CZ\" "
        "description=\"\" version=\"4.0\" langid=\"CZ\">"));
}

std::string HPEIncludeLine(std::string_view location) {
    return "<xsl:include href=\"" + Utf8ToCp1250Lenient(location) + ".hpb\" />\r\n";
}

std::string HPECreateButtonsStart() { return "<xsl:template name=\"createButtons\">\r\n"; }
std::string HPECallDefaultButtons() { return "<xsl:call-template name=\"defaultCreateButtons\" />\r\n"; }
std::string HPELayoutEnd() { return "</xsl:template>\r\n" + std::string(kHpDocumentEnd); }

std::string HPELayoutHead(std::string_view defaults, std::string_view user) {
    std::string s = HPELayoutStart() + HPEIncludeLine(defaults);
    if (!user.empty() && user != defaults) s += HPEIncludeLine(user);
    return s + HPECreateButtonsStart();
}

std::string HPELayoutSkeleton(std::string_view defaults, std::string_view user) {
    return HPELayoutHead(defaults, user) + HPECallDefaultButtons() + HPELayoutEnd();
}

// ------------------------------------------------------------------ XSL helpers

bool IsXslElement(const XmlNode& node, std::string_view localName) {
    if (!node || !node.isElement()) return false;
    const xmlNode* n = node.raw();
    return n->ns && n->ns->href && std::string_view(reinterpret_cast<const char*>(n->ns->href)) == kXslNamespace &&
           node.name() == localName;
}

XmlNode AppendXslElement(const XmlNode& parent, std::string_view localName) {
    xmlNodePtr p = parent.raw();
    xmlNsPtr ns = xmlSearchNsByHref(p->doc, p, reinterpret_cast<const xmlChar*>(kXslNamespace.data()));
    const std::string name(localName);
    xmlNodePtr child = xmlNewDocNode(p->doc, ns, reinterpret_cast<const xmlChar*>(name.c_str()), nullptr);
    if (!ns) xmlSetNs(child, xmlNewNs(child, reinterpret_cast<const xmlChar*>(kXslNamespace.data()),
                                      reinterpret_cast<const xmlChar*>("xsl")));
    return XmlNode(xmlAddChild(p, child));
}

std::string InnerMarkup(const XmlNode& node) {
    std::string out;
    xmlBufferPtr buffer = xmlBufferCreate();
    for (xmlNodePtr c = node.raw()->children; c; c = c->next) xmlNodeDump(buffer, c->doc, c, 0, 0);
    out.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return out;
}

namespace {

// The document a text holds is in windows-1250 when its declaration says so.
bool DeclaresCp1250(std::string_view text) {
    const size_t end = text.starts_with("<?xml") ? text.find("?>") : std::string_view::npos;
    if (end == std::string_view::npos) return false;
    const std::string declaration = AsciiLowerCase(text.substr(0, end));
    return declaration.find("windows-1250") != std::string::npos || declaration.find("cp1250") != std::string::npos;
}

}  // namespace

std::string ElementBytes(const XmlNode& element) {
    // The CDATA section, without the indentation around it, in the encoding
    // its own declaration names.
    const std::optional<std::string> cdata = FindCDATASection(element);
    const std::string text = cdata ? *cdata : element.text();
    const size_t start = text.find_first_not_of(" \t\r\n");
    return DeclaresCp1250(start == std::string::npos ? std::string_view() : std::string_view(text).substr(start))
               ? Utf8ToCp1250Lenient(text)
               : text;
}

void SetElementBytes(const XmlNode& element, std::string_view bytes) {
    SetCDataText(element, DeclaresCp1250(bytes) ? Cp1250ToUtf8(bytes) : std::string(bytes));
}

// ------------------------------------------------------------------ categories

void THPCategory::Delete(int index) {
    if (index >= 0 && index < Count()) Items.erase(Items.begin() + index);
}

void THPCategory::Remove(std::string_view name) {
    const auto it = std::find_if(Items.begin(), Items.end(), [&](const std::string& item) { return SameTextAscii(item, name); });
    if (it != Items.end()) Items.erase(it);
}

std::string THPCategory::Get(int index) const {
    return index >= 0 && index < Count() ? Items[static_cast<size_t>(index)] : std::string();
}

void THPCategory::Exchange(int a, int b) {
    if (a >= 0 && b >= 0 && a < Count() && b < Count()) std::swap(Items[static_cast<size_t>(a)], Items[static_cast<size_t>(b)]);
}

// ------------------------------------------------------------------ layouts

namespace {

XmlNode FindMainXsl(const XmlDocument& doc) {
    for (XmlNode c : doc.root().children())
        if (AsciiUpperCase(c.name()) == "MAIN" && c.attr("kind") == "xsl") return c;
    return {};
}

XmlNode FindCreateButtons(const XmlDocument& sheet) {
    for (XmlNode c : sheet.root().children())
        if (IsXslElement(c, "template") && c.attr("name") == "createButtons") return c;
    return {};
}

bool IsButtonsDiv(const XmlNode& node) { return node && node.name() == "div" && node.attr("class") == "buttons"; }

void ReadButtonsDiv(const XmlNode& div, THPCategory& category) {
    for (XmlNode call : div.children())
        if (IsXslElement(call, "call-template")) {
            const std::string name = call.attr("name");
            category.Add(name.size() > 6 ? name.substr(6) : std::string());
        }
}

}  // namespace

bool ReadLayout(std::string_view bytes, std::vector<THPCategory>& categories, std::string& message) {
    const XmlDocument doc = ParseHomePageDocument(bytes);
    const XmlNode main = FindMainXsl(doc);
    if (!main) {
        message = kLayoutNoMain;
        return false;
    }
    const XmlDocument sheet = ParseHomePageDocument(ElementBytes(main));
    const XmlNode create = FindCreateButtons(sheet);
    if (!create) {
        message = kLayoutNoButtons;
        return false;
    }
    const std::vector<XmlNode> items = create.children();
    for (const XmlNode& item : items)
        if (item.name() != "div" || IsXslElement(item, "div"))
            throw EHomePageError(LangConst("ERR_NOT_SUPPORTED_TEMPLATE"));
    // A category div, optionally followed by its buttons div; a div left
    // without a following buttons div is a category without items.
    for (size_t i = 0; i < items.size(); ++i) {
        THPCategory category;
        const XmlNode first = items[i].child();
        category.Caption = first ? first.text() : std::string();
        if (i + 1 < items.size() && IsButtonsDiv(items[i + 1])) ReadButtonsDiv(items[++i], category);
        categories.push_back(std::move(category));
    }
    return true;
}

std::string WriteLayout(std::string_view bytes, const std::vector<THPCategory>& categories) {
    XmlDocument doc = ParseHomePageDocument(bytes);
    for (XmlNode main : doc.root().children()) {
        if (AsciiUpperCase(main.name()) != "MAIN") continue;
        XmlDocument sheet = ParseHomePageDocument(ElementBytes(main));
        XmlNode create = FindCreateButtons(sheet);
        if (!create) continue;
        while (xmlNodePtr c = create.raw()->children) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        for (const THPCategory& category : categories) {
            XmlNode group = create.appendChild("div");
            group.setAttr("class", category.Caption.empty() ? "group hidden" : "group");
            XmlNode span = group.appendChild("span");
            if (!category.Caption.empty()) span.setText(category.Caption);
            XmlNode buttons = create.appendChild("div");
            buttons.setAttr("class", "buttons");
            for (const std::string& item : category.Items) AppendXslElement(buttons, "call-template").setAttr("name", "create" + item);
        }
        SetElementBytes(main, SaveHomePageDocument(sheet));
    }
    return SaveHomePageDocument(doc);
}

}  // namespace kx
