// kxplughost [--events N] LIB
// Loads the client plug-in LIB (a path, else a name in the PlugIns folder
// of the build) through the client's plug-in cache into an offscreen main
// window and prints its merged main menu, one item a line ("name TAB
// caption TAB shortcut", sub-items indented by two blanks), then
// "events TOTAL" and, with --events N, the N event records that
// GetPlugInEvents2 filled ("name TAB caption") and "count C", the count it
// gave back. A plug-in that does not load prints the cache's error and
// exits 1.
#include <dlfcn.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/plugin_host_texts.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/ui/components/component_merge.h"
#include "kxplughost_window.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: kxplughost [--events N] LIB\n");
    return 2;
}

// The client's start-up language: Misc/Language of Product.ini, Czech by default.
void InitHostLanguage() {
    using namespace kx;
    const std::string langs = GetAppRootFolder() + "Langs/";
    LanguageManager().Initialize("KARTEX", langs, "*.xml", langs,
                                 GetUserDataFolder(TSpecialFolder::LocalAppData) + "Langs/");
    LanguageManager().SetLanguage(IniReadString(GetProductIniFileName(), "Misc", "Language", "czech.xml"));
}

std::string LibraryPath(const std::string& lib) {
    std::error_code ec;
    if (std::filesystem::exists(lib, ec)) return std::filesystem::absolute(lib, ec).string();
    return kx::GetAppRootFolder() + "PlugIns/" + lib;
}

void PrintItems(const QList<QAction*>& items, int depth) {
    for (const QAction* item : items) {
        if (item->objectName().isEmpty()) continue;
        const QString caption = item->isSeparator() ? QString("<line>") : item->text();
        std::printf("%s%s\t%s\t%s\n", std::string(static_cast<size_t>(depth) * 2, ' ').c_str(),
                    item->objectName().toUtf8().constData(), caption.toUtf8().constData(),
                    item->shortcut().toString(QKeySequence::PortableText).toUtf8().constData());
        if (item->menu()) PrintItems(item->menu()->actions(), depth + 1);
    }
}

std::string EventText(const unsigned char* field) { return std::string(reinterpret_cast<const char*>(field + 1), field[0]); }

void PrintEvents(const kx::TPlugInItem& item, int records) {
    std::printf("events %d\n", static_cast<int>(item.Events.size()));
    if (records <= 0 || !item.GetPlugInEvents2_) return;
    std::vector<kx::TPlugInEventInfo> buffer(static_cast<size_t>(records));
    std::memset(buffer.data(), 0, buffer.size() * sizeof(kx::TPlugInEventInfo));
    kx::TPlugInEventInfo* events = buffer.data();
    int32_t count = records;
    item.GetPlugInEvents2_(&events, &count);
    for (const kx::TPlugInEventInfo& record : buffer)
        std::printf("%s\t%s\n", EventText(record.Name).c_str(), EventText(record.Caption).c_str());
    std::printf("count %d\n", count);
}

int Run(const std::vector<std::string>& args) {
    int records = 0;
    std::string lib;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--events" && i + 1 < args.size()) records = std::stoi(args[++i]);
        else if (lib.empty() && !args[i].starts_with("--")) lib = args[i];
        else return Usage();
    }
    if (lib.empty()) return Usage();
    InitHostLanguage();

    kx::plughost::TfrmMain window;
    kx::TPlugInCache cache;
    cache.ClientVersion = KX_CLIENT_VERSION;
    cache.MainWindow = &window;
    cache.HostInterfaceProvider = [](kx::TPlugInItem*, std::string& text) {
        kx::AppendPlugInHostInterface(kx::LanguageManager().GetLangID(), text);
    };
    cache.FormMerger = [](kx::TPlugInItem& item, QObject* target, const std::string& text) {
        if (auto* form = qobject_cast<QWidget*>(target))
            kx::MergeFormText(form, text, item.DisplayName,
                              [](const std::string& error) { std::fprintf(stderr, "%s\n", error.c_str()); });
    };
    std::string errors;
    cache.Reporter = [&](const std::string& message) { errors += message + "\n"; };
    const std::string path = LibraryPath(lib);
    kx::TPlugInItem* item = cache.AddPlugIn(path);
    if (!item) {
        std::printf("%s\n", cache.VersionErrors.empty() ? ("not a plug-in: " + path).c_str()
                                                        : cache.VersionErrors.back().c_str());
        return 1;
    }
    if (!item->Load()) {
        const char* loader = item->LoadError.empty() ? ::dlerror() : nullptr;
        std::printf("%s\n", !item->LoadError.empty() ? item->LoadError.c_str() : loader ? loader : path.c_str());
        return 1;
    }
    cache.InitForm(&window, {});
    if (QObject* menu = window.findChild<QObject*>("MainMenu"))
        PrintItems(static_cast<QWidget*>(menu)->actions(), 0);
    PrintEvents(*item, records);
    if (!errors.empty()) std::fprintf(stderr, "%s", errors.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return Run(args);
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
        return 1;
    }
}
