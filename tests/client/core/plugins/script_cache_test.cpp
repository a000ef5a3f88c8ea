// Local script files: names, kinds and headers, methods and their
// parameters, the load order of a folder, switched-off scripts, files that
// cannot be read, and the compiled script's release.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "client/core/plugins/script_cache.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// Feeds script texts and files to the script item and cache classes and checks what they read from
// them. Free functions for kinds, prefixes, new texts and file names are tested first, then single
// items loaded from text. A fixture then writes a script folder and a settings folder and loads a
// cache from them, looking scripts up by the keys and kinds the earlier tests establish. The last
// test counts handler calls and destructions separately, because a script can be freed without its
// handler being called.
struct TKindCase {
    const char* fileName;
    TScriptKind kind;
};

TEST(ScriptCacheKinds, ExtensionsAndLanguages) {
    // Case does not matter, and the extension is taken from the last part of the path: "dir.pas/x"
    // has none, so its kind is 0.
    for (const TKindCase& c : std::vector<TKindCase>{
             {"Tools.PAS", 1}, {"a.js", 2}, {"b.VbS", 3}, {"c.txt", 0}, {"noext", 0}, {"dir.pas/x", 0}}) {
        EXPECT_EQ(ScriptKindFromExtension(c.fileName), c.kind) << c.fileName;
    }
    EXPECT_EQ(ScriptKindFromLanguage("PASCALSCRIPT"), 1);
    EXPECT_EQ(ScriptKindFromLanguage("javascript"), 2);
    EXPECT_EQ(ScriptKindFromLanguage("VBScript"), 3);
    EXPECT_EQ(ScriptKindFromLanguage("Basic"), 0);
    EXPECT_EQ(ScriptLanguageName(1), "PascalScript");
    EXPECT_EQ(ScriptLanguageName(3), "VBScript");
    // A number without a language still gets a name, the fallback SimpleScript.
    EXPECT_EQ(ScriptLanguageName(9), "SimpleScript");
}

