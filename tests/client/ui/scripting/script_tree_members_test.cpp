// The string tree's further members for scripts: node data and inserted
// nodes, streams, the clipboard, hit tests and scrolling, the header with
// its columns and the option classes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>

#include "script_binding_forms.h"

namespace kx::script_glue_test {

// The expected counts start from five nodes: Alpha with A1 and A11 nested below it, then Beta and
// Bet, held in A, A1, A11, B and C. T gives a node's text, or 0 for nil.
TEST_F(ScriptTreeBindings, NodesKeepTheirDataAndAreInsertedWhereTheModeSays) {
    // A node added without data reads as 0, so 77 and 0 print 770. amInsertBefore and
    // amInsertAfter make a sibling of the given node, the two amAddChild modes make a child of it:
    // Y and W around A1 give 3 children. amNoWhere inserts nothing and returns nil, so the count
    // stays 5.
    ExpectOutputs({
        {"N := vst.AddChild(0, 77); Writeln(IntToStr(vst.GetNodeData(N)) + IntToStr(vst.GetNodeData(A)));", "770\n"},
        {"N := vst.InsertNode(B, amInsertBefore, 5); vst.Text[N, 0] := 'X'; Writeln(T(vst.GetNextSibling(A)) +"
         " T(vst.GetNextSibling(N)) + IntToStr(vst.GetNodeData(N)));",
         "XBeta5\n"},
        {"N := vst.InsertNode(C, amInsertAfter, 0); vst.Text[N, 0] := 'Z'; Writeln(T(vst.GetLastChild(0)) + T(vst.GetNextSibling(C)));",
         "ZZ\n"},
        {"N := vst.InsertNode(A, amAddChildFirst, 0); vst.Text[N, 0] := 'Y'; N := vst.InsertNode(A, amAddChildLast, 0);"
         " vst.Text[N, 0] := 'W'; Writeln(T(vst.GetFirstChild(A)) + T(vst.GetLastChild(A)) + IntToStr(vst.ChildCount[A]));",
         "YW3\n"},
        {"Writeln(IntToStr(vst.InsertNode(A, amNoWhere, 0)) + IntToStr(vst.TotalCount));", "05\n"},
        {"vst.GetNodeData(0);", "error: Node must not be nil."},
    });
}

// Node 0 stands for the whole tree when saving, any other node for its own subtree. After Clear
// the old node variables no longer name nodes, so the first script looks the loaded ones up again
// from GetFirst. 5210 is five nodes, csCheckedNormal with ordinal 2, expanded, and no bytes left
// unread.
TEST_F(ScriptTreeBindings, StreamsHoldSubtreesAndRefuseBadBytes) {
    // Adding the A1 subtree under C brings two nodes, 5 + 2 = 7. A stream that is empty or
    // malformed is refused with one and the same message, and a load that failed must leave the
    // five nodes standing, because the script may catch the error and go on.
    ExpectOutputs({
        {"vst.CheckState[B] := csCheckedNormal; vst.Expanded[A] := True; vst.SaveToStream(S, 0); S.Position := 0; vst.Clear;"
         " vst.LoadFromStream(S); N := vst.GetFirst; Writeln(T(N) + T(vst.GetFirstChild(N)) + IntToStr(vst.TotalCount) +"
         " IntToStr(Ord(vst.CheckState[vst.GetNextSibling(N)])) + IntToStr(Ord(vst.Expanded[N])) + IntToStr(S.Position - S.Size));",
         "AlphaA15210\n"},
        {"vst.SaveToStream(S, A1); S.Position := 0; vst.AddFromStream(S, C); Writeln(T(vst.GetFirstChild(C)) +"
         " T(vst.GetFirstChild(vst.GetFirstChild(C))) + IntToStr(vst.TotalCount));",
         "A1A117\n"},
        {"vst.LoadFromStream(S);", "error: Strom nelze načíst, data nemají správný tvar."},
        {"S.LoadFromFile('" KX_SCRIPTING_FIXTURES "/bad_tree_stream.bin'); vst.AddFromStream(S, A);",
         "error: Strom nelze načíst, data nemají správný tvar."},
        {"try vst.LoadFromStream(S); except end; Writeln(IntToStr(vst.TotalCount));", "5\n"},
        {"S.LoadFromFile('/nonexistent/tree.bin');", "error: Soubor /nonexistent/tree.bin nelze přečíst."},
        {"vst.SaveToStream(nil, 0);", "error: Neplatný objekt: není to TMemoryStream."},
    }, "S := TMemoryStream.Create;\r\n", "S: TMemoryStream;\r\n");
}

TEST_F(ScriptTreeBindings, TheClipboardCopiesCutsAndPastesUnderTheFocusedNode) {
    // A copy leaves the source marked after pasting, so A1 is still the first cut or copied node
    // and the count grows to 7. A cut moves the nodes: the count stays 5, Alpha has no next
    // sibling and the marks are gone. Pasting Alpha under its own descendant A11 returns False and
    // changes nothing. FinishCutOrCopy without a paste deletes the cut node, leaving 4.
    const TTreeCase cases[] = {
        {"vst.Selected[A1] := True; vst.CopyToClipBoard; vst.FocusedNode := C; if vst.PasteFromClipboard then"
         " Writeln(T(vst.GetFirstChild(C)) + T(vst.GetFirstChild(vst.GetFirstChild(C))) + IntToStr(vst.TotalCount) +"
         " T(vst.GetFirstCutCopy));",
         "A1A117A1\n"},
        {"vst.Selected[B] := True; vst.Selected[C] := True; vst.CutToClipBoard; Writeln(T(vst.GetFirstCutCopy) +"
         " T(vst.GetNextCutCopy(B)) + IntToStr(Length(vst.GetSortedCutCopySet(True)))); vst.FocusedNode := A11;"
         " vst.PasteFromClipboard; Writeln(IntToStr(vst.TotalCount) + T(vst.GetFirstChild(A11)) + T(vst.GetNextSibling(A)) +"
         " T(vst.GetFirstCutCopy));",
         "BetaBet2\n5Beta00\n"},
        {"vst.Selected[A] := True; vst.CutToClipBoard; vst.FocusedNode := A11; Writeln(IntToStr(Ord(vst.PasteFromClipboard)) +"
         " IntToStr(vst.TotalCount)); vst.CancelCutOrCopy; Writeln(T(vst.GetFirstCutCopy));",
         "05\n0\n"},
        {"vst.Selected[C] := True; vst.CutToClipBoard; vst.FinishCutOrCopy; Writeln(IntToStr(vst.TotalCount));", "4\n"},
    };
    for (const TTreeCase& c : cases) {
        // The tree outlives each run, and the clipboard methods work on whatever is selected, so a
        // selection left by one case would be copied or cut along with the next one's.
        tree_->clearSelection();
        const std::string out = Run(c.body);
        EXPECT_EQ(out, c.output) << c.body;
    }
    EXPECT_EQ(Run("vst.Selected[A1] := True; vst.CopyToClipBoard;"), "");
    // Just A1 was selected, yet its child is in the text too: a copied node carries its subtree,
    // one line for each node and each line ended by CR LF.
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "A1\r\nA11\r\n");
}

