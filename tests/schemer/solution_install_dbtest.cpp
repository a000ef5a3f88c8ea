// Solution packages installed by the schemer program into databases made
// from the system's schema: the fixture package, re-runs, bad input and
// setup scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "common/streams/crc32.h"
#include "common/text/code_pages.h"
#include "schema_dbtest_util.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::schemer {
namespace {

namespace fs = std::filesystem;
using test::QueryValue;

// Binary mode keeps the bytes as they are, which the CRC check and the windows-1250 conversion
// depend on. A file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the program is started.
    std::ofstream(file, std::ios::binary) << text;
}

// The log as plain text: entities of the XML log written back.
std::string PlainLog(const std::string& output) {
    std::smatch m;
    // The program prints the path of its log. Without such a line the result is empty, and a later
    // check for a logged text fails.
    if (!std::regex_search(output, m, std::regex("log: (.*\\.xml)"))) return "";
    // The log file is in windows-1250, while the Czech texts the tests look for are UTF-8.
    std::string text = Cp1250ToUtf8(ReadText(std::string(m[1])));
    // The ampersand comes last: &amp;lt; stands for the text &lt; and would turn into < if the
    // ampersand were restored first. The search goes on at p + 1, so a restored & is not taken for
    // the start of another entity.
    for (auto [from, to] : {std::pair{"&apos;", "'"}, {"&quot;", "\""}, {"&gt;", ">"}, {"&lt;", "<"}, {"&amp;", "&"}})
        for (size_t p = text.find(from); p != std::string::npos; p = text.find(from, p + 1))
            text.replace(p, std::string(from).size(), to);
    return text;
}

// Each test gets its own copy of the fixture package, which Edit changes, and a database path in a
// temporary folder. Schemer runs the program and replaces the log; Q reads the database and Logged
// searches the log of the last run. Unless a test makes the database itself, Q has nothing to read
// before the first Schemer call, as that run creates the file.
class SolutionInstall : public ::testing::Test {
protected:
    void SetUp() override {
        // fs::copy makes the last folder of the target but not its parents, so the packages folder
        // must exist beforehand.
        fs::create_directories(package);
        fs::copy(std::string(KX_SOURCE_DIR) + "/tests/schemer/fixtures/sol12", package,
                 fs::copy_options::recursive);
    }

    // Replaces a text of the package's definitions document.
    void Edit(const std::string& from, const std::string& to) {
        // Edits add up, as the document is read and written again on each call, and only the first
        // occurrence is replaced. If the text is missing, the assertion marks the test as failed
        // but leaves just this helper, and the test runs on with the package unchanged.
        std::string text = ReadText(package / "SOL_12.xml");
        const size_t p = text.find(from);
        ASSERT_NE(p, std::string::npos) << from;
        text.replace(p, from.size(), to);
        WriteText(package / "SOL_12.xml", text);
    }

    int Schemer(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--log", dir.str()};
        args.insert(args.end(), extra.begin(), extra.end());
        // A setup script run works without the package. Only the first extra argument is looked
        // at, so --dbs has to stand first.
        if (extra.empty() || extra[0] != "--dbs") args.insert(args.end(), {"--solution", package.string()});
        args.push_back(db);
        std::string output;
        const int rc = kx::test::RunSchemer(args, &output);
        log = PlainLog(output);
        return rc;
    }

    std::string Q(const std::string& sql) { return QueryValue(db, sql); }
    bool Logged(const std::string& text) const { return log.find(text) != std::string::npos; }

    kx::test::TempDir dir;
    fs::path package = dir.path() / "packages" / "sol12";
    // The first run creates it (quicker than an upgrade of an existing one).
    std::string db = (dir.path() / "new.fdb").string();
    std::string log;
};

