/*
 * Checks that a file's format is recognised from its content, and that the format table answers
 * lookups by extension, kind and number. Small builders make sample data, which the parameterised
 * test passes to DetectFileFormat in three groups: fixed signatures, formats that need a closer
 * check, and text. Separate tests cover the MPEG frame header, whose length calculation the audio
 * samples depend on. The last ones cover the compressed flags, data cut short and the filters for
 * file dialogs.
 */
#include "common/files/file_formats.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "common/logging/errors.h"
#include "common/streams/mpeg_frame_hdr.h"
#include "support/sample_bytes.h"

namespace kx {
namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// A literal with embedded NUL bytes.
template <size_t N>
std::string Lit(const char (&text)[N]) {
    // N counts the closing NUL, so it is taken off. Building the string from a plain pointer would
    // stop at the first zero byte, right after "RIFF\x10".
    return std::string(text, N - 1);
}

// Fills up to size but never cuts: a head that is already longer stays whole.
std::string Padded(std::string head, size_t size, char fill = '\x01') {
    head.resize(std::max(size, head.size()), fill);
    return head;
}

// Frames of silence behind an MPEG audio header: header, then zero bytes up
// to the frame length.
std::string MpegFrames(const std::string& header, int frameLength, int count) {
    // The length must be at least that of the header, or resize would cut it. With 417 a frame is
    // the 4 header bytes and 413 zeros.
    std::string frame = header;
    frame.resize(static_cast<size_t>(frameLength), '\0');
    std::string out;
    for (int i = 0; i < count; ++i) out += frame;
    return out;
}

// Builds a placeable metafile header: 20 bytes, then a checksum that is the XOR of their ten
// little-endian 16-bit words. For these bytes it is 0x5E59, stored as 59 5E.
std::string Wmf(bool goodChecksum) {
    std::string head = Bytes({0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 10, 0, 20, 0, 30, 1, 40, 1, 0x60, 0x09, 0, 0, 0, 0});
    uint16_t sum = 0;
    // The bytes go through uint8_t because char may be signed, and 0xD7 would then spread its sign
    // over the high byte.
    for (size_t i = 0; i < 20; i += 2)
        sum ^= static_cast<uint16_t>(static_cast<uint8_t>(head[i]) | static_cast<uint8_t>(head[i + 1]) << 8);
    // One changed bit, 0x5E58, leaves the signature intact, so that only the checksum can make the
    // detection refuse it.
    if (!goodChecksum) sum ^= 1;
    head += Bytes({sum & 0xFF, sum >> 8});
    return Padded(head, 200, '\0');
}

struct DetectCase {
    const char* what;
    std::string data;
    int format;
};

class DetectFileFormatTest : public testing::TestWithParam<DetectCase> {};

// gtest allows only letters, digits and underscores in these names and wants them unique. Other
// characters become underscores and the index goes in front, so the first case is "0_JFIF_jpeg".
std::string CaseName(const testing::TestParamInfo<DetectCase>& info) {
    std::string name;
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return std::to_string(info.index) + "_" + name;
}

TEST_P(DetectFileFormatTest, RecognisesContent) {
    EXPECT_EQ(DetectFileFormat(GetParam().data), GetParam().format) << GetParam().what;
}

// At this bit rate and sampling rate both layers have frames of 144 * 128000 / 44100 = 417 bytes,
// rounded down. The samples can therefore use 417 for either header.
const std::string kMp3Header = Bytes({0xFF, 0xFB, 0x90, 0x00});  // MPEG-1 layer III, 128 kbit/s, 44100 Hz
const std::string kMp2Header = Bytes({0xFF, 0xFD, 0x80, 0x00});  // MPEG-1 layer II, 128 kbit/s, 44100 Hz

// Several formats differ in a single byte: a third byte of 0, 1 or 2 after two zeros separates
// stock icons, icons and cursors, and the fourth byte separates the two sgi kinds. The emf case
// puts " EMF" at offset 40, as its first four bytes alone are too common. Where a literal is split
// after \x00, the next letter would otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Signatures, DetectFileFormatTest,
    testing::Values(
        DetectCase{"JFIF jpeg", Padded(Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16}) + "JFIF", 300), ff::Jpg},
        DetectCase{"png", Padded(Bytes({0x89, 'P', 'N', 'G', 13, 10, 26, 10}), 100), ff::Png},
        DetectCase{"gif", Padded("GIF89a", 100), ff::Gif},
        DetectCase{"pdf", Padded("%PDF-1.4\n", 100), ff::Pdf},
        DetectCase{"pdf index", Padded("%PDX", 100), ff::Pdx},
        DetectCase{"rtf", "{\\rtf1\\ansi hello}", ff::Rtf},
        DetectCase{"zip", Padded("PK\x03\x04", 100), ff::Zip},
        DetectCase{"gzip", Padded(Bytes({0x1F, 0x8B, 8, 0}), 100), ff::Gz},
        DetectCase{"7-zip", Padded(Bytes({'7', 'z', 0xBC, 0xAF, 0x27, 0x1C, 0, 2}), 100), ff::SevenZip},
        DetectCase{"rar", Padded("Rar!\x1A\x07", 100), ff::Rar},
        DetectCase{"avi", Padded(Lit("RIFF\x10\x00\x00\x00" "AVI LIST"), 100), ff::Avi},
        DetectCase{"wave", Padded(Lit("RIFF\x10\x00\x00\x00" "WAVEfmt "), 100), ff::Wav},
        DetectCase{"bitmap", Padded("BM", 100), ff::Bmp},
        DetectCase{"emf needs its second signature",
                   Padded(Bytes({1, 0, 0, 0}), 40, '\0') + " EMF" + std::string(20, '\0'), ff::Emf},
        DetectCase{"sgi", Padded(Bytes({1, 0xDA, 0, 1}), 100), ff::Sgi},
        DetectCase{"sgi rgba", Padded(Bytes({1, 0xDA, 0, 2}), 100), ff::Rgba},
        DetectCase{"compound document of version 3 reads as msg",
                   Padded(Bytes({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}) + std::string(16, '\0') +
                              Bytes({0x3E, 0, 3, 0, 0xFE, 0xFF, 9, 0}),
                          600, '\0'),
                   ff::Msg},
        DetectCase{"four zero bytes read as stock icons", Padded(std::string(4, '\0'), 50), ff::StockIco},
        DetectCase{"icon", Padded(Bytes({0, 0, 1, 0}), 50), ff::Ico},
        DetectCase{"cursor", Padded(Bytes({0, 0, 2, 0}), 50), ff::Cur},
        DetectCase{"placeable metafile", Wmf(true), ff::Wmf},
        DetectCase{"metafile signature with a bad checksum", Wmf(false), ff::Unknown},
        DetectCase{"midi", Padded(Bytes({'M', 'T', 'h', 'd', 0, 0, 0, 6}), 100), ff::Mid},
        DetectCase{"one byte", "x", ff::Unknown},
        DetectCase{"empty", "", ff::Unknown}),
    CaseName);

