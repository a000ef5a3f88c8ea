// DATASET documents and text tables written from real result sets.
#include <gtest/gtest.h>

#include <sstream>

#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/xml/xml_document.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/sql_record_routines.h"
#include "server/platform/sql/sql_text_table.h"
#include "server/db/db_fixture.h"
#include "support/fb_test_db.h"

namespace kx::test {
namespace {

// Bytes that a trim would damage: trailing blanks, controls and zeros.
const std::string kBinary = std::string("\x00\x01\xFF binary\x20\x0D\x0A\x09\x00", 14);

class DataSetFromStatements : public DbFixture {
protected:
    void SetUp() override {
        db.Run(R"(
create table T (
  ID integer not null primary key,
  NAME varchar(60),
  NOTE varchar(200),
  PRICE double precision,
  CREATED timestamp,
  BIG bigint,
  FLAG boolean,
  DATA blob sub_type 0,
  "lower_name" varchar(10));
commit;)");
        DbFixture::SetUp();
        for (int i = 1; i <= 10; ++i) {
            query.Close();
            query.SetSQL("insert into T (ID, NAME, NOTE, PRICE, CREATED, BIG, FLAG, DATA, \"lower_name\") "
                         "values (:ID, :NAME, :NOTE, :PRICE, :CREATED, :BIG, :FLAG, :DATA, :LN)");
            query.Prepare();
            query.ParamByName("ID").SetAsInteger(i);
            query.ParamByName("NAME").SetAsString("Řádek " + std::to_string(i) + " <&>");
            query.ParamByName("NOTE").SetAsString("první\ndruhý\tkonec");
            query.ParamByName("PRICE").SetAsDouble(i + 0.25);
            query.ParamByName("CREATED").SetAsDateTime(45351.0 + (i % 2 ? 0.5 : 0));  // 2024-02-29
            query.ParamByName("BIG").SetAsInt64((int64_t{1} << 40) + i);
            query.ParamByName("FLAG").SetAsInteger(i % 2);
            query.ParamByName("DATA").SetAsBinary(kBinary);
            query.ParamByName("LN").SetAsString("x");
            query.ExecQuery();
        }
        Exec("update T set NAME = null where ID = 10");
        transaction.Commit();
        transaction.StartTransaction();
    }

    void SelectAll() { Select("select * from T order by ID"); }

    // Parses a document and checks it with xmllint as an outside reader.
    XmlDocument CheckedDocument(const std::string& bytes) {
        const auto file = dir / "doc.xml";
        WriteFile(file, bytes);
        const ProcessResult lint = RunProcess({"xmllint", "--noout", file.string()});
        EXPECT_EQ(lint.exitCode, 0) << lint.output;
        return XmlDocument::LoadMemory(bytes);
    }