TEST_F(SolutionInstall, PackageInstallsRowsBlobsInheritanceAndScript) {
    ASSERT_EQ(Schemer(), 0) << log;
    kx::test::FbTestDb isql(kx::test::FbTestDb::ExistingFile{}, db);
    auto rows = isql.Query("select count(*) as N, min(OBJECT_ID) as LO, max(OBJECT_ID) as HI from OBJECTS "
                           "where CSOL_ID=12;");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["N"], "4");
    EXPECT_EQ(rows[0]["LO"], "-13");
    EXPECT_EQ(rows[0]["HI"], "150");
    EXPECT_EQ(Q("select NAME from SOLUTIONS where SOL_ID=12"), "Sklad");
    EXPECT_EQ(Q("select cast(ICON as varchar(40)) from SOLUTIONS where SOL_ID=12"), "ICO-SOLUTION");
    EXPECT_EQ(Q("select cast(ICON_SMALL as varchar(40)) from ICONS where ICON_ID=-5"), "ICO-SMALL");
    EXPECT_EQ(Q("select cast(TEMPLATE as varchar(60)) from TEMPLATES where TEMPLATE_ID=-20"),
              "<FILTER name=\"prehled\"/>");
    EXPECT_EQ(Q("select cast(DESCRIPTION as varchar(60)) from TEMPLATES where TEMPLATE_ID=-20"), "Přehled zboží");
    EXPECT_EQ(Q("select cast(NOTE as varchar(60)) from CLASSES where SOL_ID=12 and CLASS_ID=-1"), "Zboží skladu");
    EXPECT_EQ(Q("select count(*) from OBJECTS where CSOL_ID=12"), "4");
    EXPECT_EQ(Q("select PARENT_ID from OBJECT_TREE where SOL_ID=12 and OBJECT_ID=-13"), "150");
    // Inherited property of the child class, with the parent's values.
    EXPECT_EQ(Q("select DATA || '/' || DATA_TO || '/' || SC_FLAG from CLASS_PROPS "
                "where CSOL_ID=12 and CLASS_ID=-2 and PROPERTY_ID=-7"),
              "červená/modrá/1");
    EXPECT_TRUE(Logged("Vlastnost -7 'Barva' do typu objektu [12/-2]")) << log;
    EXPECT_EQ(Q("select count(*) from OBJECT_PROPS where PROPERTY_ID=-7"), "4");
    // The target of the bidirectional relation gets no row of its own.
    EXPECT_EQ(Q("select count(*) from OBJECT_RELS where OBJECT_ID_FROM=-12"), "0");
    EXPECT_EQ(Q("select count(*) from OBJECT_RELS where OBJECT_ID_FROM=150 and OBJECT_ID_TO is null"), "1");
    // The mark comes from the package's script. It counts four objects, so the script ran after
    // the object rows were written.
    EXPECT_EQ(Q("select INSTALL_HASH from SOLUTIONS where SOL_ID=12"), "sol12=1 objects=4");
    EXPECT_EQ(Q("select R_ACCESS from SECURITY_SOLUTIONS where USER_NAME='SYSDBA' and SOL_ID=12"), "1");
    EXPECT_TRUE(Logged("Import modelových dat NEbude proveden (OBJECTS), byly nalezeny uživatelské záznamy."));
    const std::pair<const char*, const char*> generators[] = {
        {"ICONS", "ICON_ID"},      {"CLASSES", "CLASS_ID"},   {"PROPERTIES", "PROPERTY_ID"},
        {"RELATIONS", "RELATION_ID"}, {"OBJECTS", "OBJECT_ID"}, {"OBJECT_RELS", "OREL_ID"},
        {"TEMPLATES", "TEMPLATE_ID"},
    };
    for (const auto& [table, id] : generators) {
        const std::string t = table, c = id;
        // gen_id with step 0 reads the generator without moving it. The value must cover negative
        // ids by their absolute value too: for ids from -13 to 150, the greatest of 1, 150 and 13
        // is 150, so the next number clashes with no row of either sign.
        EXPECT_EQ(Q("select gen_id(RPL_" + t + "_ID, 0) from rdb$database"),
                  Q("select maxvalue(1, max(" + c + "), -min(" + c + ")) from " + t))
            << table;
    }
}