// These formats have weak marks or none at a fixed place, so more of the data must fit. A single
// MPEG header can turn up by chance in binary data and is refused, while two frames in a row are
// accepted. Behind an ID3 tag the search has to skip its 10-byte header and the 20 bytes its size
// field states, so the first frame is at offset 30.
INSTANTIATE_TEST_SUITE_P(
    Validators, DetectFileFormatTest,
    testing::Values(
        DetectCase{"Exif jpeg has no JFIF mark and no other match",
                   Padded(Bytes({0xFF, 0xD8, 0xFF, 0xE1, 0x10, 0}) + "Exif", 300, '\0'), ff::Unknown},
        DetectCase{"targa", Padded(Bytes({5, 0, 2, 0, 0, 0, 0, 24, 0, 0, 0, 0, 64, 0, 64, 0, 24, 0}), 100, '\0'),
                   ff::Tga},
        DetectCase{"pcx", Padded(Bytes({10, 5, 1, 8}), 200, '\0'), ff::Pcx},
        DetectCase{"portable pixmap", Padded("P6\n4 4\n255\n" + Bytes({0, 1, 2}), 100, '\0'), ff::Ppm},
        DetectCase{"MPEG layer III audio", MpegFrames(kMp3Header, 417, 3), ff::Mp3},
        DetectCase{"MPEG layer II audio", MpegFrames(kMp2Header, 417, 3), ff::Mpg},
        DetectCase{"MPEG audio behind an ID3 tag",
                   "ID3" + Bytes({3, 0, 0, 0, 0, 0, 20}) + std::string(20, '\0') + MpegFrames(kMp3Header, 417, 2),
                   ff::Mp3},
        DetectCase{"one lone frame header in binary data",
                   Bytes({0, 1, 2}) + kMp3Header + std::string(40, '\x02') + std::string(500, '\x05'), ff::Unknown}));

