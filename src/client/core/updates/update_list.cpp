/*
 * Turns the server's XML list into rows for the user, keeping the document's order. Shortcut
 * elements pass straight through, while other elements must carry a known setup name and a version
 * above the running one. The captions of setups are picked by language, and nothing is kept
 * between calls.
 */
#include "client/core/updates/update_list.h"

#include "common/files/version_info.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

constexpr std::string_view kClientSetups[] = {"setup_brandel_4.exe", "setup_pavora_4.exe"};

// "version date" with the date in the user's form; the version alone without one.
std::string VersionAndDate(const std::string& version, const std::string& date) {
    // A date that converts to 0 counts as missing, so the row shows no empty or meaningless date.
    if (IsoStrToDateTime(date) == 0) return version;
    return version + " " + IsoStrToDisplayStr(date);
}

// The version fills Status, Third and Version alike, as a bundle is not compared with the running
// program.
TUpdateListEntry ShortcutEntry(const XmlNode& element) {
    const std::string version = element.attr("version");
    return {element.text(), version, element.attr("file"), version, uiShortcuts, version};
}

bool NewerThanRunning(const std::string& version, const std::string& running) {
    return VersionStrToInt(TrimWhiteSpace(version)) > VersionStrToInt(TrimWhiteSpace(running));
}

}  // namespace

bool IsClientSetupName(const std::string& file) {
    const std::string lower = AsciiLowerCase(file);
    for (std::string_view name : kClientSetups)
        if (lower == name) return true;
    return false;
}

// With "CZ=Aktualizace;EN=Update" and language "DE", the first pass finds nothing and the pass for
// "en" matches EN, ignoring case, and gives "Update".
std::string SetupCaption(const std::string& text, const std::string& langId) {
    if (text.find('=') == std::string::npos) return text;
    std::vector<std::pair<std::string, std::string>> names;
    size_t from = 0;
    for (;;) {
        const size_t end = text.find(';', from);
        const std::string item = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        const size_t eq = item.find('=');
        // An item without "=" becomes a name with an empty value. The loop adds at least one item
        // before it can end, which is why front() below is valid.
        names.emplace_back(item.substr(0, eq), eq == std::string::npos ? std::string() : item.substr(eq + 1));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    for (const std::string& wanted : {langId, std::string("en")})
        for (const auto& [name, value] : names)
            if (SameTextAscii(name, wanted)) return value;
    return names.front().second;
}

std::vector<TUpdateListEntry> ReadUpdateList(std::string_view document, const std::string& runningVersion,
                                             const std::string& langId) {
    std::vector<TUpdateListEntry> entries;
    XmlDocument doc;
    try {
        doc = XmlDocument::LoadMemory(document, "updates");
    } catch (const std::exception&) {
        return entries;  // "noupdates" or a broken list: nothing on offer
    }
    if (!doc.root()) return entries;
    for (const XmlNode& element : doc.root().children()) {
        if (element.name() == "SHORTCUT") {
            entries.push_back(ShortcutEntry(element));
            continue;
        }
        const std::string file = element.attr("file");
        const std::string version = element.attr("version");
        // The comparison is strict, so an offer of the running version itself is skipped.
        if (!IsClientSetupName(file) || !NewerThanRunning(version, runningVersion)) continue;
        entries.push_back({SetupCaption(element.text(), langId), version, file,
                           VersionAndDate(version, element.attr("date")), uiSetup, version});
    }
    return entries;
}

}  // namespace kx
