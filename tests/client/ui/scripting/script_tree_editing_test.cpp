// The string tree's node looks and in-place editing for scripts: check
// types, own heights, wrapped texts and their measuring, the tree's states,
// and edits through the tree's string edit link or a script's own.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "script_binding_forms.h"

namespace kx::script_glue_test {

// The alignment of 150 comes back as 100, its upper limit, and an untouched node answers 50. The
// third case expects B below 40 although the second set it to 40, so nothing may carry over from
// one case to the next. The last three cases need a value outside the enumeration, a nil node and
// an unknown node number to end as script errors.
TEST_F(ScriptTreeBindings, NodesKeepTheirCheckTypesHeightsAndLines) {
    ExpectOutputs({
        {"vst.CheckType[B] := ctCheckBox; vst.CheckState[B] := csCheckedNormal; Writeln(IntToStr(Ord(vst.CheckType[B])) +"
         " IntToStr(Ord(vst.CheckType[A])) + IntToStr(Ord(vst.CheckState[B])));",
         "202\n"},
        {"vst.NodeHeight[B] := 40; vst.MultiLine[C] := True; vst.VerticalAlignment[C] := 150;"
         " Writeln(IntToStr(vst.NodeHeight[B]) + ' ' + IntToStr(Ord(vst.MultiLine[C])) + IntToStr(Ord(vst.MultiLine[B])) + ' ' +"
         " IntToStr(vst.VerticalAlignment[C]) + ' ' + IntToStr(vst.VerticalAlignment[A]) + ' ' +"
         " IntToStr(Ord((vst.NodeHeight[A] > 0) and (vst.NodeHeight[A] < 40))));",
         "40 10 100 50 1\n"},
        {"vst.NodeHeight[A] := 40; Writeln(IntToStr(Ord(vst.NodeHeight[B] < 40)) + IntToStr(Ord(vst.NodeHeight[B] > 0)));", "11\n"},
        {"vst.CheckType[B] := TCheckType(9);", "error: Hodnota 9 je mimo rozsah typu TCheckType."},
        {"vst.NodeHeight[0] := 5;", "error: Node must not be nil."},
        {"vst.MultiLine[123456] := True;", "error: Neplatný uzel: 123456"},
    });
    // What the script set shows: a taller row and a check box on the checked node only.
    ShowForm(*form_, *tree_, QSize(240, 200));
    // The script writes nothing, so an empty output also means that it raised no error. B is the
    // second node at the top level, hence Children[1] and row 1 below.
    EXPECT_EQ(Run("vst.NodeHeight[B] := 40; vst.CheckType[B] := ctCheckBox; vst.CheckState[B] := csCheckedNormal;"), "");
    PVirtualNode beta = tree_->RootNode()->Children[1].get();
    // Lets the view handle its pending layout before its row rectangles are asked for.
    QApplication::processEvents();
    EXPECT_EQ(tree_->visualRect(tree_->model()->index(1, 0)).height(), 40);
    EXPECT_EQ(tree_->model()->index(1, 0).data(Qt::CheckStateRole), QVariant(Qt::Checked));
    // An invalid value, unlike Qt::Unchecked, makes a Qt view draw no check box at all.
    EXPECT_FALSE(tree_->model()->index(0, 0).data(Qt::CheckStateRole).isValid());
    EXPECT_EQ(beta->NodeHeight, 40);
}

// H is the height of B on a single line. Once B is multi-line the same text must need more than 2
// * H, while the text 'x' passed in its place fits one line and gives H again. MeasureItemHeight
// goes a step further and stores the height in the node. A nil canvas is accepted, but a header
// cast to TCanvas is refused with an error.
TEST_F(ScriptTreeBindings, TextsAreMeasuredOnTheCanvasTheScriptGives) {
    // The narrow width matters: the ten words have to wrap onto more than two lines for the first
    // case to hold.
    ShowForm(*form_, *tree_, QSize(120, 200));
    const std::string words = "'jedna dva tri ctyri pet sest sedm osm devet deset'";
    ExpectOutputs({
        {"vst.Text[B, 0] := " + words + "; H := vst.ComputeNodeHeight(nil, B, 0, ''); vst.MultiLine[B] := True;"
         " Writeln(IntToStr(Ord(vst.ComputeNodeHeight(nil, B, 0, '') > 2 * H)) + IntToStr(Ord(vst.ComputeNodeHeight(nil, B, 0, 'x') = H)));",
         "11\n"},
        {"vst.Text[B, 0] := " + words + "; vst.MultiLine[B] := True; vst.MeasureItemHeight(nil, B); vst.MeasureItemHeight(nil, A);"
         " Writeln(IntToStr(Ord(vst.NodeHeight[B] = vst.ComputeNodeHeight(nil, B, 0, ''))) + IntToStr(Ord(vst.NodeHeight[A] < vst.NodeHeight[B])));",
         "11\n"},
        {"vst.GetTextInfo(B, 0, nil, R, S); Writeln(S + IntToStr(Ord(R.Right > R.Left)));", "Beta1\n"},
        {"vst.ComputeNodeHeight(TCanvas(vst.Header), B, 0, '');", "error: Neplatný objekt: není to TCanvas."},
    }, {}, "H: Integer; R: TRect; S: string;\r\n");
}

// Updates nest by a counter: two BeginUpdate calls give 2 with tsUpdating set, and both EndUpdate
// calls are needed to get back to 0 and clear it. Assigning TreeStates keeps tsUseThemes but not
// tsEditing, since no edit is running. BeginDrag only has to pass without an error.
TEST_F(ScriptTreeBindings, TheTreeTellsItsStatesAndUpdates) {
    ExpectOutputs({
        {"vst.BeginUpdate; vst.BeginUpdate; Writeln(IntToStr(vst.UpdateCount) + IntToStr(Ord(tsUpdating in vst.TreeStates)));"
         " vst.EndUpdate; vst.EndUpdate; Writeln(IntToStr(vst.UpdateCount) + IntToStr(Ord(tsUpdating in vst.TreeStates)));",
         "21\n00\n"},
        {"vst.TreeStates := [tsUseThemes, tsEditing]; Writeln(IntToStr(Ord(tsUseThemes in vst.TreeStates)) +"
         " IntToStr(Ord(tsEditing in vst.TreeStates)) + IntToStr(Ord(vst.CheckImages = nil))); vst.BeginDrag(True, 0);",
         "101\n"},
    });
}

// The edit is started by a script and finished by the keyboard, so both sides have to work on the
// same editor. The four ones say that the tree is editing, that its state set shows it, that the
// link has bounds and that the link has an editor.
TEST_F(ScriptTreeBindings, AnEditOfTheTreeGoesThroughItsStringEditLink) {
    ShowForm(*form_, *tree_, QSize(240, 200));
    EXPECT_EQ(Run("if vst.EditNode(B, 0) then Writeln(IntToStr(Ord(vst.IsEditing)) + IntToStr(Ord(tsEditing in vst.TreeStates)) +"
                  " IntToStr(Ord(vst.EditLink.GetBounds.Right > 0)) + IntToStr(Ord(TStringEditLink(vst.EditLink).Edit <> nil)));"),
              "1111\n");
    // The editor is looked up as a child of the viewport, the widget the nodes are painted on.
    auto* edit = tree_->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), "Beta");
    // Typing gives "Gama" and not a mix with "Beta" only because the old text is selected when the
    // edit starts.
    QTest::keyClicks(edit, "Gama");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(tree_->IsEditing());
    EXPECT_EQ(tree_->Text(tree_->RootNode()->Children[1].get(), 0), "Gama");
    // Once the edit has ended the tree must hold no link, so a script can compare EditLink with
    // nil to learn that it is over.
    EXPECT_EQ(engine_->Run("begin if vst.EditLink = nil then Writeln('done'); end."), "done\n");
    // A disabled node refuses the edit: EditNode answers False and the tree does not enter its
    // editing state.
    EXPECT_EQ(Run("vst.IsDisabled[B] := True; Writeln(IntToStr(Ord(vst.EditNode(B, 0))) + IntToStr(Ord(vst.IsEditing)));"), "00\n");
}

