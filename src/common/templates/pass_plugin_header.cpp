#include <filesystem>

#include "common/files/version_info.h"
#include "common/templates/template_parser.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

}  // namespace

void ReadPassPlugInHeader(const std::string& fileName, TTemplateHeader& header) {
    header.Kind = tkNone;
    try {
        const TVersionInfo info(fileName);
        if (!info.IsValid() || AsciiUpperCase(TrimWhiteSpace(info.GetStringValue("PASS_PLUGIN"))) != "YES") return;
        ClearTemplateHeader(header);
        header.Kind = tkPlugin;
        header.Name = info.GetProductName();
        if (header.Name.empty()) {
            const std::string name = std::filesystem::path(fileName).filename().string();
            header.Name = name.substr(0, name.find('.'));
        }
        header.For = "KARTEX";
        header.Description = info.GetFileDescription();
        header.LangID = AsciiUpperCase(TrimWhiteSpace(info.GetStringValue("LANGID")));
        if (header.LangID.empty()) header.LangID = "CZ";
        header.Version = info.GetFileVersion();
    } catch (const std::exception&) {
        // An unreadable library is no pass plug-in.
        header.Kind = tkNone;
    }
}

}  // namespace kx
