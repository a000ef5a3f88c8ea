// Message files: the DZC form every save writes, the body it expands to,
// round trips of values and attachments, the merge of attachments, the
// limits of texts and the codes of files that do not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "common/streams/lh5_codec.h"
#include "common/text/code_pages.h"
#include "plugins/mailvault/core/message_file.h"
#include "plugins/mailvault/core/message_file_values.h"
#include "support/temp_dir.h"

namespace mailvault {
namespace {

// Sets the name, type and content only. FileMetaType, FileGuid and XMLContent keep their defaults,
// so a test that compares them has to set them on the result, as Sample does for its first
// attachment.
TVXFileData File(const std::u16string& name, std::string content = {}) {
    TVXFileData f;
    f.FileDescr = name;
    f.MimeType = u"application/pdf";
    f.EncodedContent = std::move(content);
    return f;
}

// The delivery time's fraction is 10/24 of a day, which binary cannot hold exactly, so an exact
// comparison after a round trip shows any lost bit. Properties not set here stay at their defaults
// and are written and compared as well.
TVXMessage Sample() {
    TVXMessage m;
    m.Set_dmID("123456");
    m.Set_dmAnnotation("Výzva k úhradě");
    m.Set_dmSenderType(7);
    m.Set_dmLegalTitleLaw(499);
    m.Set_dmPersonalDelivery(true);
    m.Set_dmDeliveryTime(40119.416666666664);
    m.Set_dmMessageStatus(4);
    m.Set_dmType("K");
    // The length 7 counts four letters and three control bytes. Without it the string would end at
    // the zero byte, and the round trip would no longer prove that binary contents survive.
    TVXFileData a = File(u"smlouva.pdf", std::string("%PDF\0\1\2", 7));
    a.FileMetaType = vx_enclosure;
    a.FileGuid = u"g-1";
    a.XMLContent = "<a/>";
    m.Files.push_back(a);
    m.Files.push_back(File(u"příloha.txt", "text"));
    return m;
}

// Mode 1, the default, gives the compressed form and mode 0 the plain body after the header. Tests
// that patch or cut bytes at fixed offsets need mode 0, as offsets in a compressed body mean
// nothing.
std::string Saved(const TVXMessage& m, int mode = 1) {
    std::string bytes;
    WriteMessageFormat(m, bytes, mode);
    return bytes;
}

// Turns the outcome of a load into a text to compare. A file that loads gives "read", so a case
// that should fail but does not shows up as a plain mismatch.
std::string ErrorOf(std::string_view bytes) {
    TVXMessage m;
    try {
        m.LoadFromFileFormat(bytes, false);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "read";
}

TEST(MailvaultMessageFiles, ASavedFileIsDzcAndItsBodyExpandsToTheMessage) {
    kx::test::TempDir dir;
    const std::string path = (dir.path() / "msg_123456.dzb").string();
    ASSERT_TRUE(SaveMessageFile(Sample(), path));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Stops the test early on a short file, because the substr(31) below throws when the text has
    // fewer than 31 bytes.
    ASSERT_GT(bytes.size(), 35u);
    EXPECT_EQ(bytes.substr(0, 31), "DZC Nordwell systems s.r.o v1.1");
    std::string body;
    // The 31 header bytes stand outside the compressed stream, so they are cut off before
    // expanding.
    kx::ExpandStreamRest(std::string_view(bytes).substr(31), body);
    // Names are stored with a length byte in front: 9 and the nine letters of VXMESSAGE make the
    // 10 bytes compared here.
    EXPECT_EQ(body.substr(0, 10), std::string("\x09VXMESSAGE"));
    // The first entry is the first property by name, dbIDRecipient, a text.
    EXPECT_EQ(body.substr(10, 15), std::string("\x0D" "dbIDRecipient\x0A"));
    // The closing tag is the opening name with a star in front, so its length byte is 10 and the
    // whole tag takes 11 bytes.
    EXPECT_EQ(body.substr(body.size() - 11), std::string("\x0A*VXMESSAGE"));
}

TEST(MailvaultMessageFiles, ARoundTripKeepsValuesAndAttachments) {
    kx::test::TempDir dir;
    const std::string path = (dir.path() / "m.dzb").string();
    const TVXMessage sample = Sample();
    for (int mode : {0, 1}) {
        TVXMessage back;
        back.LoadFromFileFormat(Saved(sample, mode), false);
        // Compares through the published property table, so a property added there is covered
        // without a change to this test.
        for (const auto& p : TVXMessage::Properties())
            EXPECT_EQ(p.get(back), p.get(sample)) << p.name << " mode " << mode;
        EXPECT_EQ(back.Files, sample.Files);
        // Loading counts as a change: Modified is raised although nothing was set by hand.
        EXPECT_TRUE(back.Modified);
    }
    ASSERT_TRUE(SaveMessageFile(sample, path));
    TVXMessage twice;
    ASSERT_TRUE(twice.LoadFromFile(path, false));
    ASSERT_TRUE(twice.LoadFromFile(path, false));
    EXPECT_EQ(twice.Files, sample.Files);  // the first read's attachments are gone
}

TEST(MailvaultMessageFiles, AMessageWithoutAttachmentsEndsWithAnEmptyList) {
    TVXMessage m;
    const std::string bytes = Saved(m, 0);
    // The 24 bytes are 1 + 7 for the counted name, 1 for the kind (0x11 is 17), 4 for a zero count
    // and 11 for the closing tag. The literal is split after \x07 because the d of dmFiles would
    // otherwise be read as another hex digit, and the explicit length keeps the zero bytes.
    EXPECT_EQ(bytes.substr(bytes.size() - 24), std::string("\x07" "dmFiles\x11\0\0\0\0\x0A*VXMESSAGE", 24));
}

TEST(MailvaultMessageFiles, MergingKeepsTheRecordsOrderAndFillsEmptyContents) {
    TVXMessage file;
    file.Files = {File(u"A", "a-file"), File(u"B", "b-file"), File(u"C", "c-file")};
    const std::string bytes = Saved(file);
    struct Case {
        std::vector<TVXFileData> record;
        std::vector<std::string> names, contents;
    } cases[] = {
        {{File(u"A", "a-own"), File(u"C")}, {"A", "B", "C"}, {"a-own", "b-file", "c-file"}},
        {{File(u"a"), File(u"b"), File(u"c")}, {"a", "b", "c"}, {"a-file", "b-file", "c-file"}},
        {{}, {"A", "B", "C"}, {"a-file", "b-file", "c-file"}},
        {{File(u"Z", "z")}, {"A", "B", "C", "Z"}, {"a-file", "b-file", "c-file", "z"}},
    };
    // Attachments pair up by name without regard to case: record a, b, c keeps its own lower-case
    // names and takes the contents of A, B, C. A content the record already has wins, as a-own
    // does. Names found only in the file are added, and a record entry the file lacks, such as Z,
    // comes after them.
    for (const Case& c : cases) {
        TVXMessage m;
        m.Set_dmAnnotation("own");
        m.Files = c.record;
        m.LoadFromFileFormat(bytes, true);
        // An assertion rather than an expectation, since the loop below indexes m.Files by the
        // expected count.
        ASSERT_EQ(m.Files.size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(kx::WideStringToString(m.Files[i].FileDescr, kx::kCodePageUtf8), c.names[i]);
            EXPECT_EQ(m.Files[i].EncodedContent, c.contents[i]);
        }
        // The file was saved with an empty dmAnnotation, so a merge that also took the properties
        // would have wiped this text.
        EXPECT_EQ(m.dmAnnotation(), "own");
        EXPECT_TRUE(m.Changed[TVXMessage::kFilesFlag]);
    }
}

TEST(MailvaultMessageFiles, TextsUpTo65535BytesWriteAndOneMoreFails) {
    TVXMessage m;
    // 65535 is the largest length a 16-bit count can hold. One byte more must throw, because a
    // wrapped count would make the reader take the rest of the text for further entries.
    m.Set_dmAnnotation(std::string(65535, 'x'));
    TVXMessage back;
    back.LoadFromFileFormat(Saved(m), false);
    EXPECT_EQ(back.dmAnnotation().size(), 65535u);
    m.Set_dmAnnotation(std::string(65536, 'x'));
    EXPECT_THROW(Saved(m), kx::EKxError);
    // A Czech letter is one byte of the file.
    m.Set_dmAnnotation(std::string(65535 / 2, ' ') + "č");
    EXPECT_NO_THROW(Saved(m));
}

TEST(MailvaultMessageFiles, AWideTextEndsAtItsFirstZeroUnit) {
    TVXMessage m;
    // The length 5 keeps the zero unit and the cd after it in the name. The writer or reader
    // treats the name as zero-terminated, so only ab comes back.
    m.Files.push_back(File(std::u16string(u"ab\0cd", 5)));
    TVXMessage back;
    back.LoadFromFileFormat(Saved(m), false);
    EXPECT_EQ(back.Files.at(0).FileDescr, u"ab");
}

TEST(MailvaultMessageFiles, FilesThatDoNotReadGiveTheirCodes) {
    const std::string dzb = Saved(Sample(), 0);
    std::string unknownKind = dzb;
    // Past the header come 10 bytes of opening tag and 14 of the counted name dbIDRecipient, so
    // this index hits the kind byte. It relies on that property being written first.
    unknownKind[std::string(kDzbHeader).size() + 10 + 14] = 5;  // dbIDRecipient's kind
    std::string damaged = Saved(Sample(), 1);
    // Half of a compressed file still has a good header, so the failure comes from the expansion
    // and carries its text, not a DZB code.
    damaged.resize(damaged.size() / 2);
    // The cuts fall at chosen places. Taking 11 bytes off removes exactly the closing tag, and 31
    // + 10 + 16 keeps the first name, its kind byte and a single byte of its value. A text shorter
    // than the header or with another start counts as not a message file, while no bytes at all
    // have a code of their own.
    struct Case {
        std::string name, bytes, error;
    } cases[] = {
        {"empty", "", "DZB_EMPTY"},
        {"short", "DZB Nord", "DZB_NOT_DZB"},
        {"other header", std::string(40, 'x'), "DZB_NOT_DZB"},
        {"no message", std::string(kDzbHeader) + "\x04XXXX", "DZB_NOT_MESSAGE"},
        {"truncated", dzb.substr(0, dzb.size() - 30), "DZB_BROKEN_FILE"},
        {"cut in a value", dzb.substr(0, 31 + 10 + 16), "DZB_BROKEN_FILE"},
        {"no closing tag", dzb.substr(0, dzb.size() - 11), "DZB_BROKEN_FILE"},
        {"unknown kind", unknownKind, "Property dbIDRecipient nacist rucne"},
        {"damaged body", damaged, "Compressed file is corrupt"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.bytes), c.error) << c.name;
}

TEST(MailvaultMessageFiles, AnUnknownPropertyIsSkippedByItsKind) {
    std::string body;
    WriteShortStr(body, "VXMESSAGE");
    // The unknown names stand before dmID, so dmID is found only if each of them is skipped by
    // exactly the size of its value. The names are also out of alphabetical order, which the
    // reader accepts.
    for (auto [name, kind] : {std::pair{"zzFuture", 16}, std::pair{"aaFuture", 10}, std::pair{"dmID", 10}}) {
        WriteShortStr(body, name);
        WriteByte(body, static_cast<uint8_t>(kind));
        if (kind == 16) WriteInt64(body, 5);
        else WriteStr16(body, "42");
    }
    WriteShortStr(body, "dmFiles");
    WriteByte(body, 17);
    WriteInt32(body, 0);
    WriteShortStr(body, "*VXMESSAGE");
    TVXMessage m;
    m.LoadFromFileFormat(std::string(kDzbHeader) + body, false);
    EXPECT_EQ(m.dmID(), "42");
}

TEST(MailvaultMessageFiles, ACountBeyondTheDataStopsTheReader) {
    std::string body;
    WriteShortStr(body, "VXMESSAGE");
    WriteShortStr(body, "dmFiles");
    WriteByte(body, 17);
    // Claims 2147483647 attachments with no data behind the count. The reader has to notice the
    // end of the data; an attempt to reserve room for them all would surface as another exception
    // text.
    WriteInt32(body, 0x7FFFFFFF);
    EXPECT_EQ(ErrorOf(std::string(kDzbHeader) + body), "DZB_BROKEN_FILE");
}

TEST(MailvaultMessageFiles, ExtendedFloatsKeepDates) {
    // Zero has no leading one bit, and 1e-310 is below the smallest normal double, so both need
    // their own path when the mantissa is shifted into the 80-bit form and back.
    for (double v : {0.0, 1.0, -2.5, 40119.416666666664, 1e-310, 46000.99999}) {
        std::string out;
        WriteExt80(out, v);
        ASSERT_EQ(out.size(), 10u);
        // No tested value is -1, so a read that returns true without storing anything is caught.
        double back = -1;
        TValueReader in(out);
        ASSERT_TRUE(in.ReadExt80(back));
        EXPECT_EQ(back, v);
    }
    std::string one;
    WriteExt80(one, 1.0);
    // Low byte first: eight bytes of mantissa with its top bit set, then the exponent 0x3FFF,
    // which is the bias 16383 and so stands for 2 to the power 0.
    EXPECT_EQ(one, std::string("\0\0\0\0\0\0\0\x80\xFF\x3F", 10));  // the x87 form of 1.0
}

TEST(MailvaultMessageFiles, SaveKeepsTheOldFileWhenItCannotWrite) {
    kx::test::TempDir dir;
    // A missing folder makes the save return false; it is not created on the way.
    EXPECT_FALSE(SaveMessageFile(Sample(), (dir.path() / "missing" / "m.dzb").string()));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
    const std::filesystem::path target = dir.path() / "m.dzb";
    ASSERT_TRUE(SaveMessageFile(Sample(), target.string()));
    const auto before = std::filesystem::file_size(target);
    // Without write permission on the folder no entry can be created or renamed in it, though the
    // file itself stays writable. The save is expected to fail here, so it must not simply
    // overwrite the file in place.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    TVXMessage other;
    const bool saved = SaveMessageFile(other, target.string());
    // Restored before the checks, so that the folder can be read and removed again whatever they
    // find.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    // Root is not held back by permission bits. The save then succeeds and the file holds the
    // empty message, which is why the last check depends on saved.
    if (::geteuid() != 0) EXPECT_FALSE(saved);
    if (!saved) EXPECT_EQ(std::filesystem::file_size(target), before);
    TVXMessage back;
    ASSERT_TRUE(back.LoadFromFile(target.string(), false));
    EXPECT_EQ(back.dmID(), saved ? "" : "123456");
}

TEST(MailvaultMessageFiles, FileNamesComeFromTheIdOrTheObjectKey) {
    TVXMessage m;
    m.ObjectKey = {488, 1502};
    // With no dmID the name is built from the object key under another prefix, mss instead of msg,
    // so the two kinds of number cannot clash.
    EXPECT_EQ(MessageFileName(m), "mss_488_1502.dzb");
    m.Set_dmID("7001");
    EXPECT_EQ(MessageFileName(m), "msg_7001.dzb");
    EXPECT_EQ(MessageFilePath("/data/zpravy", m), "/data/zpravy/msg_7001.dzb");
    // The id becomes part of a path, so anything besides digits is refused when the name is built;
    // a slash or dots could lead out of the folder. The setter itself accepts these texts.
    for (const char* bad : {"../../etc/x", "12a", "1/2", " 12"}) {
        m.Set_dmID(bad);
        EXPECT_THROW(MessageFileName(m), kx::EKxError) << bad;
    }
}

}  // namespace
}  // namespace mailvault
