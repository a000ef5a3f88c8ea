// The ASN.1 reader's byte vectors and limits, and the signed message
// reader over signatures that openssl cms makes of a fixture download.
#include <gtest/gtest.h>

#include <fstream>

#include "common/files/atomic_file.h"
#include "common/text/time_utils.h"
#include "plugins/mailvault/core/signing/asn1_reader.h"
#include "plugins/mailvault/core/signing/signed_message.h"
#include "plugins/mailvault/core/test_certificates.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace mailvault {
namespace {

// Builds a string from numbers, so zero octets are kept; a plain string literal would end at the
// first of them. Taking int lets 0x30 and 'a' stand in one list.
std::string Octets(std::initializer_list<int> octets) {
    std::string s;
    for (int o : octets) s += static_cast<char>(o);
    return s;
}

// The whole file as bytes. A file that can't be opened gives an empty string, not an error.
std::string ReadSigned(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(MailvaultAsn1, ByteVectorsReadAsTheirNodes) {
    // An indefinite SEQUENCE around INTEGER 5, closed by two zero octets. 0x30 is the constructed
    // bit with tag 16, and Length is -1 because 0x80 gives no length. The closing pair is not a
    // child, so index 1 is already past the end and gives nullptr.
    const auto root = ParseASN1(Octets({0x30, 0x80, 0x02, 0x01, 0x05, 0x00, 0x00}));
    EXPECT_TRUE(root->IsConstructed());
    EXPECT_EQ(root->TagNumber, 16u);
    EXPECT_EQ(root->Length, -1);
    ASSERT_EQ(root->ChildCount(), 1u);
    EXPECT_EQ(root->GetChild(0)->AsText(), "5");
    EXPECT_EQ(root->GetChild(1), nullptr);

    // In the object identifier 0x2A is 42 = 1*40 + 2, giving "1.2", and 0x86 0x48 is 6*128 + 72 =
    // 840. INTEGER is signed: 0x80 alone is -128, and the leading zero octet in 0x00 0x80 makes it
    // 128. Of five octets the last four count, so 01 00 00 00 07 reads as 7. 0x82 has INTEGER's
    // tag number 2 but in the context class, so it gets no text.
    struct Case {
        std::string name, bytes, text;
    } cases[] = {
        {"object identifier", Octets({0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x07, 0x02}),
         "1.2.840.113549.1.7.2"},
        {"negative integer", Octets({0x02, 0x01, 0x80}), "-128"},
        {"positive integer", Octets({0x02, 0x02, 0x00, 0x80}), "128"},
        {"long integer keeps its last four octets", Octets({0x02, 0x05, 0x01, 0x00, 0x00, 0x00, 0x07}), "7"},
        {"an octet string has no text", Octets({0x04, 0x01, 0x41}), ""},
        {"context class has no text", Octets({0x82, 0x01, 0x05}), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseASN1(c.bytes)->AsText(), c.text) << c.name;

    // 0x1F says that the tag number follows in groups of seven bits: 0x81 0x01 is 1*128 + 1 = 129.
    // The last octet is the length, zero.
    EXPECT_EQ(ParseASN1(Octets({0x1F, 0x81, 0x01, 0x00}))->TagNumber, 129u);
    // 0x82 announces two octets of length, 0x01 0x00, which is 256.
    std::string long256 = Octets({0x04, 0x82, 0x01, 0x00}) + std::string(256, 'x');
    EXPECT_EQ(ParseASN1(long256)->Length, 256);
    EXPECT_EQ(ParseASN1(long256)->Content.size(), 256u);
    std::string joined;
    // 0x24 is an OCTET STRING made of pieces. WriteContent joins their contents without the
    // headers, and the result must not depend on whether the outer length is open, as here, or
    // given, as below, where 8 is two pieces of four octets.
    ParseASN1(Octets({0x24, 0x80, 0x04, 0x02, 'a', 'b', 0x04, 0x02, 'c', 'd', 0x00, 0x00}))->WriteContent(joined);
    EXPECT_EQ(joined, "abcd");
    std::string definite;
    ParseASN1(Octets({0x24, 0x08, 0x04, 0x02, 'a', 'b', 0x04, 0x02, 'c', 'd'}))->WriteContent(definite);
    EXPECT_EQ(definite, "abcd");
}

// Malformed input has to end in EASN1Error, not in a read past the buffer or in endless recursion.
TEST(MailvaultAsn1, InputThatDoesNotFitRaises) {
    std::string deep;
    for (int i = 0; i < 10000; ++i) deep += Octets({0x30, 0x80});
    std::string deep64, deep63;
    for (int i = 0; i < 64; ++i) deep64 += Octets({0x30, 0x80});
    // The deepest input that is still read: 63 open SEQUENCEs with a NULL inside, 64 levels in
    // all, then 63 pairs of zero octets to close them.
    for (int i = 0; i < 63; ++i) deep63 += Octets({0x30, 0x80});
    deep63 += Octets({0x05, 0x00});
    for (int i = 0; i < 63; ++i) deep63 += Octets({0x00, 0x00});
    // Lengths are compared with what is left: 0x04 0x05 promises five octets and has one, 0x30
    // 0x10 promises 16 and has three. Five groups of seven set bits make a 35-bit tag number. The
    // length 0x80000000 is one more than a signed 32-bit number holds, and a negative Length is
    // already in use for the indefinite form.
    struct Case {
        std::string name, bytes;
    } cases[] = {
        {"10,000 deep", deep},
        {"64 deep", deep64 + Octets({0x05, 0x00})},
        {"a length past the end", Octets({0x04, 0x05, 'a'})},
        {"a constructed length past the end", Octets({0x30, 0x10, 0x02, 0x01, 0x05})},
        {"a tag over 31 bits", Octets({0x1F, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x00})},
        {"a length over 31 bits", Octets({0x04, 0x84, 0x80, 0x00, 0x00, 0x00})},
        {"an indefinite primitive without end", Octets({0x04, 0x80, 'a', 'b', 'c'})},
        {"nothing", ""},
        {"a tag without length", Octets({0x30})},
    };
    for (const Case& c : cases) EXPECT_THROW(ParseASN1(c.bytes), EASN1Error) << c.name;
    EXPECT_NO_THROW(ParseASN1(deep63));
}

// Makes a CA and a signer below it for each test, and lets the openssl program produce the
// signatures, so the reader is tried on messages it had no part in making.
class MailvaultSignedMessage : public ::testing::Test {
protected:
    void SetUp() override {
        ca = test::MakeCertificate({.Name = {{"CN", "Schránky CA"}}, .Usages = {}, .IsCa = true});
        signer = test::MakeCertificate({.Name = {{"CN", "Provozovatel"}}}, &ca);
        // Sign passes no -inkey, so openssl looks for the private key in the -signer file; the
        // certificate alone would not be enough there.
        signer.Write(dir.path() / "signer.pem", true);
        fixture = std::string(KX_SOURCE_DIR) + "/tests/plugins/mailvault/core/data/download_response.xml";
    }
    // openssl cms -sign of a file: with the content inside unless detached;
    // streamed, the content is a segmented OCTET STRING.
    std::string Sign(const std::string& file, bool streamed, bool detached = false) {
        const std::string out = (dir.path() / "signed.p7m").string();
        // -binary keeps openssl from changing line ends, so the signed bytes are those of the
        // file. For a detached signature it is merely repeated in the place of -nodetach, which
        // changes nothing and keeps the list in one piece.
        std::vector<std::string> args = {"openssl", "cms", "-sign", "-binary", detached ? "-binary" : "-nodetach",
                                         "-outform", "DER", "-in", file, "-signer",
                                         (dir.path() / "signer.pem").string(), "-out", out};
        if (streamed) args.push_back("-stream");
        const auto r = kx::test::RunProcess(args);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        // After a failure the test goes on with whatever the file holds.
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // Each call writes the same signed.p7m, so the bytes are returned as a copy and the next
        // call may overwrite the file.
        return ReadSigned(out);
    }

    kx::test::TempDir dir;
    test::TTestCertificate ca, signer;
    std::string fixture;
};

TEST_F(MailvaultSignedMessage, ASignedDownloadFillsTheRecordSegmentedOrNot) {
    const std::string whole = Sign(fixture, false), segmented = Sign(fixture, true);
    // The second octet is the length of the outer SEQUENCE. The cast is needed because char may be
    // signed, and 0x80 would then compare as -128. Without this check the test could pass with two
    // messages of the same form.
    EXPECT_EQ(static_cast<uint8_t>(segmented[1]), 0x80);  // indefinite lengths: the streamed form
    TVXMessage a, b;
    ASSERT_TRUE(ReadSignedMessage(whole, a));
    ASSERT_TRUE(ReadSignedMessage(segmented, b));
    // Goes through the property table, so a property without a line of its own below is still
    // compared between the two forms.
    for (const auto& p : TVXMessage::Properties()) EXPECT_EQ(p.get(a), p.get(b)) << p.name;
    EXPECT_EQ(a.Files, b.Files);
    EXPECT_EQ(a.dmID(), "7001");
    EXPECT_EQ(a.dmSender(), "Městský úřad Brno");
    EXPECT_EQ(a.dmAnnotation(), "Výzva k úhradě");
    EXPECT_EQ(a.dmSenderType(), 10);
    EXPECT_EQ(a.dmSenderOrgUnitNum(), 12);
    EXPECT_EQ(a.dmLegalTitleYear(), 2004);
    EXPECT_TRUE(a.dmAmbiguousRecipient());
    EXPECT_FALSE(a.dmPersonalDelivery());
    EXPECT_TRUE(a.dmAllowSubstDelivery());
    EXPECT_EQ(a.dmMessageStatus(), 6);
    EXPECT_EQ(a.dmAttachmentSize(), 260);
    EXPECT_EQ(a.dmType(), "");
    EXPECT_EQ(kx::DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss", a.dmDeliveryTime()), "2009-11-02 10:00:00");
    ASSERT_EQ(a.Files.size(), 2u);
    // The content is already decoded from Base64 here, in spite of the field's name.
    EXPECT_EQ(a.Files[0].EncodedContent, "%PDF-1.4 vyzva");
    EXPECT_EQ(a.Files[0].FileDescr, u"vyzva.pdf");
    EXPECT_EQ(a.Files[0].FileGuid, u"g1");
    EXPECT_EQ(a.Files[1].FileMetaType, vx_enclosure);
    EXPECT_EQ(a.Files[1].XMLContent, "obsah");
    EXPECT_EQ(a.Files[1].Format, u"f1");
    // Files that were read count as changed, the same mark a test has to set by hand when it fills
    // Files itself.
    EXPECT_TRUE(a.Changed[TVXMessage::kFilesFlag]);

    // The same through mvtool.
    kx::WriteFileAtomic(dir.path() / "m.p7m", segmented);
    const auto printed = kx::test::RunProcess(
        {std::string(KX_BINARY_DIR) + "/bin/mvtool", "signed-message", (dir.path() / "m.p7m").string()});
    EXPECT_EQ(printed.exitCode, 0);
    // The line end belongs to the searched text: without it "dmID=70012" would match as well.
    EXPECT_NE(printed.output.find("dmID=7001\n"), std::string::npos) << printed.output;
    EXPECT_NE(printed.output.find("files[1].descr=data.xml\n"), std::string::npos);
}

// A message that fails the check must leave the record untouched, not half filled.
TEST_F(MailvaultSignedMessage, WhatDoesNotCheckDeliversNothing) {
    const std::string whole = Sign(fixture, false);
    std::string changed = whole;
    const size_t at = changed.find("7001");
    ASSERT_NE(at, std::string::npos);
    // One digit is replaced by another, so the lengths stay right and the ASN.1 still parses; what
    // no longer fits is the signed digest of the content.
    changed[at] = '8';
    std::string cut = whole.substr(0, whole.size() / 2);
    struct Case {
        std::string name, bytes;
    } cases[] = {
        {"detached", Sign(fixture, false, true)},
        {"a changed content byte", changed},
        {"truncated", cut},
        {"no ASN.1", "<xml/>"},
        {"another structure", Octets({0x30, 0x03, 0x02, 0x01, 0x05})},
    };
    for (const Case& c : cases) {
        // A new record for each case, so values from an earlier one can't hide or cause a failure.
        TVXMessage m;
        EXPECT_FALSE(ReadSignedMessage(c.bytes, m)) << c.name;
        EXPECT_FALSE(m.Modified) << c.name;
        EXPECT_EQ(m.dmID(), "") << c.name;
    }
}

// Calls ReadMessageXml directly, without a signature, to try single elements of the answer.
TEST_F(MailvaultSignedMessage, ContentCasesOfTheAnswer) {
    const std::string ns = "https://ws1.mailvault.example/v20";
    // Builds an answer around the given elements: dm goes inside dmDm, after goes beside it, where
    // the delivery time and the status belong. Prefixes a and b are bound to the same namespace,
    // so the template already mixes them.
    const auto answer = [&](const std::string& dm, const std::string& after = {}) {
        return "<a:MessageDownloadResponse xmlns:a=\"" + ns + "\" xmlns:b=\"" + ns +
               "\"><a:dmReturnedMessage><b:dmDm>" + dm + "</b:dmDm>" + after +
               "</a:dmReturnedMessage></a:MessageDownloadResponse>";
    };
    // Booleans are read without regard to case, and "yes" is false. Names match by namespace, not
    // by prefix. The time is expected as 10:00:00, the hour written in the text, not 09:00 in UTC.
    // A status of "x" gives 0, and both a foreign root and text that is no XML leave dmID empty
    // without an exception.
    struct Case {
        std::string name, xml;
        std::string field;  // what the message shows of it
        std::string value;
    } cases[] = {
        {"True is true", answer("<b:dmAmbiguousRecipient>True</b:dmAmbiguousRecipient>"), "dmAmbiguousRecipient", "1"},
        {"TRUE is true", answer("<b:dmAmbiguousRecipient>TRUE</b:dmAmbiguousRecipient>"), "dmAmbiguousRecipient", "1"},
        {"yes is false", answer("<b:dmAmbiguousRecipient>yes</b:dmAmbiguousRecipient>"), "dmAmbiguousRecipient", "0"},
        {"prefixes do not matter", answer("<b:dmID>12</b:dmID>"), "dmID", "12"},
        {"another namespace does",
         answer("<x:dmID xmlns:x=\"urn:other\">12</x:dmID>"), "dmID", ""},
        {"another root", "<q:Other xmlns:q=\"" + ns + "\"><q:r><q:dmDm><q:dmID>1</q:dmID></q:dmDm></q:r></q:Other>",
         "dmID", ""},
        {"no XML", "not xml", "dmID", ""},
        {"a time with its zone", answer("", "<a:dmDeliveryTime>2009-11-02T10:00:00.000+01:00</a:dmDeliveryTime>"),
         "dmDeliveryTime", "2009-11-02 10:00:00"},
        {"a status that is no number", answer("", "<a:dmMessageStatus>x</a:dmMessageStatus>"), "dmMessageStatus", "0"},
        {"an org unit number", answer("<b:dmSenderOrgUnitNum>7</b:dmSenderOrgUnitNum>"), "dmSenderOrgUnitNum", "7"},
    };
    for (const Case& c : cases) {
        TVXMessage m;
        ReadMessageXml(c.xml, m);
        for (const auto& p : TVXMessage::Properties()) {
            // The property is found by name, so field has to be spelt exactly as in the table for
            // the comparison below to take place.
            if (c.field != p.name) continue;
            const TPropertyValue v = p.get(m);
            // Brings the four value types to one text form for comparing. What is neither string,
            // bool nor double must be int64_t, or std::get throws.
            std::string text;
            if (const auto* s = std::get_if<std::string>(&v)) text = *s;
            else if (const auto* b = std::get_if<bool>(&v)) text = *b ? "1" : "0";
            else if (const auto* d = std::get_if<double>(&v)) text = kx::DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss", *d);
            else text = std::to_string(std::get<int64_t>(v));
            EXPECT_EQ(text, c.value) << c.name;
        }
    }
    TVXMessage files;
    // The first file has a Base64 body, where "AQID" is the octets 1, 2, 3. The second has an
    // unknown meta type and no content: it is kept, counts as vx_main and stays empty.
    ReadMessageXml(answer("<b:dmFiles><b:dmFile dmFileMetaType=\"signature\" dmFileDescr=\"a.p7s\"><b:dmEncodedContent>"
                          "AQID</b:dmEncodedContent></b:dmFile><b:dmFile dmFileMetaType=\"weird\"/></b:dmFiles>"),
                   files);
    ASSERT_EQ(files.Files.size(), 2u);
    EXPECT_EQ(files.Files[0].FileMetaType, vx_signature);
    EXPECT_EQ(files.Files[0].EncodedContent, "\x01\x02\x03");
    EXPECT_EQ(files.Files[0].XMLContent, "");
    EXPECT_EQ(files.Files[0].MimeType, u"");
    EXPECT_EQ(files.Files[1].FileMetaType, vx_main);
    EXPECT_TRUE(files.Files[1].EncodedContent.empty());
    // Besides the words tried above, the digits 1 and 0 are accepted too.
    EXPECT_TRUE(XmlBool("1"));
    EXPECT_FALSE(XmlBool("0"));
}

}  // namespace
}  // namespace mailvault
