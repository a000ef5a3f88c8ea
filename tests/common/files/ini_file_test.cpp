#include "common/files/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

const char* const kSample =
    "Orphan=before any section\n"
    "[Server]\n"
    "Port = 4050 \n"
    "; Port=1\n"
    "Addr=0.0.0.0\n"
    "Path=\"C:\\Program Files\\x\"\n"
    "Formula=a=b=c\n"
    "port=9999\n"
    "NoEquals\n"
    "\n"
    "[ server ]\n"
    "Extra=second section of the same name\n"
    "[Client]\n"
    "CloseToTray=1\n"
    "Empty=\n";

TEST(IniFile, ReadingFollowsThePrivateProfileRules) {
    const TIniDocument doc = TIniDocument::FromText(kSample);
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    } cases[] = {
        {"Server", "Port", "4050"},                   // blanks around key and value dropped
        {"SERVER", "PORT", "4050"},                   // ASCII case ignored; the first key wins
        {" server ", " port ", "4050"},               // blanks around names ignored
        {"Server", "Addr", "0.0.0.0"},
        {"Server", "Path", "\"C:\\Program Files\\x\""},  // quotes kept as stored
        {"Server", "Formula", "a=b=c"},               // the first '=' splits
        {"Server", "Extra", std::nullopt},            // only the first section of a name counts
        {"Server", "NoEquals", std::nullopt},
        {"Server", "; Port", std::nullopt},
        {"Client", "Empty", ""},
        {"Client", "Missing", std::nullopt},
        {"Missing", "Port", std::nullopt},
        {"", "Orphan", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(doc.Find(c.section, c.key), c.value) << c.section << "/" << c.key;
    EXPECT_EQ(doc.ReadString("Client", "Missing", "dflt"), "dflt");
    EXPECT_EQ(doc.ReadSections(), (std::vector<std::string>{"Server", "Client"}));
    auto values = doc.ReadSectionValues("server");
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"Port", "4050"}));
}

TEST(IniFile, NumbersAndBooleans) {
    struct Case {
        const char* text;
        int32_t integer;  // read with default -99
        bool boolean;     // read with default true
    } cases[] = {
        {"42", 42, true},         {" -7 ", -7, true},       {"0", 0, false},
        {"0x1F", 31, true},       {"$ff", 255, true},       {"0xFFFFFFFF", -1, true},
        {"2147483647", 2147483647, true},                   {"-2147483648", INT32_MIN, true},
        {"2147483648", -99, true}, {"12abc", -99, true},    {"", -99, true},
        {"0x", -99, true},        {"true", -99, true},      {"FALSE", -99, false},
        {"yes", -99, true},
    };
    for (const Case& c : cases) {
        TIniDocument doc;
        doc.WriteString("S", "K", c.text);
        EXPECT_EQ(doc.ReadInteger("S", "K", -99), c.integer) << c.text;
        EXPECT_EQ(doc.ReadBool("S", "K", true), c.boolean) << c.text;
    }
    TIniDocument doc;
    doc.WriteBool("S", "B", true);
    doc.WriteInteger("S", "I", -5);
    EXPECT_EQ(doc.ToText(), "[S]\nB=1\nI=-5\n");
    EXPECT_FALSE(doc.ReadBool("S", "Missing", false));
}

TEST(IniFile, WritingKeepsTheRestOfTheFile) {
    TIniDocument doc = TIniDocument::FromText(kSample);
    doc.WriteString("SERVER", "PORT", "5000");      // in place, spelling of the file kept
    doc.WriteString("server", "LogPath", "/var/log/kx");  // after the section's last key
    doc.WriteString("Misc", "Language", "czech.xml");     // new section at the end
    EXPECT_TRUE(doc.DeleteKey("Client", "empty"));
    EXPECT_FALSE(doc.DeleteKey("Client", "empty"));
    EXPECT_EQ(doc.ToText(),
              "Orphan=before any section\n"
              "[Server]\n"
              "Port=5000\n"
              "; Port=1\n"
              "Addr=0.0.0.0\n"
              "Path=\"C:\\Program Files\\x\"\n"
              "Formula=a=b=c\n"
              "port=9999\n"
              "LogPath=/var/log/kx\n"
              "NoEquals\n"
              "\n"
              "[ server ]\n"
              "Extra=second section of the same name\n"
              "[Client]\n"
              "CloseToTray=1\n"
              "[Misc]\n"
              "Language=czech.xml\n");
    EXPECT_TRUE(doc.EraseSection("SERVER"));  // both sections of that name
    EXPECT_EQ(doc.ReadSections(), (std::vector<std::string>{"Client", "Misc"}));
}

TEST(IniFile, LineEndsByteOrderMarkAndCodePageSurvive) {
    TIniDocument crlf = TIniDocument::FromText("[A]\r\nk=v\r\n");
    EXPECT_EQ(crlf.ReadString("a", "K", ""), "v");
    crlf.WriteString("A", "n", "w");
    EXPECT_EQ(crlf.ToText(), "[A]\r\nk=v\r\nn=w\r\n");

    TIniDocument bom = TIniDocument::FromText("\xEF\xBB\xBF[A]\nk=v\n");
    EXPECT_EQ(bom.ReadString("A", "k", ""), "v");
    EXPECT_EQ(bom.ToText(), "\xEF\xBB\xBF[A]\nk=v\n");

    // A Windows file in windows-1250: read as UTF-8 text, written back in it.
    TIniDocument win = TIniDocument::FromText("[Lid\xE9]\nJm\xE9no=\x8Elu\x9Dou\xE8k\xFD\n");
    EXPECT_EQ(win.ReadString("Lidé", "Jméno", ""), "Žluťoučký");
    win.WriteString("Lidé", "Město", "Brno");
    EXPECT_EQ(win.ToText(), "[Lid\xE9]\nJm\xE9no=\x8Elu\x9Dou\xE8k\xFD\nM\xECsto=Brno\n");
    // A character the code page lacks turns the file into UTF-8 instead of '?'.
    win.WriteString("Lidé", "Znak", "日");
    EXPECT_EQ(win.ToText(), "[Lidé]\nJméno=Žluťoučký\nMěsto=Brno\nZnak=日\n");
}

