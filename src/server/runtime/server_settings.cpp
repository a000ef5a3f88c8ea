/*
 * Turns the two ini files into one settings value, keeps the process-wide copy and derives the
 * daemon's own settings from it. ReadServerSettings fills a fresh value, SetServerSettings passes
 * the display parts to the XML and report code and then stores it, and ServerSettings hands out
 * the stored object by reference. Until SetServerSettings has run, readers see the built-in
 * defaults. No lock guards the shared object, so it has to be set before other threads read it.
 */
#include "server/runtime/server_settings.h"

#include <algorithm>

#include "common/records/dataset_writer.h"
#include "common/files/folders.h"
#include "common/text/format_settings.h"
#include "common/files/ini_file.h"
#include "common/text/str_utils.h"
#include "server/platform/templates/report_runner.h"

namespace kx {
namespace {

// A file that raises EKxError counts as an empty one, so each later read falls back to the default
// passed with it.
TIniDocument LoadOrEmpty(const std::string& fileName) {
    try {
        return TIniDocument::Load(fileName);
    } catch (const EKxError&) {
        return TIniDocument::FromText("");
    }
}

// Built at the first call, so it does not depend on the order in which static objects are set up.
TServerSettings& Current() {
    static TServerSettings settings;
    return settings;
}

}  // namespace

TServerSettings ReadServerSettings(const std::string& serverIni, const std::string& productIni, bool serviceMode) {
    // Defaults in place of settings that exist but cannot be read would put
    // the server on another port and address, without its administrator
    // password: it does not start.
    TIniDocument server;
    try {
        server = TIniDocument::Load(serverIni);
    } catch (const EKxError& e) {
        throw EKxError(std::string(e.what()) + "; the server does not start without its settings.");
    }
    const TIniDocument product = LoadOrEmpty(productIni);
    TServerSettings s;
    s.Ini = ReadServerIni(server);
    s.LanguageFile = product.ReadString("Misc", "Language", s.LanguageFile);
    s.XMLIndent = product.ReadBool("Misc", "XMLIndent", s.XMLIndent);
    const TIniDocument& formats = serviceMode ? product : server;
    // Goes in before the DateFormat read below, which takes the field's current value as its
    // default.
    s.DateFormat = RegionalSettings()->shortDateFormat;
    s.FloatFormat = formats.ReadString("Kartex", "FloatFormat", s.FloatFormat);
    s.DateFormat = formats.ReadString("Kartex", "DateFormat", s.DateFormat);
    s.TimeFormat = formats.ReadString("Kartex", "TimeFormat", s.TimeFormat);
    if (s.Ini.Library) s.LibraryFolder = IncludeTrailingSlash(*s.Ini.Library);
    else s.LibraryFolder = GetAppRootFolder() + "Library/";
    // A negative count becomes 0 and so means the number of cores too.
    s.IOThreads = std::max(0, server.ReadInteger("Server", "IOThreads", 0));
    return s;
}

StringList ReadServerOptions(const std::string& serverIni) {
    const TIniDocument ini = LoadOrEmpty(serverIni);
    StringList options;
    for (const std::string& section : ini.ReadSections())
        for (const auto& [key, value] : ini.ReadSectionValues(section)) options.push_back(section + "." + key + "=" + value);
    return options;
}

TDaemonSettings MakeDaemonSettings(const TServerSettings& settings) {
    TDaemonSettings d;
    d.Port = settings.Ini.Port;
    d.Addr = settings.Ini.Addr;
    d.LogClientActions = settings.Ini.LogClientActions;
    d.InactivityLimitMs = settings.Ini.InactivityLimitMs();
    d.LibraryFolder = settings.LibraryFolder;
    d.CheckODS = settings.Ini.CheckODS;
    d.MaxLineLength = static_cast<size_t>(settings.Ini.MaxLineLength);
    d.MaxStreamSize = static_cast<size_t>(settings.Ini.MaxStreamSize);
    d.MaxQueuedOutput = static_cast<size_t>(settings.Ini.MaxQueuedOutput);
    // Seconds to milliseconds in 64 bits: the cap comes before the multiplication, so the product
    // is at most 2147483647000 and cannot overflow. 30 gives 30000.
    d.OutputStallMs = std::min<int64_t>(settings.Ini.QueuedOutputTimeout, INT32_MAX) * 1000;
    d.LoginLimitMs = std::min<int64_t>(settings.Ini.LoginTimeout, INT32_MAX) * 1000;
    d.IOThreads = settings.IOThreads;
    return d;
}

const TServerSettings& ServerSettings() { return Current(); }

void SetServerSettings(TServerSettings settings) {
    // The two calls still read the strings of settings; the move that empties them has to come
    // last.
    SetXmlIndent(settings.XMLIndent);
    SetReportDisplayFormats(settings.FloatFormat, settings.DateFormat, settings.TimeFormat);
    Current() = std::move(settings);
}

}  // namespace kx
