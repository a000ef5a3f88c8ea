/*
 * Checks the reading of MP3 tags and stream figures against a file tagged by TagLib and against
 * byte strings put together by hand. The helpers build frames of one fixed size and a 128-byte
 * ID3v1 block, so expected sizes, counts and durations can be worked out on paper. Each test loads
 * such bytes into a new TAudioInfo and then reads its fields. Two of the tests also pass the same
 * bytes to DetectFileFormat, which has to agree on whether they are MP3. The last tests turn to
 * random and damaged input.
 */
#include "common/streams/audio_info.h"

#include <gtest/gtest.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "common/files/file_formats.h"
#include "support/sample_bytes.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// The length is given because the header ends in a zero byte, at which a plain C string would stop
// after three bytes. These settings give 144 * 128000 / 44100 = 417.96, so a frame without padding
// is 417 bytes long.
const std::string kHeader128k("\xFF\xFB\x90\x00", 4);  // MPEG-1 layer III, 128 kbit/s, 44100 Hz, stereo
const std::string kHeaderMono("\xFF\xFB\x90\xC0", 4);   // the same in mono

// count frames of silence behind header, each 417 bytes long.
std::string Frames(int count, const std::string& header = kHeader128k) {
    std::string frame = header;
    frame.resize(417, '\0');
    std::string out;
    for (int i = 0; i < count; ++i) out += frame;
    return out;
}

std::string BigEndian(uint32_t v) {
    // The cast keeps the low eight bits, so no mask is needed: 1000 becomes 00 00 03 E8.
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// An ID3v1 block with the given bytes at 125 and 126.
std::string Id3v1Block(uint8_t at125, uint8_t at126, uint8_t genre) {
    // The fields must add up to 3 + 30 + 30 + 30 + 4 + 28 + 3 = 128 bytes, since the block is
    // found by its distance from the end of the stream.
    std::string block = "TAG";
    // Padded with both spaces and zeros; the reader has to strip the two to get "Title".
    block += std::string("Title  ") + std::string(23, '\0');
    block += std::string("Artist") + std::string(24, '\0');
    block += std::string(30, '\0');  // album
    block += "1999";
    // Only 28 bytes of comment, from offset 97 to 124, so that the next two bytes land on 125 and
    // 126.
    block += std::string("Comment") + std::string(21, '\0');
    block += static_cast<char>(at125);
    block += static_cast<char>(at126);
    block += static_cast<char>(genre);
    return block;
}

TEST(AudioInfo, AgreesWithTagLibOnTagsAndRates) {
    test::TempDir dir;
    const auto file = dir / "song.mp3";
    test::WriteFile(file, Frames(40));
    {
        // The inner scope closes the file before it is opened again for reading.
        TagLib::MPEG::File mp3(file.c_str());
        ASSERT_TRUE(mp3.isValid());
        // The argument true creates the missing tag, so both versions exist and get the same
        // values.
        for (TagLib::Tag* tag : {static_cast<TagLib::Tag*>(mp3.ID3v2Tag(true)),
                                 static_cast<TagLib::Tag*>(mp3.ID3v1Tag(true))}) {
            tag->setTitle("Night Train");
            tag->setArtist("The Trains");
            tag->setAlbum("Tracks");
            tag->setComment("quiet");
            tag->setYear(2001);
            tag->setTrack(7);
            tag->setGenre("Rock");
        }
        // The version is stated because the test expects major version 3 below.
        ASSERT_TRUE(mp3.save(TagLib::MPEG::File::ID3v1 | TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers,
                             TagLib::ID3v2::v3));
    }
    // Opened anew so that the expected values are what TagLib reads from the disk, not what was
    // set in memory. It owns the tags that v1 and v2 refer to and must outlive them.
    TagLib::MPEG::File reference(file.c_str());
    const TagLib::ID3v1::Tag& v1 = *reference.ID3v1Tag();

    TAudioInfo info;
    std::ifstream in(file, std::ios::binary);
    info.LoadFromStream(in, 1 << 20);

    ASSERT_TRUE(info.ID3v1.Exists);
    EXPECT_FALSE(info.ID3v1.IsVersion10);
    EXPECT_EQ(info.ID3v1.Title, v1.title().to8Bit(true));
    EXPECT_EQ(info.ID3v1.Artist, v1.artist().to8Bit(true));
    EXPECT_EQ(info.ID3v1.Album, v1.album().to8Bit(true));
    EXPECT_EQ(info.ID3v1.Comment, v1.comment().to8Bit(true));
    EXPECT_EQ(info.ID3v1.Year, std::to_string(v1.year()));
    EXPECT_EQ(info.ID3v1.Track, static_cast<int>(v1.track()));
    EXPECT_EQ(info.ID3v1.Genre, v1.genre().to8Bit(true));

    ASSERT_TRUE(info.ID3v2.Exists());
    EXPECT_EQ(info.ID3v2.Header.MajorVersion, 3);
    const TagLib::ID3v2::Tag& v2 = *reference.ID3v2Tag();
    EXPECT_EQ(info.ID3v2.FrameText("TIT2"), v2.title().to8Bit(true));
    EXPECT_EQ(info.ID3v2.FrameText("TPE1"), v2.artist().to8Bit(true));
    EXPECT_EQ(info.ID3v2.FrameText("TALB"), v2.album().to8Bit(true));
    // The cast gives null both for a missing frame and for one of another type, so it is checked
    // before use.
    const auto* comment = dynamic_cast<const TCommFrame*>(info.ID3v2.Frames.Find("COMM"));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->Text, "quiet");

    ASSERT_TRUE(info.FrameAccepted);
    // The audio starts right behind the ID3v2 tag.
    EXPECT_EQ(static_cast<uint64_t>(info.FirstFrame), info.ID3v2.StreamSize());
    // TagLib reports kbit/s, the reader bit/s.
    EXPECT_EQ(info.BitRate / 1000, reference.audioProperties()->bitrate());
    EXPECT_EQ(info.FrameHdr.SampleRate, reference.audioProperties()->sampleRate());
    // 16,680 bytes: neither the tag in front nor the one at the end counts as audio.
    EXPECT_EQ(info.AudioSize, 40 * 417);
    EXPECT_EQ(info.FrameCount, 40);

    EXPECT_EQ(DetectFileFormat(ReadAll(file)), ff::Mp3);
}

