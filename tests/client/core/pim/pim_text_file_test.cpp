// The vCard / iCalendar reader and writer: what it refuses and why, long
// lines folded without splitting a letter, escapes and structured values.
#include <gtest/gtest.h>

#include "client/core/pim/pim_text_file.h"

namespace kx {
namespace {

TEST(PimStoreReader, RefusesWhatItCannotReadWithTheReason) {
    struct Case {
        std::string text;
        const char* reason;
    };
    std::string deep;
    for (int i = 0; i < 9; ++i) deep += "BEGIN:X\r\n";
    const Case cases[] = {
        {"", "holds no component"},
        {" folded first\r\n", "continuation line"},
        {"BEGIN:VCARD\r\nFN:a\r\n", "END:VCARD is missing"},
        {"BEGIN:VCARD\r\nEND:VEVENT\r\n", "does not close"},
        {"FN:outside\r\n", "outside a component"},
        {"BEGIN:VCARD\r\nBAD NAME:x\r\nEND:VCARD\r\n", "bad character in the name"},
        {"BEGIN:VCARD\r\nFN\r\nEND:VCARD\r\n", "no ':'"},
        {"BEGIN:VCARD\r\n:value\r\nEND:VCARD\r\n", "no property name"},
        {"BEGIN:\r\n", "BEGIN without a name"},
        {deep, "nested too deep"},
        {std::string(kPimMaxFileSize + 1, 'x'), "too large"},
    };
    for (const Case& c : cases) {
        try {
            ReadPimText(c.text);
            ADD_FAILURE() << "read: " << c.text.substr(0, 40);
        } catch (const EPimFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(PimStoreReader, FoldsLongLinesAndReadsThemBack) {
    TPimComponent card;
    card.Name = "VCARD";
    std::string note;
    for (int i = 0; i < 40; ++i) note += "žluťoučký ";
    card.Props.push_back({"NOTE", "LANGUAGE=cs", PimEscape(note + "\n;,\\")});
    card.Props.push_back({"TEL", "TYPE=\"work,voice\"", "+420"});
    const std::string text = WritePimText({card});
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 75u);
        // No line starts inside a UTF-8 sequence.
        EXPECT_NE(static_cast<unsigned char>(text[start]) & 0xC0, 0x80) << start;
        start = end + 2;
    }
    const std::vector<TPimComponent> back = ReadPimText(text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(PimUnescape(back[0].Props[0].Value), note + "\n;,\\");
    EXPECT_EQ(back[0].Props[0].Param("language"), "cs");
    EXPECT_EQ(back[0].Props[1].Param("TYPE"), "work,voice");
    EXPECT_EQ(WritePimText(back), text);
}

TEST(PimStoreReader, StructuredFieldsAndGroups) {
    const std::vector<TPimComponent> file =
        ReadPimText("\xEF\xBB\xBF" "begin:vcard\nitem1.ADR;TYPE=work:;;Dlouhá 1\\; vchod B;Praha;;110 00;\nend:vcard\n");
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].Name, "VCARD");
    const TPimProperty* adr = file[0].Find("ADR");
    ASSERT_NE(adr, nullptr);
    const std::vector<std::string> fields = PimSplitFields(adr->Value);
    ASSERT_EQ(fields.size(), 7u);
    EXPECT_EQ(fields[2], "Dlouhá 1; vchod B");
    EXPECT_EQ(fields[5], "110 00");
    EXPECT_EQ(PimSplitFields(PimJoinFields(fields)), fields);
}

// Lines another program wrote (folded elsewhere, grouped, in lower case)
// stay as they were unless their property changes.
TEST(PimStoreReader, UnchangedLinesAreWrittenAsTheyWereRead) {
    const std::string text =
        "BEGIN:VCARD\r\nitem1.EMAIL;type=work:jan@\r\n example.cz\r\nnote:short\r\n folded\r\nFN:Jan\r\nEND:VCARD\r\n";
    std::vector<TPimComponent> file = ReadPimText(text);
    EXPECT_EQ(WritePimText(file), text);
    file[0].Set("FN", "Jana");
    file[0].Find("NOTE")->Value = "other";
    EXPECT_EQ(WritePimText(file),
              "BEGIN:VCARD\r\nitem1.EMAIL;type=work:jan@\r\n example.cz\r\nNOTE:other\r\nFN:Jana\r\nEND:VCARD\r\n");
}

}  // namespace
}  // namespace kx
