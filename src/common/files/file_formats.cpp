/*
 * Identifies file formats by extension or by content and builds file dialog filters, all around
 * one table whose row number is the format number. DetectFileFormat tries the signature rules
 * first; if none fits, control characters in the first 2048 bytes decide between the binary header
 * validators and the mail and markup tests. Extension queries go through FindFileFormat, which
 * returns the first row with that extension. The filter functions select rows and hand them to
 * BuildFilter. The tables are constant, so the calls share no changing state and need no
 * particular order.
 */
#include "common/files/file_formats.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "common/logging/errors.h"
#include "common/streams/audio_info.h"

namespace kx {
namespace {

// A row's position is its format number: FindFileFormat returns it, the detection results index it
// and TFileFormatSet tests it, so inserting or moving a row renumbers the ones behind it. The
// order also matters for extensions that occur twice, ico (57, 58) and eps (64, 65), because
// lookups stop at the first. The third column is what IsCompressedFormat reports.
constexpr std::array<TFileFormatInfo, kFileFormatCount> kFormats{{
    {"", 0, false, "Unknown file format"},  // 0
    {"jpg", fk::Picture, true, "JPG images"},  // 1
    {"jpeg", fk::Picture, true, "JPEG images"},  // 2
    {"jfif", fk::Picture, true, "JFIF images"},  // 3
    {"jpe", fk::Picture, true, "JPE images"},  // 4
    {"png", fk::Picture, true, "Portable network graphic images"},  // 5
    {"gif", fk::Picture, true, "CompuServe graphics interchange images"},  // 6
    {"mpg", fk::Video, true, "MPG movies"},  // 7
    {"mpeg", fk::Video, true, "MPEG movies"},  // 8
    {"mp3", fk::Audio, true, "MP3 audio files"},  // 9
    {"mp4", fk::Video | fk::Audio, true, "MP4 audio/video files"},  // 10
    {"ace", fk::Archive, true, "ACE archives"},  // 11
    {"zip", fk::Archive, true, "ZIP archives"},  // 12
    {"7z", fk::Archive, true, "7-zip archives"},  // 13
    {"gz", fk::Archive, true, "gzip archives"},  // 14
    {"rar", fk::Archive, true, "RAR archives"},  // 15
    {"bz2", fk::Archive, true, "b-zip archives"},  // 16
    {"bzip", fk::Archive, true, "b-zip archives"},  // 17
    {"arj", fk::Archive, true, "ARJ archives"},  // 18
    {"arc", fk::Archive, true, "ARC archives"},  // 19
    {"pak", fk::Archive, true, "PAK archives"},  // 20
    {"cab", fk::Archive, true, "Microsoft cabinet archives"},  // 21
    {"chm", fk::HelpFile, true, "Windows HTML Help files"},  // 22
    {"jar", fk::Executable, true, "Java compiled runtime modules"},  // 23
    {"ogg", fk::Audio, true, "OggVorbis audio files"},  // 24
    {"sit", fk::Archive, true, "Macintosh compressed files"},  // 25
    {"lzh", fk::Archive, true, "LZH compressed files"},  // 26
    {"lha", fk::Archive, true, "LHA archives"},  // 27
    {"sfx", fk::Archive, true, "Self-extracting archives"},  // 28
    {"tar", fk::Archive, true, "tar archives"},  // 29
    {"zoo", fk::Archive, true, "Zoo archives"},  // 30
    {"sqz", fk::Archive, true, "Squeeze archives"},  // 31
    {"sqx", fk::Archive, true, "Squeeze self-extracting archives"},  // 32
    {"asf", fk::Video | fk::Audio, true, "Advanced system formats"},  // 33
    {"wmv", fk::Video, true, "Windows media video files"},  // 34
    {"wm", fk::Video, true, "Windows media video files"},  // 35
    {"wma", fk::Audio, true, "Windows media audio files"},  // 36
    {"emf", fk::Vector | fk::Picture, false, "Enhanced metafiles"},  // 37
    {"avi", fk::Video, false, "Audio visual interleave clips"},  // 38
    {"wav", fk::Audio, false, "Audio for Windows files"},  // 39
    {"ani", fk::Animated | fk::Picture, false, "Animated cursors or icons"},  // 40
    {"pdf", fk::Pdf | fk::Document, false, "PDF documents"},  // 41
    {"rtf", fk::Rtf | fk::Document, false, "Rich text format files"},  // 42
    {"tif", fk::Picture, false, "Tagged image file formats"},  // 43
    {"tiff", fk::Picture, false, "Tagged image file formats"},  // 44
    {"psd", fk::Picture, false, "Adobe Photoshop images"},  // 45
    {"pdd", fk::Picture, false, "Adobe Photoshop images"},  // 46
    {"sgi", fk::Picture, false, "SGI images"},  // 47
    {"rgb", fk::Picture, false, "SGI RGB images"},  // 48
    {"rgba", fk::Picture, false, "SGI RGBA images"},  // 49
    {"bmp", fk::Picture, false, "Windows/OS2 bitmaps"},  // 50
    {"rle", fk::Picture, false, "Run length encoded Windows bitmaps"},  // 51
    {"dib", fk::Picture, false, "Device independent Windows bitmaps"},  // 52
    {"pdx", fk::Auxiliary, false, "PDF index files"},  // 53
    {"psp", fk::Picture, false, "Paint Shop Pro images"},  // 54
    {"wmf", fk::Vector | fk::Picture, false, "Windows metafiles"},  // 55
    {"cur", fk::Picture, false, "Windows cursors"},  // 56
    {"ico", fk::Picture, false, "Windows icons"},  // 57
    {"ico", fk::Picture, false, "Windows stock icons"},  // 58
    {"aif", fk::Audio, false, "Audio interchange file formats"},  // 59
    {"aiff", fk::Audio, false, "Audio interchange file formats"},  // 60
    {"msg", fk::OleSupp | fk::Document, false, "Microsoft Outlook messages"},  // 61
    {"tga", fk::Picture, false, "Truevision targa graphics"},  // 62
    {"pcx", fk::Picture, false, "ZSoft Paintbrush images"},  // 63
    {"eps", fk::Document, false, "Encapsulated postscript documents"},  // 64
    {"eps", fk::Picture, false, "EPS previews/images"},  // 65
    {"ps", fk::Document, false, "Postscript documents"},  // 66
    {"cel", fk::Picture, false, "Autodesk graphics"},  // 67
    {"pcd", fk::Picture, false, "Kodak PhotoCD images"},  // 68
    {"ppm", fk::Picture, false, "Portable pixel map images"},  // 69
    {"rla", fk::Picture, false, "Alias/Wavefront images"},  // 70
    {"rpf", fk::Picture, false, "Alias/Wavefront images"},  // 71
    {"fax", fk::Picture, false, "GFI fax images"},  // 72
    {"pgm", fk::Picture, false, "Portable gray map images"},  // 73
    {"pbm", fk::Picture, false, "Portable mono bitmap images"},  // 74
    {"pic", fk::Picture, false, "Autodesk images"},  // 75
    {"cut", fk::Picture, false, "Dr. Halo images"},  // 76
    {"sgm", fk::Text | fk::Document, false, "Standard Generalized Markup Language files"},  // 77
    {"sgml", fk::Text | fk::Document, false, "Standard Generalized Markup Language files"},  // 78
    {"xml", fk::Text | fk::Document, false, "Extensible Markup Language files"},  // 79
    {"dtd", fk::Text | fk::Document, false, "XML Document type definitions"},  // 80
    {"xsd", fk::Text | fk::Document, false, "XML Schema definitions"},  // 81
    {"xdr", fk::Text | fk::Document, false, "XML Data-reduced type definitions"},  // 82
    {"xsl", fk::Text | fk::Document, false, "Extensible Stylesheet Language files"},  // 83
    {"xslt", fk::Text | fk::Document, false, "Extensible Stylesheet transformations"},  // 84
    {"htm", fk::Html | fk::Text | fk::Document, false, "Hypertext Markup Language files"},  // 85
    {"html", fk::Html | fk::Text | fk::Document, false, "Hypertext Markup Language files"},  // 86
    {"css", fk::Text | fk::Document, false, "Cascading style sheets"},  // 87
    {"js", fk::Text | fk::Document, false, "Java script files"},  // 88
    {"hta", fk::Executable | fk::Text, false, "HTML applications"},  // 89
    {"exe", fk::Executable, false, "Windows applications"},  // 90
    {"dll", fk::DynLib, false, "Windows dynamic-link libraries"},  // 91
    {"snd", fk::Audio, false, "Sound files"},  // 92
    {"mid", fk::Audio, false, "MIDI files"},  // 93
    {"midi", fk::Audio, false, "MIDI files"},  // 94
    {"rmi", fk::Audio, false, "MIDI RMI files"},  // 95
    {"m1v", fk::Video, true, "M1V video files"},  // 96
    {"mp2", fk::Video, true, "MP2 video files"},  // 97
    {"mpa", fk::Video, true, "MPA video files"},  // 98
    {"mpe", fk::Video, true, "MPE video files"},  // 99
    {"asx", fk::Playlist, false, "ASX playlists"},  // 100
    {"wax", fk::Playlist, false, "WAX playlists"},  // 101
    {"m3u", fk::Playlist, false, "M3U playlists"},  // 102
    {"m3u8", fk::Playlist, false, "M3U8 playlists"},  // 103
    {"wvx", fk::Playlist, false, "WVX playlists"},  // 104
    {"pls", fk::Playlist, false, "PLS playlists"},  // 105
    {"mov", fk::Video, false, "QuickTime movies"},  // 106
    {"qt", fk::Video, false, "QuickTime movies"},  // 107
    {"mp1", fk::Video, true, "MP1 video files"},  // 108
    {"au", fk::Audio, false, "AU sound files"},  // 109
    {"cda", fk::AvLink, false, "CD tracks"},  // 110
    {"txt", fk::Text | fk::Document, false, "Text documents"},  // 111
    {"hlp", fk::HelpFile, false, "Windows help files"},  // 112
    {"hxc", fk::HelpFile, false, "MS Help 2 files"},  // 113
    {"cpp", fk::Text | fk::Document, false, "C++ source files"},  // 114
    {"c", fk::Text | fk::Document, false, "Ansi C source files"},  // 115
    {"h", fk::Text | fk::Document, false, "C/C++ header files"},  // 116
    {"bpr", fk::Text | fk::Document, false, "Borland C++ Builder projects"},  // 117
    {"bpk", fk::Text | fk::Document, false, "Borland C++ Builder packages"},  // 118
    {"pas", fk::Text | fk::Document, false, "Pascal source files"},  // 119
    {"dpr", fk::Text | fk::Document, false, "Borland Delphi projects"},  // 120
    {"dpk", fk::Text | fk::Document, false, "Borland Delphi packages"},  // 121
    {"inc", fk::Text | fk::Document, false, "Pascal include files"},  // 122
    {"dfm", fk::Text | fk::Document, false, "Borland Delphi form files"},  // 123
    {"xfm", fk::Text | fk::Document, false, "Borland Delphi form files"},  // 124
    {"prg", fk::Text | fk::Document, false, "Clipper/FoxPro program files"},  // 125
    {"ch", fk::Text | fk::Document, false, "Clipper files"},  // 126
    {"idl", fk::Text | fk::Document, false, "CORBA IDL files"},  // 127
    {"rdf", fk::Text | fk::Document, false, "CPM report files"},  // 128
    {"rif", fk::Text | fk::Document, false, "CPM report files"},  // 129
    {"rmf", fk::Text | fk::Document, false, "CPM report files"},  // 130
    {"rxf", fk::Text | fk::Document, false, "CPM report files"},  // 131
    {"cs", fk::Text | fk::Document, false, "C# source files"},  // 132
    {"java", fk::Text | fk::Document, false, "Java source files"},  // 133
    {"pl", fk::Text | fk::Document, false, "Perl source files"},  // 134
    {"pm", fk::Text | fk::Document, false, "Perl source files"},  // 135
    {"cgi", fk::Text | fk::Document, false, "Perl source files"},  // 136
    {"awk", fk::Text | fk::Document, false, "AWK script files"},  // 137
    {"vbs", fk::Text | fk::Document, false, "VBScript files"},  // 138
    {"gtv", fk::Text | fk::Document, false, "Galaxy files"},  // 139
    {"galrep", fk::Text | fk::Document, false, "Galaxy files"},  // 140
    {"py", fk::Text | fk::Document, false, "Python source files"},  // 141
    {"sql", fk::Text | fk::Document, false, "SQL files"},  // 142
    {"tcl", fk::Text | fk::Document, false, "Tcl/Tk files"},  // 143
    {"bat", fk::Text | fk::Document, false, "MS-DOS Batch files"},  // 144
    {"cmd", fk::Text | fk::Document, false, "MS-DOS Batch files"},  // 145
    {"asm", fk::Text | fk::Document, false, "Assembly files"},  // 146
    {"ini", fk::Text | fk::Document, false, "INI files"},  // 147
    {"sml", fk::Text | fk::Document, false, "Simple Markup Language files"},  // 148
    {"bas", fk::Text | fk::Document, false, "Visual Basic source files"},  // 149
    {"dsp", fk::Text | fk::Document, false, "DSP files"},  // 150
    {"php", fk::Text | fk::Document, false, "PHP files"},  // 151
    {"php3", fk::Text | fk::Document, false, "PHP files"},  // 152
    {"phtml", fk::Text | fk::Document, false, "PHP files"},  // 153
    {"cln", fk::Text | fk::Document, false, "Baan 4GL files"},  // 154
    {"for", fk::Text | fk::Document, false, "Fortran source files"},  // 155
    {"hc11", fk::Text | fk::Document, false, "68HC11 Assembler files"},  // 156
    {"asc", fk::Text | fk::Document, false, "68HC11 Assembler files"},  // 157
    {"iss", fk::Text | fk::Document, false, "Inno Setup script files"},  // 158
    {"mo", fk::Text | fk::Document, false, "Modelica files"},  // 159
    {"m3", fk::Text | fk::Document, false, "Modula-3 files"},  // 160
    {"sdd", fk::Text | fk::Document, false, "Semanta DD files"},  // 161
    {"mht", fk::Html | fk::Document, false, "Web archive (Multipart MIME format)"},  // 162
    {"eml", fk::Html | fk::OleSupp | fk::Document, false, "Email (Multipart message in MIME format)"},  // 163
    {"xls", fk::Excel | fk::Document, false, "MS Excel sheets"},  // 164
    {"xlsx", fk::Excel | fk::Document, false, "MS Excel sheets"},  // 165
    {"doc", fk::Word | fk::Document, false, "MS Word documents"},  // 166
    {"csv", fk::Text | fk::Document, false, "Text documents (CSV format)"},  // 167
    {"dbf", fk::Database, false, "DBase/FoxPro files"},  // 168
}};

// Indexed by the plain kind number that GetFileKindKey takes, not by an fk mask, so the order of
// the keys is part of the contract.
constexpr std::array<std::string_view, kFileKindCount> kKindKeys{
    "FK_PLAYLIST", "FK_3DFILE",     "FK_VECTOR", "FK_ANIMATED", "FK_VIDEO",     "FK_AUDIO",
    "FK_AVLINK",   "FK_PICTURE",    "FK_ARCHIVE", "FK_HELPFILE", "FK_EXECUTABLE", "FK_DYNLIB",
    "FK_PDF",      "FK_EXCEL",      "FK_WORD",   "FK_RTF",      "FK_HTML",      "FK_TEXT",
    "FK_OLESUPP",  "FK_DOCUMENT",   "FK_AUXILIARY", "FK_DATABASE"};

// Limits the signature, control character and text tests. The binary validators get the whole data
// instead, since some need more: IsPhotoCd asks for 6145 bytes.
constexpr size_t kSniffSize = 2048;

// One signature rule: up to two byte strings at 1-based offsets.
struct TFileFormatMagic {
    // The rule {1, "RIFF", 9, "WAVE"} therefore looks at the bytes from index 0 and from index 8.
    size_t Offset1;
    // Has to be given as an sv literal where the signature holds zero bytes: "MM\x00\x2A"sv is
    // four bytes long, while a conversion from a plain literal would stop after "MM".
    std::string_view Bytes1;
    size_t Offset2;  // 0: no second signature
    std::string_view Bytes2;
    uint8_t Format;
};

using namespace std::string_view_literals;

// Tried in this order; the first match wins.
const std::array<TFileFormatMagic, 31> kMagics{{
    {1, "\x01\x00"sv, 41, " EMF"sv, ff::Emf},
    {1, "\xFF\xD8"sv, 7, "JFIF"sv, ff::Jpg},
    {1, "RIFF"sv, 9, "AVI"sv, ff::Avi},
    {1, "RIFF"sv, 9, "WAVE"sv, ff::Wav},
    {1, "RIFF"sv, 9, "ACON"sv, ff::Ani},
    {1, "RIFF"sv, 9, "RMID"sv, ff::Rmi},
    {1, "%PDF"sv, 0, {}, ff::Pdf},
    {1, "\x89PNG\x0D\x0A\x1A\x0A"sv, 0, {}, ff::Png},
    {1, "{\\rtf"sv, 0, {}, ff::Rtf},
    {1, "GIF"sv, 0, {}, ff::Gif},
    {1, "II*"sv, 0, {}, ff::Tif},
    {1, "MM\x00\x2A"sv, 0, {}, ff::Tif},
    {1, "8BPS\x00\x01"sv, 0, {}, ff::Psd},
    {1, "\x01\xDA"sv, 4, "\x01"sv, ff::Sgi},
    {1, "\x01\xDA"sv, 4, "\x02"sv, ff::Rgba},
    {1, "BM"sv, 0, {}, ff::Bmp},
    {1, "%PDX"sv, 0, {}, ff::Pdx},
    {1, "Paint Shop Pro Image File\x0A\x1A\x00\x00\x00\x00\x00"sv, 0, {}, ff::Psp},
    {1, "\xD7\xCD\xC6\x9A"sv, 0, {}, ff::Wmf},
    {1, "\x00\x00\x02\x00"sv, 0, {}, ff::Cur},
    {1, "\x00\x00\x01\x00"sv, 0, {}, ff::Ico},
    {1, "\x00\x00\x00\x00"sv, 0, {}, ff::StockIco},
    {1, "FORM"sv, 9, "AIFF"sv, ff::Aif},
    {1, "\x00\x00\x01\xBA"sv, 0, {}, ff::Mpg},
    {1, "PK\x03\x04"sv, 0, {}, ff::Zip},
    {1, "\x1F\x8B\x08\x00"sv, 0, {}, ff::Gz},
    {1, "Rar!\x1A\x07"sv, 0, {}, ff::Rar},
    {1, "MThd\x00\x00\x00\x06"sv, 0, {}, ff::Mid},
    {1, "7z\xBC\xAF\x27\x1C\x00\x02"sv, 0, {}, ff::SevenZip},
    {1, "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv, 0, {}, ff::Asf},
    {1,
     "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
     "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
     "\x3E\x00\x03\x00\xFE\xFF\x09\x00"sv,
     0, {}, ff::Msg},
}};

// Goes through uint8_t because char may be signed, and a byte such as 0xFF would then widen to a
// negative number. Neither this nor the word readers below check the index; callers test the size
// first.
uint8_t Byte(std::string_view data, size_t i) { return static_cast<uint8_t>(data[i]); }
uint16_t Le16(std::string_view data, size_t i) { return static_cast<uint16_t>(Byte(data, i) | Byte(data, i + 1) << 8); }
uint16_t Be16(std::string_view data, size_t i) { return static_cast<uint16_t>(Byte(data, i) << 8 | Byte(data, i + 1)); }
// Both halves are widened to unsigned before the shift, so a set top bit cannot run into the sign
// of an int. The bytes C5 D0 D3 C6 read as 0xC6D3D0C5.
uint32_t Le32(std::string_view data, size_t i) { return uint32_t{Le16(data, i)} | uint32_t{Le16(data, i + 2)} << 16; }

// The offset is 1-based and must not be 0, or the subtraction would wrap. The length test has to
// come first, since string_view::compare throws when its start lies beyond the end.
bool SignatureAt(std::string_view head, size_t offset, std::string_view bytes) {
    const size_t start = offset - 1;
    return head.size() >= start + bytes.size() && head.compare(start, bytes.size(), bytes) == 0;
}

// Both byte strings of a rule must fit into the head. The EMF rule, with four bytes at offset 41,
// needs 41 - 1 + 4 = 44 bytes; shorter data skips that rule and goes on to the others.
bool Covers(std::string_view head, const TFileFormatMagic& magic) {
    if (head.size() < magic.Offset1 - 1 + magic.Bytes1.size()) return false;
    return magic.Offset2 == 0 || head.size() >= magic.Offset2 - 1 + magic.Bytes2.size();
}

// A placeable metafile header carries the XOR of its first ten words.
bool WmfChecksumHolds(std::string_view data) {
    if (data.size() < 22) return false;
    uint16_t sum = 0;
    // If only the two signature words 0xCDD7 and 0x9AC6 are nonzero, the sum is 0x5711, and the
    // word at index 20 must hold the same.
    for (size_t i = 0; i < 20; i += 2) sum ^= Le16(data, i);
    return sum == Le16(data, 20);
}

// A rule that fails in any part only passes control to the next one. With "RIFF" in front and
// "WAVE" at index 8, the AVI rule fails on its second string and the WAV rule then matches.
uint8_t MatchSignature(std::string_view head, std::string_view data) {
    for (const TFileFormatMagic& magic : kMagics) {
        if (!Covers(head, magic) || !SignatureAt(head, magic.Offset1, magic.Bytes1)) continue;
        if (magic.Offset2 != 0 && !SignatureAt(head, magic.Offset2, magic.Bytes2)) continue;
        // The four signature bytes alone are not enough for a metafile: with a wrong checksum the
        // data can still be claimed by a later rule or by the binary validators.
        if (magic.Format == ff::Wmf && !WmfChecksumHolds(data)) continue;
        return magic.Format;
    }
    return ff::Unknown;
}

// Tab, LF and CR are the control characters that text may hold. Bytes from 128 up count as text
// too, so UTF-8 and single-byte code pages pass, while ASCII stored as UTF-16 counts as binary
// through its zero bytes.
bool IsBinaryChar(uint8_t c) { return c < 32 && c != 9 && c != 10 && c != 13; }

bool HasBinaryChar(std::string_view head) {
    return std::any_of(head.begin(), head.end(), [](char c) { return IsBinaryChar(static_cast<uint8_t>(c)); });
}

// ---- header validators of binary content ----------------------------------

bool IsTarga(std::string_view d) {
    // TGA data has no signature at its start, so the verdict rests on several header fields being
    // plausible together. The header takes 18 bytes, and at least one byte has to follow it.
    if (d.size() < 19) return false;
    const uint8_t type = Byte(d, 2), mapType = Byte(d, 1), mapBits = Byte(d, 7), depth = Byte(d, 16);
    // Types 0 to 3 are the uncompressed images and 9 to 11 their run-length encoded forms.
    const bool typeOk = type <= 3 || (type >= 9 && type <= 11);
    const bool mapBitsOk = mapBits == 15 || mapBits == 16 || mapBits == 24 || mapBits == 32;
    const bool depthOk = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    return typeOk && mapType <= 1 && mapBitsOk && depthOk;
}

bool IsPcx(std::string_view d) {
    // The PCX header takes 128 bytes, so this asks for at least one byte of image data after it.
    if (d.size() < 129) return false;
    const uint8_t version = Byte(d, 1);
    return (Byte(d, 0) == 10 || Byte(d, 0) == 12) && (version == 0 || version == 2 || version == 3 || version == 5) &&
           Byte(d, 2) <= 1;
}

bool IsEpsWithPreview(std::string_view d) {
    if (d.size() < 31) return false;
    // The header of an EPS file with a preview is 30 bytes long and gives the start of the TIFF
    // preview at index 20 and its length at 24. The preview has to start behind the header and
    // have a length that is positive as a signed number.
    return Le32(d, 0) == 0xC6D3D0C5u && Le32(d, 20) > 30 && static_cast<int32_t>(Le32(d, 24)) > 0;
}

bool IsAutodesk(std::string_view d) {
    // Read in little-endian order, so the data starts with the bytes 19 91.
    return d.size() >= 33 && Le16(d, 0) == 0x9119 && Byte(d, 10) == 8 && Byte(d, 11) == 0;
}

bool IsPhotoCd(std::string_view d) {
    // The size test also keeps compare from throwing, as it would with a start of 2048 in shorter
    // data.
    return d.size() >= 6145 && (d.compare(0, 7, "PCD_OPA") == 0 || d.compare(2048, 3, "PCD") == 0);
}

bool IsPortablePixmap(std::string_view d) {
    // Accepts P1 to P6, so bitmaps and gray maps are reported as ff::Ppm as well. Only content
    // with a control character in the head gets this far; a purely textual variant goes to
    // DetectText.
    return d.size() >= 11 && d[0] == 'P' && d[1] >= '1' && d[1] <= '6';
}

bool IsAliasWavefront(std::string_view d) {
    // 741 bytes cover the fixed positions read here, the marker at index 26 and the 32-byte name
    // field at 580.
    if (d.size() < 741 || Be16(d, 26) != 0xFFFE) return false;
    std::string_view name = d.substr(580, 32);
    // Cuts the name at its first zero byte. Without one, find returns npos and min keeps the full
    // 32 characters.
    name = name.substr(0, std::min(name.find('\0'), name.size()));
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    });
    return lower == "rgb" || lower == "xyz";
}

// Size of an ID3v2 tag at the start (header, body and optional footer).
// MPEG audio: the audio reader must accept a frame, that is find a valid
// header with another one exactly a frame length later. A lone header-like
// byte pair is common in arbitrary binary data, two frames in a row are not.
uint8_t ProbeMpegAudio(std::string_view d) {
    TAudioInfo info;
    info.LoadFromBuffer(d);
    // A refusal here means Unknown for the whole detection, as this is the last of the binary
    // tests.
    if (!info.FrameAccepted) return ff::Unknown;
    // Layer 3 takes its number from the extension table, which gives row 9; an accepted frame of
    // another layer is reported as ff::Mpg.
    return info.FrameHdr.GetLayer() == 3 ? FindFileFormat("mp3") : ff::Mpg;
}

// The first validator that accepts wins, so the order settles data that would satisfy several.
// IsTarga comes first and has no signature to go by, which means that loosening it would take
// files away from the tests below it. The search for MPEG frames runs only when no header fits.
uint8_t ValidateBinary(std::string_view data) {
    if (IsTarga(data)) return ff::Tga;
    if (IsPcx(data)) return ff::Pcx;
    if (IsEpsWithPreview(data)) return ff::Eps;
    if (IsAutodesk(data)) return ff::Cel;
    if (IsPhotoCd(data)) return ff::Pcd;
    if (IsPortablePixmap(data)) return ff::Ppm;
    if (IsAliasWavefront(data)) return ff::Rla;
    return ProbeMpegAudio(data);
}

// ---- text content ----------------------------------------------------------

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    // Changes A to Z only, independent of the locale. Other bytes keep their value and the length
    // stays the same, so multi-byte characters come through intact.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return lower;
}

