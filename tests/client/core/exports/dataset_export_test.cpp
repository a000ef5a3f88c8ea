// DATASET and TREE_GRID documents to text and dBase tables, through the
// export command line, read back by an independent reader and by ours.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "client/core/exports/dbf_table.h"
#include "client/core/exports/xml_export.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The value goes in as it is, so a caller must pass text that is already valid XML, such as
// a&quot;b or a whole CDATA section.
std::string Cell(const std::string& name, const std::string& type, const std::string& value) {
    return "<" + name + " type=\"" + type + "\">" + value + "</" + name + ">";
}

// A null cell still carries its name and type, so the column is known even when no row has a value
// for it.
std::string NullCell(const std::string& name, const std::string& type) {
    return "<" + name + " type=\"" + type + "\" isNull=\"1\"/>";
}

std::string Doc(const std::string& root, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + root + ">" + body + "</" + root + ">";
}

// The -1 matches none of the exit codes the tests expect, so a result that was never filled in
// cannot pass.
struct RunResult {
    int exitCode = -1;
    std::string output;  // stderr
};

// Waits for the program without a time limit and turns a crash into -1, which keeps it apart from
// the orderly exit 1 that bad input gives. Only stderr is kept, because the export writes its
// result to a file.
RunResult RunExport(const QStringList& arguments) {
    QProcess process;
    process.start(KX_KXEXPORT, arguments);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError().toStdString()};
}

