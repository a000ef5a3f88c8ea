/*
 * Keeps a command request's parameters and results as plain "name=value" lines and looks them up
 * by scanning. Reading by name and by index both end in LineName and LineValue, and writing by
 * either ends in PutLine, so the rule for empty values lives in one place. The identifier travels
 * as kind, module and name, split by SetName and joined again by GetName. AssignRequest copies a
 * request through these text forms, so it works on the base interface without knowing the concrete
 * type.
 */
#include "client/core/net/oms_request.h"

#include "client/core/net/system_commands.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// The name ends at the first "=", so a value may hold more of them: "a=b=c" gives "a" here and
// "b=c" from LineValue. A line without "=" yields an empty string from both.
std::string LineName(const std::string& line) {
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string LineValue(const std::string& line) {
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

// The first match wins, so a later line with the same name is neither read nor changed by name.
// Lines without "=" are skipped up front; their empty LineName would otherwise match an empty
// name.
int IndexOfName(const StringList& lines, std::string_view name) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find('=') != std::string::npos && SameTextAscii(LineName(lines[i]), name))
            return static_cast<int>(i);
    return -1;
}

std::string ValueOf(const StringList& lines, std::string_view name) {
    const int i = IndexOfName(lines, name);
    return i < 0 ? std::string() : LineValue(lines[static_cast<size_t>(i)]);
}

// A negative index means the name has no line yet: a value is then appended, and an empty value
// changes nothing. Callers must pass an index that is negative or in range, as it is not checked
// here.
void PutLine(StringList& lines, int index, const std::string& name, std::string_view value) {
    if (value.empty()) {
        if (index >= 0) lines.erase(lines.begin() + index);
        return;
    }
    // Built in full before the list changes, so value may be a view into the very line being
    // replaced.
    std::string line = name + "=" + std::string(value);
    if (index >= 0)
        lines[static_cast<size_t>(index)] = std::move(line);
    else
        lines.push_back(std::move(line));
}

// A replaced line takes the caller's spelling of the name: setting "ID" to 7 over "id=3" leaves
// "ID=7" in the same position.
void SetValueOf(StringList& lines, std::string_view name, std::string_view value) {
    PutLine(lines, IndexOfName(lines, name), std::string(name), value);
}

bool ValidIndex(const StringList& lines, int index) {
    return index >= 0 && static_cast<size_t>(index) < lines.size();
}

}  // namespace

// Kind is used directly as an index, so TOMS_Kind and OMS_KIND_NAMES must keep the same order and
// length. An empty module is left out together with its dot, as in "system.Name".
std::string TOMS_BaseRequest::GetName() const {
    std::string id(OMS_KIND_NAMES[static_cast<size_t>(Kind)]);
    if (!Module.empty()) id += "." + Module;
    return id + "." + Name;
}

void TOMS_BaseRequest::SetName(std::string_view identifier) {
    std::string kind;
    SplitCommandName(identifier, kind, Module, Name);
    // Set before the search so that an unknown kind does not leave the previous one beside the new
    // module and name.
    Kind = TOMS_Kind::System;
    for (size_t i = 0; i < OMS_KIND_NAMES.size(); ++i) {
        if (OMS_KIND_NAMES[i] == kind) {
            Kind = static_cast<TOMS_Kind>(i);
            return;
        }
    }
    throw EOMSError("OMS: unknown kind " + kind);
}

bool TOMS_BaseRequest::MatchesSolution(int solutionId) const {
    for (int i = 0; i < GetParamCount(); ++i) {
        if (GetParamName(i) != "sol") continue;
        // The separators added at both ends make whole ids match: "3;12" becomes ";3;12;", where
        // ";12;" is found but ";1;" is not. The first "sol" parameter decides, and later ones are
        // not looked at.
        const std::string list = ";" + GetParamValue(i) + ";";
        return list.find(";" + std::to_string(solutionId) + ";") != std::string::npos;
    }
    return true;
}

TOMS_Request::TOMS_Request(std::string_view identifier) {
    SetName(identifier);
}

std::string TOMS_Request::GetParam(std::string_view name) const {
    return ValueOf(Params, name);
}

void TOMS_Request::SetParam(std::string_view name, std::string_view value) {
    SetValueOf(Params, name, value);
}

std::string TOMS_Request::GetParamValue(int index) const {
    return ValidIndex(Params, index) ? LineValue(Params[static_cast<size_t>(index)]) : std::string();
}

// Keeps the stored spelling of the name. An empty value removes the line, which moves the
// following parameters down by one index, so a loop that clears values must allow for it.
void TOMS_Request::SetParamValue(int index, std::string_view value) {
    if (!ValidIndex(Params, index)) return;
    PutLine(Params, index, LineName(Params[static_cast<size_t>(index)]), value);
}

std::string TOMS_Request::GetParamName(int index) const {
    return ValidIndex(Params, index) ? LineName(Params[static_cast<size_t>(index)]) : std::string();
}

std::string TOMS_Request::GetResult(std::string_view name) const {
    return ValueOf(Results, name);
}

void TOMS_Request::SetResult(std::string_view name, std::string_view value) {
    SetValueOf(Results, name, value);
}

std::string TOMS_Request::GetParamsText() const {
    return JoinCommaQuoted(Params);
}

void TOMS_Request::SetParamsText(std::string_view text) {
    Params = SplitCommaQuoted(text);
}

std::string TOMS_Request::GetResultsText() const {
    std::string text;
    for (size_t i = 0; i < Results.size(); ++i) {
        if (i) text += "\r\n";
        text += Results[i];
    }
    return text;
}

// Accepts CR LF, a lone CR or a lone LF as line end. Empty lines in the middle are kept, while a
// line end that closes the text adds no further line.
void TOMS_Request::SetResultsText(std::string_view text) {
    Results.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        Results.emplace_back(text.substr(start, end - start));
        // Steps onto the LF of a CR LF pair so that it counts as one line end: in "a\r\nb" end
        // moves from 1 to 2 and the next line starts at 3.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

bool AssignRequest(const TOMS_BaseRequest& source, TOMS_BaseRequest& dest) {
    if (source.GetName() == dest.GetName() && source.GetParamsText() == dest.GetParamsText() &&
        source.GetResultsText() == dest.GetResultsText() && source.Extra == dest.Extra)
        return false;
    // The name goes first because SetName can throw; dest then still has its old parameters,
    // results and extra text.
    dest.SetName(source.GetName());
    dest.SetParamsText(source.GetParamsText());
    dest.SetResultsText(source.GetResultsText());
    dest.Extra = source.Extra;
    return true;
}

}  // namespace kx