// The header has to stand at the start of a line that follows CR LF; a header on the very first
// line or after a bare LF is not found. Callers pass it in lower case because the text has been
// lowered already.
bool AfterCrLf(const std::string& text, std::string_view header) {
    std::string needle = "\r\n";
    needle += header;
    return text.find(needle) != std::string::npos;
}

uint8_t DetectMail(const std::string& text) {
    // All three headers are required, in any order, before the text counts as a MIME message at
    // all.
    if (!AfterCrLf(text, "mime-version: ") || !AfterCrLf(text, "content-type: ") || !AfterCrLf(text, "from: "))
        return ff::Unknown;
    // A recipient or a transport header marks a message that was sent. A saved web page usually
    // carries From but neither of these, and becomes ff::Mht.
    return AfterCrLf(text, "to: ") || AfterCrLf(text, "received: ") ? ff::Eml : ff::Mht;
}

// Tabs and line breaks out, and every blank that follows a blank (the first
// character always stays).
std::string SqueezeBlanks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Looks at the source text, not at the output. "<?xml", CR LF, two blanks and "version"
        // become "<?xml version": the first blank follows the LF and stays, the second follows a
        // blank and goes.
        const bool drop = i > 0 && (c == '\t' || c == '\n' || c == '\r' || (c == ' ' && text[i - 1] == ' '));
        if (!drop) out += c;
    }
    return out;
}

