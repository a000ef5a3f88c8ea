// The table readers and the writer of scripts: delimited and fixed texts by
// their bytes, DBF tables written and read back (by another reader too),
// and the widths of a spreadsheet's rows.
#include <gtest/gtest.h>

#include <QProcess>

#include "client/core/exports/dbf_table.h"
#include "client/ui/scripting/glue/script_table_files.h"
#include "script_glue_test_engine.h"
#include "support/temp_dir.h"

namespace kx::script_glue_test {

namespace {

// Turns a table into one line to compare: "|" stands between the cells of a row and "/" closes
// each row. A row of n cells shows n-1 bars, so "a||/" is one row of three cells with the last two
// empty, and padding can be checked as well as text. A table without rows gives "".
std::string Joined(const TScriptTable& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) out += (i ? "|" : "") + row[i];
        out += "/";
    }
    return out;
}

}  // namespace

// The CR is what ends a line here and the LF is dropped: "a;b\nc;d\n" stays one row whose middle
// cell is "bc". An empty separator falls back to ";", the blanks around the quote character do not
// count, and a short row gets empty cells up to the widest one. The UTF-16 bytes are given with
// their length, 10, because a plain literal would end at its first zero byte.
TEST(ScriptTablesText, TheEdgeCasesOfDelimitedAndFixedTexts) {
    struct TCase {
        const char* name;
        std::string bytes;
        bool fixed;
        const char* quote;
        const char* separator;
        const char* codePage;
        const char* rows;
    } cases[] = {
        {"last line without its end", "a;b\r\nc;d", false, "", ";", "", "a|b/c|d/"},
        {"quotes without quoting", "\"x;y\";z\r\n", false, "", ";", "", "\"x|y\"|z/"},
        {"a quoted cell keeps its separator", "\"x;y\";\"say \"\"hi\"\"\"\r\n", false, " \" ", ";", "", "x;y|say \"hi\"/"},
        {"line feeds alone make one row", "a;b\nc;d\n", false, "", ";", "", "a|bc|d/"},
        {"rows padded to the widest", "a\r\nb;c;d\r\ne;f\r\n", false, "", ";", "", "a||/b|c|d/e|f|/"},
        {"a lone CR ends a line; tabs and controls", "a\tb\rc\x01;d\r\n", false, "", "\t", "", "a|b/c;d|/"},
        {"the default separator", "a;b\r\n", false, "", "", "", "a|b/"},
        {"fixed lines", "ab;c\r\nd\r\n", true, "", ";", "", "ab;c/d/"},
        {"windows-1250 by default", "\x8A\xE8\r\n", false, "", ";", "", "Šč/"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF\xC5\xA0\r\n", false, "", ";", "", "Š/"},
        {"OEM by name", "\xE6\x9F\r\n", false, "", ";", "ibm852", "Šč/"},
        {"UTF-16 by name", std::string("a\0;\0b\0\r\0\n\0", 10), false, "", ";", "unicode", "a|b/"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Joined(SplitTextTable(c.bytes, c.fixed, c.quote, c.separator, c.codePage)), c.rows) << c.name;
}

// False alone does not tell an empty file from one that cannot be read; only the error text does,
// empty for the first and filled for the second.
TEST(ScriptTablesText, AnEmptyFileAnswersFalseWithoutAnErrorText) {
    test::TempDir dir;
    test::WriteFile(dir / "empty.txt", "");
    test::WriteFile(dir / "one.txt", "a;b");
    // Both start with old contents, so the checks below tell a reader that clears them from one
    // that leaves them alone.
    TScriptTable rows{{"old"}};
    std::string err = "old";
    EXPECT_FALSE(ReadTxtFileIntoArray((dir / "empty.txt").string(), rows, err, false, "", ";", ""));
    EXPECT_EQ(err, "");
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(ReadTxtFileIntoArray((dir / "one.txt").string(), rows, err, false, "", ";", ""));
    EXPECT_EQ(Joined(rows), "a|b/");
    EXPECT_FALSE(ReadTxtFileIntoArray((dir / "missing.txt").string(), rows, err, false, "", ";", ""));
    EXPECT_FALSE(err.empty());
}

// The lookup minds the case of the letters: "ibm852" is found and "IBM852" is not. The number is
// compared only where the name was found.
TEST(ScriptTablesCodePages, NamesAreFoundExactlyInTheList) {
    struct TCase {
        const char* name;
        bool found;
        unsigned number;
    } cases[] = {{"windows-1250", true, 1250}, {"ibm852", true, 852}, {"utf-8", true, 65001}, {"unicode", true, 1200},
                 {"unicodeFFFE", true, 1201}, {"OEM", true, 1}, {"IBM852", false, 0}, {"", false, 0}};
    for (const TCase& c : cases) {
        unsigned number = 0;
        EXPECT_EQ(ScriptCodePageByName(c.name, number), c.found) << c.name;
        if (c.found) EXPECT_EQ(number, c.number) << c.name;
    }
}

// Row 0 of the array holds the column definitions and the other rows the records, so four rows
// make one field and three records. The script names the table without an extension and the file
// is then found as lidi.dbf.
TEST(ScriptTablesDbf, AScriptWritesATableAnotherReaderReadsAndItReadsItBack) {
    test::TempDir dir;
    const std::string table = (dir / "lidi").string();
    TGlueEngine engine;
    const std::string out = engine.Run(
        "var A, B: TArrayOfArrayOfString; E: string; i: Integer;\r\n"
        "SetLength(A, 4); for i := 0 to 3 do SetLength(A[i], 1);\r\n"
        "A[0][0] := 'NAME'; A[1][0] := 'Novák'; A[2][0] := 'Šťastná'; A[3][0] := 'Cé';\r\n"
        "if not WriteDbfTableFromArray('" + table + "', A, E, '') then Writeln('write: ' + E);\r\n"
        "if ReadDbfTableIntoArray('" + table + "', B, E, 'ibm852') then\r\n"
        "  for i := 0 to High(B) do Writeln(B[i][0]) else Writeln('read: ' + E);\r\n"
        "SetLength(A, 0); if not WriteDbfTableFromArray('" + table + "x', A, E, '') then Writeln('empty: ' + E);");
    // No "write:" line may appear, as that would mean the first write answered False. The array
    // cut to length 0 has no definition row left, so its write is refused with a text.
    EXPECT_EQ(out, "NAME\nNovák\nŠťastná\nCé\nempty: Chybí definice tabulky.\n");
    const TDbfTable read = ReadDbfFile(dir / "lidi.dbf");
    ASSERT_EQ(read.fields.size(), 1u);
    EXPECT_EQ(read.fields[0].type, TDbfFieldType::Character);
    EXPECT_EQ(read.fields[0].size, 255);
    EXPECT_EQ(read.records.size(), 3u);
    // Another reader than ours.
    QProcess python;
    // If python3 cannot be started, waitForFinished answers false and the test fails instead of
    // skipping this part.
    python.start("python3", {KX_SCRIPTING_FIXTURES "/../../../../support/dbf_read.py", QString::fromStdString((dir / "lidi.dbf").string())});
    ASSERT_TRUE(python.waitForFinished(30000));
    const std::string json = python.readAllStandardOutput().toStdString();
    EXPECT_NE(json.find("[\"NAME\", \"C\", 255, 0]"), std::string::npos) << json;
    EXPECT_NE(json.find("\\u0160\\u0165astn\\u00e1"), std::string::npos) << json;
}

// A definition reads name:type:size:decimals, and what follows the name may be left out. "NAME"
// alone becomes a character field of 255, "N:N" without a size an integer, and "P:N:8:2" a field 8
// wide with 2 decimals.
TEST(ScriptTablesDbf, ColumnDefinitionsGiveTypesSizesAndPrecisions) {
    test::TempDir dir;
    std::string err;
    ASSERT_TRUE(WriteDbfTableFromArray((dir / "t.dbf").string(),
                                       {{"NAME", "N:N", "P:N:8:2", "D:D", "S:C:12"}, {"a", "12", "3.25", "20200102", "s"}},
                                       err, ""))
        << err;
    const TDbfTable read = ReadDbfFile(dir / "t.dbf");
    ASSERT_EQ(read.fields.size(), 5u);
    EXPECT_EQ(read.fields[0].size, 255);
    EXPECT_EQ(read.fields[1].type, TDbfFieldType::Integer);
    EXPECT_EQ(read.fields[2].size, 8);
    EXPECT_EQ(read.fields[2].decimals, 2);
    EXPECT_EQ(read.fields[3].type, TDbfFieldType::Date);
    EXPECT_EQ(read.fields[4].size, 12);
}

// In row 5 four empty cells lie between "a5" and "six", which makes six columns, and the other
// rows are padded to six. The second sheet answers True with no rows, so finding nothing is no
// failure, while a missing file answers False with a text.
TEST(ScriptTablesSheet, ALoneValueWidensEveryRowAndOneBeyondFourEmptyCellsIsNotFound) {
    TScriptTable rows;
    std::string err;
    ASSERT_TRUE(ReadXlsFileIntoArray(KX_SCRIPTING_FIXTURES "/sheet_widths.xlsx", rows, err, 1, "")) << err;
    EXPECT_EQ(Joined(rows), "a1|b1|c1|||/a2|b2|c2|||/a3|||||/a4|||||/a5|||||six/");
    ASSERT_TRUE(ReadXlsFileIntoArray(KX_SCRIPTING_FIXTURES "/sheet_widths.xlsx", rows, err, 2, "")) << err;
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(ReadXlsFileIntoArray(KX_SCRIPTING_FIXTURES "/missing.xls", rows, err, 1, ""));
    EXPECT_FALSE(err.empty());
}

}  // namespace kx::script_glue_test
