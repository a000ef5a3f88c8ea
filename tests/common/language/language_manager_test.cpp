/*
 * These tests drive TLanguageManager through its whole cycle: XML sources are compiled into binary
 * LNB files, later starts load those files, and any doubt about them leads back to the sources. A
 * fixture gives each test its own temporary folders, and its start() helper creates a manager,
 * initializes it, selects a language and records how many XML parses that took. A parse count of
 * zero therefore means the compiled files were accepted, and a positive one means the XML was read
 * again. The remaining tests cover lookups and their fallbacks, plug-in and extra texts, damaged
 * input, and the language data in the source tree.
 */
#include "common/language/language_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "common/text/code_pages.h"
#include "common/language/file_format_texts.h"
#include "common/language/lang_file.h"
#include "common/language/lang_source.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// Wraps the body in a minimal document with one LANGUAGE header. ProductID is written in lower
// case on purpose to no single spelling: the compiled header is expected to hold it as KARTEX.
std::string Source(std::string_view name, std::string_view id, std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LANGS>\n<LANGUAGE name=\"" + std::string(name) +
           "\" LanguageID=\"" + std::string(id) + "\" ProductID=\"kartex\"/>\n" + std::string(body) + "</LANGS>\n";
}

// Each entry feeds a particular expectation. MT_ERROR is defined twice in different case, and the
// first definition must win. MC_OTHER belongs to another project and is dropped, while MC_OURS
// matches although its project is in lower case. FRMB comes before FrmA, so sorted output can be
// told from source order. The "lost" property has neither a project nor the global flag, so it is
// not taken.
const char* kCzechBody =
    "<CONST name=\"MT_ERROR\" value=\"Chyba\"/>\n"
    "<CONST name=\"mt_error\" value=\"druhá definice\"/>\n"
    "<CONST name=\"MC_COUNT\" value=\"%s: %d položek\"/>\n"
    "<CONST name=\"MC_BAD\" value=\"%d kusů\"/>\n"
    "<CONST name=\"MC_EMPTY\" value=\"\"/>\n"
    "<CONST name=\"MC_OTHER\" value=\"jiný projekt\" project=\"KXMNGR\"/>\n"
    "<CONST name=\"MC_OURS\" value=\"náš projekt\" project=\"kartex\"/>\n"
    "<PROPERTY form=\"FRMB\" component=\"self\" name=\"Caption\" value=\"Okno B\" global=\"1\"/>\n"
    "<PROPERTY form=\"FrmA\" component=\"self\" name=\"Caption\" value=\"Okno A\" project=\"KARTEX\"/>\n"
    "<PROPERTY form=\"FrmA\" component=\"btnOk\" name=\"Hint\" value=\"Potvrdit\" project=\"KARTEX\"/>\n"
    "<PROPERTY form=\"FrmA\" component=\"btnOk\" name=\"Caption\" value=\"OK\" global=\"1\"/>\n"
    "<PROPERTY form=\"FrmA\" component=\"lost\" name=\"Caption\" value=\"nikdo\"/>\n";

// Defines far less than the Czech body, so a test can tell from MT_ERROR or the caption of FrmA
// which language is loaded.
const char* kEnglishBody =
    "<CONST name=\"MT_ERROR\" value=\"Error\"/>\n"
    "<PROPERTY form=\"FrmA\" component=\"self\" name=\"Caption\" value=\"Window A\" global=\"1\"/>\n";

// An installation's language folder and a user's compiled folder.
class LanguageFiles : public ::testing::Test {
protected:
    // The trailing slash matters, because tests append file names directly to this string and to
    // compiled().
    std::string langs() const { return (dir / "Langs").string() + "/"; }
    std::string compiled() const { return (dir / "user" / "Langs").string() + "/"; }

    // The compiled folder is left alone here, so calling this before the first start() gives the
    // situation of a new installation.
    void writeDefaultSources() {
        test::WriteFile(dir / "Langs" / "czech.xml", Source("Čeština", "CZ", kCzechBody));
        test::WriteFile(dir / "Langs" / "english.xml", Source("English", "EN", kEnglishBody));
    }

