// Import scheme files: round trips, the file read by another INI reader,
// the script lines, items a shorter save leaves, and names that would leave
// the folder.
#include <gtest/gtest.h>

#include <QProcess>

#include "client/core/import/import_scheme.h"
#include "client/core/import/import_source.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::ReadFile;
using test::TempDir;

// The exit code is checked with EXPECT, so a failed script is reported with its error text and the
// caller still gets whatever was printed. The script is passed as an argument of its own, so it
// needs no shell quoting.
std::string RunPython(const std::string& script) {
    QProcess process;
    process.start("/usr/bin/python3", {"-c", QString::fromStdString(script)});
    process.waitForFinished(-1);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput().toStdString();
}

TImportColumn Item(const std::string& name, uint8_t option, uint8_t ident = 0) {
    TImportColumn item;
    item.Name = name;
    item.Option = option;
    item.Ident = ident;
    return item;
}

TImportScheme TextScheme() {
    TImportScheme scheme;
    scheme.source = "/data/Žluťoučký kůň.csv";
    scheme.fixed = true;
    scheme.separator = ",";
    scheme.quote = "'";
    scheme.textCodePage = 852;
    scheme.fixedCols = {10, 5, 20};
    scheme.firstRec = 2;
    scheme.headerRow = 1;
    scheme.rowKind = rkRelations;
    TImportColumn constant = Item("", ioRelation, 1);
    constant.Kind = ikConstant;
    // The id is beyond 32 bits, so narrowing it on the way out or in would break the round trip.
    constant.ConstKey = {3, 1234567890123};
    constant.ConstVal = "Patří k";
    constant.OptKey = {0, 77};
    constant.OptPropKind = -2;
    constant.RelOpt = irTo;
    scheme.columns = {Item("Name", ioName, 2), constant};
    return scheme;
}

class ImportScheme : public ::testing::Test {
protected:
    std::filesystem::path folder() const { return dir_ / "PlugIns"; }
    std::string file(const std::string& name) const { return (folder() / (name + ".imp")).string(); }
    // A missing file is no error here: DefaultsAndUnlistedNumbers loads one and gets defaults.
    TImportScheme load(const std::string& name, int kind, TImportScheme scheme = {}) const {
        ReadImportScheme(TIniDocument::Load(file(name)), kind, 4, scheme);
        return scheme;
    }

    TempDir dir_;
};

TEST_F(ImportScheme, RoundTripsTheTextOptionsAndItems) {
    SaveImportSchemeFile(folder(), "csv", import_kind::Csv, 4, TextScheme());
    EXPECT_EQ(ReadImportSchemeSource(TIniDocument::Load(file("csv"))), "/data/Žluťoučký kůň.csv");
    TImportScheme read = load("csv", import_kind::Csv);
    TImportScheme want = TextScheme();
    EXPECT_TRUE(read.fixed);
    EXPECT_EQ(read.separator, ",");
    EXPECT_EQ(read.quote, "'");
    EXPECT_EQ(read.textCodePage, 852u);
    EXPECT_EQ(read.fixedCols, want.fixedCols);
    EXPECT_EQ(read.firstRec, 2);
    EXPECT_EQ(read.headerRow, 1);
    EXPECT_EQ(read.rowKind, rkRelations);
    ASSERT_EQ(read.columns.size(), 2u);
    EXPECT_EQ(read.columns[0].Name, "Name");
    EXPECT_EQ(read.columns[0].Ident, 2);
    const TImportColumn& constant = read.columns[1];
    EXPECT_EQ(constant.Kind, ikConstant);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(constant.ConstKey, (TRPL_KEY{3, 1234567890123}));
    EXPECT_EQ(constant.OptKey, (TRPL_KEY{0, 77}));
    EXPECT_EQ(constant.OptPropKind, -2);
    EXPECT_EQ(constant.ConstVal, "Patří k");
    EXPECT_EQ(constant.RelOpt, irTo);

    // The same file used for a workbook reads the records and sheet keys only.
    TImportScheme sheet = load("csv", import_kind::Xlsx);
    EXPECT_EQ(sheet.firstRec, 2);
    EXPECT_EQ(sheet.sheet, 1);
    // The widths 10,5,20 are in the file, but they belong to text sources, so reading it for a
    // workbook leaves fixedCols empty.
    EXPECT_TRUE(sheet.fixedCols.empty());

    // With optionxform set to str the key names are matched by case, so this also pins their
    // spelling. The MapCol sections count from 1, which makes MapCol_2 the second column.
    std::string keys = RunPython("import configparser; c = configparser.ConfigParser(); c.optionxform = str; "
                                 "c.read('" + file("csv") + "', encoding='utf-8'); "
                                 "print(c['Options']['FileFormat'], c['Txt']['FixedCols'], c['MapCol_2']['ConstKey'], "
                                 "c['Mapping']['Columns'])");
    EXPECT_EQ(keys, "csv 10,5,20 3,1234567890123 2\n");
}

