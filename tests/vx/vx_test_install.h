#pragma once
// An installation of libVX.so in a temporary folder for one test:
// <root>/PlugIns/libVX.so with its VX.ini, <root>/PlugIns/Data/Mailvault.xml
// for the offline store, and KX_PROGRAM_DIR = <root>/Bin. Each test loads
// its own copy of the library, so no state carries over.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/text/code_pages.h"
#include "plugins/mailvault/core/vx_binding.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx::test {

inline std::u16string W(std::string_view utf8) { return kx::UTF8ToWide(utf8); }
inline std::string U(const char16_t* text) {
    return text == nullptr ? std::string("<null>") : kx::WideStringToString(std::u16string_view(text), kx::kCodePageUtf8);
}

class TVXTestInstall {
public:
    TVXTestInstall() { std::filesystem::create_directories(PlugIns() / "Data"); }
    ~TVXTestInstall() { binding.UnloadWebServiceLibrary(); }

    std::filesystem::path PlugIns() const { return roots.root() / "PlugIns"; }
    std::filesystem::path Store() const { return PlugIns() / "Data" / "Mailvault.xml"; }
    void WriteIni(const std::string& text) { WriteFile(PlugIns() / "VX.ini", text); }
    void InstallSampleStore() {
        std::filesystem::copy_file(std::filesystem::path(KX_SOURCE_DIR) / "data/plugins/Mailvault.xml", Store(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void WriteStore(const std::string& xml) { WriteFile(Store(), xml); }

    // Copies the library in, binds it and creates its module.
    void Load(const char* library = KX_VX_SO) {
        std::filesystem::path target = PlugIns() / "libVX.so";
        std::filesystem::copy_file(library, target, std::filesystem::copy_options::overwrite_existing);
        std::string error;
        ASSERT_TRUE(binding.LoadWebServiceLibrary(error)) << error;
        ASSERT_TRUE(binding.CreateWebServiceModule(error)) << error;
    }
    // SetUserAndPass and DummyOperation, as the plug-in logs in.
    int32_t Login(const std::string& user, const std::string& password) {
        std::u16string u = W(user), p = W(password);
        binding.SetUserAndPass(u.c_str(), p.c_str());
        return binding.DummyOperation(u"");
    }

    TestFolderRoots roots;
    mailvault::TVXBinding binding;
};

}  // namespace kx::test
