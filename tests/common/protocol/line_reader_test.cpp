#include "common/protocol/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx {
namespace {

using TFrameKind = TLineReader::TFrameKind;

std::string Describe(const TLineReader::TFrame& f) {
    switch (f.Kind) {
        case TFrameKind::Line: return "L:" + f.Data;
        case TFrameKind::Stream: return "S:" + f.Data;
        case TFrameKind::LineTooLong: return "X:" + f.Data;
    }
    return "?";
}

// Feeds the input in pieces of the given size; a line "data N" switches to
// a stream of N bytes, "skip N" to dropping N bytes.
std::vector<std::string> Drive(TLineReader& reader, const std::string& input, size_t piece) {
    std::vector<std::string> out;
    for (size_t at = 0; at < input.size(); at += piece) {
        reader.Feed(std::string_view(input).substr(at, piece));
        TLineReader::TFrame frame;
        while (reader.Next(frame)) {
            out.push_back(Describe(frame));
            if (frame.Kind != TFrameKind::Line) continue;
            if (frame.Data.rfind("data ", 0) == 0) reader.StartStream(std::stoul(frame.Data.substr(5)));
            if (frame.Data.rfind("skip ", 0) == 0) reader.SkipStream(std::stoul(frame.Data.substr(5)));
        }
    }
    return out;
}

struct ReaderCase {
    const char* what;
    std::string input;
    std::vector<std::string> frames;
    size_t maxLine = 100;
};

class LineReaderTest : public testing::TestWithParam<ReaderCase> {};

TEST_P(LineReaderTest, SameFramesWhateverThePieces) {
    const ReaderCase& c = GetParam();
    for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, c.input.size() + 1}) {
        TLineReader reader(c.maxLine);
        EXPECT_EQ(Drive(reader, c.input, piece), c.frames) << c.what << ", pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, LineReaderTest,
    testing::Values(
        ReaderCase{"lines end with CR LF only", "a\nb\rc\r\nd\r\n", {"L:a\nb\rc", "L:d"}},
        ReaderCase{"an unfinished line waits", "a\r\nb", {"L:a"}},
        ReaderCase{"empty lines", "\r\n\r\nx\r\n", {"L:", "L:", "L:x"}},
        ReaderCase{"stream data and the next command in one packet",
                   "data 5\r\nab\r\nc2 getGui\r\n",
                   {"L:data 5", "S:ab\r\nc", "L:2 getGui"}},
        ReaderCase{"binary stream with CR LF inside", std::string("data 4\r\n\r\n\0\r\r\nz\r\n", 17),
                   {"L:data 4", std::string("S:\r\n\0\r", 6), "L:", "L:z"}},
        ReaderCase{"a refused stream is dropped", "skip 3\r\nxyzok\r\n", {"L:skip 3", "L:ok"}},
        ReaderCase{"a line of the maximum length passes", "0123456789\r\nz\r\n", {"L:0123456789", "L:z"}, 10},
        ReaderCase{"a longer line is refused up to its CR LF",
                   "0123456789A\r\nnext\r\n", {"X:0123456789", "L:next"}, 10},
        ReaderCase{"a refused line keeps its CR LF split",
                   "0123456789ABCDEF\r\r\n\r\nok\r\n", {"X:0123456789", "L:", "L:ok"}, 10}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(LineReader, ALineWithoutEndNeverGrowsTheBuffer) {
    TLineReader reader(1000);
    TLineReader::TFrame frame;
    int refused = 0;
    for (int i = 0; i < 10000; ++i) {
        reader.Feed(std::string(100, 'x'));
        while (reader.Next(frame)) refused += frame.Kind == TFrameKind::LineTooLong ? 1 : 0;
        ASSERT_LE(reader.Pending(), 1101u);
    }
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(frame.Data, std::string(TLineReader::kLineHeadSize, 'x'));
    reader.Feed("\r\nafter\r\n");
    ASSERT_TRUE(reader.Next(frame));
    EXPECT_EQ(Describe(frame), "L:after");
}

TEST(LineReader, AnnouncedSizeIsNotReservedUpFront) {
    TLineReader reader(100);
    reader.StartStream(size_t{1} << 40);  // a terabyte claimed, nothing sent
    reader.Feed("abc");
    TLineReader::TFrame frame;
    EXPECT_FALSE(reader.Next(frame));
    EXPECT_EQ(reader.StreamReceived(), 3u);
    EXPECT_FALSE(reader.InLineMode());
    reader.ResetStream();
    EXPECT_TRUE(reader.InLineMode());
    reader.Feed("x\r\n");
    ASSERT_TRUE(reader.Next(frame));
    EXPECT_EQ(Describe(frame), "L:x") << "the partial stream is gone";
}

TEST(LineReader, ResettingDoesNotEndTheDroppingOfARefusedStream) {
    TLineReader reader(100);
    reader.SkipStream(4);
    reader.ResetStream();  // what a failed announcement does afterwards
    EXPECT_TRUE(reader.Skipping());
    reader.Feed("x\r\nyok\r\n");
    TLineReader::TFrame frame;
    ASSERT_TRUE(reader.Next(frame));
    EXPECT_EQ(Describe(frame), "L:ok");
}

}  // namespace
}  // namespace kx
