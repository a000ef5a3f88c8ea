// Import sources read through the kximport command line, over files written
// by printf and iconv, libxlsxwriter, xlwt and shapelib.
#include <gtest/gtest.h>
#include <shapefil.h>
#include <xlsxwriter.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "client/core/import/import_table.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::TempDir;
using test::WriteFile;

struct TRun {
    // Stays -1 for a process that crashed, so a crash is not taken for the exit code 1 of a
    // reported error.
    int exitCode = -1;
    std::string out;
};

TRun RunImport(const QStringList& arguments) {
    QProcess process;
    process.start(KX_KXIMPORT, arguments);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString()};
}

void Shell(const std::string& command) {
    QProcess process;
    process.start("/bin/sh", {"-c", QString::fromStdString(command)});
    process.waitForFinished(-1);
    // ASSERT needs a void function and leaves Shell alone, not the test that called it: a failed
    // command is recorded and the test runs on.
    ASSERT_EQ(process.exitCode(), 0) << command << process.readAllStandardError().toStdString();
}

// The rows of a table as one text: cells joined by "|", rows by "/".
std::string RowsText(const QJsonObject& table) {
    std::string text;
    // The first row of a table holds the column names, so a source read without a header starts
    // with empty cells: "[|]" for two columns, "[]" for one.
    for (const QJsonValue& row : table["rows"].toArray()) {
        if (!text.empty()) text += "/";
        std::string cells;
        QJsonArray array = row.toArray();
        for (qsizetype c = 0; c < array.size(); ++c) cells += (c ? "|" : "") + array[c].toString().toStdString();
        text += "[" + cells + "]";
    }
    return text;
}

std::vector<int> Ints(const QJsonValue& value) {
    std::vector<int> ints;
    for (const QJsonValue& v : value.toArray()) ints.push_back(v.toInt());
    return ints;
}

class ImportSource : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return (dir_ / name).string(); }

    QJsonObject table(const std::string& name, QStringList options = {}) {
        options.prepend("table");
        options << QString::fromStdString(file(name));
        TRun run = RunImport(options);
        EXPECT_EQ(run.exitCode, 0) << run.out;
        return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    }

    TempDir dir_;
};

TEST_F(ImportSource, TextLinesEndAtCrLfCrAndLf) {
    struct Case {
        const char* name;
        const char* printf;
    } cases[] = {{"crlf.csv", "a;b\\r\\nc;d\\r\\n"}, {"cr.csv", "a;b\\rc;d"}, {"lf.csv", "a;b\\nc;d\\n"},
                 {"lf-open.csv", "a;b\\nc;d"}};
    for (const Case& c : cases) {
        Shell("printf '" + std::string(c.printf) + "' > " + file(c.name));
        // A final line end adds no empty row, and a last line without one still counts.
        EXPECT_EQ(RowsText(table(c.name)), "[|]/[a|b]/[c|d]") << c.name;
    }
}