uint8_t DetectMarkup(const std::string& text) {
    const std::string squeezed = SqueezeBlanks(text);
    // Position of the first closing or self-closing tag. npos is the largest size_t, so a pattern
    // that is missing does not affect the minimum, and if both are missing the limit excludes
    // nothing.
    const size_t limit = std::min(squeezed.find("/>"), squeezed.find("</"));
    // A tag counts only if it opens before any element ends, which keeps markup quoted further
    // down in a text from deciding the format.
    auto before = [&](std::string_view tag) {
        const size_t at = squeezed.find(tag);
        return at != std::string::npos && at < limit;
    };
    uint8_t result = ff::Unknown;
    if (before("<xsl:stylesheet") || before("<?xsl:transform")) result = ff::Xsl;
    // Runs after the stylesheet test and overrides it: a stylesheet with an XML declaration gives
    // ff::Xml, one without it ff::Xsl.
    if (before("<?xml version")) result = ff::Xml;
    // HTML is looked for in the whole head without the limit, but only if nothing was found so
    // far, so XHTML with an XML declaration stays ff::Xml.
    if (result == ff::Unknown &&
        (squeezed.find("<!doctype html") != std::string::npos || squeezed.find("<html") != std::string::npos))
        result = ff::Htm;
    return result;
}