TEST_F(ImportScheme, DefaultsAndUnlistedNumbers) {
    std::filesystem::create_directories(folder());
    test::WriteFile(file("odd"), "[Txt]\nCodePage=4242\nFixed=1\nFixedCols=4,x,6\n[Mapping]\nRowKind=7\nColumns=1\n"
                                 "[MapCol_1]\nOptKey=12\nConstKey=a,b\nKind=300\n[Dbf]\nCodePage=9999\n");
    TImportScheme text = load("odd", import_kind::Txt);
    EXPECT_EQ(text.textCodePage, 1250u);
    // A width that is no number becomes 10 and keeps its place, so the columns after it do not
    // move up.
    EXPECT_EQ(text.fixedCols, (std::vector<int>{4, 10, 6}));
    EXPECT_EQ(text.rowKind, rkObjects);
    // A key without a comma is taken as the second part, with 0 as the first. Parts that are no
    // numbers give an empty key instead.
    EXPECT_EQ(text.columns[0].OptKey, (TRPL_KEY{0, 12}));
    EXPECT_TRUE(text.columns[0].ConstKey.IsEmpty());
    // 300 is held at the top of a byte; wrapping would give 300 - 256 = 44, a different kind.
    EXPECT_EQ(text.columns[0].Kind, 255);
    EXPECT_EQ(load("odd", import_kind::Dbf).dbfCodePage, 1250u);
    // The two fallbacks differ: an unlisted number reads as 1250, a missing file gives 1.
    EXPECT_EQ(load("missing", import_kind::Dbf).dbfCodePage, 1u);
    // A number from outside the list is never written back.
    TImportScheme unlisted;
    unlisted.textCodePage = 4242;
    unlisted.dbfCodePage = 77;
    SaveImportSchemeFile(folder(), "unlisted-text", import_kind::Csv, 4, unlisted);
    SaveImportSchemeFile(folder(), "unlisted-dbf", import_kind::Dbf, 4, unlisted);
    for (const char* name : {"unlisted-text", "unlisted-dbf"}) {
        EXPECT_NE(ReadFile(file(name)).find("CodePage=1250"), std::string::npos) << name;
        EXPECT_EQ(ReadFile(file(name)).find("4242"), std::string::npos) << name;
    }
    // A name enclosed in angle brackets from end to end means the default scheme; "<a>b" does not
    // end with a bracket and stays an ordinary name.
    EXPECT_EQ(ImportSchemeName("<Nové schéma>"), "Default");
    EXPECT_EQ(ImportSchemeName("<a>b"), "<a>b");
}