TEST_F(SolutionInstall, APackageWithoutAMarkOfItsOwnIsMarkedInstalledByItsDocument) {
    // With the script gone, the installer marks the solution with the CRC32 of the document. The
    // edit comes before the run, so the hash below is that of the edited file.
    Edit("<DBS _caption=\"Značka instalace\" _file=\"scripts\\mark.dbs\" _for=\"DATA,SMP\"/>", "");
    ASSERT_EQ(Schemer(), 0) << log;
    // The server lists only solutions with a mark.
    EXPECT_EQ(Q("select INSTALL_HASH from SOLUTIONS where SOL_ID=12"), Crc32Hex(Crc32(ReadText(package / "SOL_12.xml"))));
    EXPECT_EQ(Q("select coalesce(INSTALL_HASH, '-') from SOLUTIONS where SOL_ID=0"), "-");
}

TEST_F(SolutionInstall, ReRunsFollowTheRulesOfTheRecords) {
    ASSERT_EQ(Schemer({"--user", "sysdba"}), 0) << log;  // the server's letter case differs
    EXPECT_EQ(Q("select count(*) from SECURITY_SOLUTIONS where SOL_ID=12"), "1");
    // An old time for class -1 makes the package's record the newer one; class -2 keeps its time
    // and is reported as unchanged.
    test::ExecSql(db, "update CLASSES set LAST_UPDATE='2020-01-01 00:00:00' where SOL_ID=12 and CLASS_ID=-1");
    // A customer property whose secondary key names the solution's property.
    Edit("_table=\"PROPERTIES\" _pk=\"PROPERTY_ID\"", "_table=\"PROPERTIES\" _pk=\"PROPERTY_ID\" _sk=\"NAME\"");
    // The primary key 12 is free, but the name already belongs to -7, so the new record must not
    // be written.
    Edit("<PROPERTY PROPERTY_ID=\"-7\" NAME=\"Barva\" KIND=\"1\"/>",
         "<PROPERTY PROPERTY_ID=\"-7\" NAME=\"Barva\" KIND=\"1\"/><PROPERTY PROPERTY_ID=\"12\" NAME=\"Barva\" KIND=\"1\"/>");
    ASSERT_EQ(Schemer(), 0) << log;
    struct Case {
        const char* caption;
        const char* message;
    } cases[] = {
        {"Typ Zboží", "Záznam bude aktualizován, příchozí je novější."},
        {"Typ Potraviny", "Záznam nebyl změnen."},
        {"Vlastnost Barva", "Záznam nebude aktualizován, došlo by k přepisu zákaznických dat."},
        {"Vlastnost Barva", "PK neexistuje, SK existuje v rozdílných záznamech."},
        {"Objekt C", "Zmena OBJECT_ID z 150 na 151"},
    };
    for (const auto& c : cases) {
        // The message is searched from the start of the record's block to the end of the log, not
        // just in that block. Both cases of Vlastnost Barva start at the first block of that name.
        const size_t block = log.find(std::string("<BLOCK name=\"") + c.caption + "\"");
        ASSERT_NE(block, std::string::npos) << c.caption;
        EXPECT_NE(log.find(c.message, block), std::string::npos) << c.caption << ": " << c.message;
    }
    EXPECT_EQ(Q("select count(*) from PROPERTIES where PROPERTY_ID=12"), "0");
    // The positive id 150 is not matched with the row of the first run: the object is written
    // again as 151 and the old row stays. The tree follows the new id, so -13 moves from parent
    // 150 to 151.
    EXPECT_EQ(Q("select NAME from OBJECTS where OBJECT_ID=150"), "C");
    EXPECT_EQ(Q("select NAME from OBJECTS where OBJECT_ID=151"), "C");
    EXPECT_EQ(Q("select PARENT_ID from OBJECT_TREE where SOL_ID=12 and OBJECT_ID=151"), "-11");
    EXPECT_EQ(Q("select PARENT_ID from OBJECT_TREE where SOL_ID=12 and OBJECT_ID=-13"), "151");

    ASSERT_EQ(Schemer({"--use", "SMP"}), 0) << log;
    EXPECT_TRUE(Logged("Import modelových dat NEbude proveden (OBJECTS), budou nahrány příkladová data.")) << log;
    EXPECT_TRUE(Logged("Import dat byl úspěšně dokončen")) << log;
    // Sample data: SCO takes only plain solution rows, and the package has none.
    EXPECT_TRUE(Logged("Příkaz byl přeskočen.")) << log;
}

