// libVX.so with answers of the sizes the service really sends: attachments
// and signatures beyond 65,535 bytes (their counts are 32-bit) and of tens of
// megabytes, the bound of VX.ini on an answer's size, and lists, whose counts
// are 16-bit, still refused beyond 65,535 entries. The fake makes the
// answers at run time (soap_fake.py, mode "large").
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "common/text/base64.h"
#include "vx/soap_fake.h"
#include "vx/vx_test_install.h"

namespace kx::test {
namespace {

using mailvault::FreeResultArray;

// The bytes of the fake's large answers: 0, 1, ..., 255, 0, ... (or from 255 down).
std::string Pattern(size_t size, bool descending = false) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(descending ? 255 - i % 256 : i % 256);
    return bytes;
}

std::string Bytes(const uint8_t* data, int32_t size) {
    return data == nullptr || size <= 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

// The decoded text of the first element of that local name in a request
// body (too large for a tree of the common XML reader).
std::string ElementBytes(const std::string& body, const std::string& name) {
    size_t open = body.find(name + ">");
    size_t close = open == std::string::npos ? open : body.find("</", open);
    if (close == std::string::npos)
        return "<no " + name + ">";
    size_t start = open + name.size() + 1;
    return kx::DecodeBase64(std::string_view(body).substr(start, close - start));
}

// All three services at the fake, then the login.
void Start(TVXTestInstall& install, TSoapFake& fake, const std::string& extraIni = {}) {
    ASSERT_GT(fake.Port(), 0);
    install.WriteIni(fake.ConnectIni() + extraIni);
    install.Load();
    install.binding.SetUserAndPass(u"u", u"p");
}

// The text of the call's failure; empty when it succeeds.
std::string CallError(const std::function<void()>& call) {
    try {
        call();
    } catch (const mailvault::EVXCallError& e) {
        return e.what();
    }
    return {};
}

TEST(VXLargeAnswer, AttachmentsBeyond64KAndOfTensOfMegabytesReadAndGoBackWhole) {
    for (size_t size : {size_t(65536), size_t(20) * 1000 * 1000 + 7}) {
        TVXTestInstall install;
        TSoapFake fake("large", size);
        Start(install, fake);
        TVXMessDownOutput out{};
        install.binding.MessageDownload(u"5", out);
        TVXDmMessage& m = out.dmReturnedMessage.dmDm;
        ASSERT_EQ(m.dmFilesLen, 2) << size;
        EXPECT_EQ(m.dmFiles[0].dmEncodedContentLen, static_cast<int32_t>(size));
        EXPECT_TRUE(Bytes(m.dmFiles[0].dmEncodedContent, m.dmFiles[0].dmEncodedContentLen) == Pattern(size)) << size;
        EXPECT_EQ(m.dmFiles[1].dmXMLContentLen, static_cast<int32_t>(size));
        EXPECT_TRUE(Bytes(m.dmFiles[1].dmXMLContent, m.dmFiles[1].dmXMLContentLen) == Pattern(size, true)) << size;
        EXPECT_EQ(U(out.dmStatus.dmStatusCode), "0000");

        // The files as read go out again in a new message, byte for byte.
        TVXMessageCreateInput in{};
        in.dmFiles = m.dmFiles;
        in.dmFilesLen = m.dmFilesLen;
        TVXMessageCreateOutput created{};
        install.binding.CreateMessage(in, created);
        EXPECT_EQ(U(created.dmStatus.dmStatusCode), "0000");
        const std::string body = fake.Requests().back().body;
        EXPECT_TRUE(ElementBytes(body, "dmEncodedContent") == Pattern(size)) << size;
        EXPECT_TRUE(ElementBytes(body, "dmXMLContent") == Pattern(size, true)) << size;

        for (int i = 0; i < m.dmFilesLen; ++i) {
            FreeResultArray(m.dmFiles[i].dmEncodedContent);
            FreeResultArray(m.dmFiles[i].dmXMLContent);
        }
        FreeResultArray(m.dmFiles);
    }
}

TEST(VXLargeAnswer, SignaturesBeyond64KReadWhole) {
    constexpr size_t kSize = 70000;
    TVXTestInstall install;
    TSoapFake fake("large", kSize);
    Start(install, fake);
    TVXSignedMessDownOutput received{}, sent{};
    TVXSignDelivMessOutput delivery{};
    install.binding.SignedMessageDownload(u"5", received);
    install.binding.SignedSentMessageDownload(u"5", sent);
    install.binding.GetSignedDeliveryInfo(u"5", delivery);
    struct Case {
        const char* what;
        uint8_t* signature;
        int32_t size;
    } cases[] = {{"received", received.dmSignature, received.dmSignatureLen},
                 {"sent", sent.dmSignature, sent.dmSignatureLen},
                 {"delivery", delivery.dmSignature, delivery.dmSignatureLen}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.size, static_cast<int32_t>(kSize)) << c.what;
        EXPECT_TRUE(Bytes(c.signature, c.size) == Pattern(kSize)) << c.what;
        FreeResultArray(c.signature);
    }
}

TEST(VXLargeAnswer, AnswerAboveTheBoundOfVXIniIsTooLarge) {
    // Two files of 1,000,000 bytes: some 2.7 MB of Base64.
    TVXTestInstall install;
    TSoapFake fake("large", 1000 * 1000);
    Start(install, fake, "MaxAnswerMB=2\n");
    TVXMessDownOutput out{};
    std::string error = CallError([&] { install.binding.MessageDownload(u"5", out); });
    EXPECT_EQ(error, "The answer of MessageDownload is too large: more than 2 MB (MaxAnswerMB in VX.ini).");
    EXPECT_EQ(out.dmReturnedMessage.dmDm.dmFiles, nullptr);
    EXPECT_EQ(out.dmStatus.dmStatusCode, nullptr);
    // A signature of a third of that fits.
    TVXSignedMessDownOutput signature{};
    install.binding.SignedMessageDownload(u"5", signature);
    EXPECT_EQ(signature.dmSignatureLen, 1000 * 1000);
    FreeResultArray(signature.dmSignature);
    EXPECT_EQ(install.binding.DummyOperation(u""), 0);
}

TEST(VXLargeAnswer, ListsKeepTheirSixteenBitBound) {
    struct Case {
        size_t entries;
        const char* error;
    } cases[] = {{65535, ""}, {65536, "The answer holds 65536 entries, more than a list can carry (65535)."}};
    for (const Case& c : cases) {
        TVXTestInstall install;
        TSoapFake fake("large", c.entries);
        Start(install, fake);
        TVXListOfReceivedInput in{};
        TVXListOfMessOutput out{};
        EXPECT_EQ(CallError([&] { install.binding.GetListOfReceivedMessages(in, out); }), c.error) << c.entries;
        if (c.error[0] == '\0') {
            ASSERT_EQ(out.dmRecordsLen, 65535);
            EXPECT_EQ(out.dmRecords[65534].dmOrdinal, 65534);
        } else {
            EXPECT_EQ(out.dmRecords, nullptr);
            EXPECT_EQ(out.dmRecordsLen, 0);
        }
        FreeResultArray(out.dmRecords);
    }
}

}  // namespace
}  // namespace kx::test
