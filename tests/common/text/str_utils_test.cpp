/*
 * Pins the string helpers down by input and expected output: splitting and quoting lists, reading
 * command-line tokens, making identifiers, padding, shortening, URL decoding and marking matches.
 * The tests share no state and need no order. Accented Czech letters take two bytes in UTF-8 and
 * so show where characters are counted, and a lone \xC3, the first byte of such a letter, stands
 * for broken text.
 */
#include "common/text/str_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/logging/errors.h"

namespace kx {
namespace {

TEST(SplitStr, KeepsEmptyPiecesOnlyWhenAsked) {
    EXPECT_EQ(SplitStr("a;;b;", ";", false), (StringList{"a", "b"}));
    // The separator at the end closes "b" and opens no further piece, even when empty pieces are
    // kept, while a leading separator does yield an empty first one.
    EXPECT_EQ(SplitStr("a;;b;", ";", true), (StringList{"a", "", "b"}));
    EXPECT_EQ(SplitStr(";a", ";", true), (StringList{"", "a"}));
    EXPECT_EQ(SplitStr("a<>b<><>c", "<>", false), (StringList{"a", "b", "c"}));
    EXPECT_EQ(SplitStr("abc", "", false), (StringList{"abc"}));
    // The overload that fills a list drops its old contents first. An empty text has no pieces,
    // not one empty piece.
    StringList list{"stale"};
    SplitStr("", ";", list, true);
    EXPECT_TRUE(list.empty());
}

TEST(TextLines, EveryLineEnd) {
    struct TCase {
        const char* text;
        StringList lines;
    };
    // CR LF is one line end but LF CR is two, so the last case has an empty line in the middle. A
    // line end after the last line adds no empty one.
    for (const TCase& c : std::vector<TCase>{{"", {}},
                                             {"a", {"a"}},
                                             {"a\r\nb\r\n", {"a", "b"}},
                                             {"a\nb\n", {"a", "b"}},
                                             {"a\rb\r", {"a", "b"}},
                                             {"a\rb\r\nc\nd", {"a", "b", "c", "d"}},
                                             {"\r\n\n\r", {"", "", ""}},
                                             {"a\n\rb", {"a", "", "b"}}}) {
        EXPECT_EQ(TextLines(c.text), c.lines) << testing::PrintToString(std::string(c.text));
    }
}

TEST(SplitStr, ParamStrToListReplacesFirstColonOnly) {
    StringList list;
    EXPECT_TRUE(ParamStrToList("a:1;b:2:3", list));
    EXPECT_EQ(list, (StringList{"a=1", "b=2:3"}));
}

TEST(SplitStr, QuotedListAndDequote) {
    StringList list;
    // Blanks and a semicolon together make one break, so "three ; " yields no empty item, but two
    // semicolons in a row do. Inside quotes both are plain text and a doubled quote stands for
    // one.
    SplitQuotedList(list, "one  two;three ; \"four; five\" ;;\"say \"\"hi\"\"\";\"open end");
    EXPECT_EQ(list, (StringList{"one", "two", "three", "four; five", "", "say \"hi\"", "open end"}));
    EXPECT_EQ(DequoteStr("'it''s' rest", '\''), "it's");
    EXPECT_EQ(DequoteStr("plain", '"'), "plain");
    EXPECT_EQ(DequoteStr("\"unclosed", '"'), "unclosed");
    EXPECT_EQ(DequoteStr("", '"'), "");
    for (const std::string text : {"", "plain", "say \"hi\"", "\"\"", "a;b"})
        EXPECT_EQ(DequoteStr(QuoteStr(text)), text) << text;
    EXPECT_EQ(QuoteStr("it's", '\''), "'it''s'");
}

TEST(CmdLine, TokensWithQuotes) {
    const std::string line = "prog.exe /C \"my file\" x";
    // The program name is token 0 and is not counted, so four tokens give 3, which is also the
    // highest valid index.
    EXPECT_EQ(CmdLineParamCount(line), 3);
    EXPECT_EQ(CmdLineParamStr(line, 0), "prog.exe");
    EXPECT_EQ(CmdLineParamStr(line, 2), "my file");
    EXPECT_EQ(CmdLineParamStr(line, 3), "x");
    EXPECT_EQ(CmdLineParamStr(line, 4), "");
    EXPECT_EQ(CmdLineParamStr(line, -1), "");
    EXPECT_EQ(CmdLineParamStr("a \"\" b", 1), "b");        // a pair of quotes is skipped
    EXPECT_EQ(CmdLineParamStr("a x\"y z\"w", 1), "xy zw");  // quoted stretch inside a token
    EXPECT_EQ(CmdLineParamStr("a \"open end", 1), "open end");
    EXPECT_EQ(CmdLineParamCount(""), 0);
    EXPECT_EQ(CmdLineParamCount("   "), 0);
}

// The 5000 characters exceed the limit but not twice the limit, so the unquoted word becomes
// exactly two tokens. In a quoted token the surplus is dropped up to the closing quote, and token
// 2 is already "next".
TEST(CmdLine, LongTokensAreCutNotOverflowed) {
    const std::string longWord(5000, 'x');
    const std::string line = "p " + longWord;
    EXPECT_EQ(CmdLineParamCount(line), 2);  // the rest is read as the next token
    EXPECT_EQ(CmdLineParamStr(line, 1).size(), kMaxCmdLineToken);
    EXPECT_EQ(CmdLineParamStr(line, 2).size(), 5000 - kMaxCmdLineToken);
    const std::string quoted = "p \"" + longWord + "\" next";
    EXPECT_EQ(CmdLineParamStr(quoted, 1).size(), kMaxCmdLineToken);
    EXPECT_EQ(CmdLineParamStr(quoted, 2), "next");
    // A multi-byte character is never split at the limit.
    const std::string czech = "p " + std::string(kMaxCmdLineToken - 1, 'x') + "ččč";
    EXPECT_EQ(CmdLineParamStr(czech, 1), std::string(kMaxCmdLineToken - 1, 'x') + "č");
    EXPECT_EQ(CmdLineParamStr(czech, 2), "čč");
}

TEST(Identifiers, DiacriticsAndIdentifiers) {
    std::string text = "Příliš žluťoučký kůň ÚPĚL ďábelské ódy ŕ Ŕ ä Ä ô Ô ĺ Ĺ ľ Ľ";
    RemoveDiacritics(text);
    EXPECT_EQ(text, "Prilis zlutoucky kun UPEL dabelske ody r R a A o O l L l L");
    EXPECT_EQ(MakeValidIdent("3D-model"), "_3D_model");
    EXPECT_EQ(MakeValidIdent("€x"), "_x");  // one character, one "_"
    EXPECT_EQ(MakeIdentifier("Číslo účtu"), "Cislo_uctu");
    EXPECT_EQ(ToPlainAlphaNum("Ťava-č.1"), "Tavac1");
    EXPECT_EQ(ToPlainAlphaNum("a\xC3 b"), "ab");  // a broken byte is dropped, nothing read past it
    EXPECT_EQ(MakeValidIdent("a\xC3"), "a_");
}

TEST(SmallUtils, CountsPadsAndDeletes) {
    EXPECT_EQ(StrCharCount("a,b,,c", ','), 3);
    // Matches do not overlap: after the first "aa" the search goes on at the third character.
    EXPECT_EQ(CountOfStr("aaaa", "aa"), 2);
    EXPECT_EQ(CountOfStr("aaaa", ""), 0);
    EXPECT_EQ(PadLeftStr("42", 5, '0'), "00042");
    EXPECT_EQ(PadLeftStr("123456", 3, '0'), "123");
    EXPECT_EQ(PadLeftStr("žluť", 2, ' '), "žl");
    EXPECT_EQ(PadLeftStr("žluť", 6, '.'), "..žluť");
    std::string text = "1 234,5 Kč";
    DeleteCharsInSet(text, " č");
    EXPECT_EQ(text, "1234,5K");
    EXPECT_EQ(IfThenStr(true, "a", "b"), "a");
}

TEST(SmallUtils, ShortenText) {
    // The cut falls back to the last blank that fits, here after "Hello". Without one, limit 8
    // keeps three characters and limit 9 keeps four, which leaves room for the four of " ...".
    EXPECT_EQ(ShortenText("Hello world, how are you", 15), "Hello ...");
    EXPECT_EQ(ShortenText("a\r\nb\tc", 10), "a b c");
    EXPECT_EQ(ShortenText("abcdefghijkl", 8), "abc ...");     // no break character: cut at the length
    EXPECT_EQ(ShortenText("žluťoučký kůň", 9), "žluť ...");  // counts characters, not bytes
    EXPECT_EQ(ShortenText("abcdef", 3), " ...");
}

TEST(UrlDecode, EscapesAndBadInput) {
    EXPECT_EQ(UrlDecode("a+b%20c%%d%C3%A1"), "a b c%dá");
    EXPECT_EQ(UrlDecode("%41%4a%4A"), "AJJ");
    // "x%-1" is here because a general number parser would accept the sign; both characters must
    // be hex digits.
    for (const char* bad : {"%", "a%4", "%4", "%G1", "%1G", "x%-1"})
        EXPECT_THROW(UrlDecode(bad), EConvertError) << bad;
}

// The last argument is a bit set: 2 ignores case and 1 goes on past the first match. So 3 marks
// both words, 2 stops after "Apple", and 1 finds just the lower-case word.
TEST(MarkText, FirstOrEveryOccurrenceWithOrWithoutCase) {
    EXPECT_EQ(MarkText("Apple pie and apple", "apple", "b", 3), "<b>Apple</b> pie and <b>apple</b>");
    EXPECT_EQ(MarkText("Apple pie and apple", "apple", "b", 1), "Apple pie and <b>apple</b>");
    EXPECT_EQ(MarkText("Apple pie and apple", "apple", "b", 2), "<b>Apple</b> pie and apple");
    EXPECT_EQ(MarkText("aaa", "aa", "i", 1), "<i>aa</i>a");
    EXPECT_EQ(MarkText("ŽLUŤOUČKÝ kůň a žluťoučký", "žluťoučký", "b", 3),
              "<b>ŽLUŤOUČKÝ</b> kůň a <b>žluťoučký</b>");
    EXPECT_EQ(MarkText("text", "", "b", 3), "text");
    EXPECT_EQ(MarkText("cut \xC3", "\xC3", "b", 3), "cut <b>\xC3</b>");  // a broken byte matches itself
}

TEST(MarkText, IncludeTrailingSlash) {
    EXPECT_EQ(IncludeTrailingSlash("sub"), "sub/");
    EXPECT_EQ(IncludeTrailingSlash("sub/"), "sub/");
    EXPECT_EQ(IncludeTrailingSlash("sub\\"), "sub\\");
    // An empty path stays empty, since a slash would turn it into the root.
    EXPECT_EQ(IncludeTrailingSlash(""), "");
}

}  // namespace
}  // namespace kx