TEST_F(SolutionInstall, ANewerMinimumServerVersionStopsTheSolution) {
    Edit("ICON=\"EB\">", "ICON=\"EB\" MIN_RTM_VERSION=\"QT\">");
    // The edit above declares the column in the table's header; a value in an undeclared column
    // would be refused as an unknown field while loading.
    Edit("ICON=\"sklad_12.ico\"", "ICON=\"sklad_12.ico\" MIN_RTM_VERSION=\"99.0.0.0\"");
    EXPECT_EQ(Schemer(), 5);
    EXPECT_TRUE(Logged("Není aktualizován program: Verze programu je nižší")) << log;
    EXPECT_EQ(Q("select count(*) from SOLUTIONS where SOL_ID=12"), "0");
}

TEST_F(SolutionInstall, ScriptForTheOtherDataSectionEndsTheDocument) {
    // The run names no use, so a script meant for SMP alone does not fit it.
    Edit("_for=\"DATA,SMP\"", "_for=\"SMP\"");
    EXPECT_EQ(Schemer(), 5);
    EXPECT_TRUE(Logged("Skript NEbude proveden, není určen pro vybranou sekci dat.")) << log;
    EXPECT_TRUE(Logged("Značka instalace: nahrání selhalo.")) << log;
    EXPECT_EQ(Q("select count(*) from OBJECTS where CSOL_ID=12"), "4");  // earlier tables stay
    // The mark stays null because the document ended at the script that sets it.
    EXPECT_EQ(Q("select coalesce(INSTALL_HASH, '-') from SOLUTIONS where SOL_ID=12"), "-");
}

TEST_F(SolutionInstall, BadDocumentsInstallNothingAndFail) {
    // Each case breaks the document in one place, and loading must refuse it before a row of the
    // solution is written. Names with a semicolon, hyphen or bracket are refused, and so is a
    // number with text behind it.
    struct Case {
        const char* name;
        std::string from, to;
        const char* logText;
    } cases[] = {
        {"unknown column", "NAME=\"Barva\" KIND=\"1\"", "NAME=\"Barva\" KIND=\"1\" COLOR=\"red\"",
         "Unknown field PROPERTIES.COLOR"},
        {"duplicate key", "<O OBJECT_ID=\"-12\"", "<O OBJECT_ID=\"-11\"", "Duplicate PK for O"},
        {"broken XML", "</OBJECTS>", "</OBJECTZ>", "ErrorCode"},
        {"table name", "_table=\"RELATIONS\"", "_table=\"RELATIONS;DROP\"", "Neplatný název"},
        {"column name", "BIDIRECTIONAL=\"N\"", "BIDIRECTIONAL=\"N\" A-B=\"N\"", "Neplatný název"},
        {"number value", "RELATION_ID=\"-3\" NAME", "RELATION_ID=\"-3 or 1=1\" NAME", "Neplatná číselná hodnota"},
        {"generator", "_id=\"ICON_ID\"", "_id=\"ICON_ID\" _gen=\"G(1)\"", "Neplatný název"},
    };
    const std::string original = ReadText(package / "SOL_12.xml");
    for (const auto& c : cases) {
        // A new database for each case ties the count to this run alone. The run still creates the
        // schema, or SOLUTIONS could not be queried.
        db = (dir.path() / (std::string(c.name) + ".fdb")).string();
        // Puts the good document back, as Edit works on what the previous case left.
        WriteText(package / "SOL_12.xml", original);
        Edit(c.from, c.to);
        EXPECT_EQ(Schemer(), 5) << c.name;
        EXPECT_TRUE(Logged("Chyba načtení vstupního souboru " + (package / "SOL_12.xml").string())) << c.name;
        EXPECT_TRUE(Logged(c.logText)) << c.name << "\n" << log;
        EXPECT_EQ(Q("select count(*) from SOLUTIONS where SOL_ID=12"), "0") << c.name;
    }
}

