#pragma once
// Mailvault.so loaded in this process by the client's plug-in cache, as the
// client loads it, over the real KxSrv4 with the fixture solution (its
// installation root holding libVX.so and the plug-in's language files).
#include <filesystem>
#include <string>

#include "client/core/plugins/plugin_cache.h"
#include "common/ui/components/component_merge.h"
#include "plugins/mailvault/ui/mailvault_window_fixture.h"

namespace mailvault::test {

class MailvaultPlugInServer : public MailvaultWindowServer {
protected:
    void SetUp() override {
        MailvaultWindowServer::SetUp();
        if (HasFatalFailure()) return;
        const std::filesystem::path built = std::filesystem::path(KX_MAILVAULT_SO).parent_path();
        for (const char* file : {"Mailvault.so", "MAILVAULT.CZ", "MAILVAULT.EN"})
            std::filesystem::copy_file(built / file, PlugIns() / file);
        cache.UserFolder = roots->user().string();
        cache.ClientVersion = "4.0.3.0";
        cache.HostInterfaceProvider = [](kx::TPlugInItem*, std::string& text) { kx::AppendPlugInHostInterface("CZ", text); };
        cache.FormMerger = [](kx::TPlugInItem& item, QObject* window, const std::string& text) {
            kx::MergeFormText(static_cast<QWidget*>(window), text, item.DisplayName, {});
        };
        cache.LoadFolder(PlugIns().string(), true);
        std::string errors;
        ASSERT_TRUE(cache.LoadAll(errors)) << errors;
        item = cache.FindItemByPath((PlugIns() / "Mailvault.so").string());
        ASSERT_TRUE(item && item->Loaded()) << errors;
    }
    void TearDown() override {
        cache.Items.clear();
        MailvaultWindowServer::TearDown();
    }

    kx::TPlugInCache cache;
    kx::TPlugInItem* item = nullptr;
};

}  // namespace mailvault::test