// The order of the rules shows here: an xml declaration wins over an xsl tag, and an xsl tag
// counts only before the first closing tag. Mail headers are recognised after a line break, so the
// same lines at the very start give Unknown. multipart/related turns a mail into a web archive.
INSTANTIATE_TEST_SUITE_P(
    Text, DetectFileFormatTest,
    testing::Values(
        DetectCase{"xsl with an xml declaration is xml",
                   "<?xml version=\"1.0\"?>\r\n<xsl:stylesheet version=\"1.0\"><xsl:template/></xsl:stylesheet>",
                   ff::Xml},
        DetectCase{"xsl without declaration", "<xsl:stylesheet version=\"1.0\">\n<xsl:template/>\n</xsl:stylesheet>",
                   ff::Xsl},
        DetectCase{"xsl tag after the first closing tag does not count", "<a></a><xsl:stylesheet>", ff::Unknown},
        DetectCase{"html by doctype", "<!DOCTYPE HTML>\n<p>hi", ff::Htm},
        DetectCase{"html by tag", "  <HTML><body>x</body></HTML>", ff::Htm},
        DetectCase{"mail", "X-A: 1\r\nMIME-Version: 1.0\r\nContent-Type: text/plain\r\nFrom: a@b\r\nTo: c@d\r\n\r\nx",
                   ff::Eml},
        DetectCase{"web archive", "X-A: 1\r\nMIME-Version: 1.0\r\nContent-Type: multipart/related\r\nFrom: a\r\n", ff::Mht},
        DetectCase{"mail headers need a line before them",
                   "MIME-Version: 1.0\r\nContent-Type: text/plain\r\nFrom: a@b\r\nTo: c@d\r\n", ff::Unknown},
        DetectCase{"plain text", "Dobrý den,\r\nposílám data.\r\n", ff::Unknown}),
    CaseName);

TEST(MpegFrameHdr, DecodesLayerThreeFrameLength) {
    TMpegFrameHdr header;
    // ASSERT stops the test here, as the fields below mean nothing after a failed Decode.
    ASSERT_TRUE(header.Decode(reinterpret_cast<const uint8_t*>(kMp3Header.data()), 4));
    EXPECT_EQ(header.Version, 1);
    EXPECT_EQ(header.GetLayer(), 3);
    EXPECT_EQ(header.Bitrate, 128);
    EXPECT_EQ(header.SampleRate, 44100);
    EXPECT_EQ(header.FrameLength, 417);
    // 0x92 instead of 0x90 sets the padding bit, which makes the frame one byte longer.
    const std::string padded = Bytes({0xFF, 0xFB, 0x92, 0x00});
    ASSERT_TRUE(header.Decode(reinterpret_cast<const uint8_t*>(padded.data()), 4));
    EXPECT_EQ(header.FrameLength, 418);
}

TEST(MpegFrameHdr, RefusesReservedAndShortHeaders) {
    TMpegFrameHdr header;
    // 0xF9 has both layer bits at zero, the reserved value.
    const std::string reservedLayer = Bytes({0xFF, 0xF9, 0x90, 0x00});
    EXPECT_FALSE(header.Decode(reinterpret_cast<const uint8_t*>(reservedLayer.data()), 4));
    // The upper half of the third byte is the bit rate index, and 15 is not a valid one. Decode
    // fails and leaves Bitrate at -1.
    const std::string badBitrate = Bytes({0xFF, 0xFB, 0xF0, 0x00});
    EXPECT_FALSE(header.Decode(reinterpret_cast<const uint8_t*>(badBitrate.data()), 4));
    EXPECT_EQ(header.Bitrate, -1);
    // The header is valid but one byte short, so the length has to be checked first.
    EXPECT_FALSE(header.Decode(reinterpret_cast<const uint8_t*>(kMp3Header.data()), 3));
    // MPEG-1 layer II at 32 kbit/s exists in mono only.
    const std::string stereo32 = Bytes({0xFF, 0xFD, 0x10, 0x00});
    // The two samples differ only in the last byte, where 0xC0 sets the channel mode to mono.
    const std::string mono32 = Bytes({0xFF, 0xFD, 0x10, 0xC0});
    EXPECT_FALSE(header.Decode(reinterpret_cast<const uint8_t*>(stereo32.data()), 4));
    EXPECT_TRUE(header.Decode(reinterpret_cast<const uint8_t*>(mono32.data()), 4));
}

