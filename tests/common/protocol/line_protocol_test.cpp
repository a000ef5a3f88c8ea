#include "common/protocol/line_protocol.h"

#include <gtest/gtest.h>

#include <string>

#include "common/streams/hk_streams.h"
#include "common/streams/stream_errors.h"

namespace kx {
namespace {

struct SplitCase {
    std::string line;
    std::string requestId, command, params;
};

class SplitRequestLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitRequestLineTest, SplitsIdCommandAndParameters) {
    const SplitCase& c = GetParam();
    const TRequestLine split = SplitRequestLine(TrimRequestLine(c.line));
    EXPECT_EQ(split.RequestId, c.requestId) << c.line;
    EXPECT_EQ(split.Command, c.command) << c.line;
    EXPECT_EQ(split.Params, c.params) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitRequestLineTest,
    testing::Values(SplitCase{"12 getDateTime", "12", "getDateTime", ""},
                    SplitCase{"-1 getGui", "", "-1", "getGui"},
                    SplitCase{"getGui", "", "getGui", ""},
                    SplitCase{"7 setClientLogs 0 name=x", "7", "setClientLogs", "0 name=x"},
                    SplitCase{"login user=a, \"key=1,2\"", "", "login", "user=a, \"key=1,2\""},
                    SplitCase{"+5 x", "+5", "x", ""},
                    SplitCase{"007 x y", "007", "x", "y"},
                    SplitCase{"12", "", "12", ""},
                    SplitCase{"99999999999 x", "", "99999999999", "x"},
                    SplitCase{" \t 3 getSessionID \x01\r", "3", "getSessionID", ""},
                    SplitCase{"4  two  blanks", "4", "", "two  blanks"}));

TEST(LineProtocol, IntegersAreWholeDecimalTexts) {
    EXPECT_EQ(TryStrToInt32("12"), 12);
    EXPECT_EQ(TryStrToInt32("-7"), -7);
    EXPECT_EQ(TryStrToInt32("+7"), 7);
    EXPECT_EQ(TryStrToInt32("2147483647"), 2147483647);
    for (const char* bad : {"", "+", "-", "+-1", "1x", " 1", "2147483648", "0x10", "1.5"})
        EXPECT_FALSE(TryStrToInt32(bad).has_value()) << bad;
}

TEST(LineProtocol, AnnouncementsCarryTheSizeFirst) {
    const TStreamAnnouncement a = ParseStreamAnnouncement("5 a=1 b");
    EXPECT_EQ(a.Size, 5);
    EXPECT_EQ(a.Params, "a=1 b");
    EXPECT_EQ(ParseStreamAnnouncement("5").Size, 5);
    EXPECT_EQ(ParseStreamAnnouncement("0 name=x").Size, 0);
    EXPECT_EQ(ParseStreamAnnouncement("0 name=x").Params, "name=x");
    EXPECT_EQ(ParseStreamAnnouncement("abc").Size, 0);
    EXPECT_EQ(ParseStreamAnnouncement("").Size, 0);
}

TEST(LineProtocol, OnlyABareSizeOfAtLeastOneAnnouncesDataByItself) {
    EXPECT_EQ(BareStreamSize("5"), 5);
    for (const char* params : {"5 a=1", "3 ", "0", "-3", "x", ""}) EXPECT_FALSE(BareStreamSize(params)) << params;
}

TEST(LineProtocol, LineBreaksTravelAsBackslashN) {
    EXPECT_EQ(EscapeLineBreaks("a\r\nb\nc\rd"), "a\\nb\\nc\\nd");
    EXPECT_EQ(EscapeLineBreaks("\n\r"), "\\n\\n");
    EXPECT_EQ(EscapeLineBreaks("\r\r\n"), "\\n\\n");
    EXPECT_EQ(EscapeLineBreaks("plain \\n"), "plain \\n");
}

TEST(LineProtocol, ReplyLinesAndFrameHeaders) {
    EXPECT_EQ(FormatReplyLine("12", "dateTime", "2024-01-02 03:04:05"), "12 dateTime 2024-01-02 03:04:05\r\n");
    EXPECT_EQ(FormatReplyLine("", "gui", "active"), "gui active\r\n");
    EXPECT_EQ(FormatReplyLine("3", "transactionStarted", ""), "3 transactionStarted\r\n");
    EXPECT_EQ(FormatReplyLine("", "commandFail", "a\r\nb"), "commandFail a\\nb\r\n");
    EXPECT_EQ(FormatFrameHeader("stream", "5", 10, "objectProperty key=1\r\n2"),
              "5 stream 10 objectProperty key=1\\n2\r\n");
    EXPECT_EQ(FormatFrameHeader("stream", "", 0, ""), "stream 0\r\n");
    EXPECT_EQ(FormatFrameHeader("mfStream", "9", 3, "tspx"), "9 mfStream 3 tspx\r\n");
}

// What is written is windows-1250, whatever the UTF-8 text inside; what is
// read becomes UTF-8, whatever the byte.
TEST(LineProtocol, LinesAreWrittenAndReadInWindows1250) {
    EXPECT_EQ(FormatReplyLine("7", "commandFail", "Objekt je zamčen"), "7 commandFail Objekt je zam\xE8" "en\r\n");
    EXPECT_EQ(FormatFrameHeader("stream", "8", 4, "objectFullName Řád"), "8 stream 4 objectFullName \xD8\xE1" "d\r\n");
    // Texts from inside the program never make the writer fail.
    EXPECT_EQ(FormatReplyLine("", "error", "broken \xFF byte, \xE6\x97\xA5"), "error broken ? byte, ?\r\n");
    EXPECT_EQ(LineFromWire("\x8Elu\x9Dou\xE8k\xFD \x81\x98"), "Žluťoučký \uFFFD\uFFFD");
    EXPECT_EQ(LineToWire(LineFromWire("Jm\xE9no \x80")), "Jm\xE9no \x80");
}

const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + std::string(500, '\x55');
const std::string kText = "Dobrý den, toto je text, který se dobře zabalí. " + std::string(400, 'a');

struct PackCase {
    TStreamKind kind;
    bool compressed;
    const std::string* data;
    bool packed;
};

class PackStreamTest : public testing::TestWithParam<PackCase> {};

TEST_P(PackStreamTest, FramesFollowKindAndSession) {
    const PackCase& c = GetParam();
    EXPECT_EQ(ShouldPackStream(c.kind, c.compressed, *c.data), c.packed);
    const std::string frame = BuildStreamFrame("4", "blob", *c.data, c.kind, c.compressed);
    const size_t end = frame.find("\r\n");
    ASSERT_NE(end, std::string::npos);
    const std::string payload = frame.substr(end + 2);
    EXPECT_EQ(frame.substr(0, end + 2), FormatFrameHeader("stream", "4", payload.size(), "blob"));
    if (c.packed) {
        THKStreams container;
        container.LoadFromStream(payload);
        ASSERT_EQ(container.Count(), 1);
        EXPECT_EQ(container.Name(0), "1");
        EXPECT_EQ(container.Data(0), *c.data);
        EXPECT_TRUE(container.Compressed);
        EXPECT_FALSE(container.Encrypted);
    } else {
        EXPECT_EQ(payload, *c.data);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PackStreamTest,
                         testing::Values(PackCase{TStreamKind::PackUnlessPacked, true, &kJpeg, false},
                                         PackCase{TStreamKind::PackUnlessPacked, true, &kText, true},
                                         PackCase{TStreamKind::PackUnlessPacked, false, &kText, false},
                                         PackCase{TStreamKind::PackWhenCompressed, true, &kJpeg, true},
                                         PackCase{TStreamKind::PackWhenCompressed, false, &kText, false},
                                         PackCase{TStreamKind::AlwaysPack, false, &kText, true},
                                         PackCase{TStreamKind::NeverPack, true, &kText, false}));

TEST(LineProtocol, MfStreamFramesAreNeverPacked) {
    EXPECT_EQ(BuildMfStreamFrame("2", "tsp", kText), "2 mfStream " + std::to_string(kText.size()) + " tsp\r\n" + kText);
}

TEST(LineProtocol, UnpackTakesEntryOneOfAContainer) {
    EXPECT_EQ(UnpackDataStream(PackStream(kText), true, 1 << 20), kText);
    EXPECT_EQ(UnpackDataStream(kText, true, 1 << 20), kText) << "plain data stays as it is";
    const std::string packed = PackStream(kText);
    EXPECT_EQ(UnpackDataStream(packed, false, 1 << 20), packed) << "only for sessions with compressed streams";
    THKStreams other;
    other.AddStream("2", "x");
    EXPECT_EQ(UnpackDataStream(other.SaveToString(), true, 1 << 20), "");
    EXPECT_THROW(UnpackDataStream("&" + std::string(40, '\x07'), true, 1 << 20), ECorruptFile);
    EXPECT_THROW(UnpackDataStream(PackStream(std::string(100000, 'z')), true, 1000), ECorruptFile)
        << "a container may not unpack beyond the limit";
}

}  // namespace
}  // namespace kx
