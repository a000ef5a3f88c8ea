/*
 * Both builders read one TVersionInfo and share FileDateText, so the banner and the version text
 * show the file date alike.
 */
#include "server/runtime/daemon/version_texts.h"

#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

constexpr std::string_view kVersionInfoDefault = "%s\r\nVerze: %s\r\nVerze souboru: %s (%s)\r\n%s";

std::string FileDateText(const TVersionInfo& info) {
    // One settings object gives both the short date pattern and the rules for applying it.
    const auto regional = RegionalSettings();
    return FormatDateTime(regional->shortDateFormat, info.GetFileDate(), *regional);
}

}  // namespace

std::string BuildBannerText(const TVersionInfo& program) {
    return program.GetProductName() + " " + program.GetFileVersion() + " " + FileDateText(program) +
           " (multi-platform), " + program.GetLegalCopyright();
}

std::string BuildVersionText(const TVersionInfo& program) {
    return LangFormat("LBL_VERSIONINFO",
                      {program.GetProductName(), program.GetProductVersion() + " (multi-platform)",
                       program.GetFileVersion(), FileDateText(program), program.GetLegalCopyright()},
                      kVersionInfoDefault);
}

}  // namespace kx
