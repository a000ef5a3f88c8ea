#pragma once
// A plug-in folder for one test, filled from the test plug-ins built beside
// the tests, and the log each loaded test plug-in keeps of its calls.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/core/plugins/plugin_cache.h"
#include "support/temp_dir.h"

namespace kx::test {

class PlugInFolder {
public:
    // Copies each built plug-in "<name>.so" to relative path (e.g. "sub/Orders.so").
    void Add(const std::string& name, const std::string& relative) {
        std::filesystem::create_directories((dir / "common" / relative).parent_path());
        std::filesystem::copy_file(std::filesystem::path(KX_TEST_PLUGIN_DIR) / (name + ".so"), dir / "common" / relative,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::string Root() const { return (dir.path() / "common").string(); }
    std::string User() const { return (dir.path() / "user").string(); }
    std::string Path(const std::string& relative) const { return (dir.path() / "common" / relative).string(); }

    TempDir dir;
};

// The log of a loaded test plug-in's calls, one line per call.
inline std::string PlugInLog(const TPlugInItem& item) {
    const auto get = reinterpret_cast<void (*)(char**)>(item.Export("TestLog"));
    if (!get) return "<not loaded>";
    char* text = nullptr;
    get(&text);
    std::string log = text ? text : "";
    std::free(text);
    return log;
}

inline void ResetPlugInLog(const TPlugInItem& item) {
    if (const auto reset = reinterpret_cast<void (*)()>(item.Export("TestReset"))) reset();
}

// The Orders test plug-in alone in the folder, scanned and loaded by the
// cache (whose host providers are set); null when it did not load.
inline TPlugInItem* LoadOrdersPlugIn(PlugInFolder& folder, TPlugInCache& cache) {
    folder.Add("Orders", "Orders.so");
    cache.UserFolder = folder.User();
    cache.ClientVersion = "4.0.3.0";
    cache.LoadFolder(folder.Root(), true);
    std::string errors;
    if (!cache.LoadAll(errors)) return nullptr;
    TPlugInItem* item = cache.FindItemByPath(folder.Path("Orders.so"));
    return item && item->Loaded() ? item : nullptr;
}

// APP_MainRequest as the loaded test plug-in calls it (through the address
// its host text gave): the result and the buffer's text afterwards.
struct TPlugInAppAnswer {
    int Result = -2;
    std::string Buffer;
};
inline TPlugInAppAnswer PlugInAppRequest(const TPlugInItem& item, int type, const std::string& request) {
    const auto call = reinterpret_cast<int32_t (*)(int32_t, const char*, char**)>(item.Export("TestAppRequest"));
    if (!call) return {};
    char* text = nullptr;
    TPlugInAppAnswer answer;
    answer.Result = call(type, request.c_str(), &text);
    answer.Buffer = text ? text : "";
    std::free(text);
    return answer;
}

// Runs a parameterless export of the loaded test plug-in.
inline void CallPlugIn(const TPlugInItem& item, const char* name) {
    if (const auto call = reinterpret_cast<void (*)()>(item.Export(name))) call();
}

inline int CountOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace kx::test