uint8_t DetectText(std::string_view head) {
    const std::string text = LowerAscii(head);
    // Mail goes first because a message often has HTML in its body, which DetectMarkup would
    // otherwise report as a web page.
    const uint8_t mail = DetectMail(text);
    return mail != ff::Unknown ? mail : DetectMarkup(text);
}

// "*.JPG" / ".JPG" / "JPG" -> "jpg"
std::string NormalizeExt(std::string_view ext) {
    // Removes one prefix at most and tests the longer one first. Inner dots stay, so "tar.gz"
    // matches no row.
    if (ext.substr(0, 2) == "*.") ext.remove_prefix(2);
    else if (ext.substr(0, 1) == ".") ext.remove_prefix(1);
    return LowerAscii(ext);
}

// ---- dialog filters ----------------------------------------------------------

template <typename Pred>
std::vector<int> SelectRows(Pred take, bool sorted) {
    std::vector<int> rows;
    // Starts at 1 to keep the row for unknown formats out of every filter.
    for (int i = 1; i < kFileFormatCount; ++i)
        if (take(i)) rows.push_back(i);
    if (sorted)
        std::stable_sort(rows.begin(), rows.end(), [](int a, int b) { return kFormats[a].Ext < kFormats[b].Ext; });
    return rows;
}

