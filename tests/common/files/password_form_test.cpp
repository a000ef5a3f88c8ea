#include "common/files/password_form.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

bool IsUpperHex(const std::string& text) {
    return text.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

std::string Hex2(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[(value >> 4) & 15], digits[value & 15]};
}

// The stored form spelled out from its definition: each stored byte is the
// plain byte XOR the key's high byte; the key then follows the stored byte.
std::string Reference(const std::string& plain) {
    uint16_t key = kStoredPasswordKey.start;
    std::string out;
    for (unsigned char p : plain) {
        const unsigned c = p ^ (key >> 8);
        out += Hex2(c);
        key = static_cast<uint16_t>((key + c) * 52845u + 22719u);
    }
    return out;
}

TEST(PasswordForm, EveryByteValueAtEveryPlace) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string stored = ScrambleBytes(one);
        EXPECT_EQ(stored, Hex2(static_cast<unsigned>(b) ^ (kStoredPasswordKey.start >> 8))) << b;
        EXPECT_EQ(UnscrambleBytes(stored), one) << b;
        // The same byte after every other byte value exercises every key step.
        const std::string pair = std::string(1, static_cast<char>(255 - b)) + one;
        EXPECT_EQ(UnscrambleBytes(ScrambleBytes(pair)), pair) << b;
    }
    const std::string stored = ScrambleBytes(all);
    EXPECT_EQ(stored.size(), 512u);
    EXPECT_TRUE(IsUpperHex(stored));
    EXPECT_EQ(stored, Reference(all));
    EXPECT_EQ(UnscrambleBytes(stored), all);
}

TEST(PasswordForm, FixedVectorsKeepFilesReadable) {
    // Files written by any deliverable must stay readable: these pin the constants.
    EXPECT_EQ(ScrambleText("masterkey"), Reference("masterkey"));
    EXPECT_EQ(ScrambleText("masterkey"), "2680BE05409EEF1EAB");
    EXPECT_EQ(ScrambleText(""), "");
    EXPECT_EQ(UnscrambleText(""), "");
}

// Texts are scrambled in their windows-1250 bytes, one byte per character,
// so a form written by any peer from the same password matches.
TEST(PasswordForm, TextsAreScrambledInWindows1250) {
    struct Case {
        const char* text;
        const char* cp1250;
    };
    const Case cases[] = {
        {"masterkey", "masterkey"},
        {"s3cret!", "s3cret!"},
        {"heslo-\xC4\x8D", "heslo-\xE8"},  // "heslo-č"
        {"\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88", "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2"},  // "Žluťoučký kůň"
    };
    for (const Case& c : cases) {
        const std::string stored = ScrambleText(c.text);
        EXPECT_EQ(stored, ScrambleBytes(c.cp1250)) << c.text;
        EXPECT_EQ(stored, Reference(c.cp1250)) << c.text;
        EXPECT_EQ(stored.size(), 2 * std::string(c.cp1250).size()) << c.text;
        EXPECT_EQ(UnscrambleText(stored), c.text) << c.text;
        EXPECT_EQ(UnscrambleText(ScrambleBytes(c.cp1250)), c.text) << c.text;
    }
    EXPECT_EQ(ScrambleText("\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88").size(), 26u);
    // ASCII passwords keep their exact form.
    EXPECT_EQ(ScrambleText("masterkey"), ScrambleBytes("masterkey"));
    // A character windows-1250 lacks is stored as '?', as Windows stores it.
    EXPECT_EQ(ScrambleText("a\xE6\x97\xA5"), ScrambleBytes("a?"));
}

TEST(PasswordForm, StoredBytesDependOnWhatCameBefore) {
    const std::string a = ScrambleText("secret1x");
    const std::string b = ScrambleText("secret2x");
    EXPECT_EQ(a.substr(0, 12), b.substr(0, 12));
    EXPECT_NE(a.substr(12, 2), b.substr(12, 2));
    EXPECT_NE(a.substr(14, 2), b.substr(14, 2));  // the same plain byte after a difference
}

TEST(PasswordForm, ReadingToleratesCaseAndRefusesGarbage) {
    const std::string stored = ScrambleText("Heslo čž");
    std::string lower = stored;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(UnscrambleText(lower), "Heslo čž");
    EXPECT_EQ(UnscrambleText(stored + "7"), "Heslo čž");  // odd length: the last character is dropped
    EXPECT_EQ(UnscrambleText("4G" + stored), "");
    EXPECT_EQ(UnscrambleText(stored.substr(0, 4) + " " + stored.substr(5)), "");
    EXPECT_EQ(UnscrambleText("-1"), "");
}

TEST(PasswordForm, OlderDecimalForm) {
    std::string decimal;
    for (size_t i = 0; i < ScrambleText("pass").size(); i += 2) {
        const unsigned value = std::stoul(ScrambleText("pass").substr(i, 2), nullptr, 16);
        char group[4];
        std::snprintf(group, sizeof group, "%03u", value);
        decimal += group;
    }
    EXPECT_EQ(UnscrambleDecText(decimal), "pass");
    EXPECT_EQ(UnscrambleDecText(decimal + "12"), "pass");
    EXPECT_EQ(UnscrambleDecText("12a" + decimal), "");
    EXPECT_EQ(UnscrambleDecText("256"), "");
}

}  // namespace
}  // namespace kx