TEST_F(ScriptTreeBindings, HitTestsRectanglesAndScrollingIntoView) {
    // Display rectangles and hit tests need a laid out window. The small height also matters: the
    // 60 nodes added in the last case must not fit, or scrolling would have nothing to do.
    ShowForm(*form_, *tree_, QSize(240, 160));
    const std::string vars = "R: TRect; H: THitInfo; I, Top: Integer;\r\n";
    // Points are taken a few pixels inside a row's own rectangle, so the cases do not depend on
    // font or row height. Without columns the hit column is -1. At y 5000 the point is below the
    // window and gives hiBelow with no node; 20 pixels under the last row it is still inside and
    // gives hiNowhere. ScrollIntoView returns True when it had to scroll, so the second call for
    // the same node gives False, and reaching A11 expands both its parents.
    const TTreeCase cases[] = {
        {"R := vst.GetDisplayRect(B, 0, False, False); N := vst.GetNodeAt(R.Left + 2, R.Top + 2); Writeln(T(N) + IntToStr(Ord(R.Bottom > R.Top)));"
         " vst.GetHitTestInfoAt(R.Left + 3, R.Top + 2, True, H); Writeln(T(H.HitNode) + IntToStr(Ord(hiOnItem in H.HitPositions)) +"
         " IntToStr(Ord(hiOnItemLabel in H.HitPositions)) + IntToStr(H.HitColumn));",
         "Beta1\nBeta11-1\n"},
        {"vst.GetHitTestInfoAt(5, 5000, True, H); Writeln(T(H.HitNode) + IntToStr(Ord(hiBelow in H.HitPositions)) +"
         " IntToStr(Ord(hiOnItem in H.HitPositions))); R := vst.GetDisplayRect(C, 0, False, False);"
         " vst.GetHitTestInfoAt(5, R.Bottom + 20, True, H); Writeln(IntToStr(Ord(hiNowhere in H.HitPositions)));",
         "010\n1\n"},
        {"R := vst.GetDisplayRect(A, 0, False, False); N := vst.GetNodeAt2(R.Left + 2, R.Top + 1, True, Top);"
         " Writeln(T(N) + IntToStr(Ord(Top = R.Top)));",
         "Alpha1\n"},
        {"for I := 1 to 60 do vst.Text[vst.AddChild(0, 0), 0] := 'n' + IntToStr(I); N := vst.GetLastChild(0);"
         " Writeln(IntToStr(Ord(vst.ScrollIntoView(N, False, False))) + IntToStr(Ord(vst.ScrollIntoView(N, False, False))));"
         " Writeln(IntToStr(Ord(vst.ScrollIntoView(A11, True, False))) + IntToStr(Ord(vst.Expanded[A])) + IntToStr(Ord(vst.Expanded[A1])));",
         "10\n111\n"},
    };
    for (const TTreeCase& c : cases) {
        // A case may leave the view scrolled down, and the row rectangles are relative to the
        // view, so each case begins at the top.
        tree_->verticalScrollBar()->setValue(0);
        const std::string out = Run(c.body, vars);
        EXPECT_EQ(out, c.output) << c.body;
    }
}

