#include "common/files/component_text.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

const char* kForm = R"(object frmOrder: TfrmOrder
  Left = -8
  Caption = 'Objedn'#225'vka '#345'.'#13#10'x'' '+
    'y'
  Font.Size = 10
  Hint = 
    'a long hint on '#345'ádky' +
    'two lines'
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

TEST(ComponentText, UnchangedValuesWriteBackAsStored) {
    // Codes, UTF-8 and codes mixed, pieces joined across lines (a value on
    // the line after its name), lower-case hex and its line breaks stay.
    EXPECT_EQ(WriteComponentText(ParseComponentText(kForm)), kForm);
    // At another depth the later lines take that depth's indent.
    TComponentText outer;
    outer.Name = "frmOuter";
    outer.ClassName = "TForm";
    outer.Children.push_back(ParseComponentText(kForm));
    const std::string nested = WriteComponentText(outer);
    EXPECT_NE(nested.find("    Lines.Strings = (\n      'first'\n      'second')\n"), std::string::npos) << nested;
    EXPECT_EQ(WriteComponentText(ParseComponentText(nested)), nested);
    // A text with CR LF line ends writes back with LF ones, values included.
    std::string crlf;
    for (const char c : std::string(kForm)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(WriteComponentText(ParseComponentText(crlf)), kForm);
}

TEST(ComponentText, ChangedValuesAreWrittenInStoredNotation) {
    TComponentText c = ParseComponentText(kForm);
    // A value changed after reading: its stored text no longer holds.
    for (auto& p : c.Properties)
        if (p.Name == "Caption") p.Value.text = "Objednávka ř. \xC3\x80 x'y\r\n\xFF";
        else if (p.Name == "Left") p.Value.integer = 12;
    const std::string text = WriteComponentText(c);
    // á is windows-1250 225, ř code point 345; À (no windows-1250 byte) and a
    // byte that is no UTF-8 stay inside the quotes.
    EXPECT_NE(text.find("  Caption = 'Objedn'#225'vka '#345'. \xC3\x80 x''y'#13#10'\xFF'\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("  Left = 12\n"), std::string::npos) << text;
    const TComponentText again = ParseComponentText(text);
    EXPECT_EQ(again.FindProperty("Caption")->Value.text, c.FindProperty("Caption")->Value.text);
    EXPECT_EQ(WriteComponentText(again), text);
    // Values made in code have no stored text.
    TComponentText made;
    made.Name = "lbl";
    made.ClassName = "TLabel";
    made.Properties.push_back({"Caption", TComponentValue::MakeString("Žluťoučký kůň")});
    EXPECT_EQ(WriteComponentText(made),
              "object lbl: TLabel\n  Caption = #381'lu'#357'ou'#269'k'#253' k'#367#328\nend\n");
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