    // A fresh manager as a new process would start it, counting XML parses.
    std::unique_ptr<TLanguageManager> start(std::string_view language = "czech.xml") {
        // The counter keeps growing across managers, so only the difference is meaningful. It
        // spans both Initialize and SetLanguage, since either may read XML.
        const uint64_t before = LangSourceParseCount();
        auto m = std::make_unique<TLanguageManager>();
        // The project is passed in mixed case, yet the compiled files are expected under the
        // upper-case prefix KARTEX_.
        m->Initialize("Kartex", langs(), "*.xml", langs(), compiled());
        // An empty language leaves the manager initialized with nothing selected, which lets a
        // test change files between the two steps.
        if (!language.empty()) m->SetLanguage(language);
        parses = LangSourceParseCount() - before;
        return m;
    }

    test::TempDir dir;
    uint64_t parses = 0;
};

// The table fixes how a name is derived. For czech.xml the project argument supplies the prefix,
// giving KARTEX_CZ.LNB; for mailvault.EN the file's own stem does, giving MAILVAULT_EN.LNB, and
// the extension is the language. A name already of the form stem_id.lnb passes through unchanged,
// path included. An empty result means no compiled name exists, as for slovak.xml and plain.lnb.
TEST(LangFileNames, CompiledNamesFollowTheLanguageFileName) {
    const struct {
        const char* project;
        const char* file;
        const char* compiled;
    } cases[] = {
        {"KARTEX", "czech.xml", "KARTEX_CZ.LNB"},     {"kartex", "ENGLISH.XML", "KARTEX_EN.LNB"},
        {"KARTEX", "mailvault.EN", "MAILVAULT_EN.LNB"}, {"KARTEX", "stockpad.cz", "STOCKPAD_CZ.LNB"},
        {"KARTEX", "slovak.xml", ""},                  {"KARTEX", "KARTEX_CZ.LNB", "KARTEX_CZ.LNB"},
        {"KARTEX", "/x/my_file.lnb", "/x/my_file.lnb"}, {"KARTEX", "plain.lnb", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(GetBinaryFileName(c.project, c.file), c.compiled) << c.file;
}

// Reads the compiled file back token by token, so a change in layout, encoding, order or filtering
// shows up even if the manager could still read its own output.
TEST_F(LanguageFiles, FirstStartCompilesWithTheExactLayout) {
    writeDefaultSources();
    auto m = start();
    EXPECT_GT(parses, 0u);
    EXPECT_TRUE(m->UseCompiled());
    EXPECT_TRUE(m->Recompiled());
    EXPECT_EQ(m->LastError(), "");
    ASSERT_EQ(m->GetLanguageCount(), 2);
    EXPECT_EQ(m->GetLanguage(0).FileName, "KARTEX_CZ.LNB");
    EXPECT_EQ(m->GetLanguage(1).Name, "English");

    const std::string bytes = test::ReadFile(compiled() + "KARTEX_CZ.LNB");
    // The signature takes exactly 31 bytes. Other tests rely on that length when they cut it off
    // with substr(31).
    ASSERT_EQ(bytes.substr(0, 31), "LNB Nordwell systems s.r.o v1.0");
    LnbReader r(bytes);
    r.readHeader();
    // Records must be consumed in file order: a type number first, then the matching read call.
    // Type 3 is the language record, and type 2, the project record, has to follow it.
    ASSERT_EQ(r.readType(), 3);
    const TLT_LANGUAGE lang = r.readLanguage();
    EXPECT_EQ(lang.Name, "Čeština");
    EXPECT_EQ(lang.LangID, "CZ");
    EXPECT_EQ(lang.ProductID, "KARTEX");
    const std::string czech = langs() + "czech.xml";
    // Each source is listed as its path, a tab and its size in bytes, so the expected entry is
    // built from the real file size.
    EXPECT_EQ(lang.SourceFiles,
              std::vector<std::string>{czech + "\t" + std::to_string(fs::file_size(czech))});
    // The raw source list: CR LF after every line, texts in windows-1250.
    EXPECT_NE(bytes.find(czech + "\t" + std::to_string(fs::file_size(czech)) + "\r\n"), std::string::npos);
    EXPECT_NE(bytes.find(Utf8ToCp1250("Čeština")), std::string::npos);

    ASSERT_EQ(r.readType(), 2);
    const TLT_PROJECT project = r.readProject();
    EXPECT_EQ(project.Name, "KARTEX");
    // The pair -1 and -1 is reserved for "no stamp", so the file just compiled must not carry it.
    EXPECT_FALSE(project.First == -1 && project.Second == -1);  // carries the sources' stamp

    // Forms, components and properties are flattened into one list, because their nesting is
    // expressed purely by order: a property belongs to the component before it, and a component to
    // the form before it.
    std::vector<std::string> consts, blocks;
    while (!r.atEnd()) {
        switch (r.readType()) {
            case 0: consts.push_back(r.readConst().Name); break;
            case 6: blocks.push_back("FORM " + r.readShort()); break;
            case 5: blocks.push_back("COMP " + r.readShort()); break;
            case 4: {
                // The name is read into a variable first. With both reads in one expression, C++
                // would not guarantee that the name is taken from the stream before the value.
                std::string name = r.readShort();
                blocks.push_back("PROP " + name + "=" + r.readLong());
                break;
            }
            // FAIL() returns from the test, so the loop does not go on reading after a token whose
            // length it cannot know.
            default: FAIL() << "unexpected token";
        }
    }
    // Constants keep source order. The second mt_error and the foreign MC_OTHER are gone, while
    // MC_EMPTY stays, because an empty text is still a definition.
    EXPECT_EQ(consts, (std::vector<std::string>{"MT_ERROR", "MC_COUNT", "MC_BAD", "MC_EMPTY", "MC_OURS"}));
    // Forms, components and properties come out sorted by upper-case name: FRMA precedes FRMB
    // although the source has them the other way round, and CAPTION precedes HINT.
    EXPECT_EQ(blocks, (std::vector<std::string>{"FORM FRMA", "COMP BTNOK", "PROP CAPTION=OK",
                                                "PROP HINT=Potvrdit", "COMP SELF", "PROP CAPTION=Okno A",
                                                "FORM FRMB", "COMP SELF", "PROP CAPTION=Okno B"}));
}

TEST_F(LanguageFiles, SecondStartReadsNoXml) {
    writeDefaultSources();
    // The returned manager is destroyed at once. What matters is the compiled files it leaves on
    // disk for the next start.
    start();
    auto m = start("english.xml");
    EXPECT_EQ(parses, 0u);
    EXPECT_TRUE(m->UseCompiled());
    EXPECT_FALSE(m->Recompiled());
    EXPECT_EQ(m->GetLangID(), "EN");
    EXPECT_EQ(m->GetLangFileName(), "KARTEX_EN.LNB");
    EXPECT_EQ(LangConst(*m, "MT_ERROR"), "Error");
    EXPECT_EQ(LangProperty(*m, "frma.SELF.caption"), "Window A");
    // The form tree came with the compiled file.
    const TLangHeader& header = m->GetCurrentHeader();
    // The tree pointer has to be checked with ASSERT, since the next statement dereferences it.
    // Keys in the tree are upper case, whatever the source used.
    ASSERT_TRUE(header.Tree);
    EXPECT_EQ(header.Tree->Forms.at("FRMA").Components.at("SELF").Properties.at("CAPTION").Value, "Window A");

    // The compiled name selects the language too.
    EXPECT_TRUE(m->SetLanguage("KARTEX_CZ.LNB"));
    EXPECT_EQ(LangConst(*m, "MT_ERROR"), "Chyba");
    EXPECT_EQ(m->ProductID(), "KARTEX");
}

// Walks through four starts on changing sources, showing that content decides whether the compiled
// set is current, not the file time and not the size alone.
TEST_F(LanguageFiles, ChangedSourceForcesARebuildSameSizeOrNot) {
    writeDefaultSources();
    start();
    const fs::path czech = dir / "Langs" / "czech.xml";

    // New times, same bytes: the compiled files stay.
    fs::last_write_time(czech, fs::last_write_time(czech) + std::chrono::hours(1));
    start();
    EXPECT_EQ(parses, 0u);

    // Same size, one letter changed: rebuilt.
    std::string text = test::ReadFile(czech);
    // Both words are five bytes long, so the recorded size stays equal and the change can be
    // noticed only through the content.
    text.replace(text.find("Chyba"), 5, "Chybb");
    test::WriteFile(czech, text);
    auto m = start();
    EXPECT_GT(parses, 0u);
    EXPECT_EQ(LangConst(*m, "MT_ERROR"), "Chybb");
    // The rebuild must also store the new stamp; otherwise every later start would parse the XML
    // again.
    start();
    EXPECT_EQ(parses, 0u);

    // An extra source of the language appears: rebuilt, and its texts load.
    test::WriteFile(dir / "Langs" / "extra.CZ",
                    Source("Čeština", "CZ", "<CONST name=\"MC_EXTRA\" value=\"navíc\"/>"));
    // extra.CZ does not match the *.xml pattern given to Initialize. It is picked up through its
    // CZ extension.
    m = start();
    EXPECT_GT(parses, 0u);
    EXPECT_EQ(LangConst(*m, "MC_EXTRA"), "navíc");
    EXPECT_EQ(LangConst(*m, "MT_ERROR"), "Chybb");  // the main source wins
}

TEST_F(LanguageFiles, LanguageAddedOrRemovedRebuildsTheSet) {
    test::WriteFile(dir / "Langs" / "czech.xml", Source("Čeština", "CZ", kCzechBody));
    auto m = start();
    EXPECT_EQ(m->GetLanguageCount(), 1);
    test::WriteFile(dir / "Langs" / "english.xml", Source("English", "EN", kEnglishBody));
    // The existing Czech file is still current at this point, so the rebuild is caused by the new
    // language alone.
    m = start();
    EXPECT_GT(parses, 0u);
    EXPECT_EQ(m->GetLanguageCount(), 2);
    fs::remove(dir / "Langs" / "english.xml");
    m = start();
    EXPECT_EQ(m->GetLanguageCount(), 1);
    // Removing a source must also remove its compiled file, or the language would still be offered
    // from the compiled folder.
    EXPECT_FALSE(fs::exists(compiled() + "KARTEX_EN.LNB"));
}

TEST_F(LanguageFiles, StaleOrForeignCompiledFilesAreRebuilt) {
    writeDefaultSources();
    start();
    const std::string cz = compiled() + "KARTEX_CZ.LNB";
    const std::string good = test::ReadFile(cz);

    // One changed header character: not current (and not readable).
    std::string bad = good;
    // Index 4 is the first character after "LNB ", so only the case of one letter in the signature
    // changes.
    bad[4] = 'n';
    test::WriteFile(cz, bad);
    TLanguageManager check;
    check.Initialize("KARTEX", langs(), "*.xml", langs(), "");
    // Initialize may replace the damaged file while it sets up the compiled folder. The damage is
    // therefore written again before CheckBinaryFile is asked about the Czech file.
    check.Initialize("KARTEX", langs(), "*.xml", langs(), compiled());
    EXPECT_TRUE(check.CheckBinaryFile("KARTEX_EN.LNB"));
    test::WriteFile(cz, bad);
    EXPECT_FALSE(check.CheckBinaryFile("KARTEX_CZ.LNB"));
    auto m = start();
    EXPECT_GT(parses, 0u);
    // The rebuilt file equals the first one byte for byte, so compiling unchanged sources is
    // repeatable and puts nothing time-dependent into the file.
    EXPECT_EQ(test::ReadFile(cz), good);

    // A file without a stamp (both integers -1) proves nothing about its sources.
    LnbWriter w;
    LnbReader again(good);
    again.readHeader();
    again.readType();
    // Only the language and project records are copied; the constants and forms are left out. If
    // this file were loaded as it is, MT_ERROR would be missing, so finding "Chyba" afterwards
    // confirms the rebuild.
    w.writeLanguage(again.readLanguage());
    again.readType();
    TLT_PROJECT unstamped = again.readProject();
    unstamped.First = unstamped.Second = -1;
    w.writeProject(unstamped);
    test::WriteFile(cz, w.bytes());
    m = start();
    EXPECT_GT(parses, 0u);
    EXPECT_EQ(LangConst(*m, "MT_ERROR"), "Chyba");
}

TEST_F(LanguageFiles, UnreadableCompiledFileForcesARebuild) {
    writeDefaultSources();
    start();
    // No source exists for SK, and the content is not a valid LNB file. One such file is enough to
    // have the set rebuilt, and the rebuild deletes it, so the next start parses nothing.
    test::WriteFile(compiled() + "KARTEX_SK.LNB", "garbage");
    auto m = start();
    EXPECT_GT(parses, 0u);
    EXPECT_EQ(m->GetLanguageCount(), 2);
    EXPECT_EQ(m->IndexOfLanguage("sk"), -1);
    EXPECT_FALSE(fs::exists(compiled() + "KARTEX_SK.LNB"));
    start();
    EXPECT_EQ(parses, 0u);
}

TEST_F(LanguageFiles, ALanguageThatCannotBeCompiledLeavesTheSources) {
    writeDefaultSources();
    start();
    ASSERT_TRUE(fs::exists(compiled() + "KARTEX_CZ.LNB"));
    // slovak.xml has no compiled name (see the name table above), so this language cannot take
    // part in a compiled set.
    test::WriteFile(dir / "Langs" / "slovak.xml", Source("Slovenčina", "SK", "<CONST name=\"MT_ERROR\" value=\"Chyba SK\"/>"));
    auto m = start("slovak.xml");
    EXPECT_FALSE(m->UseCompiled());
    // The set is all or nothing: the Czech file, valid a moment ago, is removed too, and all three
    // languages are served from XML.
    EXPECT_FALSE(fs::exists(compiled() + "KARTEX_CZ.LNB"));
    EXPECT_EQ(m->GetLanguageCount(), 3);
    EXPECT_EQ(m->GetLangFileName(), "slovak.xml");
    EXPECT_EQ(LangConst(*m, "MT_ERROR"), "Chyba SK");
    EXPECT_EQ(LangConst(*m, "MC_COUNT"), "%s: %d položek");  // the base product's main source
}

TEST_F(LanguageFiles, AFailedWriteLeavesNoBrokenFile) {
    writeDefaultSources();
    // A directory under the target name makes writing the English file fail on any platform,
    // without depending on access rights.
    fs::create_directories(compiled() + "KARTEX_EN.LNB");  // cannot be replaced by a file
    auto m = start();
    EXPECT_FALSE(m->UseCompiled());
    EXPECT_EQ(LangConst(*m, "MT_ERROR"), "Chyba");
    // The blocking directory is the one entry allowed to remain. A finished Czech file or a
    // leftover temporary file would both fail here.
    for (const auto& e : fs::directory_iterator(compiled()))
        EXPECT_TRUE(e.is_directory()) << "left behind: " << e.path();
}

// Covers what each lookup helper returns when the name, the project or the format arguments do not
// fit.
TEST_F(LanguageFiles, LookupsFallBack) {
    writeDefaultSources();
    auto m = start();
    EXPECT_EQ(LangConst(*m, "mt_error"), "Chyba");
    EXPECT_EQ(LangConst(*m, "XX_UNKNOWN"), "XX_UNKNOWN");
    EXPECT_EQ(LangConst(*m, "xx_unknown", "Default"), "Default");
    EXPECT_EQ(LangConst(*m, "XX_UNKNOWN"), "XX_UNKNOWN");
    // Three failed lookups in two spellings leave one entry, since missing names are collected in
    // a set in upper case. Giving a default does not add a second entry.
    EXPECT_EQ(m->MissingConsts(), (std::set<std::string>{"XX_UNKNOWN"}));
    // GetConst throws where LangConst falls back, but the name is still recorded, which brings the
    // set to two.
    EXPECT_THROW(m->GetConst("XX_OTHER"), ELangConstNotFound);
    EXPECT_EQ(m->MissingConsts().size(), 2u);

    EXPECT_EQ(LangConst(*m, "MC_EMPTY", "Default"), "");  // defined as empty
    EXPECT_EQ(LangConst(*m, "MC_OTHER"), "MC_OTHER");     // another project's
    EXPECT_EQ(LangConst(*m, "MC_OURS"), "náš projekt");
    EXPECT_EQ(LangFormat(*m, "MC_COUNT", std::vector<FormatArg>{"Sklad", 3}), "Sklad: 3 položek");
    // The text expects a number and gets a string. The unformatted text comes back instead of an
    // exception.
    EXPECT_EQ(LangFormat(*m, "MC_BAD", std::vector<FormatArg>{"tři"}), "%d kusů");
    // The default serves as the format itself when the constant is missing, so "%d x" with 7 gives
    // "7 x".
    EXPECT_EQ(LangFormat(*m, "XX_FMT", std::vector<FormatArg>{7}, "%d x"), "7 x");

    EXPECT_EQ(LangProperty(*m, "FRMA.BTNOK.HINT"), "Potvrdit");
    EXPECT_EQ(LangProperty(*m, "FrmA.lost.Caption"), "FrmA.lost.Caption");  // neither project nor global
    EXPECT_EQ(LangProperty(*m, "FrmA.x.y", "def"), "def");
    EXPECT_EQ(LangComponentProperty(*m, "frmA", "btnOK", "caption"), "OK");
    // The two property helpers differ without a default: LangProperty returns the path it was
    // given, and LangComponentProperty returns an empty string.
    EXPECT_EQ(LangComponentProperty(*m, "frmA", "x", "y"), "");
    EXPECT_EQ(LangComponentProperty(*m, "frmA", "x", "y", "def"), "def");
}

TEST_F(LanguageFiles, UnknownLanguageFallsBackAndSaysSo) {
    writeDefaultSources();
    // The pointer serves as both the failure label and the switch: an empty string turns compiled
    // files off, so both ways of loading must behave alike.
    for (const char* compiledFolder : {"compiled", ""}) {
        TLanguageManager m;
        m.Initialize("KARTEX", langs(), "*.xml", langs(), *compiledFolder ? compiled() : "");
        // SetLanguage still returns true here, because a default language was loaded. The failed
        // request is visible only in LastError, which the next successful selection clears.
        EXPECT_TRUE(m.SetLanguage("german.xml")) << compiledFolder;
        EXPECT_EQ(m.LastError(), "Language set for \"german.xml\" was not found.\r\nSetting CZ as default lang.");
        EXPECT_EQ(m.GetLangID(), "CZ");
        EXPECT_TRUE(m.SetLanguage("ENGLISH.XML"));
        EXPECT_EQ(m.LastError(), "");
        EXPECT_EQ(LangConst(m, "MT_ERROR"), "Error");
        EXPECT_EQ(m.Messages().back(), std::string(40, '*'));
        // rfind with position 0 is a prefix test. A selection ends with a line starting with Jazyk
        // and then a line of 40 asterisks.
        EXPECT_EQ(m.Messages()[m.Messages().size() - 2].rfind("Jazyk \"", 0), 0u);
    }
}

TEST_F(LanguageFiles, NoLanguageFilesAtAll) {
    auto m = start("");
    EXPECT_EQ(m->GetLanguageCount(), 0);
    // With no language to fall back on, the call fails, and the message lacks the second line
    // about a default.
    EXPECT_FALSE(m->SetLanguage("czech.xml"));
    EXPECT_EQ(m->LastError(), "Language set for \"czech.xml\" was not found.");
    EXPECT_EQ(LangConst(*m, "MT_ERROR", "Chyba"), "Chyba");
    EXPECT_EQ(m->GetLangName(), "");
}

// The plug-in is its own project with its own folder, while langs() supplies the base product's
// texts beneath it. MT_ERROR exists in both, and the plug-in's must win.
TEST_F(LanguageFiles, PlugInTextsBeatTheBaseProduct) {
    writeDefaultSources();
    test::WriteFile(dir / "PlugIns" / "stockpad.CZ",
                    Source("Čeština", "CZ",
                           "<CONST name=\"MT_ERROR\" value=\"Chyba skladu\"/>"
                           "<PROPERTY form=\"TfrmStock\" component=\"self\" name=\"Caption\" value=\"Sklad\" "
                           "project=\"STOCKPAD\"/>"));
    for (bool useCompiled : {true, false}) {
        TLanguageManager m;
        m.Initialize("STOCKPAD", (dir / "PlugIns").string(), "STOCKPAD.CZ", langs(),
                     useCompiled ? compiled() : "");
        ASSERT_TRUE(m.SetLanguage("czech.xml")) << m.LastError();
        EXPECT_EQ(m.UseCompiled(), useCompiled);
        EXPECT_EQ(LangConst(m, "MT_ERROR"), "Chyba skladu");
        // MC_OURS is marked for project kartex. Filtering the base texts by STOCKPAD would lose
        // it, along with the caption of FRMA.
        EXPECT_EQ(LangConst(m, "MC_OURS"), "náš projekt");  // base texts read as the base project
        EXPECT_EQ(LangProperty(m, "TFRMSTOCK.SELF.CAPTION"), "Sklad");
        EXPECT_EQ(LangProperty(m, "FRMA.SELF.CAPTION"), "Okno A");
    }
    // The plug-in's compiled file lands in the same folder as the base product's, and the name
    // prefix keeps them apart.
    EXPECT_TRUE(fs::exists(compiled() + "STOCKPAD_CZ.LNB"));
}

// A file outside the project's set (the file-format texts) joins the
// current language until the next selection; what is there stays.
TEST_F(LanguageFiles, AnExtraFileJoinsTheCurrentLanguage) {
    writeDefaultSources();
    test::WriteFile(dir / "Langs" / "FileFormats.EN",
                    Source("English", "EN",
                           "<CONST name=\"FF_DESC_JPG\" value=\"JPEG pictures\"/>"
                           "<CONST name=\"MT_ERROR\" value=\"not this\"/>"));
    for (bool useCompiled : {true, false}) {
        TLanguageManager m;
        m.Initialize("KARTEX", langs(), "*.xml", langs(), useCompiled ? compiled() : "");
        ASSERT_TRUE(m.SetLanguage("czech.xml"));
        const int count = m.GetConstCount();
        // A missing file is reported by the return value and must leave the loaded constants
        // untouched, hence the count taken before.
        EXPECT_FALSE(m.LoadExtraFile(langs() + "FileFormats.DE"));
        EXPECT_EQ(m.GetConstCount(), count);
        // The file on disk is FileFormats.EN, so the name has to be matched without regard to case
        // even where the file system distinguishes it.
        EXPECT_TRUE(m.LoadExtraFile(langs() + "fileformats.en")) << useCompiled;
        EXPECT_EQ(LangConst(m, "FF_DESC_JPG"), "JPEG pictures");
        EXPECT_EQ(LangConst(m, "MT_ERROR"), "Chyba");
        // The extra file declares itself as EN, but it contributes texts only and does not change
        // the identity of the current language.
        EXPECT_EQ(m.GetLangID(), "CZ");
        ASSERT_TRUE(m.SetLanguage("czech.xml"));
        // Selecting the language again, even the same one, starts from its own files and drops the
        // extra texts. FindConst reports that as an empty optional.
        EXPECT_EQ(m.FindConst("FF_DESC_JPG"), std::nullopt);
    }
}

TEST_F(LanguageFiles, FileFormatDescriptionsTakeOnlyTextsThatSaySomething) {
    test::WriteFile(dir / "Langs" / "czech.xml",
                    Source("Čeština", "CZ",
                           "<CONST name=\"FF_DESC_JPG\" value=\"Obrázky JPG\"/>"
                           "<CONST name=\"ff_desc_png\" value=\"\"/>"));
    auto m = start();
    std::array<std::string, kFileFormatCount> texts;
    // Every slot gets a distinct marker first, so a description that was wrongly cleared or
    // written to another index can be recognized.
    for (int i = 0; i < kFileFormatCount; ++i) texts[static_cast<size_t>(i)] = "was " + std::to_string(i);
    TranslateFileFormatDescriptions(*m, texts);
    EXPECT_EQ(texts[FindFileFormat("jpg")], "Obrázky JPG");
    EXPECT_EQ(texts[FindFileFormat("png")], "was " + std::to_string(FindFileFormat("png")));  // empty text
    EXPECT_EQ(texts[FindFileFormat("zip")], "was " + std::to_string(FindFileFormat("zip")));  // none
    EXPECT_EQ(texts[0], "was 0");
}

TEST_F(LanguageFiles, BadEntriesAreRecordedAndSkipped) {
    // MC_AFTER stands behind both bad entries, so it is found only if loading continues past them.
    std::string body = kCzechBody;
    body += "<CONST value=\"no name\"/>\n";
    body += "<CONST name=\"MC_HUGE\" value=\"" + std::string(70000, 'x') + "\"/>\n";
    body += "<CONST name=\"MC_AFTER\" value=\"po\"/>\n";
    test::WriteFile(dir / "Langs" / "czech.xml", Source("Čeština", "CZ", body));
    auto m = start();
    EXPECT_TRUE(m->UseCompiled());
    EXPECT_EQ(LangConst(*m, "MC_AFTER"), "po");
    // The name comes back because the oversized entry was left out altogether, not shortened.
    EXPECT_EQ(LangConst(*m, "MC_HUGE"), "MC_HUGE");  // too long for the compiled file
    const auto& lines = m->Messages();
    auto mentions = [&](std::string_view what) {
        for (const auto& l : lines)
            if (l.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("CONST without name or value skipped"));
    EXPECT_TRUE(mentions("MC_HUGE"));
}

// Uses two kinds of broken XML. In the Czech file MC_B is never closed, so parsing fails at the
// end tag, after MC_A has been read. The English file breaks off inside its LANGUAGE tag, so it is
// not listed as a language.
TEST_F(LanguageFiles, MalformedSourceKeepsWhatCameBefore) {
    test::WriteFile(dir / "Langs" / "czech.xml",
                    Source("Čeština", "CZ", "<CONST name=\"MC_A\" value=\"a\"/><CONST name=\"MC_B\" value=\"b\">"));
    test::WriteFile(dir / "Langs" / "english.xml", "<LANGS><LANGUAGE name='x' LanguageID='EN'");
    TLanguageManager m;
    m.Initialize("KARTEX", langs(), "*.xml", langs(), "");
    EXPECT_EQ(m.GetLanguageCount(), 1);  // the broken one costs only itself
    EXPECT_TRUE(m.SetLanguage("czech.xml"));
    EXPECT_EQ(LangConst(m, "MC_A"), "a");
    // Only the start of the message is compared, as the rest depends on the parser's details.
    // SetLanguage has returned true in spite of this error.
    EXPECT_EQ(m.LastError().rfind("Unexpected error: EXmlError ", 0), 0u) << m.LastError();

    // With compiled files in use such a source is not frozen into one.
    auto c = start();
    EXPECT_FALSE(c->UseCompiled());
    EXPECT_EQ(LangConst(*c, "MC_A"), "a");
}

TEST_F(LanguageFiles, DamagedCompiledFileFailsItsLoadOnly) {
    writeDefaultSources();
    start();
    const std::string cz = compiled() + "KARTEX_CZ.LNB";
    const std::string good = test::ReadFile(cz);
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 3), "Unexpected error: ELangFileError compiled language file is truncated"},
        {"unknown token", good + "\x09", "Unexpected error: ELangFileError Assertion failure"},
        {"other header", "LNB Nordwell systems s.r.o v2.0" + good.substr(31),
         "Unexpected error: ELangFileError neodpovida verze binarniho formatu Langsu"},
    };
    for (const Case& c : cases) {
        // The file must be intact during Initialize, or it would be rebuilt. It is damaged
        // afterwards, so the fault is met by SetLanguage, and it is restored for the next case.
        auto m = start("");
        test::WriteFile(cz, c.bytes);
        EXPECT_TRUE(m->SetLanguage("czech.xml")) << c.name;
        // The truncated case loses three bytes inside the last property value, so the reader runs
        // out in the middle of a token.
        EXPECT_EQ(m->LastError().rfind(c.error, 0), 0u) << c.name << ": " << m->LastError();
        test::WriteFile(cz, good);
    }
    // Every truncation either loads (cut at a token's end) or reports; none
    // reads past the end.
    for (size_t len = 0; len < good.size(); ++len) {
        // The previous round leaves its shortened file behind. Whether this start keeps or
        // rebuilds it does not matter, because the next statement writes the new length over it.
        auto m = start("");
        test::WriteFile(cz, good.substr(0, len));
        m->SetLanguage("czech.xml");
        const std::string& error = m->LastError();
        EXPECT_TRUE(error.empty() || error.rfind("Unexpected error", 0) == 0) << len << ": " << error;
    }
    test::WriteFile(cz, good);

    // Entries out of place are skipped, the rest loads.
    LnbWriter w;
    w.writeProp("ORPHAN", "x");
    w.writeConst("MC_LATE", "pozdě");
    // The writer's bytes begin with their own 31-byte signature, which is cut off so that only the
    // tokens are appended.
    test::WriteFile(cz, good + w.bytes().substr(31));
    auto m = start("czech.xml");
    EXPECT_EQ(m->LastError(), "");
    // The stamp near the front of the file is unchanged, so the file still counts as current. A
    // rebuild from the XML would have lost MC_LATE, which the sources do not contain.
    EXPECT_EQ(LangConst(*m, "MC_LATE"), "pozdě");
    EXPECT_EQ(LangConst(*m, "MT_ERROR"), "Chyba");
}