// Goes by the extension and not by the row, so rows that share one also share the first row's
// text: row 65 (eps) is shown as "Encapsulated postscript documents".
std::string DescriptionOfExt(std::string_view ext) { return std::string(kFormats[FindFileFormat(ext)].Description); }

// For rows 1 and 5 the list form is "*.jpg;*.png", and the other form is "JPG images
// (*.jpg)|*.jpg|Portable network graphic images (*.png)|*.png". Two rows with the same extension
// give two entries. No rows give an empty string.
std::string BuildFilter(const std::vector<int>& rows, bool asList) {
    std::string out;
    for (int row : rows) {
        const std::string ext(kFormats[row].Ext);
        if (asList) {
            out += ";*." + ext;
        } else {
            if (!out.empty()) out += '|';
            out += DescriptionOfExt(ext) + " (*." + ext + ")|*." + ext;
        }
    }
    // Each list entry was added with a semicolon in front, so the first one has to go.
    if (asList && !out.empty()) out.erase(0, 1);
    return out;
}

}  // namespace

// An index outside the table, negative ones included, yields the row for unknown formats instead
// of an error. The reference points into the constant table and stays valid.
const TFileFormatInfo& FileFormatInfo(int index) {
    return index >= 0 && index < kFileFormatCount ? kFormats[index] : kFormats[0];
}

