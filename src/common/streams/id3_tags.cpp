/*
 * Parses the ID3 tags of an audio stream held in memory and turns single ID3v2 frames back into
 * bytes. The ID3v1 reader works from fixed offsets in the last 128 bytes; the ID3v2 reader checks
 * the header first, then walks the frames behind it. For each frame a factory picks the class from
 * the id, the shared base code handles the 10-byte frame header, and the virtual calls handle the
 * body. Frame text stays raw until it is asked for by id, and is decoded then. Loading resets the
 * object first, so nothing survives from an earlier stream.
 */
#include "common/streams/id3_tags.h"

#include <algorithm>
#include <array>

#include "common/text/code_pages.h"

namespace kx {
namespace {

// The ID3v1 list with the Winamp extensions, in its published spelling.
constexpr std::array<std::string_view, kId3GenreCount> kGenres{
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz", "Metal",
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient", "Trip-Hop", "Vocal",
    "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel",
    "Noise", "AlternRock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock",
    "Ethnic", "Gothic", "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle",
    "Native American", "Cabaret", "New Wave", "Psychedelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal",
    "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk", "Folk/Rock",
    "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde",
    "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus",
    "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony",
    "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad",
    "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "Acapella", "Euro-House",
    "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror", "Indie", "BritPop", "Negerpunk",
    "Polsk Punk", "Beat", "Christian Gangs", "Heavy Metal", "Black Metal", "Crossover", "Contemporary Ch?",
    "Cristian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime", "JPop", "Synthpop"};

// The cast to unsigned keeps bytes from 0x80 up from turning negative in shifts and comparisons.
// The index is unchecked, so callers must test the length first.
uint8_t Id3Byte(std::string_view d, size_t i) { return static_cast<uint8_t>(d[i]); }

// Big-endian with all 8 bits of each byte used: 00 00 01 02 gives 258. The tag header's size uses
// 7 bits a byte and is decoded separately.
uint32_t Id3Number(std::string_view d, size_t at) {
    return uint32_t{Id3Byte(d, at)} << 24 | uint32_t{Id3Byte(d, at + 1)} << 16 | uint32_t{Id3Byte(d, at + 2)} << 8 |
        Id3Byte(d, at + 3);
}

void PutId3Number(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A fixed-width ID3v1 text: up to the first zero byte, trailing blanks cut.
std::string FieldText(std::string_view block, size_t at, size_t width) {
    std::string_view field = block.substr(at, width);
    // Without a zero byte find returns npos, which min turns into the full field width.
    field = field.substr(0, std::min(field.find('\0'), field.size()));
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    return Cp1250ToUtf8(field);
}

}  // namespace

std::string_view Id3GenreName(int genreId) {
    // The range is tested while the number is still signed, so a negative one cannot become a huge
    // index.
    return genreId >= 0 && genreId < kId3GenreCount ? kGenres[static_cast<size_t>(genreId)] : std::string_view{};
}

// ---- ID3v1 -----------------------------------------------------------------

void TID3v1Tag::Clear() { *this = TID3v1Tag{}; }

void TID3v1Tag::LoadFromBuffer(std::string_view data) {
    Clear();
    if (data.size() < kSize) return;
    const std::string_view block = data.substr(data.size() - kSize);
    if (block.compare(0, 3, "TAG") != 0) return;
    Exists = true;
    Title = FieldText(block, 3, 30);
    Artist = FieldText(block, 33, 30);
    Album = FieldText(block, 63, 30);
    Year = FieldText(block, 93, 4);
    // ID3v1.1 keeps the track in the comment's last byte, marked by a zero before it. Bytes 125
    // and 126 of 0 and 7 mean track 7 and a 28-byte comment; 0 and 0 mean no track.
    IsVersion10 = Id3Byte(block, 125) != 0 || Id3Byte(block, 126) == 0;
    Track = IsVersion10 ? 0 : Id3Byte(block, 126);
    Comment = FieldText(block, 97, IsVersion10 ? 30 : 28);
    GenreID = Id3Byte(block, 127);
    // GenreID keeps the raw byte, so numbers from 148 to 255 stay readable there while Genre is
    // empty.
    Genre = std::string(Id3GenreName(GenreID));
}

// ---- ID3v2 header ------------------------------------------------------------

void TID3V2Header::Clear() { *this = TID3V2Header{}; }

bool TID3V2Header::LoadFromBuffer(std::string_view data) {
    Clear();
    if (data.size() < kSize || data.compare(0, 3, "ID3") != 0) return false;
    if (Id3Byte(data, 3) == 255 || Id3Byte(data, 4) == 255) return false;
    uint32_t size = 0;
    for (size_t i = 6; i < kSize; ++i) {
        // Size bytes carry 7 bits each, so a set top bit rejects the header. 00 00 02 01 gives 2 *
        // 128 + 1 = 257, and four bytes reach at most 28 bits.
        if (Id3Byte(data, i) & 0x80) return false;
        size = size << 7 | Id3Byte(data, i);
    }
    // Fields are filled only after every check has passed, so a rejected header stays in its
    // cleared state.
    Exists = true;
    Size = size;
    MajorVersion = Id3Byte(data, 3);
    Revision = Id3Byte(data, 4);
    Flags = Id3Byte(data, 5);
    return true;
}

// ---- frames --------------------------------------------------------------------

bool TID3Frame::ReadFrom(std::string_view buffer) {
    if (buffer.size() < kHeaderSize) return false;
    FrameID = std::string(buffer.substr(0, 4));
    Size = Id3Number(buffer, 4);
    Flags = static_cast<uint16_t>(Id3Byte(buffer, 8) << 8 | Id3Byte(buffer, 9));
    // On this failure FrameID, Size and Flags are already set, but the body is not. TotalSize is
    // 64-bit, so a Size near 2^32 cannot wrap and pass.
    if (TotalSize() > buffer.size()) return false;
    ReadData(buffer.substr(kHeaderSize, Size));
    return true;
}

// The limit is what the caller passes in available, not the length of buffer. A false result can
// still have appended the 10 header bytes.
bool TID3Frame::WriteTo(std::string& buffer, size_t available) const {
    if (available < kHeaderSize) return false;
    std::string id = FrameID;
    id.resize(4, ' ');
    buffer += id;
    PutId3Number(buffer, Size);
    buffer.push_back(static_cast<char>(Flags >> 8));
    buffer.push_back(static_cast<char>(Flags & 0xFF));
    if (TotalSize() > available) return false;
    std::string data = DataBytes();
    // Size rules the body length: longer data is cut and shorter is zero-filled, so the bytes
    // always match the header. Whoever changes a frame's text must update Size too.
    data.resize(Size, '\0');
    buffer += data;
    return true;
}

void TTextFrame::ReadData(std::string_view data) {
    if (data.empty()) return;
    Encoding = Id3Byte(data, 0);
    Text = std::string(data.substr(1));
}

std::string TTextFrame::DataBytes() const { return static_cast<char>(Encoding) + Text; }

void TCommFrame::ReadData(std::string_view data) {
    if (data.size() < 4) return;
    Encoding = Id3Byte(data, 0);
    Language = std::string(data.substr(1, 3));
    const std::string_view rest = data.substr(4);
    // The first zero byte separates description from text. Without one, all the rest becomes the
    // description and the text is empty.
    const size_t end = std::min(rest.find('\0'), rest.size());
    Description = std::string(rest.substr(0, end));
    Text = end < rest.size() ? std::string(rest.substr(end + 1)) : std::string{};
}

std::string TCommFrame::DataBytes() const {
    std::string lang = Language;
    lang.resize(3, ' ');
    // The separator is written even if the body read had none; WriteTo then cuts the surplus byte,
    // because Size did not count it.
    return static_cast<char>(Encoding) + lang + Description + '\0' + Text;
}

std::unique_ptr<TID3Frame> CreateId3Frame(std::string_view frameId) {
    if (frameId == "COMM") return std::make_unique<TCommFrame>();
    // TXXX is kept as raw data, so FrameText finds no text in it.
    if (!frameId.empty() && frameId[0] == 'T' && frameId != "TXXX") return std::make_unique<TTextFrame>();
    return std::make_unique<TUnknownFrame>();
}

const TID3Frame* TID3FrameList::Find(std::string_view frameId) const {
    for (const auto& frame : Frames)
        if (frame->FrameID == frameId) return frame.get();
    return nullptr;
}

// ---- ID3v2 tag -------------------------------------------------------------------

void TID3v2Tag::SetExists(bool value) {
    Exists_ = value;
    if (value) return;
    Header.Clear();
    Frames.Clear();
}

std::string TID3v2Tag::FrameText(std::string_view frameId) const {
    // The cast gives null both for a missing id and for a frame of another class, such as COMM.
    const auto* frame = dynamic_cast<const TTextFrame*>(Frames.Find(frameId));
    if (!frame) return {};
    std::string_view text = frame->Text;
    switch (frame->Encoding) {
        case 1:
        case 2: {  // UTF-16 with or without a byte-order mark
            bool big = frame->Encoding == 2;
            // A byte-order mark overrides the order implied by the encoding: FF FE 41 00 is
            // little-endian and yields "A".
            if (text.size() >= 2 && (Id3Byte(text, 0) == 0xFF || Id3Byte(text, 0) == 0xFE)) {
                big = Id3Byte(text, 0) == 0xFE;
                text.remove_prefix(2);
            }
            std::u16string wide;
            // An odd last byte is ignored.
            for (size_t i = 0; i + 1 < text.size(); i += 2) {
                const auto unit = static_cast<char16_t>(big ? Id3Byte(text, i) << 8 | Id3Byte(text, i + 1)
                                                            : Id3Byte(text, i + 1) << 8 | Id3Byte(text, i));
                if (unit == 0) break;
                wide.push_back(unit);
            }
            return WideStringToString(wide, 65001);
        }
        case 3: return std::string(text.substr(0, std::min(text.find('\0'), text.size())));
        default: return Cp1250ToUtf8(text.substr(0, std::min(text.find('\0'), text.size())));
    }
}

void TID3v2Tag::LoadFromBuffer(std::string_view data) {
    SetExists(false);
    if (!Header.LoadFromBuffer(data)) return;
    // The header stays filled in here although Exists() is false.
    if (Header.MajorVersion > 4 || uint64_t{Header.Size} + TID3V2Header::kSize > data.size()) return;
    std::string_view body = data.substr(TID3V2Header::kSize, Header.Size);
    // Ten bytes are the least a frame header needs; a zero where an id should start marks padding.
    while (body.size() > 9 && body[0] != '\0') {
        auto frame = CreateId3Frame(body.substr(0, 4));
        const bool whole = frame->ReadFrom(body);
        // Taken before the move, which leaves frame null.
        const uint64_t step = frame->TotalSize();
        // A cut-off frame is added as well, with its header only, and counts towards Exists().
        Frames.Add(std::move(frame));
        if (!whole) break;  // a frame that runs past the tag ends the list
        // A whole frame fits in body and takes at least 10 bytes, so the loop always advances and
        // never overshoots.
        body.remove_prefix(static_cast<size_t>(step));
    }
    Exists_ = Frames.Count() > 0;
}

}  // namespace kx
