#pragma once
// The catalogue of file formats: a fixed table of formats with extension,
// kind mask, a flag for content that is compressed already and an English
// description; lookups by extension; dialog filter texts by kind; and
// DetectFileFormat, which recognises a format from the first bytes of its
// content (signatures, header validators, an MPEG audio probe, a text sniff).
//
// Table indices are stable: they are the values DetectFileFormat returns.
// The protocol writers ask IsPackedStreamFormat before compressing a payload:
// packing a JPEG or a ZIP again only costs time.
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// Kind bits of a format (bit number = kind index 0..21).
namespace fk {
inline constexpr uint32_t Playlist = 1u << 0;
inline constexpr uint32_t ThreeDFile = 1u << 1;
inline constexpr uint32_t Vector = 1u << 2;
inline constexpr uint32_t Animated = 1u << 3;
inline constexpr uint32_t Video = 1u << 4;
inline constexpr uint32_t Audio = 1u << 5;
inline constexpr uint32_t AvLink = 1u << 6;
inline constexpr uint32_t Picture = 1u << 7;
inline constexpr uint32_t Archive = 1u << 8;
inline constexpr uint32_t HelpFile = 1u << 9;
inline constexpr uint32_t Executable = 1u << 10;
inline constexpr uint32_t DynLib = 1u << 11;
inline constexpr uint32_t Pdf = 1u << 12;
inline constexpr uint32_t Excel = 1u << 13;
inline constexpr uint32_t Word = 1u << 14;
inline constexpr uint32_t Rtf = 1u << 15;
inline constexpr uint32_t Html = 1u << 16;
inline constexpr uint32_t Text = 1u << 17;
inline constexpr uint32_t OleSupp = 1u << 18;
inline constexpr uint32_t Document = 1u << 19;
inline constexpr uint32_t Auxiliary = 1u << 20;
inline constexpr uint32_t Database = 1u << 21;
}  // namespace fk

inline constexpr int kFileKindCount = 22;

struct TFileFormatInfo {
    std::string_view Ext;  // lower case, no dot; empty in row 0
    uint32_t Kinds;
    bool Compressed;  // the content is compressed already
    std::string_view Description;
};

inline constexpr int kFileFormatCount = 169;
// A set of format indices (room for the table and later additions).
using TFileFormatSet = std::bitset<176>;

// Well-known indices.
namespace ff {
inline constexpr uint8_t Unknown = 0;
inline constexpr uint8_t Jpg = 1;
inline constexpr uint8_t Png = 5;
inline constexpr uint8_t Gif = 6;
inline constexpr uint8_t Mpg = 7;
inline constexpr uint8_t Mp3 = 9;
inline constexpr uint8_t Zip = 12;
inline constexpr uint8_t SevenZip = 13;
inline constexpr uint8_t Gz = 14;
inline constexpr uint8_t Rar = 15;
inline constexpr uint8_t Asf = 33;
inline constexpr uint8_t Emf = 37;
inline constexpr uint8_t Avi = 38;
inline constexpr uint8_t Wav = 39;
inline constexpr uint8_t Ani = 40;
inline constexpr uint8_t Pdf = 41;
inline constexpr uint8_t Rtf = 42;
inline constexpr uint8_t Tif = 43;
inline constexpr uint8_t Psd = 45;
inline constexpr uint8_t Sgi = 47;
inline constexpr uint8_t Rgba = 49;
inline constexpr uint8_t Bmp = 50;
inline constexpr uint8_t Pdx = 53;
inline constexpr uint8_t Psp = 54;
inline constexpr uint8_t Wmf = 55;
inline constexpr uint8_t Cur = 56;
inline constexpr uint8_t Ico = 57;
inline constexpr uint8_t StockIco = 58;
inline constexpr uint8_t Aif = 59;
inline constexpr uint8_t Msg = 61;
inline constexpr uint8_t Tga = 62;
inline constexpr uint8_t Pcx = 63;
inline constexpr uint8_t Eps = 64;
inline constexpr uint8_t Cel = 67;
inline constexpr uint8_t Pcd = 68;
inline constexpr uint8_t Ppm = 69;
inline constexpr uint8_t Rla = 70;
inline constexpr uint8_t Xml = 79;
inline constexpr uint8_t Xsl = 83;
inline constexpr uint8_t Htm = 85;
inline constexpr uint8_t Mid = 93;
inline constexpr uint8_t Rmi = 95;
inline constexpr uint8_t Mht = 162;
inline constexpr uint8_t Eml = 163;
}  // namespace ff

// The row of an index; row 0 for an index outside the table.
const TFileFormatInfo& FileFormatInfo(int index);

// The language key of a kind index 0..21 ("FK_PLAYLIST" ... "FK_DATABASE");
// EKxError for any other value.
std::string_view GetFileKindKey(int kind);
// Ext of a table index; empty outside the table.
std::string GetFileFormatExt(int index);
// The index of the first row whose Ext equals ext after lower-casing it and
// removing a leading "*." or "."; 0 when none ("*.JPG", ".jpg", "jpg" give 1).
uint8_t FindFileFormat(std::string_view ext);
// Kinds of FindFileFormat(ext), 0 for unknown.
uint32_t GetFileKindMask(std::string_view ext);

// The format index of data's content (looking at its first 2048 bytes, the
// validators and the audio probe at more); 0 when nothing matches.
uint8_t DetectFileFormat(std::string_view data);
// Ext of the detected format; empty when unknown or data is empty.
std::string DetectStreamFileFormatExt(std::string_view data);
inline std::string DetectDataFileFormatExt(std::string_view data) { return DetectStreamFileFormatExt(data); }

// Compressed flag of an index (false outside the table).
bool IsCompressedFormat(int index);
// The content is in a format that is compressed already.
bool DetectStreamFileKind(std::string_view data);
inline bool IsPackedStreamFormat(std::string_view data) { return DetectStreamFileKind(data); }
// The compressed flag (0 or 1) of the format an extension names; 0 for
// unknown extensions.
int IsPackedFileFormatExt(std::string_view ext);

// Dialog filters. Rows whose Kinds meet kindMask (every row from 1 when it
// is 0) and do not meet excludeMask, in table order or sorted by extension.
// asList: "*.jpg;*.jpeg"; else pairs "JPG images (*.jpg)|*.jpg" joined by
// "|", each with the description of the first row of its extension.
std::string GetFileFormatsFilter(uint32_t kindMask, bool asList, uint32_t excludeMask, bool sorted);
// The same for sets of indices (every row from 1 when include is empty).
std::string GetFileFormatsFilterOfSet(const TFileFormatSet& include, bool asList, const TFileFormatSet& exclude,
                                      bool sorted);

}  // namespace kx