TEST(AudioInfo, FrameLengthAndDurationAtConstantBitRate) {
    TAudioInfo info;
    std::string audio = Frames(2400);
    // Cuts the 2400 * 417 = 1,000,800 bytes to a round size, which leaves a partial last frame.
    // The duration is 8,000,000 bits / 128,000 = 62.5 s, and the frame count rounds down to 2398.
    audio.resize(1'000'000);
    info.LoadFromBuffer(audio);
    EXPECT_EQ(info.FrameHdr.FrameLength, 417);
    EXPECT_EQ(info.FirstFrame, 0);
    EXPECT_FALSE(info.VBR);
    EXPECT_EQ(info.BitRate, 128'000);
    EXPECT_EQ(info.AudioSize, 1'000'000);
    EXPECT_EQ(info.Duration, 62'500);
    EXPECT_EQ(info.FrameCount, 1'000'000 / 417);
}

TEST(AudioInfo, Id3v1VersionsTracksAndGenres) {
    struct Case {
        uint8_t at125, at126, genre;
        bool version10;
        int track;
        std::string genreName;
    };
    // Byte 126 is a track number only if byte 125 is zero and it is not zero itself. So {0, 7}
    // gives track 7, {0, 0} has no track, and in {'x', 7} both bytes belong to the comment of
    // version 1.0. Genre 147 still has a name, while 148 and 200 give an empty one.
    for (const Case& c : {Case{0, 7, 17, false, 7, "Rock"}, Case{0, 0, 200, true, 0, ""},
                          Case{'x', 7, 147, true, 0, "Synthpop"}, Case{0, 1, 148, false, 1, ""}}) {
        TAudioInfo info;
        info.LoadFromBuffer(Frames(3) + Id3v1Block(c.at125, c.at126, c.genre));
        // As an int the genre is printed as a number, not as a character.
        SCOPED_TRACE(int{c.genre});
        ASSERT_TRUE(info.ID3v1.Exists);
        EXPECT_EQ(info.ID3v1.IsVersion10, c.version10);
        EXPECT_EQ(info.ID3v1.Track, c.track);
        EXPECT_EQ(info.ID3v1.Genre, c.genreName);
        EXPECT_EQ(info.ID3v1.Title, "Title");
        EXPECT_EQ(info.ID3v1.Year, "1999");
        EXPECT_EQ(info.AudioSize, 3 * 417);
    }
}

TEST(AudioInfo, VersionFiveTagIsSeenButNotRead) {
    const std::string frameBytes = "TIT2" + BigEndian(3) + std::string(2, '\0') + std::string("\0ab", 3);
    // The size goes into a single byte of which seven bits count, so the frames must stay below
    // 128 bytes. Here they take 4 + 4 + 2 + 3 = 13, and with the 10-byte header the audio starts
    // at 23.
    const std::string tag = "ID3" + std::string("\x05\x00\x00\x00\x00\x00", 6) + static_cast<char>(frameBytes.size());
    TAudioInfo info;
    info.LoadFromBuffer(tag + frameBytes + Frames(3));
    // Header.Exists says that a header was seen, Exists() that the tag can be used. The size in
    // the unsupported header still serves to skip to the audio.
    EXPECT_TRUE(info.ID3v2.Header.Exists);
    EXPECT_EQ(info.ID3v2.Header.MajorVersion, 5);
    EXPECT_FALSE(info.ID3v2.Exists());
    EXPECT_EQ(info.ID3v2.Frames.Count(), 0u);
    EXPECT_EQ(info.FirstFrame, static_cast<int64_t>(tag.size() + frameBytes.size()));
    EXPECT_TRUE(info.FrameAccepted);
}

TEST(AudioInfo, ShortXingStreamIsScaled) {
    // The Xing header claims 1000 frames of 417 bytes; 10 frames are there.
    std::string audio = Frames(10, kHeaderMono);
    // The flags announce the frame count, the byte count and the quality. Bit 4, the seek table,
    // is not set, so the quality follows the byte count directly.
    const std::string xing = "Xing" + BigEndian(1 | 2 | 8) + BigEndian(1000) + BigEndian(417'000) + BigEndian(55);
    // Offset 21 is the 4-byte header plus 17 bytes of side information in a mono MPEG-1 frame; in
    // stereo it would be 36. Overwriting the same number of bytes keeps the frame at 417.
    audio.replace(21, xing.size(), xing);
    TAudioInfo info;
    info.LoadFromBuffer(audio);
    ASSERT_TRUE(info.VBR);
    EXPECT_EQ(info.XingFrames, 1000u);
    EXPECT_EQ(info.XingQuality, 55u);
    const double full = 1152.0 / 44100 * 1000 * 1000;  // 26,122 ms
    // The bit rate comes from the claimed totals: 417,000 bytes in 26,122 ms give 127,708 bit/s.
    EXPECT_EQ(info.BitRate, std::llround(417'000.0 * 8 * 1000 / std::llround(full)));
    // Only 4170 of 417,000 bytes are present, a share of 0.01, so the duration shrinks to 261 ms
    // and the frame count to 10, while XingFrames keeps the claimed 1000.
    EXPECT_EQ(info.Duration, std::llround(std::llround(full) * (4170.0 / 417'000)));
    EXPECT_EQ(info.FrameCount, 10);
    EXPECT_EQ(info.AudioSize, 4170);
}

TEST(AudioInfo, RandomBytesAreNeverMpegAudio) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Lengths run from 4193 to 7976 bytes. In that many random bytes the 11 set bits of a
        // frame sync turn up by chance, so a sync alone must not be enough to accept a frame.
        const std::string bytes = test::RandomBytes(4096 + seed * 97, seed);
        TAudioInfo info;
        info.LoadFromBuffer(bytes);
        SCOPED_TRACE(seed);
        EXPECT_FALSE(info.FrameAccepted);
        const uint8_t format = DetectFileFormat(bytes);
        EXPECT_NE(format, ff::Mp3);
        EXPECT_NE(format, ff::Mpg);
    }
}

TEST(AudioInfo, DamagedTagsStayWithinTheirBytes) {
    // A frame whose size runs past the tag, a tag running past the stream, a
    // stream shorter than a header: nothing is read beyond them.
    const std::string longFrame = "TIT2" + BigEndian(0x7FFFFFF0) + std::string(2, '\0') + "abc";
    // The first tag holds 13 bytes, but its frame claims 0x7FFFFFF0. The second claims 127 * 128 +
    // 127 = 16,383 bytes and four follow. The third stops one byte short of a frame header, the
    // last one byte short of the 10-byte tag header.
    const std::string cases[] = {
        "ID3" + std::string("\x03\x00\x00\x00\x00\x00", 6) + static_cast<char>(longFrame.size()) + longFrame,
        "ID3" + std::string("\x03\x00\x00\x00\x00\x7F\x7F", 7) + "TIT2",
        std::string("\xFF\xFB\x90", 3),
        std::string("ID3\x03\x00\x00\x00\x00\x00", 9),
    };
    for (const std::string& bytes : cases) {
        TAudioInfo info;
        info.LoadFromBuffer(bytes);
        EXPECT_FALSE(info.FrameAccepted);
        EXPECT_FALSE(info.ID3v1.Exists);
        // Leaves open whether a damaged frame is dropped or kept in part; more than one would mean
        // reading past the tag.
        EXPECT_LE(info.ID3v2.Frames.Count(), 1u);
    }
}

}  // namespace
}  // namespace kx
