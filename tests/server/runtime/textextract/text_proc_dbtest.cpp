// One text-extraction cycle over an installer-made database: which values
// get a text row, what the text is, and what a second cycle, a change and a
// property no longer chosen do.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <filesystem>
#include <fstream>

#include "common/text/code_pages.h"
#include "server/runtime/textextract/document_text.h"
#include "server/runtime/textextract/text_proc_worker.h"
#include "support/direct_db.h"
#include "support/fb_test_db.h"
#include "support/sample_documents.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

class TextProcDb : public ::testing::Test {
protected:
    void SetUp() override {
        database = CreateSchemaDatabase(dir.path());
        entry.Name = database;
        entry.Alias = "TXT";
        entry.UserName = "SYSDBA";
        entry.Password = "masterkey";
        entry.CharSet = "WIN1250";
        files.TempFolder = (dir / "Temp").string() + "/";
        DirectOn(database, [&](TPlatform& p) {
            object = SelectText(p, "select min(OBJECT_ID) from OBJECTS");
            for (const auto& [id, kind] : {std::pair{9001, 0}, {9002, 10}, {9003, 12}, {9004, 0}})
                ExecCount(p, "insert into PROPERTIES (PROPERTY_ID, NAME, KIND) values (" + std::to_string(id) +
                                 ", 'P" + std::to_string(id) + "', " + std::to_string(kind) + ")");
            for (int id : {9001, 9002, 9003}) ExecCount(p, "insert into CONF_OP_TXT (PROPERTY_ID) values (" + std::to_string(id) + ")");
        });
        ASSERT_FALSE(object.empty());
    }

    void Value(int id, int property, const std::string& data, const std::string& extension = {},
               const std::string& binary = {}) {
        DirectOn(database, [&](TPlatform& p) {
            ExecBound(p,
                      "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA, EXTENSION, DATA_BINARY) "
                      "values (" + std::to_string(id) + ", " + object + ", " + std::to_string(property) +
                          ", :D, :E, :B)",
                      {{"D", data}, {"E", extension}, {"B", binary}});
        });
    }

    // The text as readers of the column see it (UTF-8); "<none>" without a row.
    std::string Text(int id) {
        std::string text = "<none>";
        DirectOn(database, [&](TPlatform& p) {
            ForEachRow(p, "select DATA_TXT from OBJECT_PROPS_TXT where OPROP_ID = " + std::to_string(id),
                       [&](TIBSQL& q) { text = q.Fields(0).GetAsString(); });
        });
        return text;
    }
    // The bytes the column keeps (windows-1250).
    std::string Bytes(int id) { return Utf8ToCp1250Lenient(Text(id)); }

    std::string Cycle() {
        auto worker = std::make_shared<TTextProcWorker>([](std::function<void()>) {}, "4.0", (dir / "Logs").string());
        worker->ProcessNow(entry, files);
        std::string log;
        for (const auto& e : fs::directory_iterator(dir / "Logs")) {
            std::ifstream in(e.path(), std::ios::binary);
            log += std::string(std::istreambuf_iterator<char>(in), {});
        }
        fs::remove_all(dir / "Logs");
        return log;
    }

    TempDir dir;
    std::string database, object;
    TServiceDbEntry entry;
    TTextProcFiles files;
};

std::string Utf16Le(const std::u16string& text) {
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
        out += static_cast<char>(c & 0xFF);
        out += static_cast<char>(c >> 8);
    }
    return out;
}

