#include "common/logging/message_report.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(MessageText, EscapesBecomeLineBreaksAndTabs) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"one\\ntwo", "one\ntwo"},     {"a&#13;&#10;b", "a\nb"}, {"a&#9;b", "a\tb"},
        {"a\r\nb", "a\nb"},            {"plain", "plain"},       {"&#13;&#10;\\n", "\n\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(PrepareMessageText(c.in), c.out) << c.in;
}

TEST(MessageReport, LinesWithAndWithoutDetail) {
    const std::string rule(60, '-');
    EXPECT_EQ(BuildMessageReport("H", "text", ""), "H\n" + rule + "\ntext");
    EXPECT_EQ(BuildMessageReport("H", "text", "more"), "H\n" + rule + "\ntext\n\n" + rule + "\n\nmore");
    EXPECT_EQ(MessageReportHeader().rfind("Zpráva ze ", 0), 0u);
}

TEST(MailLink, SubjectAndBodyArePercentEncoded) {
    EXPECT_EQ(PercentEncode("a b&c=d?%#\n+é"), "a%20b%26c%3Dd%3F%25%23%0A%2B%C3%A9");
    EXPECT_EQ(BuildMailLink("Chyba ID 1", "x&body=y\nz"),
              "mailto:?subject=Chyba%20ID%201&body=x%26body%3Dy%0Az");
}

TEST(MailLink, LongBodiesAreCutAtCharacterBoundaries) {
    const std::string body(3000, 'a');
    const std::string link = BuildMailLink("s", body, 200);
    EXPECT_LE(link.size(), 200u);
    EXPECT_EQ(link.substr(link.size() - 4), "a...");
    // Two-byte letters: never half a letter, never half an escape.
    std::string czech;
    for (int i = 0; i < 500; ++i) czech += "ř";
    const std::string cut = BuildMailLink("s", czech, 101);
    EXPECT_LE(cut.size(), 101u);
    const std::string head = "mailto:?subject=s&body=";
    const std::string body2 = cut.substr(head.size(), cut.size() - head.size() - 3);
    EXPECT_EQ(body2.size() % 6, 0u) << cut;
    for (size_t i = 0; i < body2.size(); i += 6) EXPECT_EQ(body2.substr(i, 6), "%C5%99");
}

TEST(MailLink, EnabledBelowTheLimit) {
    EXPECT_TRUE(MailLinkEnabled(std::string(1000, 'x'), std::string(747, 'y')));
    EXPECT_FALSE(MailLinkEnabled(std::string(1000, 'x'), std::string(748, 'y')));
    std::string letters;
    for (int i = 0; i < 1747; ++i) letters += "č";  // characters, not bytes
    EXPECT_TRUE(MailLinkEnabled(letters, ""));
}

}  // namespace
}  // namespace kx
