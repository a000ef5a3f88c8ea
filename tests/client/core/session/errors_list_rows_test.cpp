/*
 * Fills TErrorsListRows through Add, then checks that the newest row comes first, that the list
 * stops at one hundred rows, and that one message is kept raw, flattened to one line and split
 * into lines.
 */
#include "client/core/session/errors_list_rows.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(ErrorsListTest, NewestFirstAndAtMostOneHundred) {
    TErrorsListRows rows;
    for (int i = 1; i <= 101; ++i) rows.Add(ekError, "srv", "commandFail", "cmd" + std::to_string(i), "m");
    ASSERT_EQ(rows.Count(), 100u);
    EXPECT_EQ(rows.Row(0).Command, "cmd101");
    EXPECT_EQ(rows.Row(99).Command, "cmd2");  // cmd1, the oldest, is gone
}

TEST(ErrorsListTest, EscapedBreaks) {
    TErrorsListRows rows;
    // The literal holds a backslash and the letter n, two characters, not a line break.
    const TErrorData& row = rows.Add(ekWarning, "srv", "answer", "getX", "first\\nsecond");
    EXPECT_EQ(row.Message, "first\\nsecond");
    EXPECT_EQ(row.MessageOneLine, "first second");
    EXPECT_EQ(row.MessageLines, "first\r\nsecond");
    EXPECT_EQ(ErrorDetailText(row), "Příkaz: getX\r\nOdpověď: answer\r\n" + std::string(40, '-') + "\r\nfirst\r\nsecond");
}

}  // namespace
}  // namespace kx