TEST_F(ImportSource, QuotesHoldSeparatorsAndEndWithTheLine) {
    struct Case {
        const char* printf;
        const char* rows;
    } cases[] = {
        {"\"x;y\";\"he said \"\"hi\"\"\"\\n", "[|]/[x;y|he said \"hi\"]"},
        {"ab\"c\\n", "[]/[ab\"c]"},
        // An unbalanced quote holds the separators of its own line only.
        {"\"a;b\\nc;d\\n", "[|]/[a;b|]/[c|d]"},
        {"a;b\\n\\nc\\n", "[|]/[a|b]/[|]/[c|]"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string name = "q" + std::to_string(n++) + ".csv";
        Shell("printf '" + std::string(c.printf) + "' > " + file(name));
        // A quote in mid-cell is plain text, as in ab"c. Short and blank lines are padded to the
        // widest row, which is why the blank line reads as "[|]" and "c" as "[c|]".
        EXPECT_EQ(RowsText(table(name)), c.rows) << c.printf;
    }
    Shell("printf 'a,\"b,c\"\\n' > " + file("comma.csv"));
    // With a space given as the quote, the double quote is plain text, so the comma after b splits
    // the line into three cells.
    EXPECT_EQ(RowsText(table("comma.csv", {"--sep", ",", "--quote", " "})), "[||]/[a|\"b|c\"]");
}

TEST_F(ImportSource, FixedWidthsGrowTheLastColumn) {
    Shell("printf 'abcdefg\\nxy\\n' > " + file("fixed.txt"));
    QJsonObject read = table("fixed.txt", {"--fixed", "3,2"});
    // The last column takes the rest of the longest line: after 3 characters "abcdefg" has 4 left,
    // so the widths come back as 3 and 4 instead of 3 and 2.
    EXPECT_EQ(RowsText(read), "[|]/[abc|defg]/[xy|]");
    EXPECT_EQ(Ints(read["fixed"]), (std::vector<int>{3, 4}));
    QJsonObject first = table("fixed.txt", {"--fixed", ""});
    EXPECT_EQ(RowsText(first), "[]/[abcdefg]/[xy]");
    EXPECT_EQ(Ints(first["fixed"]), (std::vector<int>{7}));
}

TEST_F(ImportSource, CodePagesAndTheUtf8Mark) {
    // Octal escapes are the form POSIX printf knows; hexadecimal ones need not work in /bin/sh.
    // The first three bytes are the UTF-8 mark.
    Shell("printf '\\357\\273\\277\\305\\275lu\\305\\245ou\\304\\215k\\303\\275 k\\305\\257\\305\\210;b\\n' > " +
          file("mark.csv"));
    QJsonObject marked = table("mark.csv");
    EXPECT_EQ(marked["codepage"].toInt(), 65001);
    EXPECT_EQ(RowsText(marked), "[|]/[Žluťoučký kůň|b]");
    // The older generation reads the mark as bytes of the chosen code page.
    EXPECT_EQ(RowsText(table("mark.csv", {"--gen", "3", "--codepage", "1250"})).rfind("[|]/[ď»żĹ˝lu", 0), 0u);

    Shell("printf 'Žluťoučký kůň;b\\n' | iconv -f UTF-8 -t CP1250 > " + file("cp1250.csv"));
    QJsonObject ansi = table("cp1250.csv", {"--codepage", "0"});
    EXPECT_EQ(RowsText(ansi), "[|]/[Žluťoučký kůň|b]");
    // A number the code-page list lacks reads as windows-1250.
    QJsonObject unlisted = table("cp1250.csv", {"--codepage", "4242"});
    EXPECT_EQ(unlisted["codepage"].toInt(), 1250);
    EXPECT_EQ(RowsText(unlisted), "[|]/[Žluťoučký kůň|b]");

    for (const char* endian : {"LE", "BE"}) {
        std::string name = std::string("utf16") + endian + ".csv";
        Shell("printf 'a;b\\nc;d\\n' | iconv -f UTF-8 -t UTF-16" + std::string(endian) + " > " + file(name));
        EXPECT_EQ(RowsText(table(name, {"--codepage", endian[0] == 'L' ? "1200" : "1201"})), "[|]/[a|b]/[c|d]");
    }
    // A leading UTF-16 mark is no part of the first name.
    Shell("printf 'a;b\\n' | iconv -f UTF-8 -t UTF-16 > " + file("marked16.csv"));
    EXPECT_EQ(RowsText(table("marked16.csv", {"--codepage", "1200"})), "[|]/[a|b]");
    Shell("printf 'x;y\\n' | iconv -f UTF-8 -t CP852 > " + file("oem.txt"));
    // The text is plain ASCII, with the same bytes in CP852, so this shows that the number 1 is
    // accepted, not how it maps letters; the DBF test covers that.
    EXPECT_EQ(RowsText(table("oem.txt", {"--codepage", "1"})), "[|]/[x|y]");
}

TEST_F(ImportSource, EmptyFileGivesEmptyTableAndHeaderRowNamesColumns) {
    WriteFile(dir_ / "empty.csv", "");
    EXPECT_TRUE(table("empty.csv")["rows"].toArray().isEmpty());
    WriteFile(dir_ / "names.csv", "id;name\r\n1;one\r\n");
    // The header row is copied into the names and also stays among the rows. Number 3 below is
    // past the two lines of the file, so there the names stay empty.
    EXPECT_EQ(RowsText(table("names.csv", {"--header", "1"})), "[id|name]/[id|name]/[1|one]");
    EXPECT_EQ(RowsText(table("names.csv", {"--header", "3"})), "[|]/[id|name]/[1|one]");
}

void WriteXlsx(const std::string& path, const std::vector<int>& dataRows) {
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    for (int row : dataRows) {
        worksheet_write_string(sheet, lxw_row_t(row - 1), 0, ("r" + std::to_string(row)).c_str(), nullptr);
        worksheet_write_number(sheet, lxw_row_t(row - 1), 1, row + 0.5, nullptr);
    }
    // A workbook stores a date as a number, and the number format is what marks it as a date. This
    // format shows no seconds, yet 13:45:30 is expected back, so the stored value counts and not
    // its display.
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd hh:mm");
    lxw_datetime when = {2024, 2, 29, 13, 45, 30};
    worksheet_write_datetime(sheet, lxw_row_t(dataRows.front() - 1), 2, &when, date);
    worksheet_write_number(sheet, lxw_row_t(dataRows.front() - 1), 3, 3, nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

TEST_F(ImportSource, XlsxRowsEndAfterFourEmptyRows) {
    WriteXlsx(file("gap4.xlsx"), {1, 2, 3, 8, 9});
    QJsonObject gap4 = table("gap4.xlsx");
    // Rows 4 to 7 are empty, four in succession, so reading ends there and rows 8 and 9 are left
    // out. The names and rows 1 to 3 make 4.
    EXPECT_EQ(gap4["rows"].toArray().size(), 4);
    EXPECT_EQ(RowsText(gap4).substr(0, 47), "[|||]/[r1|1.5|2024-02-29 13:45:30|3]/[r2|2.5||]");
    WriteXlsx(file("gap3.xlsx"), {1, 2, 3, 7});
    QJsonObject gap3 = table("gap3.xlsx");
    // Three empty rows do not end the table. They are kept as rows, which makes seven plus the
    // names.
    EXPECT_EQ(gap3["rows"].toArray().size(), 8);
    EXPECT_EQ(gap3["rows"].toArray()[7].toArray()[0].toString(), "r7");
    EXPECT_TRUE(table("gap3.xlsx", {"--sheet", "9"})["rows"].toArray().isEmpty());
    // A sheet that is no number still reads this workbook's one sheet, while number 9, past the
    // last, gives an empty table.
    EXPECT_EQ(table("gap3.xlsx", {"--sheet", "x"})["rows"].toArray().size(), 8);
}

TEST_F(ImportSource, XlsReadsThroughFreexl) {
    Shell("/usr/bin/python3 -c \"import xlwt; b = xlwt.Workbook(); s = b.add_sheet('A'); "
          "s.write(0, 0, 'Žluť'); s.write(0, 1, 2.5); s.write(1, 0, 'x'); s.write(1, 1, 7); b.save('" +
          file("book.xls") + "')\"");
    EXPECT_EQ(RowsText(table("book.xls")), "[|]/[Žluť|2.5]/[x|7]");
    WriteFile(dir_ / "broken.xls", "no workbook");
    TRun run = RunImport({"table", QString::fromStdString(file("broken.xls"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.rfind("error: ", 0), 0u) << run.out;
}

// A FoxPro memo file with one text memo in block 8, the first after the
// header (block size 64).
std::string FptWithMemo(const std::string& text) {
    // The header takes 512 bytes, which is 8 blocks of 64, so the memo starts at block 8. Numbers
    // are stored big-endian, so the small values below go in the last byte of their fields.
    std::string memo(512, '\0');
    memo[3] = 9;   // next free block
    memo[7] = 64;  // block size
    memo += std::string("\0\0\0\1", 4);
    uint32_t length = uint32_t(text.size());
    memo += char(length >> 24);
    memo += char(length >> 16);
    memo += char(length >> 8);
    memo += char(length);
    return memo + text;
}

TEST_F(ImportSource, DbfTextInTheChosenCodePageAndMemoBlobs) {
    DBFHandle dbf = DBFCreateEx(file("table.dbf").c_str(), "LDID/100");
    ASSERT_NE(dbf, nullptr);
    DBFAddField(dbf, "NAME", FTString, 20, 0);
    DBFAddField(dbf, "COUNT", FTInteger, 5, 0);
    DBFAddNativeFieldType(dbf, "NOTE", 'M', 10, 0);
    DBFWriteStringAttribute(dbf, 0, 0, "\xA6lu\x9Cou\x9F\x6B\xEC k\x85\xE5");  // "Žluťoučký kůň" in cp852
    DBFWriteIntegerAttribute(dbf, 0, 1, 42);
    // A memo field holds the block number as text; 8 is where FptWithMemo puts its memo.
    DBFWriteStringAttribute(dbf, 0, 2, "8");
    DBFWriteStringAttribute(dbf, 1, 0, "x");
    DBFWriteIntegerAttribute(dbf, 1, 1, 7);
    DBFWriteNULLAttribute(dbf, 1, 2);
    DBFClose(dbf);
    WriteFile(dir_ / "table.fpt", FptWithMemo("k\x85\xE5"));
    QJsonObject read = table("table.dbf", {"--codepage", "1"});
    EXPECT_EQ(RowsText(read), "[NAME|COUNT|NOTE]/[Žluťoučký kůň|42|kůň]/[x|7|]");
    EXPECT_EQ(Ints(read["blob"]), (std::vector<int>{0, 0, 1}));
    // The number is reported as it was given, although the text was decoded as cp852.
    EXPECT_EQ(read["codepage"].toInt(), 1);
}

TEST_F(ImportSource, XmlPathsAndValueModes) {
    WriteFile(dir_ / "r.xml", "<R><X a=\"1\"><F/></X><X b=\"2\"/></R>");
    TRun paths = RunImport({"paths", QString::fromStdString(file("r.xml"))});
    EXPECT_EQ(paths.out, "R/X\nR/X/F\n");
    // The columns are the attributes of both X elements together, so each row leaves the cell of
    // the one it lacks empty.
    EXPECT_EQ(RowsText(table("r.xml", {"--value", "attrs"})), "[a|b]/[1|]/[|2]");
    TRun bad = RunImport({"table", "--xpath", "R/[", QString::fromStdString(file("r.xml"))});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out.rfind("error: ", 0), 0u) << bad.out;

    WriteFile(dir_ / "c.xml",
              "<D><E><N v=\"x\"> one\ntwo </N><B><![CDATA[aGk=]]></B></E><E><N>three</N></E></D>");
    QJsonObject text = table("c.xml", {"--xpath", "D/E", "--b64"});
    // The value is trimmed and its line feed becomes CR LF. The Base64 text aGk= is decoded to
    // "hi", and its column is marked as a blob.
    EXPECT_EQ(RowsText(text), "[N|B]/[one\r\ntwo|hi]/[three|]");
    EXPECT_EQ(Ints(text["blob"]), (std::vector<int>{0, 1}));
    // A missing v gives an empty cell even where the element has text, as in the second N. The
    // CDATA text of B still comes through, and without --b64 it stays encoded.
    EXPECT_EQ(RowsText(table("c.xml", {"--xpath", "D/E", "--value", "attr=v", "--trim", "0"})),
              "[N|B]/[x|aGk=]/[|]");
}

TEST(ImportSourceTable, PadsRowsAndFindsColumns) {
    TImportSourceTable table;
    table.rows = {{"a", "b"}, {"1"}};
    table.padTo(3);
    EXPECT_EQ(table.rows[1].size(), 3u);
    EXPECT_EQ(table.FindTableColumn("b"), 1);
    // Names are looked up in the first row by exact case, and -1 means not found.
    EXPECT_EQ(table.FindTableColumn("B"), -1);
}

}  // namespace
}  // namespace kx
