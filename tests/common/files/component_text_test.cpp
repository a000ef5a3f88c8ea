#include "common/files/component_text.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

const char* kForm = R"(object frmOrder: TfrmOrder
  Left = -8
  Caption = 'Objedn'#225'vka '#345'.'#13#10'x'' '+
    'y'
  Font.Size = 10
  Ratio = 1.5
  Color = $FF00000F
  Visible = True
  Anchors = [akLeft, akTop]
  Empty = []
  Lines.Strings = (
    'first'
    'second')
  Data = {0A0b
    FF}
  Columns = <
    item
      Width = 40
    end
    item
    end>
  object btnOk: TButton [1]
    Caption = 'OK'
  end
  inherited pnl: TPanel
  end
end
)";

TEST(ComponentText, ReadsEveryKindOfValue) {
    const TComponentText c = ParseComponentText(kForm);
    EXPECT_EQ(c.Name, "frmOrder");
    EXPECT_EQ(c.ClassName, "TfrmOrder");
    EXPECT_EQ(c.FindProperty("left")->Value.integer, -8);
    // #225 is a windows-1250 byte (á), #345 a code point (ř).
    EXPECT_EQ(c.FindProperty("Caption")->Value.text, "Objednávka ř.\r\nx' y");
    EXPECT_EQ(c.FindProperty("Font.Size")->Value.AsText(), "10");
    EXPECT_EQ(c.FindProperty("Ratio")->Value.number, 1.5);
    EXPECT_EQ(c.FindProperty("Color")->Value.integer, static_cast<int32_t>(0xFF00000F));
    EXPECT_EQ(c.FindProperty("Visible")->Value.text, "True");
    EXPECT_EQ(c.FindProperty("Anchors")->Value.AsText(), "[akLeft,akTop]");
    EXPECT_EQ(c.FindProperty("Empty")->Value.AsText(), "[]");
    EXPECT_EQ(c.FindProperty("Lines.Strings")->Value.AsText(), "first\nsecond");
    EXPECT_EQ(c.FindProperty("Data")->Value.text, std::string("\x0A\x0B\xFF"));
    const auto& columns = c.FindProperty("Columns")->Value;
    ASSERT_EQ(columns.items.size(), 2u);
    EXPECT_EQ(columns.items[0][0].Name, "Width");
    EXPECT_TRUE(columns.items[1].empty());
    ASSERT_EQ(c.Children.size(), 2u);
    EXPECT_EQ(c.Children[0].Index, 1);
    EXPECT_EQ(c.Children[1].Kind, "inherited");
}

TEST(ComponentText, WritesWhatItReads) {
    const TComponentText c = ParseComponentText(kForm);
    const std::string text = WriteComponentText(c);
    const TComponentText again = ParseComponentText(text);
    EXPECT_EQ(WriteComponentText(again), text);
    EXPECT_EQ(again.FindProperty("Caption")->Value.text, "Objednávka ř.\r\nx' y");
    EXPECT_NE(text.find("Caption = 'Objednávka ř.'#13#10'x'' y'"), std::string::npos) << text;
}

TEST(ComponentText, BrokenTextsNameTheirLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"object a: TA\n  Caption = 'open\nend\n", "line 2: unterminated string"},
        {"object a: TA\n  Left = \nend\n", "'end' expected"},
        {"object a: TA\n", "line 2: 'end' expected"},
        {"thing a: TA\nend\n", "line 1: 'object' expected"},
        {"object a: TA\nend\nextra", "text after the last 'end'"},
        {"object a: TA\n  Data = {0A0}\nend\n", "'}' expected"},
    };
    for (const auto& c : cases) {
        try {
            ParseComponentText(c.text);
            ADD_FAILURE() << c.text;
        } catch (const EComponentTextError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    std::string deep;
    for (int i = 0; i < 1000; ++i) deep += "object a: TA\n";
    EXPECT_THROW(ParseComponentText(deep), EComponentTextError);
}

}  // namespace
}  // namespace kx
