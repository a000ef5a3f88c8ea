// The code editor's formatter and delimiter locator over PascalScript texts.
#include <gtest/gtest.h>

#include "client/ui/designer/code/ufd_delimiter.h"
#include "client/ui/designer/code/ufd_pascal_format.h"

namespace kx {
namespace {

using Lines = std::vector<std::string>;

// The old indentation and trailing blanks are dropped and rebuilt from the nesting. A begin after
// then stays level with the if, and except returns to the level of its try.
TEST(FormDesignerPascalFormat, BlocksIndentTwoBlanksALevel) {
    struct TCase {
        Lines In, Out;
    };
    const TCase cases[] = {
        {{"begin", "x := 1;   ", "if x = 1 then", "begin", "y := 2;", "end;", "end."},
         {"begin", "  x := 1;", "  if x = 1 then", "  begin", "    y := 2;", "  end;", "end."}},
        {{"  try", "a;", " except", "b;", "   end;"}, {"try", "  a;", "except", "  b;", "end;"}},
        {{"repeat", "i := i + 1;", "until i > 3;"}, {"repeat", "  i := i + 1;", "until i > 3;"}},
        // Words inside strings and comments open nothing; a comment's inner lines stay.
        {{"begin", "s := 'begin';", "{ begin", "    kept }", "end."}, {"begin", "  s := 'begin';", "  { begin", "    kept }", "end."}},
        {{"case x of", "1: y;", "end;", "", "  // end"}, {"case x of", "  1: y;", "end;", "", "// end"}},
    };
    for (const TCase& c : cases) {
        Lines out;
        ASSERT_TRUE(FormatPascalScript(c.In, out)) << c.In.front();
        EXPECT_EQ(out, c.Out) << c.In.front();
    }
}

// The texts fail for four reasons: a begin without end, an end before its begin, an open string
// and an open comment.
TEST(FormDesignerPascalFormat, TextsThatDoNotPairUpAreLeftAlone) {
    for (const Lines& in : {Lines{"begin", "x;"}, Lines{"end;", "begin"}, Lines{"begin", "s := 'open;", "end."},
                            Lines{"begin { never closed", "end."}}) {
        // Filled beforehand to prove that a refused text leaves the output as the caller had it.
        Lines out = {"untouched"};
        EXPECT_FALSE(FormatPascalScript(in, out)) << in.front();
        EXPECT_EQ(out, Lines{"untouched"});
    }
}

TEST(FormDesignerDelimiter, TheCaretGoesToThePartner) {
    const std::string text = "begin\n  if (a[1] = 2) then\n  begin\n    s := ')';\n  end;\nend.";
    struct TCase {
        size_t Caret;
        bool Found;
        size_t Partner;
    };
    // Searching from 1 skips the outer begin. "end;" with its semicolon can only be the inner end,
    // since the outer one is written "end.".
    const size_t inner = text.find("begin", 1), innerEnd = text.find("end;"), last = text.rfind("end.");
    const size_t open = text.find('('), close = text.find(") then"), square = text.find('['), squareEnd = text.find(']');
    // The caret may stand on a delimiter, inside its word or right behind it: innerEnd + 3 is
    // between "end" and ";". The result is the first character of the partner. A bracket inside a
    // string has no partner.
    for (const TCase& c : {TCase{0, true, last}, TCase{2, true, last}, TCase{last + 1, true, 0},
                           TCase{inner, true, innerEnd}, TCase{innerEnd + 3, true, inner},
                           TCase{open, true, close}, TCase{close + 1, true, open}, TCase{square, true, squareEnd},
                           TCase{squareEnd, true, square}, TCase{text.find("s :="), false, 0},
                           TCase{text.find("')'") + 1, false, 0}}) {
        const TDelimiterMatch match = LocateMatchingDelimiter(text, c.Caret);
        EXPECT_EQ(match.Found, c.Found) << c.Caret;
        // A miss has to come with a message for the user, so an empty one fails.
        if (c.Found) EXPECT_EQ(match.Position, c.Partner) << c.Caret;
        else EXPECT_FALSE(match.Message.empty()) << c.Caret;
    }
    // An opening word without its end counts as not found, even though the caret is on a
    // delimiter.
    EXPECT_FALSE(LocateMatchingDelimiter("begin\n  x;", 0).Found);
}

}  // namespace
}  // namespace kx