std::string_view GetFileKindKey(int kind) {
    // Unlike FileFormatInfo, this has no neutral entry to fall back on, so a number out of range
    // throws.
    if (kind < 0 || kind >= kFileKindCount) throw EKxError("GetFileKindKey: no file kind " + std::to_string(kind));
    return kKindKeys[kind];
}

std::string GetFileFormatExt(int index) { return std::string(FileFormatInfo(index).Ext); }

// Accepts "*.ICO", ".ico" and "ico" alike and returns 57 for each; the second ico row can be
// reached by its number only. The result fits into uint8_t as long as the table has no more than
// 256 rows.
uint8_t FindFileFormat(std::string_view ext) {
    const std::string wanted = NormalizeExt(ext);
    for (int i = 0; i < kFileFormatCount; ++i)
        if (kFormats[i].Ext == wanted) return static_cast<uint8_t>(i);
    return ff::Unknown;
}

// Gives the kinds of the first matching row only: "eps" yields fk::Document, although row 65 lists
// the same extension as a picture. An unknown extension yields 0.
uint32_t GetFileKindMask(std::string_view ext) { return kFormats[FindFileFormat(ext)].Kinds; }

uint8_t DetectFileFormat(std::string_view data) {
    if (data.size() < 2) return ff::Unknown;
    const std::string_view head = data.substr(0, kSniffSize);
    const uint8_t signature = MatchSignature(head, data);
    // Signatures have to go before the split into binary and text, as formats like PDF and RTF can
    // look like either.
    if (signature != ff::Unknown) return signature;
    // A control character behind the first 2048 bytes goes unnoticed, and such data is treated as
    // text.
    return HasBinaryChar(head) ? ValidateBinary(data) : DetectText(head);
}