TEST(IniFile, UnwritableNamesAndValuesAreRefused) {
    TempDir t;
    const std::string file = (t / "a.ini").string();
    IniWriteString(file, "S", "K", "v");
    const std::string before = ReadFile(file);
    struct Case {
        const char* section;
        const char* key;
        std::string value;
    } cases[] = {
        {"S", "K", "two\nlines"}, {"S", "K", "cr\rhere"}, {"S", "K", std::string("nul\0", 4)},
        {"S", "K=X", "v"},        {"S", "", "v"},         {"S", " ", "v"},
        {"S", ";K", "v"},         {"S", "[K", "v"},       {"S]", "K", "v"},
        {"", "K", "v"},           {"S\nT", "K", "v"},     {"S", "K", "\xC3("},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(IniWriteString(file, c.section, c.key, c.value), EIniError) << c.section << "/" << c.key;
    }
    EXPECT_EQ(ReadFile(file), before);
}

// A NUL byte in a stored value (a damaged file) reads as empty, so what was
// read can always be written back, and the write cleans the file.
TEST(IniFile, AValueWithANulByteReadsAsEmpty) {
    TIniDocument doc = TIniDocument::FromText(std::string("[Misc]\nPPTemplate=a\0b\nOther=x\n", 30));
    EXPECT_TRUE(doc.ValueExists("Misc", "PPTemplate"));
    EXPECT_EQ(doc.ReadString("Misc", "PPTemplate", "dflt"), "");
    EXPECT_EQ(doc.ReadSectionValues("Misc"),
              (std::vector<std::pair<std::string, std::string>>{{"PPTemplate", ""}, {"Other", "x"}}));
    EXPECT_NO_THROW(doc.WriteString("Misc", "PPTemplate", doc.ReadString("Misc", "PPTemplate", "")));
    EXPECT_EQ(doc.ToText(), "[Misc]\nPPTemplate=\nOther=x\n");
}

TEST(IniFile, FilesAreReplacedAtomicallyWithTheRightMode) {
    TempDir t;
    ::umask(022);
    const std::string shared = (t / "shared.ini").string();
    const std::string secret = (t / "conf/ProductSrv.ini").string();  // folder made on the way
    EXPECT_TRUE(IniWriteString(shared, "S", "K", "v"));
    EXPECT_TRUE(IniWriteString(secret, "Server", "Password", "x", TFileAccess::Private));
    auto mode = [](const std::string& f) { return fs::status(f).permissions() & fs::perms::mask; };
    EXPECT_EQ(mode(shared), fs::perms(0644));
    EXPECT_EQ(mode(secret), fs::perms(0600));

    // An existing file keeps its mode, whatever the caller asks.
    fs::permissions(shared, fs::perms(0640));
    IniWriteString(shared, "S", "K", "w", TFileAccess::Private);
    EXPECT_EQ(mode(shared), fs::perms(0640));
    IniWriteString(secret, "Server", "Password", "y");
    EXPECT_EQ(mode(secret), fs::perms(0600));

    // A linked settings file stays a link; no temporary file is left behind.
    fs::rename(shared, t / "real.ini");
    fs::create_symlink(t / "real.ini", shared);
    IniWriteInteger(shared, "S", "N", 7);
    EXPECT_TRUE(fs::is_symlink(shared));
    EXPECT_EQ(IniReadInteger((t / "real.ini").string(), "S", "N", 0), 7);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(t.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"conf", "real.ini", "shared.ini"}));
}

TEST(IniFile, FailuresRaiseOnWriteAndGiveDefaultsOnRead) {
    TempDir t;
    fs::create_directories(t / "dir.ini");
    const std::string dir = (t / "dir.ini").string();
    EXPECT_EQ(IniReadString(dir, "S", "K", "dflt"), "dflt");
    EXPECT_EQ(IniReadInteger((t / "none.ini").string(), "S", "K", 5), 5);
    EXPECT_TRUE(IniReadBool((t / "none.ini").string(), "S", "K", true));
    EXPECT_THROW(IniWriteString(dir, "S", "K", "v"), EIniError);
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_FALSE(fs::exists(t / "none.ini"));  // reads create nothing
}

TEST(IniFile, ConcurrentWritersLoseNothing) {
    TempDir t;
    const std::string file = (t / "shared.ini").string();
    constexpr int kKeys = 40;
    auto writer = [&](const char* section) {
        for (int i = 0; i < kKeys; ++i) IniWriteInteger(file, section, "K" + std::to_string(i), i);
    };
    std::thread a(writer, "A"), b(writer, "B");
    a.join();
    b.join();
    const TIniDocument doc = TIniDocument::Load(file);
    for (const char* section : {"A", "B"}) {
        for (int i = 0; i < kKeys; ++i) EXPECT_EQ(doc.ReadInteger(section, "K" + std::to_string(i), -1), i);
    }
}

}  // namespace
}  // namespace kx
