#include "schemer/solution_blob_names.h"

#include <algorithm>

namespace kx::schemer {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool OneOf(const std::string& text, std::initializer_list<const char*> values) {
    return std::any_of(values.begin(), values.end(), [&](const char* v) { return text == v; });
}

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::string TDataNode::BlobFileName(const std::string& column) const {
    std::string key;
    const auto skFields = parent_->SKFields();
    if (skFields.size() == 1) {
        key = Value(skFields.front()).value_or("");
    } else if (!parent_->IdField().empty()) {
        key = Value(parent_->IdField()).value_or("");
    } else {
        for (const auto& name : parent_->PKFields()) {
            if (!key.empty()) key += "_";
            key += Value(name).value_or("");
        }
    }
    const bool text = column == "NOTE" || column == "DESCRIPTION";
    return LowerAscii(column) + "_" + key + (text ? ".txt" : ".bin");
}

std::string TSolutionNode::BlobFileName(const std::string& column) const {
    if (column != "ICON") return TDataNode::BlobFileName(column);
    return Value("TXT_DB").value_or("") + "_" + Value("SOL_ID").value_or("") + ".ico";
}

std::string TIconNode::BlobFileName(const std::string& column) const {
    if (column == "ICON_SMALL") return "small_" + Value("NAME").value_or("") + ".ico";
    if (column == "ICON_LARGE") return "large_" + Value("NAME").value_or("") + ".ico";
    return TDataNode::BlobFileName(column);
}

std::string TTemplateNode::BlobFileName(const std::string& column) const {
    if (column != "TEMPLATE") return TDataNode::BlobFileName(column);
    const std::string extension = Value("EXTENSION").value_or("");
    return TemplateFolder(extension, Value("SPECIAL").value_or("")) + Value("NAME").value_or("") + "." + extension;
}

std::string TemplateFolder(const std::string& extension, const std::string& special) {
    const bool report = OneOf(extension, {"qry", "rpt", "gph"});
    if (extension == "flt") return "Filters\\";
    if (extension == "ifm") return "Forms\\";
    if (report && special.empty()) return "Reports\\";
    if (report && special.find("PREVIEW_") != std::string::npos) return "Previews\\";
    if ((report || extension == "hpb") && StartsWith(special, "HOMEX_")) return "HomePages\\";
    if (report && StartsWith(special, "HOME_")) return "InfoPages\\";
    if (extension == "tms") return "TimeSheets\\";
    if (extension == "qry" && StartsWith(special, "_VIEW_")) return "Views\\";
    return "Others\\";
}

}  // namespace kx::schemer