// An extension may come as a mask, with its dot or bare, in either case. 0 means not found, so no
// real format may take that number.
TEST(FileFormats, LookupsByExtension) {
    EXPECT_EQ(FindFileFormat("*.JPG"), 1);
    EXPECT_EQ(FindFileFormat(".jpg"), 1);
    EXPECT_EQ(FindFileFormat("jpg"), 1);
    EXPECT_EQ(FindFileFormat("ico"), 57);
    EXPECT_EQ(FindFileFormat(""), 0);
    EXPECT_EQ(FindFileFormat("nosuch"), 0);
    EXPECT_EQ(GetFileFormatExt(168), "dbf");
    // An unknown format number gives an empty text, whereas a kind number past 21 raises an error
    // below.
    EXPECT_EQ(GetFileFormatExt(500), "");
    EXPECT_EQ(GetFileKindMask("htm"), fk::Html | fk::Text | fk::Document);
    EXPECT_EQ(IsPackedFileFormatExt("ZIP"), 1);
    EXPECT_EQ(IsPackedFileFormatExt("mp1"), 1);
    EXPECT_EQ(IsPackedFileFormatExt("txt"), 0);
    EXPECT_EQ(IsPackedFileFormatExt("nosuch"), 0);
    EXPECT_EQ(GetFileKindKey(1), "FK_3DFILE");
    EXPECT_EQ(GetFileKindKey(21), "FK_DATABASE");
    EXPECT_THROW(GetFileKindKey(22), EKxError);
}

TEST(FileFormats, CompressedFlagsMarkMediaAndArchivesOnly) {
    int compressed = 0;
    for (int i = 0; i < kFileFormatCount; ++i) compressed += IsCompressedFormat(i) ? 1 : 0;
    // The total pins the flags of the whole table: adding or changing a compressed format means
    // changing this number too.
    EXPECT_EQ(compressed, 41);
    // The answer follows from the detected content, so data of no known format, empty data
    // included, counts as not packed.
    EXPECT_TRUE(IsPackedStreamFormat(Padded("PK\x03\x04", 100)));
    EXPECT_FALSE(IsPackedStreamFormat("<html><body>plain</body></html>"));
    EXPECT_FALSE(IsPackedStreamFormat(Padded("%PDF-1.4", 100)));
    EXPECT_FALSE(IsPackedStreamFormat(""));
    EXPECT_EQ(DetectStreamFileFormatExt(Padded("GIF89a", 20)), "gif");
    EXPECT_EQ(DetectStreamFileFormatExt(""), "");
}

TEST(FileFormats, DetectionNeverReadsPastShortData) {
    // Every prefix of every sample: the validators and rules must check
    // their lengths (the sanitizer build catches a slip).
    const std::string samples[] = {MpegFrames(kMp3Header, 417, 2), Wmf(true), test::RandomBytes(3000, 7)};
    // The length grows by 1 up to 64, where signatures and headers are, and by 97 after that to
    // keep the run short. No result is compared; the calls just have to return.
    for (const std::string& sample : samples)
        for (size_t n = 0; n <= sample.size(); n += (n < 64 ? 1 : 97)) DetectFileFormat(sample.substr(0, n));
}

TEST(FileFormats, DialogFilters) {
    // Only the first 22 characters are compared, so picture formats further down the list can
    // change without breaking this.
    EXPECT_EQ(GetFileFormatsFilter(fk::Picture, true, 0, false).substr(0, 22), "*.jpg;*.jpeg;*.jfif;*.");
    EXPECT_EQ(GetFileFormatsFilter(fk::Playlist, true, 0, true), "*.asx;*.m3u;*.m3u8;*.pls;*.wax;*.wvx");
    EXPECT_EQ(GetFileFormatsFilter(fk::Database, false, 0, false), "DBase/FoxPro files (*.dbf)|*.dbf");
    // The excluded kinds win over the wanted one, which leaves nothing.
    EXPECT_EQ(GetFileFormatsFilter(fk::Audio, true, fk::Video | fk::Audio, false), "");
    // The bits are format numbers, the same ones FindFileFormat returns: 1 is jpg, and 5 is png.
    TFileFormatSet include, exclude;
    include.set(1).set(5);
    EXPECT_EQ(GetFileFormatsFilterOfSet(include, true, exclude, false), "*.jpg;*.png");
    exclude.set(1);
    // Excluding 1 takes jpg out although it is still in the include set. Without the masks-only
    // flag the entry has its description, a bar and the mask.
    EXPECT_EQ(GetFileFormatsFilterOfSet(include, false, exclude, false),
              "Portable network graphic images (*.png)|*.png");
}

}  // namespace
}  // namespace kx
