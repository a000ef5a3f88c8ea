/*
 * Checks the conversions between version texts and packed numbers, then reads version sections
 * from real binaries and from ELF images built in memory. The real ones are the test program and
 * the fixture library, compared with the macro KX_PROJECT_VERSION, so the results depend on how
 * both were built. MakeElf lays out an image from TFakeSection entries, with Put writing its
 * numbers. The tests save such an image, whole or damaged, in a temporary directory and read it
 * back through ReadElfSection and TVersionInfo.
 */
#include "common/files/version_info.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/files/elf_section.h"
#include "common/files/file_utils.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// ---- Version texts --------------------------------------------------------

TEST(VersionText, Records) {
    // Each 32-bit half packs two numbers, the upper 16 bits first: 0x00030004 gives 3 and 4.
    EXPECT_EQ(VersionRecToStr({0x00040000, 0x00030004}), "4.0.3.4");
    EXPECT_EQ(VersionRecToStr({0xFFFFFFFF, 0}), "65535.65535.0.0");
    // Dots and commas both separate, missing or unreadable parts count as 0, and a fifth part is
    // dropped. A part keeps its low 16 bits: 70000 - 65536 = 4464, and -1 becomes 65535.
    struct Case {
        const char* text;
        const char* record;
    } cases[] = {
        {"300.1.260.2", "300.1.260.2"}, {"4,0,3,1234", "4.0.3.1234"}, {"4.0,3,1", "4.0.3.1"},
        {"4.x.5", "4.0.5.0"},           {"4", "4.0.0.0"},             {"", "0.0.0.0"},
        {"70000.1", "4464.1.0.0"},      {"1.2.3.4.5", "1.2.3.4"},     {" 4.-1", "4.65535.0.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(VersionRecToStr(StrToVersionRec(c.text)), c.record) << c.text;
    const TVersionRec rec = StrToVersionRec("300.1.260.2");
    EXPECT_EQ(rec.MS, (300u << 16) | 1u);
    EXPECT_EQ(rec.LS, (260u << 16) | 2u);
}

TEST(VersionText, ParseAndCompare) {
    // The first two parts must be readable and not negative, or the text is refused. A bad third
    // part only counts as 0 and keeps its place, so 4.0.x.7 still has build 7.
    struct Case {
        const char* text;
        bool ok;
        int major, minor, release, build;
    } cases[] = {
        {"4", false, 0, 0, 0, 0},         {"4.x", false, 0, 0, 0, 0},     {"", false, 0, 0, 0, 0},
        {".5", false, 0, 0, 0, 0},        {"-2.0", false, 0, 0, 0, 0},    {"4.0", true, 4, 0, 0, 0},
        {"4.0.x.7", true, 4, 0, 0, 7},    {"4.12.9", true, 4, 12, 9, 0},  {"4.0.3.1234", true, 4, 0, 3, 1234},
        {"4.1.-3.2", true, 4, 1, 0, 2},
    };
    for (const Case& c : cases) {
        int major = 0, minor = 0, release = 0, build = 0;
        ASSERT_EQ(ParseVersionText(c.text, major, minor, release, build), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(major, c.major) << c.text;
        EXPECT_EQ(minor, c.minor) << c.text;
        EXPECT_EQ(release, c.release) << c.text;
        EXPECT_EQ(build, c.build) << c.text;
    }
    // The number is major * 1000 + minor, here 4 * 1000 + 12; the release has no part in it.
    EXPECT_EQ(VersionToNumber("4.12.9"), 4012);
    EXPECT_EQ(VersionToNumber("4"), 0);
    EXPECT_TRUE(SameMajorMinorVersion("4.12.1", "4.12.9"));
    EXPECT_FALSE(SameMajorMinorVersion("4.12.1", "4.13.1"));
    EXPECT_FALSE(SameMajorMinorVersion("4.1", "4.0.1000"));
}

TEST(VersionText, VersionStrToInt) {
    // The parts weigh 100000000, 1000000, 10000 and 1, so 4.0.3.1234 gives 400000000 + 30000 +
    // 1234. A major of 21 still fits in int32_t, while 22 comes out as -2094967296.
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"4.0.3.1234", 400031234}, {"", 0},        {"4", 400000000},     {"4.x.3", 400030000},
        {"21.0.0.0", 2100000000},  {"22.0.0.0", static_cast<int32_t>(2200000000u)},  // wraps at 32 bits
        {"4.1.2.3.9", 401020003},
    };
    for (const Case& c : cases) EXPECT_EQ(VersionStrToInt(c.text), c.value) << c.text;
}

// ---- The version section in real files -------------------------------------

TEST(VersionInfo, ReadsTheSectionOfItsOwnProgram) {
    const TVersionInfo& info = ProgramVersionInfo();
    ASSERT_TRUE(info.IsValid()) << info.PathName();
    EXPECT_EQ(info.PathName(), fs::read_symlink("/proc/self/exe").string());
    EXPECT_GT(info.InfoSize(), 0u);
    EXPECT_EQ(info.GetFileVersion(), KX_PROJECT_VERSION);
    EXPECT_EQ(info.GetProductVersion(), KX_PROJECT_VERSION);
    EXPECT_EQ(info.GetProductName(), "Kartex test");
    // The value contains the separator itself, so a record must be split at its first '=' only.
    EXPECT_EQ(info.GetStringValue("COMMENTS"), "with = in the value");
    // Both default to the name of the test program.
    const std::string program = fs::read_symlink("/proc/self/exe").filename().string();
    EXPECT_EQ(info.GetInternalName(), program);
    EXPECT_EQ(info.GetStringValue("OriginalFilename"), program);
    EXPECT_EQ(info.GetStringValue("Missing"), "");
    EXPECT_EQ(info.GetTranslationText(), "040504E2");
    // The text shows the low word 0x0405 first, then the high word 0x04E2.
    EXPECT_EQ(info.GetTranslation(), 0x04E20405u);
    ASSERT_TRUE(info.GetFixedInfo());
    EXPECT_EQ(info.GetFileVersionRec(), StrToVersionRec(KX_PROJECT_VERSION));
    // VersionRecToStr prints four numbers, so KX_PROJECT_VERSION must be written with four: 4.0
    // would come back as 4.0.0.0.
    EXPECT_EQ(VersionRecToStr(info.GetProductVersionRec()), KX_PROJECT_VERSION);
    EXPECT_DOUBLE_EQ(info.GetFileDate(), GetFileDateTime(info.PathName()));
    EXPECT_GT(info.GetFileDate(), 0);

    int major = 0, minor = 0, release = 0, build = 0;
    ASSERT_TRUE(ParseVersionText(KX_PROJECT_VERSION, major, minor, release, build));
    // Only major and minor decide, so the third part may be anything.
    EXPECT_TRUE(IsProgramVersion(std::to_string(major) + "." + std::to_string(minor) + ".99"));
    EXPECT_FALSE(IsProgramVersion(std::to_string(major) + "." + std::to_string(minor + 1)));
}

TEST(VersionInfo, ReadsASharedLibraryThatFindsItself) {
    // Symbolic links are resolved because the path is compared as text with the one the library
    // reports for itself.
    const std::string library = fs::canonical(KX_VERSION_FIXTURE).string();
    TVersionInfo info(library);
    ASSERT_TRUE(info.IsValid());
    EXPECT_EQ(info.GetStringValue("SRV_PLUGIN"), "1");
    EXPECT_EQ(info.GetFileVersion(), "4.12.9.77");  // the string value wins
    EXPECT_EQ(VersionRecToStr(info.GetFileVersionRec()), KX_PROJECT_VERSION);
    EXPECT_EQ(info.GetFileDescription(), "Version fixture");
    EXPECT_EQ(info.GetStringValue("OriginalFilename"), fs::path(library).filename().string());

    // Inside the library the running module is the library's own file.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    auto modulePath = reinterpret_cast<const char* (*)()>(::dlsym(handle, "KxVersionFixtureModulePath"));
    ASSERT_NE(modulePath, nullptr);
    // The pointer leads into a static string of the library, so it is copied and compared before
    // dlclose can unload it.
    EXPECT_EQ(std::string(modulePath()), library);
    ::dlclose(handle);
}

TEST(VersionInfo, FilesWithoutVersionInformation) {
    TempDir t;
    WriteFile(t / "text.txt", "FileVersion=1.2.3.4\n");
    // A text that merely looks like a record, a missing file, a directory and a program without
    // the section must all give empty results instead of an exception.
    const std::string files[] = {(t / "text.txt").string(), (t / "missing").string(), t.str(), "/bin/sh"};
    for (const std::string& file : files) {
        TVersionInfo info(file);
        EXPECT_FALSE(info.IsValid()) << file;
        EXPECT_EQ(info.InfoSize(), 0u);
        EXPECT_EQ(info.GetFileVersion(), "");
        EXPECT_EQ(info.GetProductVersion(), "");
        EXPECT_EQ(info.GetProductName(), "");
        EXPECT_FALSE(info.GetTranslation());
        EXPECT_EQ(info.GetTranslationText(), "");
        EXPECT_FALSE(info.GetFixedInfo());
        EXPECT_EQ(info.GetFileVersionRec(), TVersionRec{});
    }
    EXPECT_EQ(TVersionInfo((t / "missing").string()).GetFileDate(), 0);
}

// ---- The section reader on hand-made and damaged files ----------------------

struct TFakeSection {
    std::string name;
    // Section type in ELF numbering: 1 for program data, 3 for a string table, 8 for a section
    // that takes no space in the file.
    uint32_t type;
    std::string data;
};

// Overwrites bytes in place, so b must already reach at + width. With width 2, 0x1234 is written
// as 34 12 when little is set and as 12 34 otherwise.
void Put(std::string& b, size_t at, uint64_t value, size_t width, bool little) {
    for (size_t i = 0; i < width; ++i) {
        const size_t shift = 8 * (little ? i : width - 1 - i);
        b[at + i] = static_cast<char>((value >> shift) & 0xFF);
    }
}

// An ELF file of header, section contents, section names and section table.
std::string MakeElf(bool is64, bool little, const std::vector<TFakeSection>& sections) {
    const size_t headerSize = is64 ? 64 : 52, entSize = is64 ? 64 : 40, word = is64 ? 8 : 4;
    std::string out(headerSize, '\0');
    // The literal is split because in "\x7FELF" the E would be read as another hex digit.
    out.replace(0, 4, "\x7F" "ELF");
    out[4] = is64 ? 2 : 1;
    out[5] = little ? 1 : 2;
    out[6] = 1;
    std::vector<TFakeSection> all = sections;
    // ELF reserves entry 0 for an empty section, so the first section passed in becomes entry 1.
    all.insert(all.begin(), TFakeSection{"", 0, ""});
    all.push_back({".shstrtab", 3, ""});
    std::string names(1, '\0');
    std::vector<size_t> nameAt, dataAt;
    for (TFakeSection& s : all) {
        nameAt.push_back(names.size());
        names += s.name + std::string(1, '\0');
    }
    // The name table holds its own name too, so it is complete only after the loop, and it must be
    // in place before the data is laid out.
    all.back().data = names;
    for (const TFakeSection& s : all) {
        dataAt.push_back(out.size());
        out += s.data;
    }
    const size_t shoff = out.size();
    out.append(all.size() * entSize, '\0');
    for (size_t i = 0; i < all.size(); ++i) {
        const size_t e = shoff + i * entSize;
        Put(out, e, nameAt[i], 4, little);
        Put(out, e + 4, all[i].type, 4, little);
        // The offset and size fields lie at different places in 64-bit and 32-bit entries; the
        // entry fields not written here stay zero.
        Put(out, e + (is64 ? 24 : 16), dataAt[i], word, little);
        Put(out, e + (is64 ? 32 : 20), all[i].data.size(), word, little);
    }
    Put(out, is64 ? 0x28 : 0x20, shoff, word, little);
    Put(out, is64 ? 0x3A : 0x2E, entSize, 2, little);
    Put(out, is64 ? 0x3C : 0x30, all.size(), 2, little);
    Put(out, is64 ? 0x3E : 0x32, all.size() - 1, 2, little);
    return out;
}

TEST(ElfSection, ReadsEveryClassAndByteOrder) {
    TempDir t;
    static const char raw[] = "FileVersion=1.2.3.4\r\nProductName=Ž\n\0\0FileVersion=9.9\nSRV_PLUGIN=1";
    // The length is given because the text contains zero bytes, where a plain conversion would
    // stop. Records behind them must still be found, as SRV_PLUGIN shows.
    const std::string data(raw, sizeof raw - 1);
    for (bool is64 : {false, true}) {
        for (bool little : {false, true}) {
            const std::string file = (t / ("f" + std::to_string(is64) + std::to_string(little))).string();
            WriteFile(file, MakeElf(is64, little, {{".text", 1, "code"}, {".kxver", 1, data}, {".bss", 8, ""}}));
            std::string bytes, error;
            ASSERT_TRUE(ReadElfSection(file, ".kxver", bytes, &error)) << error;
            EXPECT_EQ(bytes, data);
            EXPECT_FALSE(ReadElfSection(file, ".kxve", bytes, &error));
            EXPECT_FALSE(ReadElfSection(file, ".bss", bytes, &error));  // no data in the file
            TVersionInfo info(file);
            EXPECT_EQ(info.GetFileVersion(), "1.2.3.4");  // the first value of a name wins
            EXPECT_EQ(info.GetProductName(), "Ž");
            EXPECT_EQ(info.GetStringValue("SRV_PLUGIN"), "1");
            EXPECT_FALSE(info.GetFixedInfo());
        }
    }
}

TEST(ElfSection, DamagedFilesAreRefusedNotOverread) {
    TempDir t;
    const std::string good = MakeElf(true, true, {{".kxver", 1, "A=1\n"}});
    // The file ends with three 64-byte entries: the empty one, .kxver and .shstrtab. So shoff + 64
    // is the entry of .kxver, with its data offset 24 bytes in and its size 32 bytes in.
    const size_t shoff = good.size() - 3 * 64;
    struct Case {
        const char* what;
        // Two cases test the range check closely. With the offset at good.size() - 2, the 4 bytes
        // of data end 2 bytes too far. With the size ~0, the end overflows from 64 to 63 and looks
        // as if it were inside the file.
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated header", good.substr(0, 40)},
        {"truncated section table", good.substr(0, good.size() - 10)},
        {"section table far away", [&] { std::string b = good; Put(b, 0x28, 1ull << 60, 8, true); return b; }()},
        {"entry size too small", [&] { std::string b = good; Put(b, 0x3A, 16, 2, true); return b; }()},
        {"name table index out of range", [&] { std::string b = good; Put(b, 0x3E, 7, 2, true); return b; }()},
        {"name offset out of range", [&] { std::string b = good; Put(b, shoff + 64, 999999, 4, true); return b; }()},
        {"data beyond the end", [&] { std::string b = good; Put(b, shoff + 64 + 24, good.size() - 2, 8, true); return b; }()},
        {"size wraps around", [&] { std::string b = good; Put(b, shoff + 64 + 32, ~0ull, 8, true); return b; }()},
        {"no section table", [&] { std::string b = good; Put(b, 0x28, 0, 8, true); return b; }()},
        {"bad class", [&] { std::string b = good; b[4] = 7; return b; }()},
        {"huge extended count", [&] {
             std::string b = good;
             // A count of 0 in the header means that the real count is in the size field of entry
             // 0. With 2^40 there, the table would need 2^46 bytes, far more than the file has.
             Put(b, 0x3C, 0, 2, true);
             Put(b, shoff + 32, 1ull << 40, 8, true);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        const std::string file = (t / "damaged").string();
        WriteFile(file, c.bytes);
        // Filled beforehand to show that a failed read clears the output instead of leaving old
        // contents.
        std::string bytes = "stale", error;
        EXPECT_FALSE(ReadElfSection(file, ".kxver", bytes, &error)) << c.what;
        EXPECT_EQ(bytes, "") << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_FALSE(TVersionInfo(file).IsValid()) << c.what;
    }
    // The undamaged original reads, so each case above fails for its own reason.
    WriteFile(t / "good", good);
    std::string bytes;
    EXPECT_TRUE(ReadElfSection((t / "good").string(), ".kxver", bytes));
}

}  // namespace
}  // namespace kx
