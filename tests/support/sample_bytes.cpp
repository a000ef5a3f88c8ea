/*
 * Builds payloads by appending pieces of four kinds, with all choices drawn from one generator
 * seeded by the caller. One more or one fewer draw therefore changes what follows it. The raw
 * output of mt19937 is used because the standard fixes it, unlike that of the library
 * distributions.
 */
#include "support/sample_bytes.h"

#include <algorithm>
#include <random>

namespace kx::test {
namespace {

const char* const kWords[] = {
    "objekt", "třída", "vlastnost", "relace", "šablona", "dotaz", "sestava", "uživatel",
    "the",    "record", "value",    "class",  "filter",  "report", "server", "client",
    "2024-03-15", "12:30:00", "123.45", "Příliš", "žluťoučký", "kůň", "úpěl", "ódy"};
constexpr size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);

void AppendText(std::string& out, size_t n, std::mt19937& rng) {
    while (n > 0) {
        std::string word = kWords[rng() % kWordCount];
        word += rng() % 12 == 0 ? ".\r\n" : " ";
        // Cuts by bytes so that exactly n are added; a cut can fall inside a UTF-8 character.
        if (word.size() > n) word.resize(n);
        out += word;
        n -= word.size();
    }
}

void AppendXml(std::string& out, size_t n, std::mt19937& rng) {
    std::string piece;
    while (piece.size() < n) {
        piece += "<R><C n=\"ID\" t=\"integer\">" + std::to_string(rng() % 100000) +
                 "</C><C n=\"NAME\" t=\"string\">" + kWords[rng() % kWordCount] +
                 "</C><C n=\"VALUE\" t=\"float\">" + std::to_string(rng() % 1000) + "." +
                 std::to_string(rng() % 100) + "</C></R>\r\n";
    }
    // Whole records are built until there are enough bytes, then the last one is cut at n.
    out.append(piece, 0, n);
}

// Writes records of 8 bytes: a slowly growing number in four little-endian bytes, then 1, 0, 0, 0.
// The value 300 (hex 12C) gives 2C 01 00 00 01 00 00 00.
void AppendBinary(std::string& out, size_t n, std::mt19937& rng) {
    std::uint32_t value = rng() % 1000;
    for (size_t i = 0; i < n; ++i) {
        if (i % 8 == 0) value += rng() % 16;
        out.push_back(static_cast<char>(i % 8 < 4 ? value >> (8 * (i % 4)) : (i % 8 == 4 ? 1 : 0)));
    }
}

void AppendRandom(std::string& out, size_t n, std::mt19937& rng) {
    for (size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(rng()));
}

}  // namespace

std::string RandomBytes(size_t size, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string out;
    out.reserve(size);
    AppendRandom(out, size, rng);
    return out;
}

std::string MixedBytes(size_t size, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::string out;
    out.reserve(size);
    while (out.size() < size) {
        // A piece has 1024 to 9215 bytes, or what is left if that is less, so the result has
        // exactly size bytes.
        const size_t n = std::min<size_t>(size - out.size(), 1024 + rng() % 8192);
        // Of eight equally likely draws three give text, two XML, two binary records and one
        // random bytes.
        switch (rng() % 8) {
            case 0: case 1: case 2: AppendText(out, n, rng); break;
            case 3: case 4: AppendXml(out, n, rng); break;
            case 5: case 6: AppendBinary(out, n, rng); break;
            default: AppendRandom(out, n, rng); break;
        }
    }
    return out;
}

}  // namespace kx::test
