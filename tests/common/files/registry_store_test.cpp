#include "common/files/registry_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/files/ini_file.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;
using test::TestFolderRoots;
using test::WriteFile;

constexpr TRegRoot kUser = TRegRoot::CurrentUser;
constexpr TRegRoot kMachine = TRegRoot::LocalMachine;

TEST(RegistryStore, RootsLiveInTheirOwnFiles) {
    TestFolderRoots roots;
    EXPECT_EQ(RegistryFileName(kUser), (roots.user() / "Registry.ini").string());
    EXPECT_EQ(RegistryFileName(kMachine), (roots.common() / "Registry.ini").string());
    EXPECT_EQ(RegistryFileName(TRegRoot::ClassesRoot), RegistryFileName(kMachine));

    EXPECT_TRUE(RegWriteStringEx(kUser, "Software\\Kartex", "Last", "user value"));
    EXPECT_TRUE(RegWriteStringEx(kMachine, "Software\\Kartex", "Last", "machine value"));
    EXPECT_EQ(RegReadStringEx(kUser, "Software\\Kartex", "Last", ""), "user value");
    EXPECT_EQ(RegReadStringEx(kMachine, "Software\\Kartex", "Last", ""), "machine value");
    EXPECT_EQ(fs::status(RegistryFileName(kUser)).permissions() & fs::perms::mask, fs::perms(0600));
}

TEST(RegistryStore, KeysAndValueNamesIgnoreCaseAndOneLeadingBackslash) {
    TestFolderRoots roots;
    ASSERT_TRUE(RegWriteIntegerEx(kUser, "\\Software\\X\\Deep", "Count", 12));
    struct Case {
        const char* key;
        bool exists;
    } cases[] = {
        {"Software\\X\\Deep", true}, {"\\Software\\X\\Deep", true}, {"SOFTWARE\\x\\deep", true},
        {"Software\\X", true},       {"Software", true},            {"Software\\X\\", true},
        {"Software\\X\\De", false},  {"Soft", false},               {"Software\\\\X", false},
        {"\\\\Software", false},     {"", true},
    };
    for (const Case& c : cases) EXPECT_EQ(RegKeyExistsEx(kUser, c.key), c.exists) << c.key;
    EXPECT_EQ(RegReadIntegerEx(kUser, "software\\x\\DEEP", "COUNT", -1), 12);
    EXPECT_FALSE(RegKeyExistsEx(kMachine, "Software"));
}

TEST(RegistryStore, ReadersGiveTheDefaultOnAnyMismatch) {
    TestFolderRoots roots;
    RegWriteStringEx(kUser, "K", "Text", "12");
    RegWriteIntegerEx(kUser, "K", "Number", -7);
    EXPECT_EQ(RegReadIntegerEx(kUser, "K", "Text", 99), 99);     // a text is not a number
    EXPECT_EQ(RegReadStringEx(kUser, "K", "Number", "d"), "d");  // nor the reverse
    EXPECT_EQ(RegReadIntegerEx(kUser, "K", "Number", 99), -7);
    EXPECT_EQ(RegReadStringEx(kUser, "K", "Missing", "d"), "d");
    EXPECT_EQ(RegReadStringEx(kUser, "Missing", "Text", "d"), "d");
    EXPECT_EQ(RegReadStringEx(kUser, "", "Text", "d"), "d");

    // A hand-broken store file still reads; broken lines give defaults.
    WriteFile(RegistryFileName(kUser), "[K]\nText=12\nNumber=d:seven\nGood=s:yes\n");
    EXPECT_EQ(RegReadStringEx(kUser, "K", "Text", "d"), "d");
    EXPECT_EQ(RegReadIntegerEx(kUser, "K", "Number", 5), 5);
    EXPECT_EQ(RegReadStringEx(kUser, "K", "Good", ""), "yes");
}