TEST_F(SolutionInstall, UnwrittenRecordsLetTheDocumentGoOnButFail) {
    // A blob file outside the package, and a row the database refuses.
    Edit("ICON_SMALL=\"small_sklad.ico\"", "ICON_SMALL=\"..\\..\\..\\outside.ico\"");
    // The file exists, so the record is refused for its place and not for a missing file.
    WriteText(dir.path() / "outside.ico", "X");
    Edit("<PROPERTY PROPERTY_ID=\"-7\" NAME=\"Barva\" KIND=\"1\"/>",
         "<PROPERTY PROPERTY_ID=\"-7\" NAME=\"Barva\" KIND=\"1\"/><PROPERTY PROPERTY_ID=\"-8\" KIND=\"1\"/>");
    // Unwritten records give exit code 5 even though the objects further on in the document are
    // installed.
    EXPECT_EQ(Schemer(), 5);
    EXPECT_TRUE(Logged("soubor: ")) << log;
    EXPECT_TRUE(Logged("Selhal zápis záznamu.")) << log;
    EXPECT_TRUE(Logged("Záznam nebyl zapsán: Ikona sklad")) << log;
    EXPECT_TRUE(Logged("Záznam nebyl zapsán: Vlastnost ")) << log;
    EXPECT_EQ(Q("select count(*) from ICONS where ICON_ID=-5"), "0");
    EXPECT_EQ(Q("select count(*) from OBJECTS where CSOL_ID=12"), "4");  // the document went on
}

TEST_F(SolutionInstall, SetupScriptsRunWithoutTheSchemaStep) {
    db = kx::test::CreateSchemaDatabase(dir.path(), {}, "scripts.fdb");
    WriteText(dir.path() / "ok.dbs",
              "<DBSETUP><INSERT><![CDATA[insert into MESSAGES (SUBJECT) values ('dbs')]]></INSERT></DBSETUP>");
    WriteText(dir.path() / "bad.dbs", "<DBSETUP><UPDATE><![CDATA[update NOTABLE set A=1]]></UPDATE></DBSETUP>");
    const std::string ok = (dir.path() / "ok.dbs").string(), bad = (dir.path() / "bad.dbs").string();
    EXPECT_EQ(Schemer({"--dbs", ok}), 0) << log;
    EXPECT_TRUE(Logged("Skript \"" + ok + "\" byl proveden.")) << log;
    EXPECT_EQ(Q("select count(*) from MESSAGES where SUBJECT='dbs'"), "1");
    // A failed setup script gives 1, where a failed solution gives 5.
    EXPECT_EQ(Schemer({"--dbs", bad}), 1) << log;
    EXPECT_TRUE(Logged("Skript \"" + bad + "\" selhal. Error! ")) << log;
    EXPECT_TRUE(Logged(" [SOURCE: <UPDATE >update NOTABLE set A=1]")) << log;
}

// A script's plain-text expression and its Base64 windows-1250 text reach
// the database as the text they stand for.
TEST_F(SolutionInstall, SetupScriptsTakePlainExpressionsAndEncodedText) {
    db = kx::test::CreateSchemaDatabase(dir.path(), {}, "texts.fdb");
    // $S is replaced in the statement's text, inside the quotes written there, while :N is a
    // parameter that takes its value from the DATA element of that name.
    WriteText(dir.path() / "texts.dbs",
              "<DBSETUP><EXPRESSION name=\"S\">plain</EXPRESSION>"
              "<INSERT><![CDATA[insert into MESSAGES (SUBJECT, USER_NAME_FROM) values ('$S', :N)]]>"
              "<DATA name=\"N\" encoded=\"1\"><![CDATA[jmx1nQ==]]></DATA></INSERT></DBSETUP>");
    EXPECT_EQ(Schemer({"--dbs", (dir.path() / "texts.dbs").string()}), 0) << log;
    EXPECT_EQ(Q("select USER_NAME_FROM from MESSAGES where SUBJECT='plain'"), "Žluť");
}

}  // namespace
}  // namespace kx::schemer