TEST_F(ImportScheme, ScriptLinesAreMimeBase64) {
    TImportScheme scheme;
    scheme.dbs = true;
    for (int i = 0; scheme.dbsText.size() < 1000; ++i) scheme.dbsText += char('A' + i % 26);
    SaveImportSchemeFile(folder(), "script", import_kind::Xml, 4, scheme);
    std::string text = ReadFile(file("script"));
    // A MIME line of 76 characters holds 57 bytes. Of the 1000 bytes, 17 full lines take 969 and
    // leave 31 for one more, so L0018 is the last line.
    EXPECT_NE(text.find("L0018="), std::string::npos);
    EXPECT_EQ(text.find("L0019="), std::string::npos);
    // The lines as another INI reader gives them, decoded by base64 -d.
    std::string lines = RunPython("import configparser; c = configparser.ConfigParser(); "
                                  "c.read('" + file("script") + "'); print('\\n'.join(c['DBS'][k] for k in c['DBS']))");
    test::WriteFile(dir_ / "lines.b64", lines);
    QProcess decode;
    decode.start("base64", {"-d", QString::fromStdString((dir_ / "lines.b64").string())});
    decode.waitForFinished(-1);
    EXPECT_EQ(decode.exitCode(), 0);
    EXPECT_EQ(decode.readAllStandardOutput().toStdString(), scheme.dbsText);
    EXPECT_EQ(load("script", import_kind::Xml).dbsText, scheme.dbsText);
    EXPECT_TRUE(load("script", import_kind::Xml).dbs);

    scheme.dbsText = "  \r\n";
    SaveImportSchemeFile(folder(), "script", import_kind::Xml, 4, scheme);
    // Saving a blank script over a file that had one removes the whole section.
    EXPECT_EQ(ReadFile(file("script")).find("[DBS]"), std::string::npos);

    // This much text needs 10000 lines, one more than four digits can number from 0001. The
    // refusal leaves no file behind.
    scheme.dbsText = std::string(57 * 10000, 'x');
    EXPECT_THROW(SaveImportSchemeFile(folder(), "long", import_kind::Xml, 4, scheme), EImportSchemeError);
    EXPECT_FALSE(std::filesystem::exists(file("long")));
}

TEST_F(ImportScheme, ShorterSaveKeepsLaterItemsAndOtherKeys) {
    TImportScheme scheme;
    for (int i = 0; i < 5; ++i) scheme.columns.push_back(Item("c" + std::to_string(i), ioName));
    scheme.fixed = true;
    scheme.fixedCols = {3};
    SaveImportSchemeFile(folder(), "five", import_kind::Csv, 4, scheme);
    scheme.columns.resize(2);
    scheme.fixed = false;
    SaveImportSchemeFile(folder(), "five", import_kind::Csv, 4, scheme);
    std::string text = ReadFile(file("five"));
    for (const char* section : {"[MapCol_3]", "[MapCol_4]", "[MapCol_5]", "FixedCols=3"})
        EXPECT_NE(text.find(section), std::string::npos) << section;
    // The Columns count decides how many sections are read, so MapCol_3 to MapCol_5 stay in the
    // file without coming back as columns.
    EXPECT_EQ(load("five", import_kind::Csv).columns.size(), 2u);
}

TEST_F(ImportScheme, NamesThatLeaveTheFolderAreRefused) {
    // The backslash is refused as well, although POSIX systems allow it in a file name.
    for (const char* name : {"../x", "a/b", "a\\b", "..", "", "   "}) {
        EXPECT_THROW(SaveImportSchemeFile(folder(), name, import_kind::Csv, 4, TImportScheme()), EImportSchemeError)
            << name;
    }
    // "../x" would have landed here, one level above PlugIns.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x.imp"));
    // A refused name does not even create the folder; the save of "Default" below does that.
    EXPECT_FALSE(std::filesystem::exists(folder()));
    SaveImportSchemeFile(folder(), "Default", import_kind::Csv, 4, TImportScheme());
    EXPECT_EQ(ImportSchemeNames(folder()), (std::vector<std::string>{"Default"}));
}

TEST_F(ImportScheme, PrivateSettingsKeepLastSchemeAndSource) {
    SaveImportPrivateSettings(folder(), {"Adresy", "/data/a.csv"});
    TImportPrivateSettings read = ReadImportPrivateSettings(folder());
    EXPECT_EQ(read.lastScheme, "Adresy");
    EXPECT_EQ(read.lastSource, "/data/a.csv");
}

}  // namespace
}  // namespace kx