// A form that says nothing about MiscOptions leaves its tree editable. A list that is given
// replaces that default, so leaving out toEditable forbids the edit, and toReadOnly forbids it
// even beside toEditable.
TEST_F(ScriptTreeBindings, OnlyATreeItsFormLetsEditTakesAnEdit) {
    struct TOptionsCase {
        std::string options, output;
    };
    const TOptionsCase cases[] = {
        {"", "1\n"},
        {"    TreeOptions.MiscOptions = [toAcceptOLEDrop, toEditable, toWheelPanning]\n", "1\n"},
        {"    TreeOptions.MiscOptions = [toAcceptOLEDrop, toWheelPanning]\n", "0\n"},
        {"    TreeOptions.MiscOptions = [toEditable, toReadOnly]\n", "0\n"},
    };
    for (const TOptionsCase& c : cases) {
        // Each case builds a form of its own from text, because the options under test are read
        // from there. The engine below is bound to this form, so vst in the script means this tree
        // and not the fixture's.
        std::unique_ptr<QWidget> form = Form("object frmE: TForm\n  object vst: TVirtualStringTree\n" + c.options + "  end\nend\n");
        auto* tree = form->findChild<TVirtualStringTree*>("vst");
        ASSERT_NE(tree, nullptr);
        ShowForm(*form, *tree, QSize(240, 200));
        TGlueEngine engine(form.get());
        EXPECT_EQ(engine.Run("var N: PVirtualNode;\r\nbegin\r\nN := vst.AddChild(0, 0); vst.Text[N, 0] := 'Alpha';\r\n"
                             "Writeln(IntToStr(Ord(vst.EditNode(N, 0))));\r\nend."),
                  c.output)
            << c.options;
        // What was refused leaves no editor behind; what was taken shows one.
        EXPECT_EQ(tree->IsEditing(), c.output == "1\n") << c.options;
        // Ends an accepted edit while the tree still exists; the form goes away at the end of the
        // loop's body.
        tree->CancelEditNode();
    }
}

