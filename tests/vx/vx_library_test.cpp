// libVX.so bound as the plug-in binds it: the 19 exports and the record
// layout both sides share (VXLibrary); the plug-in's allocator, the refusal
// of a build that lacks an export, FreeDM before the unload and the file
// names of attachments (MailvaultBinding).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstddef>
#include <cstring>

#include "support/temp_dir.h"
#include "vx/vx_types.h"
#include "vx/vx_test_install.h"

namespace kx::test {
namespace {

using mailvault::AllocResultArray;
using mailvault::FreeResultArray;

TEST(VXLibrary, ExportsTheNineteenNames) {
    // RTLD_NOW makes an unresolved symbol fail here, and not at a later call.
    void* lib = dlopen(KX_VX_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char* name : mailvault::kVXExportNames)
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    // The foundation it carries stays its own.
    EXPECT_EQ(dlsym(lib, "_ZN2kx16GetAppRootFolderEv"), nullptr);
    dlclose(lib);
}

TEST(VXLibrary, RecordsKeepFieldOrderPackedButOwnerInfoAligned) {
    // TVXOwnerInfo is naturally aligned: dbType then padding, biDate on 8 bytes.
    EXPECT_EQ(offsetof(TVXOwnerInfo, dbType), 8u);
    // dbType starts at 8 and ends before 16; the gap up to ic is the padding that packing would
    // remove.
    EXPECT_EQ(offsetof(TVXOwnerInfo, ic), 16u);
    EXPECT_EQ(offsetof(TVXOwnerInfo, biDate) % 8, 0u);
    EXPECT_EQ(sizeof(TVXOwnerInfo) % 8, 0u);
    // The others are byte-packed: a count follows its pointer directly.
    EXPECT_EQ(offsetof(TVXFindDBOutput, dbResultsLen), 8u);
    // An 8-byte pointer and a 2-byte count put the status at 10; natural alignment would move it
    // to 16.
    EXPECT_EQ(offsetof(TVXFindDBOutput, dbStatus), 10u);
    EXPECT_EQ(sizeof(TVXStatus), 16u);
    EXPECT_EQ(offsetof(TVXCheckDBInput, dbExternRefNumber), 9u);
    EXPECT_EQ(offsetof(TVXDmEnvelope, dmSenderType), 32u);
    EXPECT_EQ(offsetof(TVXDmEnvelope, dmAmbiguousRecipient), 56u);
    EXPECT_EQ(offsetof(TVXRecord, dmId), 8u);
    EXPECT_EQ(offsetof(TVXFile, dmXMLContentLen), 8u);
    EXPECT_EQ(offsetof(TVXFile, dmFileMetaType), 32u);
    // An odd size shows that no padding is added at the end, so elements of a dmFiles array lie 65
    // bytes apart.
    EXPECT_EQ(sizeof(TVXFile), 65u);
    EXPECT_EQ(sizeof(TVXEvent), 16u);
    EXPECT_EQ(sizeof(TVXRecipient), 28u);
    EXPECT_EQ(offsetof(TVXMultipleMessageCreateInput, dmEnvelope), 10u);
}

TEST(MailvaultBinding, AllocatorGivesZeroedBlocksNullForNoneAndRefusesOverflow) {
    // Starts as a non-null value, so the null below proves that the allocator wrote it.
    void* block = reinterpret_cast<void*>(1);
    AllocResultArray(&block, 0, 0, 104);
    EXPECT_EQ(block, nullptr);
    AllocResultArray(&block, 7, 3, 5);
    ASSERT_NE(block, nullptr);
    // 3 times 5 gives the 15 bytes checked here.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(static_cast<unsigned char*>(block)[i], 0);
    FreeResultArray(block);
    block = nullptr;
    // 65536 times 65536 is 2 to the power of 32, which a 32-bit size would wrap to 0. A negative
    // count is refused as well, and neither failure touches the pointer.
    EXPECT_THROW(AllocResultArray(&block, 0, 65536, 65536), kx::EKxError);
    EXPECT_THROW(AllocResultArray(&block, 0, -1, 12), kx::EKxError);
    EXPECT_EQ(block, nullptr);
}

TEST(MailvaultBinding, LibraryLackingAnExportIsRefusedWithItsName) {
    TVXTestInstall install;
    std::filesystem::copy_file(KX_VX_LACKING_SO, install.PlugIns() / "libVX.so");
    std::string error;
    EXPECT_FALSE(install.binding.LoadWebServiceLibrary(error));
    EXPECT_NE(error.find("ConfirmDelivery"), std::string::npos) << error;
    EXPECT_FALSE(install.binding.Loaded());
    TVXConfirmDeliveryOutput out{};
    // After a refused load a call raises the binding's own error instead of jumping through an
    // unbound pointer.
    EXPECT_THROW(install.binding.ConfirmDelivery(u"1", out), mailvault::EVXCallError);
}

TEST(MailvaultBinding, MissingFileGivesTheSystemText) {
    TVXTestInstall install;
    std::string error;
    EXPECT_FALSE(install.binding.LoadWebServiceLibrary(error));
    // rfind with position 0 tests that the text begins with the prefix.
    EXPECT_EQ(error.rfind("WINERR_", 0), 0u) << error;
    EXPECT_NE(error.find("libVX.so"), std::string::npos) << error;
}

TEST(MailvaultBinding, UnloadCallsFreeDMBeforeTheLibraryGoes) {
    TVXTestInstall install;
    TempDir logDir;
    // The library reads the variable each time it logs, so it has to stay set until the unload
    // below is over.
    ScopedEnv log("VX_STUB_LOG", (logDir / "calls.log").string());
    install.Load(KX_VX_STUB_SO);
    install.binding.UnloadWebServiceLibrary();
    EXPECT_FALSE(install.binding.Loaded());
    // The order is the point: FreeDM is code of the library and can run only while it is still
    // mapped.
    EXPECT_EQ(ReadFile(logDir / "calls.log"), "FreeDM\nunload\n");
    install.binding.UnloadWebServiceLibrary();  // nothing loaded: nothing happens
}

TEST(VXLibrary, WithoutModuleDummyOperationGives3AndOperationsChangeNothing) {
    TVXTestInstall install;
    install.InstallSampleStore();
    install.Load();
    ASSERT_EQ(install.Login("qzvk", "qzvk"), 0);
    // Goes straight to the library's entry, past the binding's unload, so the library stays bound
    // while its module is gone.
    install.binding.Entries().FreeDM();
    EXPECT_EQ(install.binding.DummyOperation(u""), 3);
    TVXListOfReceivedInput in{};
    TVXListOfMessOutput out{};
    // A value no answer would give, to tell an untouched count from one set to 0.
    out.dmRecordsLen = 77;
    install.binding.GetListOfReceivedMessages(in, out);
    EXPECT_EQ(out.dmRecordsLen, 77);
    EXPECT_EQ(out.dmRecords, nullptr);
    EXPECT_EQ(out.dmStatus.dmStatusCode, nullptr);
}

// The last dot splits the name, so "a.b.doc" gives "a.b" and "doc". A leading dot does not count:
// ".doc" stays whole and, like "scan", takes its extension from the part of the MIME type after
// the slash. Blanks around the name are dropped. With neither source the result is false, yet the
// name is still filled in.
TEST(MailvaultBinding, SplitVXFileName) {
    struct Case {
        const char16_t* descr;
        const char16_t* mime;
        bool ok;
        const char* name;
        const char* ext;
    } cases[] = {
        {u"report.pdf", u"application/pdf", true, "report", "pdf"},
        {u"scan", u"image/tiff", true, "scan", "tiff"},
        {u"a.b.doc", u"", true, "a.b", "doc"},
        {u".doc", u"application/msword", true, ".doc", "msword"},
        {u"noext", u"", false, "noext", ""},
        {u" spaced.txt ", u"text/plain", true, "spaced", "txt"},
    };
    for (const Case& c : cases) {
        TVXFile f{};
        f.dmFileDescr = const_cast<char16_t*>(c.descr);
        f.dmMimeType = const_cast<char16_t*>(c.mime);
        std::string name, ext;
        EXPECT_EQ(mailvault::SplitVXFileName(f, name, ext), c.ok) << U(c.descr);
        EXPECT_EQ(name, c.name) << U(c.descr);
        EXPECT_EQ(ext, c.ext) << U(c.descr);
    }
}

}  // namespace
}  // namespace kx::test
