// The tree header's further members for scripts: its font, options, states
// and style, the columns' options, removing the columns and their streams;
// and moving nodes into another tree.
#include <gtest/gtest.h>

#include <QHeaderView>

#include "script_binding_forms.h"

namespace kx::script_glue_test {

namespace {

// Clear comes first, so a script that puts this in front starts with exactly two columns whatever
// the header held before. Their widths put column 0 at x 0 to 69 and column 1 at 70 to 159.
const char* const kColumns =
    "vst.Header.Columns.Clear; vst.Header.Columns.Add.Text := 'Jméno'; vst.Header.Columns.Add.Text := 'Město a kraj';"
    " vst.Header.Columns[0].Width := 70; vst.Header.Columns[1].Width := 90;\r\n";

}  // namespace

// Each digit printed is one value. 1510 is size 15, bold set, italic not set; after ParentFont the
// size must differ from 15, which gives 11. In the second case hoColumnResize was left out of the
// assigned set, so its digit in 101 is 0: assigning Options replaces the whole set.
TEST_F(ScriptTreeBindings, TheHeaderHasItsFontOptionsAndStyle) {
    ExpectOutputs({
        {"vst.Header.Font.Size := 15; vst.Header.Font.Style := [fsBold]; Writeln(IntToStr(vst.Header.Font.Size) +"
         " IntToStr(Ord(fsBold in vst.Header.Font.Style)) + IntToStr(Ord(fsItalic in vst.Header.Font.Style)));"
         " vst.Header.ParentFont := True; Writeln(IntToStr(Ord(vst.Header.Font.Size <> 15)) +"
         " IntToStr(Ord(vst.Header.ParentFont)));",
         "1510\n11\n"},
        {"vst.Header.Options := [hoVisible, hoDrag, hoShowSortGlyphs]; Writeln(IntToStr(Ord(hoDrag in vst.Header.Options)) +"
         " IntToStr(Ord(hoColumnResize in vst.Header.Options)) + IntToStr(Ord(hoVisible in vst.Header.Options)));"
         " vst.Header.Style := hsFlatButtons; Writeln(IntToStr(Ord(vst.Header.Style)) + IntToStr(Ord(vst.Header.States = [])) +"
         " IntToStr(Ord(vst.Header.Images = nil))); vst.Header.Invalidate(nil, True);",
         "101\n111\n"},
    });
    // The cases above read the values back through the script, which a stored copy alone would
    // satisfy. This run is followed by checks on the Qt header itself.
    EXPECT_EQ(Run("vst.Header.Font.Size := 15; vst.Header.Options := [hoVisible, hoDrag];"), "");
    EXPECT_EQ(tree_->Header()->font().pointSize(), 15);
    EXPECT_TRUE(tree_->Header()->sectionsMovable());
    // isHidden tells whether the header was hidden explicitly, so the check does not depend on the
    // form being on screen.
    EXPECT_FALSE(tree_->Header()->isHidden());
}

// In the first case clearing the columns also takes hoVisible out of the options, while the node
// keeps its text in column 0: hence 00Alpha. Loading brings back both columns, text and width 90
// included, and must read the stream to its end. In the second, column 1 takes over the text and
// width 70 saved from column 0.
TEST_F(ScriptTreeBindings, ColumnsAreRemovedAndComeBackFromStreams) {
    // A new stream is empty, so loading from it must fail with the message, and a failed load must
    // leave the two existing columns in place. In the last case x 75 lies past the 70 pixels of
    // column 0, so it hits column 1.
    ExpectOutputs({
        {std::string(kColumns) + "vst.Header.SaveToStream(S); vst.Header.Columns.Clear; Writeln(IntToStr(vst.Header.Columns.Count) +"
         " IntToStr(Ord(hoVisible in vst.Header.Options)) + vst.Text[A, 0]); S.Position := 0; vst.Header.LoadFromStream(S);"
         " Writeln(IntToStr(vst.Header.Columns.Count) + vst.Header.Columns[1].Text + IntToStr(vst.Header.Columns[1].Width) +"
         " IntToStr(Ord(S.Position = S.Size)));",
         "00Alpha\n2Město a kraj901\n"},
        {std::string(kColumns) + "vst.Header.Columns[0].SaveToStream(S); S.Position := 0; vst.Header.Columns[1].LoadFromStream(S, 3);"
         " Writeln(vst.Header.Columns[1].Text + IntToStr(vst.Header.Columns[1].Width));",
         "Jméno70\n"},
        {std::string(kColumns) + "S.Position := 0; vst.Header.Columns.LoadFromStream(S, 3);",
         "error: Strom nelze načíst, data nemají správný tvar."},
        {std::string(kColumns) + "try S.Position := 0; vst.Header.LoadFromStream(S); except end; Writeln(IntToStr(vst.Header.Columns.Count));",
         "2\n"},
        {std::string(kColumns) + "P.X := 75; P.Y := 2; Writeln(IntToStr(vst.Header.Columns.ColumnFromPosition(P, True)) +"
         " IntToStr(Ord(vst.Header.Columns.Equals(vst.Header.Columns))));",
         "11\n"},
    }, "S := TMemoryStream.Create;\r\n", "S: TMemoryStream; P: TPoint;\r\n");
}

// Column 0 keeps its default options, so coDraggable is still in its set although column 1 lost
// it. An empty set also drops coVisible, leaving one visible column. In 70102 the width went from
// 70 to 30 and back, right-to-left reading holds for column 0 but not for column 1, and blGlyphTop
// has ordinal 2.
TEST_F(ScriptTreeBindings, ColumnsHaveOptionsAndTheirLastWidth) {
    ExpectOutputs({
        {std::string(kColumns) + "vst.Header.Columns[1].Options := [coVisible]; Writeln(IntToStr(Ord(coResizable in"
         " vst.Header.Columns[1].Options)) + IntToStr(Ord(coVisible in vst.Header.Columns[1].Options)) +"
         " IntToStr(Ord(coDraggable in vst.Header.Columns[0].Options))); vst.Header.Columns[1].Options := [];"
         " Writeln(IntToStr(Length(vst.Header.Columns.GetVisibleColumns)));",
         "011\n1\n"},
        {std::string(kColumns) + "vst.Header.Columns[0].Width := 30; vst.Header.Columns[0].RestoreLastWidth;"
         " vst.Header.Columns[0].BiDiMode := bdRightToLeft; vst.Header.Columns[0].Layout := blGlyphTop;"
         " Writeln(IntToStr(vst.Header.Columns[0].Width) + IntToStr(Ord(vst.Header.Columns[0].UseRightToLeftReading)) +"
         " IntToStr(Ord(vst.Header.Columns[1].UseRightToLeftReading)) + IntToStr(Ord(vst.Header.Columns[0].Layout)));",
         "70102\n"},
    });
    EXPECT_EQ(Run(std::string(kColumns) + "vst.Header.Columns[1].Options := [coVisible];"), "");
    // A column without coResizable must become a fixed section in Qt, or the user could still drag
    // its edge.
    EXPECT_EQ(tree_->header()->sectionResizeMode(1), QHeaderView::Fixed);
}

TEST(ScriptTreeBindingsTwoTrees, NodesMoveIntoAnotherTree) {
    // The engine gets a plain pointer to the form. The form is declared first and so destroyed
    // last, which keeps the pointer valid for the engine's whole life.
    auto form = Form("object frmT: TForm\n  object vst: TVirtualStringTree\n  end\n  object vst2: TVirtualStringTree\n  end\nend\n");
    TGlueEngine engine(form.get());
    // Moving Alpha takes its child along: 0 nodes stay in vst and 2 arrive in vst2. With the last
    // argument True just the children move, so Kid lands beside its former parent and the root has
    // 2 children. With amNoWhere nothing moves and vst2 still counts 2.
    EXPECT_EQ(engine.Run("var A, B: PVirtualNode;\r\nbegin\r\nA := vst.AddChild(0, 0); vst.Text[A, 0] := 'Alpha';"
                         " B := vst.AddChild(A, 0); vst.Text[B, 0] := 'A1'; vst.MoveTo2(A, vst2, amAddChildLast, False);"
                         " Writeln(IntToStr(vst.TotalCount) + IntToStr(vst2.TotalCount) + vst2.Text[vst2.GetFirst, 0] +"
                         " vst2.Text[vst2.GetFirstChild(vst2.GetFirst), 0]);\r\n"
                         "A := vst.AddChild(0, 0); B := vst.AddChild(A, 0); vst.Text[B, 0] := 'Kid'; vst.MoveTo2(A, vst, amAddChildLast, True);"
                         " Writeln(IntToStr(vst.ChildCount[0]) + vst.Text[vst.GetLastChild(0), 0]);\r\n"
                         "vst.MoveTo2(B, vst2, amNoWhere, False); Writeln(IntToStr(vst2.TotalCount));\r\nend."),
              "02AlphaA1\n2Kid\n2\n");
}

}  // namespace kx::script_glue_test