// A link made by the script works in steps: PrepareEdit ties it to a tree and a node, then
// BeginEdit opens the editor and makes it the tree's current one. Without PrepareEdit both
// BeginEdit and EndEdit answer False. They do the same when the node is deleted in between, so a
// prepared link may not rely on its node still being there. CancelEdit ends the tree's editing and
// leaves the text "Bet" as it was.
TEST_F(ScriptTreeBindings, AScriptsOwnEditLinkEditsThroughTheTree) {
    ShowForm(*form_, *tree_, QSize(240, 200));
    const std::string vars = "L: TStringEditLink;\r\n";
    const TTreeCase cases[] = {
        {"L := TStringEditLink.Create; if L.PrepareEdit(vst, C, 0) and L.BeginEdit then"
         " Writeln(IntToStr(Ord(vst.IsEditing)) + IntToStr(Ord(L.Edit = TStringEditLink(vst.EditLink).Edit)));"
         " L.Edit.Width := 50; Writeln(IntToStr(Ord(L.CancelEdit)) + IntToStr(Ord(vst.IsEditing)) + vst.Text[C, 0]);",
         "11\n10Bet\n"},
        {"L := TStringEditLink.Create; Writeln(IntToStr(Ord(L.BeginEdit)) + IntToStr(Ord(L.EndEdit)));", "00\n"},
        {"L := TStringEditLink.Create; L.PrepareEdit(vst, C, 0); vst.DeleteNode(C, False);"
         " Writeln(IntToStr(Ord(L.BeginEdit)) + IntToStr(Ord(L.EndEdit)) + IntToStr(Ord(vst.IsEditing)));",
         "000\n"},
        {"L := TStringEditLink.Create; L.Edit := TVTEdit(vst);", "error: Editor úprav uzlu nelze vyměnit."},
        {"L := TStringEditLink.Create; L.PrepareEdit(vst, 77777, 0);", "error: Neplatný uzel: 77777"},
    };
    for (const TTreeCase& c : cases) {
        const std::string out = Run(c.body, vars);
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the output begins with the expected text. Whatever follows, such as more text
        // after an error message, is ignored.
        EXPECT_EQ(out.rfind(c.output, 0), 0u) << c.body << "\n" << out;
        // The output is checked first; then an edit a case left open is cancelled so that the next
        // case does not start inside it.
        tree_->CancelEditNode();
    }
}

