/*
 * Encodes three bytes to four characters and decodes through a 256-entry table built at compile
 * time. The decoders share one routine that appends to its output as it goes and may stop halfway,
 * so the public ones hand it a local string and pass the result on only after success. The
 * windows-1250 variants convert the text before encoding or after decoding.
 */
#include "common/text/base64.h"

#include <array>
#include <cstdint>

#include "common/logging/errors.h"
#include "common/text/code_pages.h"

namespace kx {
namespace {

constexpr char kAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int8_t kInvalid = -1;
constexpr int8_t kSpace = -2;
constexpr int8_t kPad = -3;

// Alphabet characters map to 0 to 63, the rest to negative marks, so one lookup both classifies
// and decodes. Indexes are cast to unsigned char, as a plain char above 127 may be negative.
constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = kInvalid;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    for (unsigned char c : {' ', '\t', '\r', '\n', '\f', '\v'}) t[c] = kSpace;
    t['='] = kPad;
    return t;
}
constexpr auto kDecode = MakeDecodeTable();

// Decodes into out; false on malformed input.
bool DecodeInto(std::string_view text, std::string& out) {
    out.reserve(out.size() + text.size() / 4 * 3);
    uint32_t acc = 0;
    int have = 0;  // 6-bit groups in acc
    int pads = 0;
    for (char ch : text) {
        const int8_t v = kDecode[static_cast<unsigned char>(ch)];
        if (v == kSpace) continue;
        if (v == kPad) {
            ++pads;
            continue;
        }
        if (v == kInvalid || pads > 0) return false;  // data after padding
        acc = (acc << 6) | static_cast<uint32_t>(v);
        // Four groups make 24 bits, three whole bytes: "TWFu" gives 19, 22, 5, 46, together
        // 0x4D616E, "Man".
        if (++have == 4) {
            out += static_cast<char>(acc >> 16);
            out += static_cast<char>((acc >> 8) & 0xFF);
            out += static_cast<char>(acc & 0xFF);
            acc = 0;
            have = 0;
        }
    }
    // Padding is either absent or exact. "TQ==" leaves two groups, 19 and 16, so acc is 1232 and
    // 1232 >> 4 is 77, "M"; the unused low bits are dropped unchecked. "TWFu=" fails, as a full
    // group takes no padding.
    switch (have) {
    case 0: return pads == 0;
    case 1: return false;  // 6 bits cannot make a byte
    case 2:
        out += static_cast<char>(acc >> 4);
        return pads == 0 || pads == 2;
    default:  // 3
        out += static_cast<char>(acc >> 10);
        out += static_cast<char>((acc >> 2) & 0xFF);
        return pads == 0 || pads == 1;
    }
}

}  // namespace

// bytes must not point into out: the resize may move the buffer. Sizes round up to whole groups,
// so 4 bytes add (4 + 2) / 3 * 4 = 8 characters.
void AppendBase64(std::string& out, std::string_view bytes) {
    const size_t start = out.size();
    out.resize(start + (bytes.size() + 2) / 3 * 4);
    char* p = out.data() + start;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t(in[i]) << 16) | (uint32_t(in[i + 1]) << 8) | in[i + 2];
        *p++ = kAlphabet[v >> 18];
        *p++ = kAlphabet[(v >> 12) & 63];
        *p++ = kAlphabet[(v >> 6) & 63];
        *p++ = kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Absent bytes count as zero bits: a single "M" gives "TQ==".
        uint32_t v = uint32_t(in[i]) << 16;
        if (rest == 2) v |= uint32_t(in[i + 1]) << 8;
        *p++ = kAlphabet[v >> 18];
        *p++ = kAlphabet[(v >> 12) & 63];
        *p++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *p++ = '=';
    }
}

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    AppendBase64(out, bytes);
    return out;
}

std::string DecodeBase64(std::string_view text) {
    std::string out;
    if (!DecodeInto(text, out)) throw EConvertError("Invalid Base64 text");
    return out;
}

bool TryDecodeBase64(std::string_view text, std::string& out) {
    std::string decoded;
    if (!DecodeInto(text, decoded)) return false;
    out = std::move(decoded);
    return true;
}

std::string EncodeBase64Lines(std::string_view bytes) {
    const std::string text = EncodeBase64(bytes);
    std::string lines;
    // Breaks go between lines, with none at the end: 57 bytes make one line of 76 characters, 58
    // bytes make 80 characters in two lines.
    for (size_t i = 0; i < text.size(); i += 76) {
        if (i > 0) lines += "\r\n";
        lines.append(text, i, 76);
    }
    return lines;
}

std::string EncodeCp1250Base64(std::string_view utf8) { return EncodeBase64(Utf8ToCp1250Lenient(utf8)); }

bool TryEncodeCp1250Base64(std::string_view utf8, std::string& base64, std::string& missing) {
    std::string bytes;
    bytes.reserve(utf8.size());
    // DecodeUtf8Lenient moves pos past the character it read, so start to pos is its source text,
    // handed back in missing.
    for (size_t pos = 0; pos < utf8.size();) {
        const size_t start = pos;
        char byte;
        if (!CodePointToCp1250(DecodeUtf8Lenient(utf8, pos), byte)) {
            missing.assign(utf8.substr(start, pos - start));
            return false;
        }
        bytes += byte;
    }
    base64 = EncodeBase64(bytes);
    return true;
}

bool TryDecodeCp1250Base64(std::string_view base64, std::string& utf8) {
    std::string bytes;
    if (!DecodeInto(base64, bytes)) return false;
    utf8 = Cp1250ToUtf8(bytes);
    return true;
}

}  // namespace kx