// Runs the real data files through compiling and loading. The compiled output goes to a temporary
// folder, so the source tree is not written to.
TEST(LanguageData, ShippedLanguageFilesLoadCleanly) {
    test::TempDir dir;
    const std::string sources = std::string(KX_SOURCE_DIR) + "/data/lang/";
    TLanguageManager m;
    m.Initialize("KARTEX", sources, "*.xml", sources, (dir / "Langs").string());
    EXPECT_TRUE(m.UseCompiled());
    ASSERT_EQ(m.GetLanguageCount(), 2);
    for (const char* file : {"czech.xml", "english.xml"}) {
        ASSERT_TRUE(m.SetLanguage(file)) << file;
        EXPECT_EQ(m.LastError(), "");
        EXPECT_EQ(m.Messages().size() % 2, 0u);  // only timing lines, no problems
    }
    // The loop above ended with english.xml, so the English text is expected here. Czech has to be
    // selected again for the checks that follow.
    EXPECT_EQ(LangFormat(m, "MC_SHELLEXECERROR", std::vector<FormatArg>{"a.pdf"}),
              "Cannot open the file \"a.pdf\".");
    ASSERT_TRUE(m.SetLanguage("czech.xml"));
    EXPECT_EQ(LangConst(m, "MB_BCANCEL"), "&Storno");
    EXPECT_EQ(LangComponentProperty(m, "TfrmMessageDlg2", "sbDetail", "Hint"), "Zobraz/skryj detail");
    EXPECT_EQ(m.GetLangName(), "Čeština");
}

}  // namespace
}  // namespace kx