TEST(RegistryStore, AnyNameAndValueRoundTrips) {
    TestFolderRoots roots;
    struct Case {
        std::string key, name, value;
    } cases[] = {
        {"A", "", "the default value"},
        {"A", "@", "a value named @"},
        {"A", "x=y", "a=b"},
        {"A", "; not a comment", "[not a section]"},
        {"A", "[bracket", "100%"},
        {"A", " padded ", "  padded value\t"},
        {"A", "lines", "one\ntwo\r\nthree"},
        {"Odd]Key\\ and%", "v", "%41"},
        {" Blank\\Key ", "v", "w"},
        {"A", "ŽLUŤ", "žluťoučký kůň"},
    };
    for (const Case& c : cases) ASSERT_TRUE(RegWriteStringEx(kUser, c.key, c.name, c.value)) << c.name;
    for (const Case& c : cases) EXPECT_EQ(RegReadStringEx(kUser, c.key, c.name, "?"), c.value) << c.name;

    std::vector<std::string> names{"kept"};
    RegGetValueNames(kUser, "a", names);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "", "@", "x=y", "; not a comment", "[bracket", " padded ",
                                               "lines", "ŽLUŤ"}));
    // The file stays a plain INI file that our INI reader takes line by line.
    TIniDocument doc = TIniDocument::Load(RegistryFileName(kUser));
    EXPECT_EQ(doc.ReadSections().size(), 3u);
}

TEST(RegistryStore, KeyAndValueListsAndDeletion) {
    TestFolderRoots roots;
    for (const char* key : {"Software\\b\\x", "Software\\A", "Software\\B\\y", "Software\\c", "Softwarez\\q"}) {
        RegWriteIntegerEx(kUser, key, "n", 1);
    }
    RegWriteIntegerEx(kUser, "Software", "first", 1);
    RegWriteIntegerEx(kUser, "Software", "second", 2);

    std::vector<std::string> keys;
    RegGetKeyNames(kUser, "\\Software", keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "b", "c"}));
    keys.clear();
    RegGetKeyNames(kUser, "", keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"Software", "Softwarez"}));
    std::vector<std::string> untouched{"x"};
    RegGetKeyNames(kUser, "Nothing", untouched);
    RegGetValueNames(kUser, "Nothing", untouched);
    EXPECT_EQ(untouched, std::vector<std::string>{"x"});

    std::vector<std::string> values;
    RegGetValueNames(kUser, "software", values);
    EXPECT_EQ(values, (std::vector<std::string>{"first", "second"}));

    EXPECT_TRUE(RegDeleteValueEx(kUser, "Software", "FIRST"));
    EXPECT_FALSE(RegDeleteValueEx(kUser, "Software", "first"));
    EXPECT_FALSE(RegDeleteValueEx(kUser, "Missing\\Key", "first"));
    EXPECT_EQ(RegReadIntegerEx(kUser, "Software", "second", 0), 2);
}

TEST(RegistryStore, FailuresAreFalseNeverExceptions) {
    TestFolderRoots roots;
    WriteFile(roots.root() / "blocker", "x");
    ScopedEnv common("KX_COMMON_DIR", (roots.root() / "blocker" / "sub").string());
    EXPECT_FALSE(RegWriteStringEx(kMachine, "Software\\X", "v", "w"));
    EXPECT_FALSE(RegWriteIntegerEx(kMachine, "Software\\X", "v", 1));
    EXPECT_FALSE(RegDeleteValueEx(kMachine, "Software\\X", "v"));
    EXPECT_EQ(RegReadStringEx(kMachine, "Software\\X", "v", "d"), "d");
    EXPECT_FALSE(RegWriteStringEx(kUser, "", "v", "w"));          // no values on the root itself
    EXPECT_FALSE(RegWriteStringEx(kUser, "a\\\\b", "v", "w"));    // an empty key part
    EXPECT_FALSE(RegWriteStringEx(kUser, "K", "v", "\xC3("));     // broken UTF-8
}

TEST(RegistryStore, RegisteredOwner) {
    TestFolderRoots roots;
    EXPECT_EQ(GetRegisteredOwner(), "");
    RegWriteStringEx(kMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion", "RegisteredOwner", "Jana");
    RegWriteStringEx(kMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion", "RegisteredOrganization", "Firma");
    EXPECT_EQ(GetRegisteredOwner(), "Jana");
    EXPECT_EQ(GetRegisteredOrganization(), "Firma");
    EXPECT_TRUE(IsWindowsNT());
}

}  // namespace
}  // namespace kx