// A separate Python script reads the table, so a mistake that our writer and our reader share
// cannot hide itself. It prints one JSON object, from which the tests take fields, records and
// language.
QJsonObject ReadDbfIndependently(const std::filesystem::path& table) {
    QProcess process;
    process.start("python3", {QString(KX_SOURCE_DIR) + "/tests/support/dbf_read.py",
                              QString::fromStdString(table.string())});
    process.waitForFinished(-1);
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns one. After a failure the object is likely empty and the caller's
    // checks fail as well.
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

class DatasetExportText : public ::testing::Test {
protected:
    std::string exportText(const std::string& xml, const QString& columns = {}) {
        WriteFile(dir_ / "in.xml", xml);
        QStringList args = {"text", QString::fromStdString((dir_ / "in.xml").string()),
                            QString::fromStdString((dir_ / "out.txt").string())};
        // Without a column list the option is left out entirely rather than passed with an empty
        // value.
        if (!columns.isEmpty()) args << "--columns" << columns;
        RunResult result = RunExport(args);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return ReadFile(dir_ / "out.txt");
    }
    TempDir dir_;
};

// Two of the four columns reach the text file, NAME and RPL_GUID_ID. STATE_FLAG is left out as a
// system column and NOTE because of its text type.
const std::string kObjectRow = "<R>" + Cell("NAME", "string", "x") + Cell("RPL_GUID_ID", "integer", "1") +
                               Cell("STATE_FLAG", "integer", "0") + Cell("NOTE", "text", "<![CDATA[n]]>") +
                               "</R>";

TEST_F(DatasetExportText, SkipsSystemAndLongColumnsAndQuotesStrings) {
    // The layout is a line with the dataset's name, a line with the column names, then one line
    // for each row. Strings are quoted, integers are not, and every line ends with CRLF.
    EXPECT_EQ(exportText(Doc("DATASET", kObjectRow)), "DATASET\r\nNAME;RPL_GUID_ID\r\n\"x\";1\r\n");
}

TEST_F(DatasetExportText, ColumnListLimitsTheColumns) {
    // The list is written with a comma at both ends. RPL_GUID_ID, exported when there is no list,
    // disappears because the list does not name it.
    EXPECT_EQ(exportText(Doc("DATASET", kObjectRow), ",NAME,"), "DATASET\r\nNAME\r\n\"x\"\r\n");
}

TEST_F(DatasetExportText, NullStringIsAnEmptyFieldAndQuotesDouble) {
    std::string rows = "<R>" + NullCell("NAME", "string") + Cell("RPL_GUID_ID", "integer", "1") + "</R>" +
                       "<R>" + Cell("NAME", "string", "a&quot;b") + NullCell("RPL_GUID_ID", "integer") + "</R>";
    // A null string leaves nothing between the separators, not a pair of quotes. The entity &quot;
    // is first decoded to one quote and then doubled for the output, so a&quot;b ends as "a""b"
    // inside its quotes.
    EXPECT_EQ(exportText(Doc("DATASET", rows)), "DATASET\r\nNAME;RPL_GUID_ID\r\n;1\r\n\"a\"\"b\";\r\n");
}

TEST_F(DatasetExportText, TreeGridHeaderAndCells) {
    std::string body = "<HEADER><COLUMN>A</COLUMN><COLUMN>B</COLUMN></HEADER>"
                       "<DATA><NODE><C>x</C><C>y</C></NODE></DATA>";
    // A tree grid has no line with a dataset name, and its column titles are quoted like the
    // cells.
    EXPECT_EQ(exportText(Doc("TREE_GRID", body)), "\"A\";\"B\"\r\n\"x\";\"y\"\r\n");
}

TEST_F(DatasetExportText, NestedDatasetContinuesTheParentLine) {
    std::string child = "<ITEMS><R>" + Cell("Q", "integer", "5") + "</R><R>" + Cell("Q", "integer", "6") +
                        "</R></ITEMS>";
    std::string rows = "<R>" + Cell("NAME", "string", "p") + child + "</R>";
    // The first child row continues the parent's line, giving "p";5. The second repeats no parent
    // value and leaves that column empty, giving ;6. The two header lines join parent and child
    // names in the same way.
    EXPECT_EQ(exportText(Doc("DATASET", rows)), "DATASET;ITEMS\r\nNAME;Q\r\n\"p\";5\r\n;6\r\n");
}

TEST_F(DatasetExportText, QueryResultSkipsItsParameters) {
    std::string body = "<QUERY_PARAMS><P>1</P></QUERY_PARAMS><RESULT><R>" + Cell("N", "integer", "7") +
                       "</R></RESULT><DATASET_TIMES><T>1</T></DATASET_TIMES>";
    // The title is the name of the RESULT part and not of the root. The parts before and after it
    // leave no line behind.
    EXPECT_EQ(exportText(Doc("COMPLEX_QUERY_RESULT", body)), "RESULT\r\nN\r\n7\r\n");
}

TEST(DatasetExportCommand, BadInputGivesAnErrorAndExitOne) {
    TempDir dir;
    WriteFile(dir / "in.xml", "<DATASET><R>");
    // Three different failures must end alike: XML that is never closed, a format word that is not
    // text or dbf, and a command without its file names.
    for (const QStringList& args :
         {QStringList{"text", QString::fromStdString((dir / "in.xml").string()), "out"},
          QStringList{"csv", "a", "b"}, QStringList{"dbf"}}) {
        RunResult result = RunExport(args);
        EXPECT_EQ(result.exitCode, 1);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the prefix.
        EXPECT_EQ(result.output.rfind("error: ", 0), 0u) << result.output;
    }
}

class DatasetExportDbf : public ::testing::Test {
protected:
    QJsonObject exportDbf(const std::string& xml) {
        WriteFile(dir_ / "in.xml", xml);
        RunResult result = RunExport({"dbf", QString::fromStdString((dir_ / "in.xml").string()),
                                      QString::fromStdString(table().string())});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return ReadDbfIndependently(table());
    }
    std::filesystem::path table() const { return dir_ / "out.dbf"; }
    TempDir dir_;
};

// The order of name, type letter, size and decimals has to match what the Python reader prints,
// since whole arrays are compared.
QJsonArray Field(const QString& name, const QString& type, int size, int decimals = 0) {
    return {name, type, size, decimals};
}

TEST_F(DatasetExportDbf, FieldsNamesSizesAndValues) {
    std::string longest(20, 'n');
    // Both long names would be cut to ABCDEFGHIJ. The first keeps that form; the second gives up
    // its last character for a counter and becomes ABCDEFGHI2. The second row mixes in a plain
    // date and numbers that cannot be read, to show what the typed columns make of them.
    std::string rows = "<R>" + Cell("ABCDEFGHIJKL", "string", "a") + Cell("ABCDEFGHIJXY", "string", "b") +
                       Cell("NAME", "string", longest) + NullCell("EMPTY", "string") +
                       Cell("WIDE", "string", std::string(300, 'w')) + Cell("NOTE", "text", "<![CDATA[memo ]]>") +
                       Cell("WHEN", "datetime", "2024-03-01 14:30:00") + Cell("QTY", "integer", "42") +
                       Cell("PRICE", "float", "3.5") + "</R>" + "<R>" + Cell("ABCDEFGHIJKL", "string", "c") +
                       Cell("ABCDEFGHIJXY", "string", "d") + Cell("NAME", "string", "Žluťoučký") +
                       NullCell("EMPTY", "string") + Cell("WIDE", "string", "w") +
                       Cell("NOTE", "text", "<![CDATA[druhá]]>") + Cell("WHEN", "date", "2023-12-31") +
                       Cell("QTY", "integer", "x") + Cell("PRICE", "float", "bad") + "</R>";
    QJsonObject table = exportDbf(Doc("DATASET", rows));
    // The longest value sets the width of a string column: 1 for the single letters, 20 for NAME.
    // WIDE would need 300 but stops at 255, and EMPTY, which has no value in either row, gets 10.
    QJsonArray expectedFields = {Field("ABCDEFGHIJ", "C", 1), Field("ABCDEFGHI2", "C", 1), Field("NAME", "C", 20),
                                 Field("EMPTY", "C", 10),     Field("WIDE", "C", 255),     Field("NOTE", "M", 10),
                                 Field("WHEN", "D", 8),       Field("QTY", "N", 10),       Field("PRICE", "F", 12, 2)};
    EXPECT_EQ(table["fields"].toArray(), expectedFields);
    QJsonArray records = table["records"].toArray();
    ASSERT_EQ(records.size(), 2);
    QJsonArray first = records[0].toArray();
    EXPECT_EQ(first[2].toString().toStdString(), longest);
    // A null string comes back as null, not as an empty text.
    EXPECT_TRUE(first[3].isNull());
    EXPECT_EQ(first[4].toString().size(), 255);
    // The blank at the end of the memo must survive.
    EXPECT_EQ(first[5].toString(), "memo ");
    // A date field holds eight digits, so the time 14:30:00 is dropped.
    EXPECT_EQ(first[6].toString(), "20240301");
    // Numbers are padded with blanks to the width of the field, hence the trimming.
    EXPECT_EQ(first[7].toString().trimmed(), "42");
    EXPECT_EQ(first[8].toString().trimmed(), "3.50");
    QJsonArray second = records[1].toArray();
    EXPECT_EQ(second[2].toString(), QString::fromUtf8("Žluťoučký"));
    EXPECT_EQ(second[5].toString(), QString::fromUtf8("druhá"));
    EXPECT_EQ(second[6].toString(), "20231231");
    // A value that is not a number is stored as zero and not as null; the float column gives 0.00
    // with its two decimals.
    EXPECT_EQ(second[7].toString().trimmed(), "0");
    EXPECT_EQ(second[8].toString().trimmed(), "0.00");
    EXPECT_EQ(table["language"].toInt(), 0x64);  // cp852
}

TEST_F(DatasetExportDbf, RepeatedNamesGetCounters) {
    std::string row = "<R>";
    for (int i = 0; i < 3; ++i) row += Cell("NAME", "string", "v");
    for (int i = 0; i < 3; ++i) row += Cell("ABCDEFGHIJKL", "string", "v");
    QJsonObject table = exportDbf(Doc("DATASET", row + "</R>"));
    QStringList names;
    for (const QJsonValue& field : table["fields"].toArray()) names << field.toArray()[0].toString();
    // The third NAME becomes NAME23, because the counter 3 is put after NAME2 and not after NAME.
    // A name that already fills ten characters has no room for this, so its last character is
    // replaced instead: ABCDEFGHI2, then ABCDEFGHI3.
    EXPECT_EQ(names, QStringList({"NAME", "NAME2", "NAME23", "ABCDEFGHIJ", "ABCDEFGHI2", "ABCDEFGHI3"}));
}

TEST_F(DatasetExportDbf, NoRowsNoTable) {
    WriteFile(dir_ / "in.xml", Doc("DATASET", ""));
    RunResult result = RunExport({"dbf", QString::fromStdString((dir_ / "in.xml").string()),
                                  QString::fromStdString(table().string())});
    // A dataset without rows is no error, but it also leaves no file, so a caller cannot take exit
    // code 0 as proof that the table exists.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(table()));
}

TEST_F(DatasetExportDbf, OurReaderReadsBinaryMemosBack) {
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end. The two 0x1A bytes are the end mark of older dBase memos, so the value survives only if
    // the reader goes by the stored length. ABoa/wE= below is the Base64 form of these five bytes.
    std::string bytes("\x00\x1A\x1A\xFF\x01", 5);
    std::string rows = "<R>" + Cell("NAME", "string", "Řeka") +
                       "<DATA type=\"binary\" encoded=\"1\"><![CDATA[ABoa/wE=]]></DATA>" +
                       Cell("NOTE", "text", "<![CDATA[" + std::string(700, 'm') + "]]>") + "</R>";
    exportDbf(Doc("DATASET", rows));
    TDbfTable read = ReadDbfFile(table());
    ASSERT_EQ(read.records.size(), 1u);
    ASSERT_EQ(read.fields.size(), 3u);
    // A binary column comes back as a blob, which keeps it apart from the text memo beside it.
    EXPECT_EQ(read.fields[1].type, TDbfFieldType::Blob);
    EXPECT_EQ(read.records[0][0], "Řeka");
    EXPECT_EQ(read.records[0][1], bytes);
    EXPECT_EQ(read.records[0][2], std::string(700, 'm'));
}

// Malformed tables: the reader raises, it never reads past its input.
TEST(DatasetExportDbfReader, RejectsMalformedTables) {
    TempDir dir;
    {
        TDbfWriter writer(dir / "t.dbf", {{"NOTE", TDbfFieldType::Memo, 10, 0}});
        writer.append({std::string("text")});
        // The writer is closed, and its scope left, before the two files are read as bytes below.
        writer.close();
    }
    std::string table = ReadFile(dir / "t.dbf");
    std::string memo = ReadFile(dir / "t.dbt");
    // The untouched pair must read well first. Then a throw below can be put down to the one thing
    // each case changes.
    EXPECT_EQ(ReadDbfTable(table, memo).records.size(), 1u);
    struct Case {
        const char* what;
        std::string table;
        std::string memo;
    };
    std::string countTooLarge = table;
    // The record count starts at byte 4 with its lowest byte first, so one record turns into 127,
    // far more than the file holds.
    countTooLarge[4] = char(0x7F);
    std::string badHeaderSize = table;
    // This is the high byte of the header size. It raises the size to at least 0x7F00, or 32512
    // bytes, well beyond the end of this small table.
    badHeaderSize[9] = char(0x7F);
    std::string badMemoLength = memo;
    // The first memo sits in the block at 512, and its length starts at byte 4 of the block.
    // Changing the third byte of that length claims more than eight million bytes.
    badMemoLength[512 + 6] = char(0x7F);
    std::string badBlock = table;
    // This lies within the memo's block number at the end of the only record, so the changed
    // number points past the end of the memo file.
    badBlock[table.size() - 3] = '9';
    // Twenty bytes are fewer than the fixed 32 at the start of a dBase header. In the last case
    // the table is sound, but it refers to a memo that is not there.
    for (const Case& c : {Case{"short", table.substr(0, 20), memo}, Case{"count", countTooLarge, memo},
                          Case{"header", badHeaderSize, memo}, Case{"memo length", table, badMemoLength},
                          Case{"block", badBlock, memo}, Case{"no memo", table, ""}}) {
        EXPECT_THROW(ReadDbfTable(c.table, c.memo), EDbfError) << c.what;
    }
}

}  // namespace
}  // namespace kx