TEST(ScriptCacheKinds, LanguagePrefix) {
    struct TCase {
        std::string text;
        bool split;
        TScriptKind kind;
        std::string rest;
    };
    // The text is cut at the first colon, so "JavaScript:a:b" leaves "a:b". An unknown language or
    // an empty prefix splits nothing and leaves both arguments as they were.
    for (const TCase& c : std::vector<TCase>{
             {"PascalScript:begin end.", true, 1, "begin end."},
             {"vbscript:Sub Main", true, 3, "Sub Main"},
             {"JavaScript:a:b", true, 2, "a:b"},
             {"basic:x", false, 7, "basic:x"},
             {":pascalscript", false, 7, ":pascalscript"},
             {"no colon", false, 7, "no colon"},
         }) {
        std::string text = c.text;
        // 7 is the kind of no language here, so finding it afterwards proves that a failed split
        // did not write to it.
        TScriptKind kind = 7;
        EXPECT_EQ(SplitLanguagePrefix(text, kind), c.split) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(ScriptCacheKinds, NewScriptTexts) {
    EXPECT_EQ(NewScriptText(1, "CZ", "Tools", "Sklad"),
              "// Name=Tools\r\n// SOL_ID=\r\n// Cathegory=Sklad\r\n// Description=\r\n// LangID=CZ\r\n"
              "// Version=\r\n// \r\n\r\n// Main\r\nprocedure Main;\r\nbegin\r\n\r\nend;\r\n\r\nbegin\r\n"
              "  Main;\r\nend.\r\n");
    // VBScript gets the apostrophe as its comment sign, and an empty name is written as "?".
    EXPECT_EQ(NewScriptText(3, "", "", ""),
              "' Name=?\r\n' SOL_ID=\r\n' Cathegory=\r\n' Description=\r\n' LangID=\r\n' Version=\r\n' \r\n\r\n"
              "' Main\r\nSub Main\r\n\r\nEnd Sub\r\n");
    EXPECT_TRUE(NewScriptText(2, "", "x", "").ends_with("// Main\r\nfunction Main()\r\n{\r\n\r\n}\r\n"));
    // A new script reads back with its name and its main routine.
    TScriptItem item;
    item.LoadFromText(NewScriptText(1, "EN", "Tools", "Sklad"), "Tools.pas");
    EXPECT_EQ(item.Name, "Tools");
    EXPECT_EQ(item.Cathegory, "Sklad");
    EXPECT_EQ(item.LangID, "EN");
    // The template also calls Main from its closing block; that line is a call without a keyword
    // and must not count as a second method.
    ASSERT_EQ(item.MethodCount(), 1);
    EXPECT_EQ(item.Method(0)->Name, "Main");
    // The description is the comment line directly above the routine, here "// Main".
    EXPECT_EQ(item.Method(0)->Description, "Main");
}

TEST(ScriptCacheKinds, SafeFileNames) {
    // These characters are dropped, not replaced, so the twelve letters close up.
    EXPECT_EQ(SafeScriptFileName("a/b\\c:d*e?f\"g<h>i|j;k,l"), "abcdefghijkl");
    // Other characters outside ASCII letters and digits become one underscore per character, not
    // per byte: "ř" and "í" take two bytes each in UTF-8 but give "__" together.
    EXPECT_EQ(SafeScriptFileName("Příjem zboží-1"), "P__jem_zbo___1");
    EXPECT_EQ(SafeScriptFileName(""), "");
}

TEST(ScriptCacheItem, NamesAndKindsFromTheFileName) {
    struct TCase {
        const char* fileName;
        TScriptKind kind;
        const char* key;
    };
    // The key ends at the first dot after the last slash while the kind comes from the last
    // extension, so "/s/my.tools.pas" has key "my" and kind 1. The key keeps its upper and lower
    // case.
    for (const TCase& c : std::vector<TCase>{{"/s/my.tools.pas", 1, "my"},
                                             {"Tools.PAS", 1, "Tools"},
                                             {"dir/a.js", 2, "a"},
                                             {"q.vbs", 3, "q"}}) {
        TScriptItem item;
        item.LoadFromText("begin end.", c.fileName);
        EXPECT_EQ(item.Kind, c.kind) << c.fileName;
        EXPECT_EQ(item.FileName, c.key) << c.fileName;
        EXPECT_EQ(item.Name, c.key) << c.fileName;  // no header: the key
    }
}

TEST(ScriptCacheItem, HeaderValues) {
    TScriptItem item;
    // The header accepts no space or several after the slashes and ignores the case of keys. A
    // value starts after the first "=", which keeps "Does = things" whole. Unknown keys and an
    // empty comment are passed over without ending the header; the blank line ends it, so Version
    // stays 1.2.
    item.LoadFromText(
        "// Name= X \r\n//SOL_ID=12\r\n//  cathegory=Sklad\r\n// Description=Does = things\r\n"
        "// LANGID=CZ\r\n// Version=1.2\r\n// UserName=jan\r\n// Window=TfrmMain\r\n// EventID=7\r\n"
        "// Unknown=9\r\n//\r\n// Name=Late\r\n\r\n// Version=after the header\r\nbegin end.\r\n",
        "t.pas");
    EXPECT_EQ(item.Name, "Late");  // a later header line wins
    EXPECT_EQ(item.SOL_ID, "12");
    EXPECT_EQ(item.Cathegory, "Sklad");
    EXPECT_EQ(item.Description, "Does = things");
    EXPECT_EQ(item.LangID, "CZ");
    EXPECT_EQ(item.Version, "1.2");
    EXPECT_EQ(item.UserName, "jan");
    EXPECT_EQ(item.Window, "TfrmMain");
    EXPECT_EQ(item.EventID, "7");

    item.LoadFromText("// Name= X\r\nbegin end.", "t.pas");
    // Spaces around a value are trimmed, unlike those in a key, as the next load shows.
    EXPECT_EQ(item.Name, "X");
    item.LoadFromText("// Name =X\r\n' Version=3\r\n", "t.pas");
    // Each load starts afresh: the name falls back to the key "t" and does not stay "X" from the
    // load before. The apostrophe works as a comment sign in a Pascal file too.
    EXPECT_EQ(item.Name, "t");  // "Name " is no key
    EXPECT_EQ(item.Version, "3");
    item.LoadFromText(" // Name=X\r\n", "t.pas");
    EXPECT_EQ(item.Name, "t");  // an indented comment starts no header
}

TEST(ScriptCacheItem, Methods) {
    TScriptItem item;
    // Keywords of all the languages are recognised whatever the file's kind, so Sub counts in a
    // .pas file. The indented Inner is left out, and the two routines named Main are both kept. A
    // comment describes just the routine on the next line, so the second Main has no description.
    item.LoadFromText(
        "// Runs it\r\n"
        "procedure Run(Doc: String; Count: Integer);\r\n"
        "  procedure Inner(a: Integer);\r\n"
        "' The main one\r\n"
        "Sub Main\r\n"
        "function Main()\r\n"
        "FUNCTION Sum(a, b: Integer; var c: Double): Integer;\r\n"
        "procedure NoParams;\r\n"
        "x := 1;\r\n"
        "function Open(a: String\r\n",
        "m.pas");
    struct TExpected {
        const char* name;
        const char* params;
        const char* description;
    };
    // Types are cut from the parameters and modifiers stay: "a, b: Integer; var c: Double" becomes
    // "a,b,var c". A declaration without its closing bracket, like Open, still yields its
    // parameters.
    const std::vector<TExpected> expected{{"Run", "Doc,Count", "Runs it"}, {"Main", "", "The main one"},
                                          {"Main", "", ""},               {"Sum", "a,b,var c", ""},
                                          {"NoParams", "", ""},           {"Open", "a", ""}};
    ASSERT_EQ(item.MethodCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const TScriptMethod* m = item.Method(static_cast<int>(i));
        EXPECT_EQ(m->Name, expected[i].name) << i;
        EXPECT_EQ(m->Params, expected[i].params) << i;
        EXPECT_EQ(m->Description, expected[i].description) << i;
        EXPECT_EQ(m->Owner, &item);
    }
    // An index outside the list gives null at either end.
    EXPECT_EQ(item.Method(-1), nullptr);
    EXPECT_EQ(item.Method(item.MethodCount()), nullptr);
}

TEST(ScriptCacheItem, TextsWithoutAFileName) {
    TScriptCache cache;
    // An empty text makes no item, which is why the count at the end is 2.
    EXPECT_EQ(cache.AddText("", "x.pas"), nullptr);
    // ".pas" has no name part, so the key is made from the header's Name as a safe file name,
    // while Name itself keeps its letters and space. Without a header too, both fall back to "_".
    TScriptItem* named = cache.AddText("// Name=Příjem 2\r\nbegin end.", ".pas");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->FileName, "P__jem_2");
    EXPECT_EQ(named->Name, "Příjem 2");
    TScriptItem* unnamed = cache.AddText("begin end.", ".pas");
    EXPECT_EQ(unnamed->FileName, "_");
    EXPECT_EQ(unnamed->Name, "_");
    EXPECT_EQ(cache.Count(), 2);
}

TEST(ScriptCacheItem, EveryLineEnd) {
    for (const char* end : {"\r\n", "\n", "\r"}) {
        const std::string e = end;
        TScriptItem item;
        // The comment after the blank line lies outside the header. It must not set Version and
        // instead becomes the description of the function below it, which works only if the text
        // was split correctly at this line end.
        item.LoadFromText("// Name=Tools" + e + "// Runs it" + e + "procedure Run(a: Integer);" + e + e +
                              "// Version=after the header" + e + "function Sum(b: Integer): Integer;" + e,
                          "t.pas");
        // The line end is spelled out because the raw characters would not be readable in a
        // failure message.
        const std::string shown = e == "\r" ? "CR" : e == "\n" ? "LF" : "CR LF";
        EXPECT_EQ(item.Name, "Tools") << shown;
        EXPECT_EQ(item.Version, "") << shown;
        ASSERT_EQ(item.MethodCount(), 2) << shown;
        EXPECT_EQ(item.Method(0)->Name, "Run") << shown;
        EXPECT_EQ(item.Method(0)->Params, "a") << shown;
        EXPECT_EQ(item.Method(0)->Description, "Runs it") << shown;
        EXPECT_EQ(item.Method(1)->Name, "Sum") << shown;
        EXPECT_EQ(item.Method(1)->Description, "Version=after the header") << shown;
    }
}

TEST(ScriptCacheItem, FileBytesInTheAnsiCodePage) {
    test::TempDir dir;
    // The bytes F8 and ED are "ř" and "í" in the Windows-1250 code page. The escape stops by
    // itself before "j", which is no hex digit. The second file holds the same name in UTF-8
    // behind a byte order mark, and both must read the same.
    test::WriteFile(dir / "w.pas", "// Name=P\xF8\xEDjem\r\nbegin end.");
    test::WriteFile(dir / "u.pas", "\xEF\xBB\xBF// Name=Příjem\r\n");
    for (const char* file : {"w.pas", "u.pas"}) {
        TScriptItem item;
        item.LoadFromFile((dir / file).string());
        EXPECT_EQ(item.Name, "Příjem") << file;
    }
}

class ScriptCacheFolder : public ::testing::Test {
protected:
    void SetUp() override {
        scripts_ = dir_ / "Scripts";
        settings_ = dir_ / "User";
        fs::create_directories(scripts_);
        fs::create_directories(settings_);
        // Given before a test loads a folder, because the load decides which scripts are switched
        // off.
        cache_.SetSettingsFolder(settings_.string());
    }
    // The path may lead into subfolders, as "sub/deeper/d.vbs" does. The default text has neither
    // header nor routine, so the item's name is its key.
    void Write(const std::string& relative, const std::string& text = "begin end.") {
        test::WriteFile(scripts_ / relative, text);
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (int i = 0; i < cache_.Count(); ++i) {
            const TScriptItem* item = cache_.Item(i);
            // The extension is made from the item's kind. It tells apart items that share a key,
            // such as a.js and a.pas.
            keys.push_back(item->FileName + ScriptKindExtension(item->Kind));
        }
        return keys;
    }

    test::TempDir dir_;
    fs::path scripts_;
    fs::path settings_;
    TScriptCache cache_;
};

TEST_F(ScriptCacheFolder, LoadOrderAndShadowing) {
    Write("b.pas");
    Write("a.pas", "procedure Main;\r\nbegin end;");
    Write("a.js", "function Main()\r\n");
    Write("sub/c.pas");
    Write("sub/deeper/d.vbs");
    Write("z.vbs");
    Write("note.txt");
    Write("folder.pas/inner.js");
    ASSERT_TRUE(cache_.LoadFolder(scripts_.string()));
    // JavaScript comes first, then VBScript, then Pascal, and within a kind the subfolders come
    // before the folder's own files. note.txt is ignored, and folder.pas is entered as a folder
    // although it is named like a script.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"inner.js", "a.js", "d.vbs", "z.vbs", "c.pas", "a.pas", "b.pas"}));
    // The folder is kept with a closing slash whether or not it was given with one; the second
    // load below passes it with the slash.
    EXPECT_EQ(cache_.Folder(), scripts_.string() + "/");

    // Script keys are found without regard to case, method names only in their exact case. Two
    // items have the key "a", and the one earlier in the load order is returned.
    TScriptItem* a = cache_.FindScript("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Kind, 2);  // the JavaScript file shadows the Pascal one
    EXPECT_EQ(cache_.FindScript("tools"), nullptr);
    EXPECT_NE(cache_.FindScriptMethod("a", "Main"), nullptr);
    EXPECT_EQ(cache_.FindScriptMethod("a", "main"), nullptr);
    EXPECT_EQ(cache_.FindScriptMethod("none", "Main"), nullptr);
    EXPECT_EQ(TScriptCache::FindMethod(nullptr, "Main"), nullptr);

    // Loading again starts afresh.
    fs::remove(scripts_ / "a.js");
    ASSERT_TRUE(cache_.LoadFolder(scripts_.string() + "/"));
    EXPECT_EQ(cache_.FindScript("a")->Kind, 1);
    // Seven items were loaded before and a.js is gone; six shows that the second load did not add
    // to the first.
    EXPECT_EQ(cache_.Count(), 6);
}

TEST_F(ScriptCacheFolder, SwitchedOffScripts) {
    for (const char* file : {"Tools.pas", "On.pas", "Other.pas", "Web.js", "Plain.vbs"}) Write(file);
    // Entries are full file names compared without case, so tools.PAS switches off Tools.pas but
    // Plain.pas does not touch Plain.vbs. The value 1 switches a script off, with spaces around it
    // allowed; 0 and "yes" leave it on.
    test::WriteFile(settings_ / "_ScrMng_.ini",
                    "[Disabled]\r\ntools.PAS=1\r\nOn.pas=0\r\nOther.pas=yes\r\nWeb.js= 1 \r\nPlain.pas=1\r\n");
    ASSERT_TRUE(cache_.LoadFolder(scripts_.string()));
    struct TCase {
        const char* key;
        bool enabled;
    };
    for (const TCase& c : std::vector<TCase>{
             {"Tools", false}, {"On", true}, {"Other", true}, {"Web", false}, {"Plain", true}}) {
        ASSERT_NE(cache_.FindScript(c.key), nullptr) << c.key;
        EXPECT_EQ(cache_.FindScript(c.key)->Enabled, c.enabled) << c.key;
    }
    // Without the settings file every script is on.
    fs::remove(settings_ / "_ScrMng_.ini");
    // The loaded items keep their state, so the folder has to be loaded again for the missing file
    // to take effect.
    ASSERT_TRUE(cache_.LoadFolder(scripts_.string()));
    EXPECT_TRUE(cache_.FindScript("Tools")->Enabled);
}

TEST_F(ScriptCacheFolder, AnUnreadableFileIsSkippedAndReported) {
    Write("a.pas", "// Name=First\r\n");
    fs::create_symlink("b.pas", scripts_ / "b.pas");  // a link to itself cannot be opened
    Write("c.pas", "// Name=After\r\n");
    // False means that some file failed, not that the load stopped: c.pas comes after the bad link
    // and is still read.
    EXPECT_FALSE(cache_.LoadFolder(scripts_.string()));
    EXPECT_EQ(Keys(), (std::vector<std::string>{"a.pas", "c.pas"}));
    ASSERT_EQ(cache_.LoadErrors().size(), 1u);
    EXPECT_NE(cache_.LoadErrors()[0].find((scripts_ / "b.pas").string()), std::string::npos);
    // Added on its own, the same file raises an exception instead of being reported, and the list
    // stays as it was.
    EXPECT_THROW(cache_.AddFile((scripts_ / "b.pas").string()), EScriptFileError);
    EXPECT_EQ(cache_.Count(), 2);

    // A clean load clears the report.
    fs::remove(scripts_ / "b.pas");
    EXPECT_TRUE(cache_.LoadFolder(scripts_.string()));
    EXPECT_TRUE(cache_.LoadErrors().empty());
}

// A FIFO named like a script. Its writer hands a script text to the first
// reader; when no load opened it, the end of the test is that reader, so the
// writer never waits for good.
class TScriptFifo {
public:
    TScriptFifo(const fs::path& path, std::string text) : path_(path) {
        if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
        // Started after mkfifo, since the thread opens the path at once. The text moves into the
        // thread, but the path and the flag are reached through this, so the object must outlive
        // the thread.
        writer_ = std::thread([this, text = std::move(text)] {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
            // Set before the result is checked, so that a failed open counts as well. Otherwise
            // the destructor would open the pipe for reading and wait for a writer that never
            // comes.
            opened_ = true;
            if (fd < 0) return;
            [[maybe_unused]] const ssize_t written = ::write(fd, text.data(), text.size());
            ::close(fd);
        });
    }
    ~TScriptFifo() {
        // With no reader so far, the writer is still waiting in open; opening the other end here
        // releases it.
        if (!opened_) {
            const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
            char buffer[256];
            // Reads until the writer closes its end, so that the writer does not write to a pipe
            // that has lost its reader.
            while (fd >= 0 && ::read(fd, buffer, sizeof buffer) > 0) {
            }
            if (fd >= 0) ::close(fd);
        }
        // Destroying a thread that was not joined would end the program.
        writer_.join();
    }

private:
    fs::path path_;
    std::atomic<bool> opened_{false};
    std::thread writer_;
};

TEST_F(ScriptCacheFolder, OnlyRegularFilesAreRead) {
    Write("a.pas");
    // A loader that opened the pipe would receive a valid script and list it, so a mistake shows
    // as an extra key below and not as a test that hangs.
    const TScriptFifo fifo(scripts_ / "pipe.pas", "// Name=Pipe\r\nprocedure Main;\r\n");
    EXPECT_FALSE(cache_.LoadFolder(scripts_.string()));
    EXPECT_EQ(Keys(), (std::vector<std::string>{"a.pas"}));
    ASSERT_EQ(cache_.LoadErrors().size(), 1u);
    EXPECT_NE(cache_.LoadErrors()[0].find((scripts_ / "pipe.pas").string()), std::string::npos);
    EXPECT_NE(cache_.LoadErrors()[0].find("not a regular file"), std::string::npos) << cache_.LoadErrors()[0];
}

TEST_F(ScriptCacheFolder, ListKeeping) {
    Write("a.pas");
    // A missing file gives null without an exception, unlike one that exists but cannot be opened.
    EXPECT_EQ(cache_.AddFile((scripts_ / "missing.pas").string()), nullptr);
    TScriptItem* a = cache_.AddFile((scripts_ / "a.pas").string());
    TScriptItem* b = cache_.AddText("x", "b.js");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache_.IndexOf(b), 1);
    EXPECT_EQ(cache_.Item(2), nullptr);
    EXPECT_EQ(cache_.Item(-1), nullptr);
    // Remove answers with the position the item had, and with -1 once it is no longer in the list.
    // The items behind it move up, so b is then at 0.
    EXPECT_EQ(cache_.Remove(a), 0);
    EXPECT_EQ(cache_.Remove(a), -1);
    EXPECT_EQ(cache_.Item(0), b);
    cache_.Clear();
    EXPECT_EQ(cache_.Count(), 0);
}

// Counts its own releases.
class TCountedScript : public TScriptObject {
public:
    // Keeps a reference, so the counter has to outlive the script.
    explicit TCountedScript(int& freed) : freed_(freed) {}
    ~TCountedScript() override { ++freed_; }

private:
    int& freed_;
};

TEST(ScriptCacheCompiled, ReleasedThroughTheHandler) {
    int finalized = 0;
    // Both counters are declared before the cache and so outlive it, along with the scripts it may
    // still hold when it is destroyed.
    int freed = 0;
    TScriptCache cache;
    // Set before AddText, because an item takes the handler in force when it is made.
    cache.OnFreeScript = [&finalized](TScriptObject&) { ++finalized; };
    TScriptItem* item = cache.AddText("{$AUTOEXEC}\r\nprocedure _Finalize;", "t.pas");
    EXPECT_TRUE(item->IsAutoExec());
    EXPECT_FALSE(item->NeedsRecompile());

    // The second argument marks the script as compiled, which decides whether the handler is
    // called before it is freed.
    item->SetScript(std::make_unique<TCountedScript>(freed), true);
    EXPECT_TRUE(item->Compiled());
    item->LoadFromText("{$RECOMPILE}", "t.pas");  // a reload finishes the old script
    EXPECT_EQ(finalized, 1);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(item->Script(), nullptr);
    EXPECT_FALSE(item->Compiled());
    EXPECT_TRUE(item->NeedsRecompile());

    item->SetScript(std::make_unique<TCountedScript>(freed), false);
    item->Reset();  // not compiled: freed without the handler
    EXPECT_EQ(finalized, 1);
    EXPECT_EQ(freed, 2);
    // Reset puts the kind back to 2, JavaScript, although the item was loaded as t.pas, and the
    // item stays in the cache for the steps below.
    EXPECT_EQ(item->Kind, 2);
    EXPECT_TRUE(item->Source.empty());

    // A handler that fails still leaves the script freed.
    cache.OnFreeScript = [](TScriptObject&) { throw std::runtime_error("script failed"); };
    TScriptItem* other = cache.AddText("x", "u.pas");
    other->SetScript(std::make_unique<TCountedScript>(freed), true);
    item->SetScript(std::make_unique<TCountedScript>(freed), true);
    // The handler of other throws and that of item counts. Clear must get past the exception and
    // free both scripts, taking freed from 2 to 4, while finalized rises by one, from 1 to 2.
    cache.Clear();
    EXPECT_EQ(freed, 4);
    EXPECT_EQ(finalized, 2);  // item kept the handler it was made with
}

}  // namespace
}  // namespace kx