TEST_F(ScriptTreeBindings, TheHeaderNamesSizesMovesAndSortsItsColumns) {
    // One script, so each step builds on the one before. Moving column 1 to position 0 changes the
    // order but not the indexes: 1010 is first visible column 1, column 0 at position 1, column 0
    // reporting position 1, and index 2 invalid. Width 10 is raised to MinWidth 60, so the total
    // is 60 + 80 = 140. The first entry of GetVisibleColumns is Město, as it follows the
    // positions. Index 5 ends the script last, after the earlier output.
    EXPECT_EQ(Run("vst.Header.Columns.Add.Text := 'Jméno'; vst.Header.Columns.Add.Text := 'Město';\r\n"
                  "vst.Header.Columns[1].Width := 80;\r\n"
                  "Writeln(IntToStr(vst.Header.Columns.Count) + vst.Header.Columns[0].Text + IntToStr(vst.Header.Columns[1].Width) +"
                  " IntToStr(vst.Header.Columns.GetNextColumn(0)) + IntToStr(vst.Header.Columns.GetNextColumn(1)));\r\n"
                  "vst.Header.Columns[1].Position := 0;\r\n"
                  "Writeln(IntToStr(vst.Header.Columns.GetFirstVisibleColumn) + IntToStr(vst.Header.Columns.ColumnFromPosition2(1)) +"
                  " IntToStr(vst.Header.Columns[0].Position) + IntToStr(Ord(vst.Header.Columns.IsValidColumn(2))));\r\n"
                  "vst.Header.SortColumn := 1; vst.Header.SortDirection := sdDescending;\r\n"
                  "Writeln(IntToStr(vst.Header.SortColumn) + IntToStr(Ord(vst.Header.SortDirection)) + IntToStr(Ord(vst.Header.UseColumns)));\r\n"
                  "vst.Header.Columns[0].MinWidth := 60; vst.Header.Columns[0].Width := 10; vst.Header.Columns[0].Hint := 'Celé jméno';\r\n"
                  "Writeln(IntToStr(vst.Header.Columns[0].Width) + vst.Header.Columns[0].Hint + IntToStr(vst.Header.Columns.TotalWidth));\r\n"
                  "if (vst.Header.Treeview = vst) and (vst.TreeOptions.Owner = vst) and (vst.Header.Columns[1].Owner.Header = vst.Header)"
                  " then Writeln('owners');\r\n"
                  "vst.Header.Columns.AnimatedResize(0, 90); vst.Header.Columns[1].ImageIndex := 4; Writeln(IntToStr(Length("
                  "vst.Header.Columns.GetVisibleColumns)) + IntToStr(vst.Header.Columns[0].Width) + IntToStr(vst.Header.Columns[1].ImageIndex) +"
                  " IntToStr(Ord(vst.Header.PopupMenu = nil)) + vst.Header.Columns.GetVisibleColumns[0].Text);\r\n"
                  "vst.Text[A, 1] := 'Praha'; Writeln(vst.Text[A, 1]);\r\n"
                  "Writeln(vst.Header.Columns[5].Text);"),
              "2Jméno801-1\n1010\n111\n60Celé jméno140\nowners\n29041Město\nPraha\nerror: Index seznamu je mimo rozsah (5).");
    // The script ended in an error, but what it did before that stays. Qt keeps the logical index
    // 1 for the moved column and shows it at visual index 0.
    EXPECT_EQ(tree_->ColumnCount(), 2);
    EXPECT_EQ(tree_->header()->visualIndex(1), 0);
    EXPECT_EQ(tree_->header()->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(ScriptTreeBindings, WalkingVariantsMovesCopiesIterationAndContent) {
    // Visit adds Data for every node it is called with and asks to stop at A1, so Count tells how
    // many nodes were visited before and including the stop.
    const std::string visit =
        "Count: Integer;\r\n"
        "procedure Visit(Sender: TBaseVirtualTree; Node: PVirtualNode; Data: Cardinal; var Abort: Boolean);\r\nbegin\r\n"
        "  Count := Count + Data; Abort := vst.Text[Node, 0] = 'A1';\r\nend;\r\n";
    // With Beta hidden the visible walks step from Alpha straight to Bet, and A11 under the
    // collapsed Alpha has Alpha as its visible parent. Copying Alpha adds three nodes, 5 + 3 = 8;
    // copying just its children adds two and returns the copy of A1. The first iteration stops at
    // A1 with Count 2. With the vsExpanded filter Alpha alone is visited, nothing aborts and the
    // result is nil. Leaving out the start node visits A1 once, adding 5.
    ExpectOutputs({
        {"Writeln(T(vst.GetNextNoInit(A)) + T(vst.GetPreviousInitialized(B)) + T(vst.GetLastNoInit(0)) + T(vst.GetFirstNoInit) +"
         " T(vst.GetLastChildNoInit(A)));",
         "A1A11BetAlphaA1\n"},
        {"vst.IsVisible[B] := False; Writeln(T(vst.GetNextVisibleSibling(A)) + T(vst.GetPreviousVisibleSibling(C)) +"
         " T(vst.GetFirstVisibleChild(0)) + T(vst.GetLastVisibleChild(0)) + T(vst.GetLastVisible(0)) + T(vst.GetVisibleParent(A11)));",
         "BetAlphaAlphaBetBetAlpha\n"},
        {"vst.MoveTo(C, A, amInsertBefore, False); Writeln(T(vst.GetFirst) + T(vst.GetNextSibling(vst.GetFirst)));"
         " vst.MoveTo(B, A1, amAddChildFirst, False); Writeln(T(vst.GetFirstChild(A1)) + T(vst.GetNextSibling(vst.GetFirstChild(A1))));",
         "BetAlpha\nBetaA11\n"},
        {"vst.MoveTo(A, A11, amAddChildLast, False);", "error: Uzel nelze přesunout do jeho vlastního podstromu."},
        {"N := vst.CopyTo2(A, C, amAddChildLast, False); Writeln(T(N) + T(vst.GetFirstChild(N)) + IntToStr(vst.TotalCount) +"
         " T(vst.GetFirstChild(A)));",
         "AlphaA18A1\n"},
        {"N := vst.CopyTo2(A, B, amInsertAfter, True); Writeln(T(N) + T(vst.GetNextSibling(B)) + T(vst.GetFirstChild(N)) +"
         " IntToStr(vst.TotalCount));",
         "A1A1A117\n"},
        {"vst.Selected[A] := True; vst.InvertSelection(False); Writeln(IntToStr(vst.SelectedCount) + IntToStr(Ord(vst.Selected[A])));",
         "40\n"},
        {"Count := 0; N := vst.IterateSubtree(0, @Visit, 1, [], False, False); Writeln(T(N) + IntToStr(Count));\r\n"
         "vst.Expanded[A] := True; Count := 0; N := vst.IterateSubtree(0, @Visit, 1, [vsExpanded], False, False);"
         " Writeln(T(N) + IntToStr(Count)); Count := 0; vst.IterateSubtree(A, @Visit, 5, [], False, True); Writeln(IntToStr(Count));",
         "A12\n01\n5\n"},
        {"Writeln(vst.ContentToText(tstAll, ';')); vst.Selected[B] := True; Writeln(vst.ContentToText(tstSelected, ';'));"
         " Writeln(vst.ContentToHTML(tstSelected, 'Vybrané & další'));",
         "Alpha\nA1\nA11\nBeta\nBet\n\nBeta\n\n<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
         "</head><body><table><caption>Vybrané &amp; další</caption><tr><td>Beta</td></tr></table></body></html>\n"},
        {"Writeln(IntToStr(Ord(vst.VisiblePath[A11]))); vst.FullyVisible[A11] := True; Writeln(IntToStr(Ord(vst.Expanded[A])) +"
         " IntToStr(Ord(vst.Expanded[A1])) + IntToStr(Ord(vst.FullyVisible[A11])) + IntToStr(Ord(vst.ChildrenInitialized[A])));",
         "0\n1111\n"},
        {"vst.ResetNode(A); Writeln(IntToStr(vst.TotalCount) + IntToStr(Ord(vst.IsMouseSelecting)));", "30\n"},
        {"vst.Text[B, 0] := 'Béta{x}'; vst.Selected[B] := True; Writeln(vst.ContentToRTF(tstSelected));",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\nB\\u233?ta\\{x\\}\\par\n}\n"},
        {"vst.IterateSubtree(0, nil, 0, [], False, False);", "error: Procedural value is nil"},
    }, {}, visit);
}

// A colour number holds red in its lowest byte, so $0000FF is 255 and means red, $00FF00 is 65280.
// A second TVTColors made for the same tree reads the same grid colour, so the values belong to
// the tree and not to the object. 217 is ssVertical with ordinal 2, AlwaysVisible and increment 7.
TEST_F(ScriptTreeBindings, ColoursAndScrollBarOptionsBelongToTheirTree) {
    ExpectOutputs({
        {"vst.Colors.FocusedSelectionColor := $0000FF; vst.Colors.GridLineColor := $00FF00;"
         " Writeln(IntToStr(vst.Colors.FocusedSelectionColor) + ' ' + IntToStr(vst.Colors.GridLineColor) + ' ' +"
         " IntToStr(TVTColors.Create(vst).GridLineColor));",
         "255 65280 65280\n"},
        {"vst.ScrollBarOptions.ScrollBars := ssVertical; vst.ScrollBarOptions.AlwaysVisible := True;"
         " vst.ScrollBarOptions.VerticalIncrement := 7; Writeln(IntToStr(Ord(vst.ScrollBarOptions.ScrollBars)) +"
         " IntToStr(Ord(vst.ScrollBarOptions.AlwaysVisible)) + IntToStr(vst.ScrollBarOptions.VerticalIncrement));",
         "217\n"},
        {"vst.ScrollBarOptions.ScrollBars := TScrollStyle(9);", "error: Hodnota 9 je mimo rozsah typu TScrollStyle."},
    });
    // The number 255 must arrive as red; with the byte order mixed up the highlight would be blue.
    EXPECT_EQ(tree_->palette().color(QPalette::Active, QPalette::Highlight), QColor(255, 0, 0));
    // ssVertical rules out the horizontal bar, and AlwaysVisible applies to the bar that is left.
    // The refused value 9 of the last case must not have disturbed either policy.
    EXPECT_EQ(tree_->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(tree_->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

}  // namespace kx::script_glue_test