    static std::vector<std::string> RowIds(const XmlDocument& doc, const char* idName = "ID") {
        std::vector<std::string> ids;
        for (const XmlNode& row : doc.root().children("R")) ids.push_back(row.child(idName).text());
        return ids;
    }
};

using Ids = std::vector<std::string>;

TEST_F(DataSetFromStatements, RowRangesGiveExactlyTheAskedRows) {
    const struct {
        int first, last;
        Ids ids;
    } cases[] = {
        {3, 5, {"3", "4", "5"}},
        {3, 0, {"3"}},                  // no last row: the first one alone
        {5, 2, {"5"}},                  // last below first: one row
        {0, 7, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},  // no range
        {1, 10, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {9, 20, {"9", "10"}},
        {11, 20, {}},
    };
    for (const auto& c : cases) {
        SelectAll();
        std::ostringstream xml;
        WriteDataSetXML(query, xml, c.first, c.last, true);
        EXPECT_EQ(RowIds(CheckedDocument(xml.str())), c.ids) << c.first << ".." << c.last;

        SelectAll();
        std::ostringstream plain;
        WriteDataSetStream(query, plain, c.first, c.last);
        EXPECT_EQ(RowIds(CheckedDocument(plain.str())), c.ids) << c.first << ".." << c.last;

        SelectAll();
        std::ostringstream text;
        WriteSQLResultAsText(query, text, c.first, 0, {}, 0, c.last);
        std::istringstream lines(text.str());
        std::string line;
        Ids ids;
        for (int n = 0; std::getline(lines, line); ++n)
            if (n >= 2 && line[0] != '-') ids.push_back(line.substr(0, line.find(' ')));
        EXPECT_EQ(ids, c.ids) << c.first << ".." << c.last;
    }
}

TEST_F(DataSetFromStatements, ValuesOfEveryKind) {
    Select("select * from T where ID in (1, 2, 10) order by ID");
    std::ostringstream out;
    WriteDataSetXML(query, out, 0, 0, true);
    const XmlDocument doc = CheckedDocument(out.str());
    EXPECT_EQ(out.str().rfind("<?xml version=\"1.0\" encoding=\"windows-1250\"?>", 0), 0u);
    const XmlNode one = doc.selectOne("/DATASET/R[1]");
    EXPECT_EQ(one.child("NAME").text(), "Řádek 1 <&>");
    EXPECT_EQ(one.child("NAME").attr("type"), "string");
    EXPECT_EQ(one.child("NOTE").text(), "první\ndruhý\tkonec");  // line feed kept
    EXPECT_EQ(one.child("PRICE").attr("type"), "float");
    EXPECT_EQ(one.child("PRICE").text(), "1.25");
    EXPECT_EQ(one.child("CREATED").attr("type"), "datetime");
    EXPECT_EQ(one.child("CREATED").text(), "2024-02-29 12:00:00");
    EXPECT_EQ(doc.selectOne("/DATASET/R[2]/CREATED").text(), "2024-02-29");  // date alone
    EXPECT_EQ(one.child("BIG").attr("type"), "integer");
    EXPECT_EQ(one.child("BIG").text(), "1099511627777");
    EXPECT_EQ(one.child("FLAG").text(), "true");
    EXPECT_EQ(doc.selectOne("/DATASET/R[2]/FLAG").text(), "false");
    EXPECT_EQ(one.child("DATA").attr("type"), "binary");
    EXPECT_EQ(DecodeBase64(one.child("DATA").text()), kBinary);  // every byte
    EXPECT_TRUE(one.child("LOWER_NAME"));  // upper-cased by the streaming writer
    const XmlNode ten = doc.selectOne("/DATASET/R[3]/NAME");
    EXPECT_EQ(ten.attr("isNull"), "1");
    EXPECT_EQ(ten.text(), "");

    // The plain writer reads back to the same values and keeps name cases.
    Select("select * from T where ID in (1, 2, 10) order by ID");
    std::ostringstream plainOut;
    WriteDataSetStream(query, plainOut, 0, 0);
    const XmlDocument plain = CheckedDocument(plainOut.str());
    EXPECT_TRUE(plain.selectOne("/DATASET/R[1]/lower_name"));  // the name as the database reports it
    for (const char* column : {"NAME", "NOTE", "PRICE", "CREATED", "BIG", "FLAG", "DATA"})
        for (int r = 1; r <= 3; ++r) {
            const std::string path = "/DATASET/R[" + std::to_string(r) + "]/" + column;
            EXPECT_EQ(plain.selectOne(path).text(), doc.selectOne(path).text()) << path;
            EXPECT_EQ(plain.selectOne(path).attr("isNull"), doc.selectOne(path).attr("isNull")) << path;
        }
}

TEST_F(DataSetFromStatements, ExcludedAndListedColumnsMatchWholeNames) {
    Select("select ID, NAME, NOTE, ID * 2 as IDX from T where ID = 4");
    std::string out;
    TDataSetWriter writer(out);
    writer.BeginDocument();
    WriteDataSetRowXML(writer, query, true, true, "R", {}, "id, note");
    WriteDataSetRowFieldsXML(writer, query, false, false, "ROW", {{"n", "1"}}, "IDX");
    writer.WriteIntegerField("EXTRA", 7);  // the caller's own child of an open row
    writer.EndDocument();
    const XmlDocument doc = XmlDocument::LoadMemory(out);
    std::vector<std::string> names;
    for (const XmlNode& c : doc.selectOne("/DATASET/R").children()) names.push_back(c.name());
    EXPECT_EQ(names, (std::vector<std::string>{"NAME", "IDX"}));
    const XmlNode row = doc.selectOne("/DATASET/ROW");
    EXPECT_EQ(row.attr("n"), "1");
    EXPECT_EQ(row.child("IDX").text(), "8");
    EXPECT_FALSE(row.child("IDX").hasAttr("type"));
    EXPECT_EQ(row.child("EXTRA").text(), "7");
}

TEST_F(DataSetFromStatements, TextTableLayout) {
    Select("select ID, NAME, DATA, CREATED from T where ID = 1");
    std::ostringstream out;
    WriteSQLResultAsText(query, out, 0);
    const std::string text = Cp1250ToUtf8(out.str());
    std::istringstream lines(text);
    std::string header, rule, row;
    std::getline(lines, header);
    std::getline(lines, rule);
    std::getline(lines, row);
    // ID: integer, 15 wide; NAME: its size (60 bytes in WIN1250); DATA: blob;
    // CREATED: the 19 characters of a date-time.
    EXPECT_EQ(header.substr(0, 16), "ID              ");
    EXPECT_EQ(rule, std::string(header.size() - 1, '-') + "\r");
    EXPECT_EQ(row.substr(0, 16), "1               ");
    EXPECT_NE(row.find("Řádek 1 <&>"), std::string::npos);
    EXPECT_NE(row.find("(BLOB)"), std::string::npos);
    EXPECT_NE(row.find("2024-02-29 12:00:00"), std::string::npos);
}

TEST_F(DataSetFromStatements, RowsCopiedIntoAnotherTable) {
    db.Run("create table T2 (ID integer, NAME varchar(60), BIG bigint, PRICE double precision, "
           "CREATED timestamp, DATA blob sub_type 0); commit;");
    TIBSQL insert{&database, &transaction};
    Select("select ID, NAME, BIG, PRICE, CREATED, DATA from T where ID in (1, 10) order by ID");
    insert.SetSQL(BuildInsertSQL(query, "T2"));
    EXPECT_EQ(insert.SQL(), "insert into T2(ID,NAME,BIG,PRICE,CREATED,DATA) values(:ID,:NAME,:BIG,:PRICE,:CREATED,:DATA)");
    insert.Prepare();
    for (; !query.Eof(); query.Next()) {
        CopyFieldsToParams(query, insert);
        insert.ExecQuery();
    }
    transaction.Commit();
    const auto rows = db.Query("select ID, NAME, BIG, PRICE, CREATED from T2 order by ID;");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("NAME"), "Řádek 1 <&>");
    EXPECT_EQ(rows[0].at("BIG"), "1099511627777");
    EXPECT_EQ(rows[1].at("NAME"), "<null>");
    transaction.StartTransaction();
    Select("select DATA from T2 where ID = 1");
    EXPECT_EQ(query.Fields(0).GetAsString(), kBinary);

    EXPECT_THROW(BuildUpdateSQL(query, "T2; drop table T"), EDBError);
    EXPECT_EQ(BuildUpdateSQL(query, "T2", "ID"), "update T2 set DATA=:DATA");
}

TEST_F(DataSetFromStatements, RowsIntoDomElements) {
    Select("select ID, NAME, NOTE, DATA, CREATED from T where ID = 10");
    XmlDocument doc = XmlDocument::Create("DATASET");
    const XmlNode row = RecordToXMLElement(doc.root(), query, true);
    EXPECT_EQ(row.child("NAME").attr("isNull"), "1");
    EXPECT_EQ(DecodeBase64(row.child("DATA").text()), kBinary);
    EXPECT_EQ(row.child("CREATED").text(), "2024-02-29");

    XmlNode field = FieldValueToXMLElement(1, row, query, false, true);
    EXPECT_EQ(field.attr("isNull"), "1");
    Select("select ID, NAME from T where ID = 3");
    field = FieldValueToXMLElement(1, row, query, false, true);
    EXPECT_EQ(field.text(), "Řádek 3 <&>");
    EXPECT_FALSE(field.hasAttr("isNull"));
    field = FieldValueToXMLElement(1, row, query, false, false);
    EXPECT_FALSE(field.hasAttr("type"));
    EXPECT_FALSE(FieldValueToXMLElement(5, row, query, false, true));
}

}  // namespace
}  // namespace kx::test