std::string DetectStreamFileFormatExt(std::string_view data) {
    if (data.empty()) return {};
    return GetFileFormatExt(DetectFileFormat(data));
}

bool IsCompressedFormat(int index) { return FileFormatInfo(index).Compressed; }

// Tells whether the detected format is a compressed one, not which kind it is. Data that is not
// recognised gives false.
bool DetectStreamFileKind(std::string_view data) { return IsCompressedFormat(DetectFileFormat(data)); }

int IsPackedFileFormatExt(std::string_view ext) { return IsCompressedFormat(FindFileFormat(ext)) ? 1 : 0; }

std::string GetFileFormatsFilter(uint32_t kindMask, bool asList, uint32_t excludeMask, bool sorted) {
    auto take = [&](int i) {
        const uint32_t kinds = kFormats[i].Kinds;
        // One common bit is enough to include a row, a mask of 0 includes all, and exclusion wins
        // over inclusion. Asking for fk::Picture without fk::Vector leaves out emf and wmf, which
        // carry both bits.
        return (kindMask == 0 || (kinds & kindMask) != 0) && (kinds & excludeMask) == 0;
    };
    return BuildFilter(SelectRows(take, sorted), asList);
}

std::string GetFileFormatsFilterOfSet(const TFileFormatSet& include, bool asList, const TFileFormatSet& exclude,
                                      bool sorted) {
    // Works on row numbers, so it can tell apart rows that share an extension or a kind. An empty
    // include set stands for all rows, and exclude wins here too.
    auto take = [&](int i) { return (include.none() || include.test(i)) && !exclude.test(i); };
    return BuildFilter(SelectRows(take, sorted), asList);
}

}  // namespace kx