// The numbers are printed without gaps, so an expected text has to be read digit by digit: "1841"
// is the height 18, ctButton as 4 and True as 1, and "107912" is six values of one digit each.
// Scripts may depend on these ordinals, so a reordered enumeration shows up here.
TEST_F(ScriptTreeBindings, ThePacksConstantsTypesAndClassesAreKnown) {
    // Create on TVTHeader and TVirtualTreeColumns must answer the objects the tree already owns
    // and not new ones, as the comparisons with vst.Header and its Columns show. The last case
    // calls a script procedure through an event variable and gets 36 back through its var
    // parameter.
    ExpectOutputs({
        {"Writeln(VTVersion + ' ' + IntToStr(VTTreeStreamVersion) + IntToStr(VTHeaderStreamVersion) + ' ' + IntToStr(ckButtonDisabled) +"
         " ' ' + IntToStr(SearchTimer) + ' ' + IntToStr(WM_CHANGESTATE) + ' ' + IntToStr(hcTFCannotSetUserData) + ' ' +"
         " IntToStr(DefaultStringOptions) + ' ' + CFSTR_RTFNOOBJS + ' ' + IntToStr(NoColumn) + IntToStr(InvalidColumn));",
         "4.3.0 23 24 7 32800 2008 2 Rich Text Format Without Objects -1-2\n"},
        {"R.NodeHeight := 18; R.CheckType := ctButton; R.Parent := A; Writeln(IntToStr(R.NodeHeight) + IntToStr(Ord(R.CheckType)) +"
         " IntToStr(Ord(R.Parent = A)));",
         "1841\n"},
        {"M := [toEditable, toReadOnly]; Writeln(IntToStr(Ord(toEditable in M)) + IntToStr(Ord(toCheckSupport in M)) +"
         " IntToStr(Ord(ltLeftBottom)) + IntToStr(Ord(ckSystemDefault)) + IntToStr(Ord(ttStatic)) + IntToStr(Ord(toAutoAcceptEditChange)));",
         "107912\n"},
        {"F := TClipboardFormats.Create(vst); F.Add('CSV'); Writeln(IntToStr(F.Count) + IntToStr(Ord(F.Owner = vst)) +"
         " IntToStr(Ord(TVTHeader.Create(vst) = vst.Header)) + IntToStr(Ord(TVirtualTreeColumns.Create(vst.Header) = vst.Header.Columns)) +"
         " IntToStr(Ord(TStringTreeOptions.Create(vst).Owner = vst))); F.Free;",
         "11111\n"},
        {"E := @Measure; E(vst, nil, B, H); Writeln(IntToStr(H));", "36\n"},
    }, {}, "R: TVirtualNode; M: TVTMiscOptions; F: TClipboardFormats; E: TVTMeasureItemEvent; H: Integer;\r\n"
           "procedure Measure(Sender: TBaseVirtualTree; TargetCanvas: TCanvas; Node: PVirtualNode; var NodeHeight: Integer);\r\n"
           "begin\r\n  NodeHeight := 36;\r\nend;\r\n");
}