TEST_F(TextProcDb, OneCycleMakesTheTextsAndASecondChangesNothing) {
    const fs::path linked = dir / "linked.txt";
    std::ofstream(linked, std::ios::binary) << "Linked TEXT";
    fs::create_directories(dir / "folder.txt");
    Value(1, 9001, "Hello World");
    Value(2, 9002, "note.txt", "txt", Utf8ToCp1250("Plain ČEŠTINA"));
    Value(3, 9002, "", "rtf", "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\pard A\\'e1b\\par C}");
    Value(4, 9002, "", "pdf", SamplePdf("Hello PDF"));
    Value(5, 9002, "", "docx", SampleDocx(dir, {"Hello DOCX"}));
    Value(6, 9002, "", "TXT", "skipped");
    Value(7, 9003, linked.string());
    Value(8, 9004, "not chosen");
    Value(9, 9003, (dir / "folder.txt").string());
    Value(10, 9002, "report.PDF", "", SamplePdf("Named PDF"));
    Value(11, 9002, "", "doc", std::string("\xD0\xCF\x11\xE0 not a Word document", 26));
    Value(12, 9002, "", "doc", SampleDoc(dir, "Hello DOC"));

    const std::string log = Cycle();
    EXPECT_NE(log.find("   DbAlias: TXT: 8 inserted, 0 updated, 0 deleted, ("), std::string::npos) << log;
    EXPECT_EQ(Text(1), "Hello World");  // display texts keep their case
    EXPECT_EQ(Text(2), "plain čeština");
    EXPECT_EQ(Text(3), "aáb\r\nc");
    EXPECT_EQ(Bytes(4), Utf16Le(u"hello pdf\r\n"));
    EXPECT_EQ(Text(5), "hello docx\r\n");
    EXPECT_EQ(Text(6), "<none>");
    EXPECT_EQ(Text(7), "Linked TEXT");  // a linked text file keeps its case
    EXPECT_EQ(Text(8), "<none>");
    EXPECT_EQ(Text(9), "<none>");  // not a regular file
    EXPECT_NE(log.find("TEXT PROC Open ext. file failed (OPROP_ID 9, "), std::string::npos) << log;
    EXPECT_EQ(Bytes(10), Utf16Le(u"named pdf\r\n"));
    EXPECT_EQ(Text(12), "\r\nhello doc\r\n");
    // A doc that antiword cannot read is logged and gets no text.
    EXPECT_EQ(Text(11), "<none>");
    EXPECT_NE(log.find(";2;TEXT PROC Word Conversion failed (OPROP_ID 11, "), std::string::npos) << log;
    const auto stamp = FbTestDb(FbTestDb::ExistingFile{}, database)
                           .Query("select FILE_TMS as T from OBJECT_PROPS_TXT where OPROP_ID = 7;");
    EXPECT_EQ(stamp.at(0).at("T"), std::to_string(FileAgeStamp(linked.string())));

    EXPECT_EQ(Cycle().find("inserted"), std::string::npos);

    DirectSql(database, "update OBJECT_PROPS set DATA = 'Changed' where OPROP_ID = 1");
    EXPECT_NE(Cycle().find(": 0 inserted, 1 updated, 0 deleted"), std::string::npos);
    EXPECT_EQ(Text(1), "Changed");

    DirectSql(database, "delete from CONF_OP_TXT where PROPERTY_ID = 9001");
    EXPECT_NE(Cycle().find(": 0 inserted, 0 updated, 1 deleted"), std::string::npos);
    EXPECT_EQ(Text(1), "<none>");
}

TEST_F(TextProcDb, LinkedFilesComeOnlyFromTheExternalStorage) {
    fs::create_directories(dir / "store");
    std::ofstream(dir / "store" / "in.txt") << "inside";
    std::ofstream(dir / "out.txt") << "outside";
    Value(1, 9003, (dir / "store" / "in.txt").string());
    Value(2, 9003, (dir / "out.txt").string());
    files.ExternalStorageEnabled = true;
    files.ExternalStorage = (dir / "store").string() + "/";
    const std::string log = Cycle();
    EXPECT_EQ(Text(1), "inside");
    EXPECT_EQ(Text(2), "<none>");
    EXPECT_NE(log.find("outside the external storage folder"), std::string::npos) << log;
}

}  // namespace
}  // namespace kx::test
