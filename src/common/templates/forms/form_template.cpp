#include "common/templates/forms/form_template.h"

#include <libxml/tree.h>

#include <charconv>

#include "common/text/base64.h"
#include "common/text/text_case.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

std::string TrimLeft(std::string text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first);
}

int64_t ChildInt(const XmlNode& element, std::string_view name, bool& present) {
    present = false;
    if (name.empty()) return 0;
    const XmlNode child = element.child(name);
    if (!child) return 0;
    present = true;
    std::string text = child.text();
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

void TUserFormTemplate::resetCursors() {
    mappingCursor_ = selectCursor_ = updateCursor_ = eventCursor_ = scriptCursor_ = XmlNode();
}

void TUserFormTemplate::Clear() {
    resetCursors();
    TTemplate::Clear();
}

void TUserFormTemplate::LoadFromStream(std::string_view stream, bool clearLocation) {
    resetCursors();
    TTemplate::LoadFromStream(stream, clearLocation);
}

void TUserFormTemplate::LoadFromFile(const std::string& fileName) {
    resetCursors();
    TTemplate::LoadFromFile(fileName);
}

void TUserFormTemplate::LoadFromNode(const XmlNode& node, bool clearLocation) {
    resetCursors();
    TTemplate::LoadFromNode(node, clearLocation);
}

XmlNode TUserFormTemplate::part(std::string_view name) const {
    return HasRoot() ? Root().child(name) : XmlNode();
}

XmlNode TUserFormTemplate::forcePart(std::string_view name) {
    if (XmlNode found = part(name)) return found;
    return Root().appendChild(name);
}

void TUserFormTemplate::removeParts(std::string_view name) {
    if (!HasRoot()) return;
    for (XmlNode element : Root().children(name)) element.remove();
}

int TUserFormTemplate::GetFormKind() const {
    const XmlNode main = part("MAIN");
    const std::string kind = main ? main.attr("kind") : std::string();
    return kind == "html" ? kFormKindHtml : kind == "dfm" ? kFormKindDfm : 0;
}

void TUserFormTemplate::SetFormKind(int kind) {
    if (!HasRoot()) throw ETemplateError("No template kind specified.");
    forcePart("MAIN").setAttr("kind", kind == kFormKindHtml ? "html" : kind == kFormKindDfm ? "dfm" : "");
}

std::string TUserFormTemplate::GetSpecialTitle() const { return HasRoot() ? Root().attr("special_title") : ""; }

void TUserFormTemplate::SetSpecialTitle(const std::string& title) {
    if (HasRoot()) Root().setAttr("special_title", title);
}

int TUserFormTemplate::GetPacketVersion() const {
    return HasRoot() ? GetAttributeInt(Root(), "packet_ver", 0) : 0;
}

void TUserFormTemplate::SetPacketVersion(int version) {
    if (version < 1 && version == packetVersion_) return;
    packetVersion_ = version;
    if (!HasRoot()) return;
    if (version < 1) Root().removeAttr("packet_ver");
    else Root().setAttr("packet_ver", std::to_string(version));
}

void TUserFormTemplate::SetFormDefinition(std::string_view bytes) {
    SetFormKind(kFormKindDfm);
    XmlNode main = part("MAIN");
    main.setAttr("encoded", "0");
    SetCDATAText(main, bytes);
}

void TUserFormTemplate::GetFormDefinition(std::string& out) {
    const XmlNode main = part("MAIN");
    if (!main) throw ETemplateError("Main part of template is not defined.");
    const auto text = FindCDATASection(main);
    if (!text) return;
    out = main.attr("encoded") == "1" ? DecodeBase64(*text) : *text;
}

void TUserFormTemplate::GetScriptsXML(std::string& out) const {
    const XmlNode scripts = part("SCRIPTS");
    if (!scripts) throw ETemplateError("Scripts part of template is not defined.");
    out = WriteNodeXMLToStream(scripts);
}

void TUserFormTemplate::GetEventsXML(std::string& out) const {
    const XmlNode events = part("EVENTS");
    if (!events) throw ETemplateError("Events part of template is not defined.");
    out = WriteNodeXMLToStream(events);
}

// ---- Mapping ----

void TUserFormTemplate::FirstMapping(TUserFormMapping& mapping) {
    mappingCursor_ = XmlNode();
    const XmlNode map = part("MAPPING");
    const XmlNode first = map ? map.child() : XmlNode();
    if (ReadUserFormMapping(first, mapping)) mappingCursor_ = first;
}

void TUserFormTemplate::NextMapping(TUserFormMapping& mapping) {
    if (!mappingCursor_) return FirstMapping(mapping);
    try {
        const XmlNode next = mappingCursor_.nextSibling();
        mappingCursor_ = ReadUserFormMapping(next, mapping) ? next : XmlNode();
    } catch (const std::exception&) {
        mappingCursor_ = XmlNode();
        ClearUserFormMapping(mapping);
    }
}

XmlNode TUserFormTemplate::GetMappingElement(std::string_view control) const {
    const XmlNode map = part("MAPPING");
    return map ? map.child(AsciiUpperCase(control)) : XmlNode();
}

void TUserFormTemplate::FindMapping(std::string_view control, TUserFormMapping& mapping) const {
    const XmlNode element = GetMappingElement(control);
    if (element) ReadUserFormMapping(element, mapping);
    else ClearUserFormMapping(mapping);
}

XmlNode TUserFormTemplate::WriteMapping(const TUserFormMapping& mapping) {
    if (!HasRoot() || mapping.Tag.empty()) return {};
    XmlNode map = forcePart("MAPPING");
    const std::string tag = AsciiUpperCase(mapping.Tag);
    XmlNode element = map.child(tag);
    if (!element) element = map.appendChild(tag);
    WriteUserFormMapping(mapping, element);
    return element;
}

void TUserFormTemplate::ClearMapping() {
    mappingCursor_ = XmlNode();
    removeParts("MAPPING");
}

// ---- SQL ----

void TUserFormTemplate::ClearSelectSQL() {
    selectCursor_ = XmlNode();
    removeParts("SELECT_SQL");
}

void TUserFormTemplate::ClearUpdateSQL() {
    updateCursor_ = XmlNode();
    removeParts("UPDATE_SQL");
}

bool TUserFormTemplate::readSelect(XmlNode element, TUserFormSelectSQL& sql) {
    sql = TUserFormSelectSQL();
    selectCursor_ = element;
    if (!element) return false;
    sql.Name = element.attr("name");
    sql.SQL = TrimLeft(FindCDATASection(element).value_or(""));
    sql.Element = element;
    return true;
}

void TUserFormTemplate::FirstSelectSQL(TUserFormSelectSQL& sql) { readSelect(part("SELECT_SQL"), sql); }

void TUserFormTemplate::NextSelectSQL(TUserFormSelectSQL& sql) {
    if (!selectCursor_) return FirstSelectSQL(sql);
    try {
        readSelect(selectCursor_.nextSibling("SELECT_SQL"), sql);
    } catch (const std::exception&) {
        selectCursor_ = XmlNode();
    }
}

XmlNode TUserFormTemplate::AddSelectSQL(const std::string& name, const std::string& sql) {
    if (!HasRoot()) return {};
    XmlNode element = Root().appendChild("SELECT_SQL");
    element.setAttr("name", name);
    SetCDATAText(element, sql);
    return element;
}

void TUserFormTemplate::FirstUpdateSQL(TUserFormUpdateSQL& sql) {
    updateCursor_ = part("UPDATE_SQL");
    sql = TUserFormUpdateSQL();
    if (!updateCursor_) return;
    sql.On = updateCursor_.attr("on");
    sql.SQL = TrimLeft(FindCDATASection(updateCursor_).value_or(""));
}

void TUserFormTemplate::NextUpdateSQL(TUserFormUpdateSQL& sql) {
    if (!updateCursor_) return FirstUpdateSQL(sql);
    try {
        updateCursor_ = updateCursor_.nextSibling("UPDATE_SQL");
        sql = TUserFormUpdateSQL();
        if (!updateCursor_) return;
        sql.On = updateCursor_.attr("on");
        sql.SQL = TrimLeft(FindCDATASection(updateCursor_).value_or(""));
    } catch (const std::exception&) {
        updateCursor_ = XmlNode();
    }
}

XmlNode TUserFormTemplate::AddUpdateSQL(const std::string& on, const std::string& sql) {
    if (!HasRoot()) return {};
    XmlNode element = Root().appendChild("UPDATE_SQL");
    if (!on.empty()) element.setAttr("on", on);
    SetCDATAText(element, sql);
    return element;
}

// ---- Scripts ----

bool TUserFormTemplate::HasScripts() const {
    const XmlNode scripts = part("SCRIPTS");
    return scripts && scripts.raw()->children && scripts.raw()->children->type == XML_ELEMENT_NODE;
}

XmlNode TUserFormTemplate::GetScriptsElement() { return HasRoot() ? forcePart("SCRIPTS") : XmlNode(); }

void TUserFormTemplate::ClearScripts() {
    scriptCursor_ = XmlNode();
    removeParts("SCRIPTS");
}

XmlNode TUserFormTemplate::AddScript(const TScriptData& script) {
    XmlNode scripts = GetScriptsElement();
    if (!scripts) return {};
    XmlNode element = scripts.appendChild(script.Kind == 1 ? "PASS" : "SIMPLE");
    WriteScriptData(script, element);
    return element;
}

bool TUserFormTemplate::FirstScript(TScriptData& script) {
    scriptCursor_ = XmlNode();
    const XmlNode scripts = part("SCRIPTS");
    const XmlNode first = scripts ? scripts.child() : XmlNode();
    if (!ReadScriptData(first, script)) return false;
    scriptCursor_ = first;
    return true;
}

bool TUserFormTemplate::NextScript(TScriptData& script) {
    if (!scriptCursor_) return FirstScript(script);
    try {
        const XmlNode next = scriptCursor_.nextSibling();
        if (ReadScriptData(next, script)) {
            scriptCursor_ = next;
            return true;
        }
    } catch (const std::exception&) {
    }
    scriptCursor_ = XmlNode();
    ClearScriptData(script);
    return false;
}

// ---- Events ----

void TUserFormTemplate::ClearEvents() {
    eventCursor_ = XmlNode();
    removeParts("EVENTS");
}

void TUserFormTemplate::FirstEvent(TUserFormEventExtraData& event) {
    eventCursor_ = XmlNode();
    const XmlNode events = part("EVENTS");
    const XmlNode first = events ? events.child() : XmlNode();
    if (ReadEventExtraData(first, event)) eventCursor_ = first;
}

void TUserFormTemplate::NextEvent(TUserFormEventExtraData& event) {
    if (!eventCursor_) return FirstEvent(event);
    try {
        const XmlNode next = eventCursor_.nextSibling();
        eventCursor_ = ReadEventExtraData(next, event) ? next : XmlNode();
    } catch (const std::exception&) {
        eventCursor_ = XmlNode();
        ClearEventExtraData(event);
    }
}

void TUserFormTemplate::FindEvent(std::string_view control, std::string_view eventName,
                                  TUserFormEventExtraData& event) const {
    ClearEventExtraData(event);
    const XmlNode events = part("EVENTS");
    if (!events) return;
    const std::string wanted = AsciiLowerCase(eventName);
    // Compared as attributes: any control or event name is found.
    for (const XmlNode& element : events.children(AsciiUpperCase(control)))
        if (element.attr("event") == wanted) {
            ReadEventExtraData(element, event);
            return;
        }
}

XmlNode TUserFormTemplate::WriteEvent(const TUserFormEventExtraData& event) {
    if (!HasRoot() || event.Tag.empty()) return {};
    XmlNode events = forcePart("EVENTS");
    const std::string tag = AsciiUpperCase(event.Tag);
    XmlNode element = events.child(tag);
    if (!element) element = events.appendChild(tag);
    element.setAttr("event", event.Event);
    element.setAttr("command", event.Command);
    element.setAttr("alias", event.Alias);
    RemoveAllChildNodes(element);
    if (event.Params.empty()) return element;
    if (event.ParamsInCDATA) {
        SetCDATAText(element, event.Params);
        return element;
    }
    size_t start = 0;
    for (size_t end; (end = event.Params.find("\r\n", start)) != std::string::npos; start = end + 2)
        element.appendChild("PARAM", event.Params.substr(start, end - start));
    if (start < event.Params.size()) element.appendChild("PARAM", event.Params.substr(start));
    return element;
}

// ---- Server side ----

void TUserFormTemplate::ReduceForCache(int level) {
    if (level > 1) RemoveAllChildNodes(part("MAIN"));
    if (level > 2) {
        RemoveAllChildNodes(part("SCRIPTS"));
        RemoveAllChildNodes(part("EVENTS"));
    }
}

void TUserFormTemplate::SplitCachedValueNames(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (name.rfind("pv_", 0) == 0) cachedPropValues_.push_back(name.substr(3));
        else if (name.rfind("rl_", 0) == 0) cachedRelValues_.push_back(name.substr(3));
    }
}

bool ReadKeyFromChildren(std::string_view dbChild, std::string_view idChild, const XmlNode& element, TRPL_KEY& key) {
    key = TRPL_KEY();
    if (!element) return false;
    bool hasDb = false, hasId = false;
    key.DbID = ChildInt(element, dbChild, hasDb);
    key.ID = ChildInt(element, idChild, hasId);
    return hasId ? key.ID != 0 : key.DbID != 0;
}

}  // namespace kx