// Records are filled field by field and read back, and a field nobody set has to answer its
// default: IsEnabled prints 0 and TargetCanvas compares equal to nil. In "711-15tip122" the -1 is
// NoColumn and the 5 after it is HintRect.Right. The scroll directions count from 0, and sdRight
// is not another name for sdScrollRight, as it prints 1 against 2.
TEST_F(ScriptTreeBindings, ThePacksRecordsScrollDirectionsAndPaintEventsAreKnown) {
    // The last two cases call script procedures through event variables, so parameters have to
    // travel both ways. QueryElements changes a set and a record field that the caller then sees.
    // BeforeCellPaint gets the rectangle from 1 to 4 and prints its width, 3. KeyAction turns the
    // key 13 into 14, adds ssAlt to an empty shift state and clears DoDefault, which together
    // print as "1410".
    ExpectOutputs({
        {"CE.Node := B; CE.AbsoluteTop := 18; SetLength(CA, 1); CA[0] := CE; Writeln(IntToStr(Ord(CA[0].Node = B)) +"
         " IntToStr(CA[0].AbsoluteTop));",
         "118\n"},
        {"RF.Process := 7; RF.Tree := vst; HD.Tree := vst; HD.Node := C; HD.Column := NoColumn; HD.HintRect.Right := 5;"
         " HD.HintText := 'tip'; HD.BidiMode := bdRightToLeft; HD.Alignment := taCenter; HD.LineBreakStyle := hlbForceMultiLine;"
         " Writeln(IntToStr(RF.Process) + IntToStr(Ord(RF.Tree = vst)) + IntToStr(Ord(HD.Node = C)) + IntToStr(HD.Column) +"
         " IntToStr(HD.HintRect.Right) + HD.HintText + IntToStr(Ord(HD.BidiMode)) + IntToStr(Ord(HD.Alignment)) +"
         " IntToStr(Ord(HD.LineBreakStyle)));",
         "711-15tip122\n"},
        {"PI.Column := vst.Header.Columns.Add; PI.IsDownIndex := True; PI.DropMark := dmmRight; PI.SortGlyphPos.X := 3;"
         " II.Index := 4; II.YPos := 9; II.Ghosted := True; II.Images := nil;"
         " Writeln(IntToStr(Ord(PI.Column <> nil)) + IntToStr(Ord(PI.IsDownIndex)) + IntToStr(Ord(PI.IsEnabled)) +"
         " IntToStr(Ord(PI.DropMark)) + IntToStr(PI.SortGlyphPos.X) + IntToStr(II.Index) + IntToStr(II.YPos) +"
         " IntToStr(Ord(II.Ghosted)) + IntToStr(Ord(PI.TargetCanvas = nil)));",
         "110234911\n"},
        {"SD := [sdUp, sdScrollRight]; Writeln(IntToStr(Ord(sdScrollLeft)) + IntToStr(Ord(sdUp)) + IntToStr(Ord(sdScrollRight)) +"
         " IntToStr(Ord(sdDown)) + IntToStr(Ord(sdDown in SD)) + IntToStr(Ord(sdUp in SD)) + IntToStr(Ord(sdRight)));",
         "0123011\n"},
        {"HC := @HeaderClick; HC(vst.Header, 2, mbRight, [ssCtrl, ssShift], 5, 6); QE := @QueryElements; PI.Column := nil;"
         " QE(vst.Header, PI, EL); Writeln(IntToStr(Ord(hpeText in EL)) + IntToStr(Ord(PI.ShowSortGlyph)));",
         "2 1 11 5 6\n11\n"},
        {"BP := @BeforeCellPaint; R.Left := 1; R.Right := 4; BP(vst, nil, A, 0, R); KA := @KeyAction; K := 13; SH := [];"
         " KA(vst, K, SH, Handled); Writeln(IntToStr(K) + IntToStr(Ord(ssAlt in SH)) + IntToStr(Ord(Handled)));",
         "Alpha 3\n1410\n"},
    }, {}, "CE: TCacheEntry; CA: TCache; RF: TVTReference; HD: TVTHintData; PI: THeaderPaintInfo; II: TVTImageInfo;\r\n"
           "SD: TScrollDirections; HC: TVTHeaderClickEvent; QE: TVTHeaderPaintQueryElementsEvent; EL: THeaderPaintElements;\r\n"
           "BP: TVTBeforeCellPaintEvent; R: TRect; KA: TVTKeyActionEvent; K: Word; SH: TShiftState; Handled: Boolean;\r\n"
           "procedure HeaderClick(Sender: TVTHeader; Column: TColumnIndex; Button: TMouseButton; Shift: TShiftState; X, Y: Integer);\r\n"
           "begin\r\n  Writeln(IntToStr(Column) + ' ' + IntToStr(Ord(Button)) + ' ' + IntToStr(Ord(ssCtrl in Shift)) +"
           " IntToStr(Ord(ssShift in Shift)) + ' ' + IntToStr(X) + ' ' + IntToStr(Y));\r\nend;\r\n"
           "procedure QueryElements(Sender: TVTHeader; var PaintInfo: THeaderPaintInfo; var Elements: THeaderPaintElements);\r\n"
           "begin\r\n  Elements := [hpeBackground, hpeText]; PaintInfo.ShowSortGlyph := Sender = vst.Header;\r\nend;\r\n"
           "procedure BeforeCellPaint(Sender: TBaseVirtualTree; TargetCanvas: TCanvas; Node: PVirtualNode; Column: TColumnIndex;"
           " CellRect: TRect);\r\n"
           "begin\r\n  Writeln(vst.Text[Node, Column] + ' ' + IntToStr(CellRect.Right - CellRect.Left));\r\nend;\r\n"
           "procedure KeyAction(Sender: TBaseVirtualTree; var CharCode: Word; var Shift: TShiftState; var DoDefault: Boolean);\r\n"
           "begin\r\n  CharCode := CharCode + 1; Shift := Shift + [ssAlt]; DoDefault := False;\r\nend;\r\n");
}

}  // namespace kx::script_glue_test
