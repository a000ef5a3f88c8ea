// The grid's check boxes, image indexes and events, and the list view's
// item images and places, finding, work areas and events, over real
// widgets driven as a person drives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "script_binding_forms.h"

namespace kx::script_glue_test {

namespace {

// The body is the inside of a main block that the shared prefix opens. The output is only the
// start of what is expected, which lets an error case name just the beginning of the message.
struct TListCase {
    std::string body, output;
};

// The prefix must end inside an open "begin", because the closing "end." is added here. The cases
// run in order on the same engine and widgets, so whatever the prefix does not set again carries
// over from one case to the next. A case that fails does not stop those after it.
void ExpectCases(TGlueEngine& engine, const std::string& prefix, const std::vector<TListCase>& cases) {
    for (const TListCase& c : cases) {
        const std::string out = engine.Run(prefix + c.body + "\r\nend.");
        EXPECT_EQ(out.rfind(c.output, 0), 0u) << c.body << "\n" << out;
    }
}

// Types text (ASCII, as the test keyboard has) into the cell's editor as a
// person does, and leaves it with Enter.
void TypeIntoCell(QAbstractItemView& view, const QModelIndex& index, const QString& text) {
    // The cell is made current before it is edited, as it would be for a person who goes to it
    // first.
    view.setCurrentIndex(index);
    view.edit(index);
    auto* editor = view.viewport()->findChild<QLineEdit*>();
    // No editor means that the cell refused editing. The helper then leaves quietly and the caller
    // sees it by the unchanged text.
    if (!editor) return;
    // The editor opens with the cell's old text. With all of it selected, the first key replaces
    // it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits and closes the editor from the event loop.
    QCoreApplication::processEvents();
    // A closed editor is only marked for deletion, and processEvents does not carry that out here.
    // Left in place, it would be found by findChild in the next call, and the keys would go into a
    // dead editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

TEST(ScriptListBindings, GridCellsTakeCheckBoxesAndImageIndexes) {
    auto form = Form("object frmG: TForm\n  object grd: TAdvStringGrid\n  end\nend\n");
    auto* grid = form->findChild<QTableWidget*>("grd");
    ASSERT_NE(grid, nullptr);
    TGlueEngine engine(form.get());
    // The sizes are set anew before each case. With three columns, the column 5 of the last case
    // is out of range and has to raise an error, not widen the grid.
    const std::string prefix = "var B: Boolean; I: Integer; S: string;\r\nbegin\r\ngrd.ColCount := 3; grd.RowCount := 3;\r\n";
    ExpectCases(engine, prefix,
                {
                    {"Writeln(IntToStr(Ord(grd.HasCheckBox(1, 1))) + IntToStr(Ord(grd.GetCheckBoxState(1, 1, B))) +"
                     " IntToStr(Ord(grd.ToggleCheckBox(1, 1))));",
                     "000\n"},
                    {"grd.SetCheckBoxState(1, 1, True); grd.GetCheckBoxState(1, 1, B); S := IntToStr(Ord(grd.HasCheckBox(1, 1))) +"
                     " IntToStr(Ord(B)); grd.ToggleCheckBox(1, 1); grd.GetCheckBoxState(1, 1, B); Writeln(S + IntToStr(Ord(B)));",
                     "110\n"},
                    {"grd.AddImageIdx(2, 0, 4, haLeft, vaTop); I := -1; S := IntToStr(Ord(grd.GetImageIdx(2, 0, I))) + IntToStr(I);"
                     " grd.RemoveImageIdx(2, 0); Writeln(S + IntToStr(Ord(grd.GetImageIdx(2, 0, I))));",
                     "140\n"},
                    {"grd.SetCheckBoxState(5, 1, True);", "error: Buňka mřížky (5, 1) je mimo rozsah."},
                });
    // A person's click on the check box changes what the script reads.
    ShowForm(*form, *grid, QSize(400, 300));
    QTableWidgetItem* item = grid->item(1, 1);
    ASSERT_NE(item, nullptr);
    // Unchecked first, so that one click has a known result: checked.
    item->setCheckState(Qt::Unchecked);
    const QRect cell = grid->visualItemRect(item);
    // Clicks ten pixels from the cell's left edge, where the check box is drawn. The middle of the
    // cell would only select it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 10, cell.center().y()));
    EXPECT_EQ(engine.Run("var B: Boolean;\r\ngrd.GetCheckBoxState(1, 1, B); Writeln(IntToStr(Ord(B)));"), "1\n");
}

TEST(ScriptListBindings, GridEventsCallTheScriptsProceduresWithTheirCells) {
    auto form = Form("object frmG: TForm\n  object grd: TAdvStringGrid\n  end\nend\n");
    auto* grid = form->findChild<QTableWidget*>("grd");
    ASSERT_NE(grid, nullptr);
    TGlueEngine engine(form.get());
    // The handlers do not agree on the order of the cell: OnClickCell and OnCanEditCell get the
    // row first, OnCellValidate the column first. Validate compares the value before it changes it
    // to capitals, so only a small 'x' is invalid. Assigning nil to OnAutoAddRow, which has no
    // handler yet, must be accepted too.
    ASSERT_EQ(engine.Run("procedure Clicked(Sender: TObject; ARow, ACol: Integer);\r\nbegin\r\n"
                         "  Writeln('cell ' + IntToStr(ARow) + ',' + IntToStr(ACol));\r\nend;\r\n"
                         "procedure Any(Sender: TObject);\r\nbegin\r\n  Writeln('click');\r\nend;\r\n"
                         "procedure CanEdit(Sender: TObject; ARow, ACol: Integer; var CanEdit: Boolean);\r\nbegin\r\n"
                         "  CanEdit := ACol <> 0;\r\nend;\r\n"
                         "procedure Validate(Sender: TObject; ACol, ARow: Integer; var Value: String; var Valid: Boolean);\r\n"
                         "begin\r\n  Valid := Value <> 'x'; Value := UpperCase(Value);\r\nend;\r\nbegin\r\n"
                         "  grd.ColCount := 2; grd.RowCount := 2; grd.OnClickCell := @Clicked; grd.OnClick := @Any;\r\n"
                         "  grd.OnCanEditCell := @CanEdit; grd.OnCellValidate := @Validate; grd.OnAutoAddRow := nil;\r\n"
                         "  if grd.OnClickCell <> nil then Writeln('set');\r\nend."),
              "set\n");
    ShowForm(*form, *grid, QSize(400, 300));
    grid->setItem(1, 1, new QTableWidgetItem("a"));
    // Drops the "set" printed by the script, so the next comparison sees only what the click
    // prints.
    StdOut().Text.clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 1)).center());
    // One click calls both handlers, the one for the cell before the general one.
    EXPECT_EQ(StdOut().Text, "cell 1,1\r\nclick\r\n");
    TypeIntoCell(*grid, grid->model()->index(1, 1), "nove");
    // Value is a var parameter, so what the handler leaves in it is what the cell gets: "nove" is
    // typed and "NOVE" stored.
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "NOVE");
    TypeIntoCell(*grid, grid->model()->index(1, 1), "x");
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "NOVE") << "an invalid value is not stored";
    // Column 0 is the one that CanEdit refuses. The text is put in directly, as it could not be
    // typed.
    grid->setItem(1, 0, new QTableWidgetItem("pevné"));
    TypeIntoCell(*grid, grid->model()->index(1, 0), "zmena");
    EXPECT_EQ(grid->item(1, 0)->text().toStdString(), "pevné") << "a cell the script refuses gets no editor";
    // CheckCell asks OnCellValidate about the cell's text.
    EXPECT_EQ(engine.Run("procedure Validate(Sender: TObject; ACol, ARow: Integer; var Value: String; var Valid: Boolean);\r\n"
                         "begin\r\n  Valid := Value <> 'x'; Value := UpperCase(Value);\r\nend;\r\n"
                         "var V: Boolean;\r\nbegin\r\n  grd.OnCellValidate := @Validate; grd.Cells[0, 1] := 'x';"
                         " V := grd.CheckCell(0, 1); grd.Cells[0, 0] := 'abc';\r\n"
                         "  Writeln(IntToStr(Ord(V)) + IntToStr(Ord(grd.CheckCell(0, 0))) + grd.Cells[0, 0] + grd.Cells[0, 1]);\r\nend."),
              "01ABCx\n");
    // Nil takes the procedure away; the grid goes on by itself.
    EXPECT_EQ(engine.Run("grd.OnCellValidate := nil; if grd.OnCellValidate = nil then Writeln('gone');"), "gone\n");
    // The same 'x' that was refused before is now stored, so the handler is really gone and not
    // just hidden from the script.
    TypeIntoCell(*grid, grid->model()->index(1, 1), "x");
    EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "x");
}

TEST(ScriptListBindings, GridEditorsObjectsOfCellsAndFixedRows) {
    auto form = Form("object frmG: TForm\n  object grd: TAdvStringGrid\n  end\nend\n");
    auto* grid = form->findChild<QTableWidget*>("grd");
    ASSERT_NE(grid, nullptr);
    TGlueEngine engine(form.get());
    // The object of a cell is not owned by the grid, yet it reads nil once the list is freed, so
    // no dead reference stays behind. ComboBox can be read but not assigned, which the compiler
    // reports. Two of three rows are selected and removed, leaving 1. The last output is a 1 for
    // True followed by $FF0000 as a decimal number, 16711680.
    ExpectCases(engine, "var L: TStringList;\r\nbegin\r\ngrd.ColCount := 2; grd.RowCount := 3;\r\n",
                {
                    {"L := TStringList.Create; grd.Objects[1, 1] := L; if grd.Objects[1, 1] = L then Writeln('kept');"
                     " if grd.Objects[0, 0] = nil then Writeln('none'); L.Free; if grd.Objects[1, 1] = nil then Writeln('freed');",
                     "kept\nnone\nfreed\n"},
                    {"if (grd.ComboBox <> nil) and (grd.NormalEdit <> nil) and (grd.Btn <> nil) then Writeln('editors');"
                     " grd.ComboBox.Enabled := False; Writeln(IntToStr(Ord(grd.ComboBox.Enabled)));",
                     "editors\n0\n"},
                    {"grd.ComboBox := nil;", "compile: [Error]"},
                    {"grd.FixedRows := 0; Writeln(IntToStr(grd.FixedRows) + IntToStr(grd.FixedCols));", "01\n"},
                    {"grd.SelectRange(0, 1, 0, 1); grd.RemoveSelectedRows; Writeln(IntToStr(grd.RowCount));", "1\n"},
                    {"grd.ActiveRowShow := True; grd.ActiveRowColor := $FF0000; Writeln(IntToStr(Ord(grd.ActiveRowShow)) +"
                     " IntToStr(grd.ActiveRowColor));",
                     "116711680\n"},
                });
    // The prefix does not set FixedRows, so the 0 from its case still holds here. The fixed row of
    // the script is the header of the widget, and none means a hidden header.
    EXPECT_TRUE(grid->horizontalHeader()->isHidden());
    // The combo box the script disabled is a real child of the grid, found by its object name. The
    // ASSERT guards the use of the pointer on the next line.
    ASSERT_NE(grid->findChild<QComboBox*>("kxComboEditor"), nullptr);
    EXPECT_FALSE(grid->findChild<QComboBox*>("kxComboEditor")->isEnabled());
}

TEST(ScriptListBindings, ListItemsAreFoundByCaptionAndStateAndKeepImagesAndPlaces) {
    auto form = Form("object frmL: TForm\n  object lv: TListView\n  end\nend\n");
    TGlueEngine engine(form.get());
    // Items are cleared and filled before each case, so index 0 is Jablko, 1 hruška and 2 Jahoda
    // throughout. Columns, work areas and MultiSelect are not reset and last into the later cases.
    const std::string fill =
        "var I: TListItem; W: TWorkArea; R: TRect; P: TPoint; S: string; C: TListColumn;\r\nbegin\r\nlv.Items.Clear;\r\n"
        "lv.Items.Add.Caption := 'Jablko'; lv.Items.Add.Caption := 'hruška'; lv.Items.Add.Caption := 'Jahoda';\r\n";
    // The flags of FindCaption are, in order, part of a caption, including the start item, and
    // going round the end. From 0, 'ja' finds Jablko with the start included and Jahoda without
    // it. From 2, 'jablko' is found only by going round. Letter case is ignored, also in HRUŠKA.
    // In the work area case, item 0 at x 150 is in area 1, item 1 in area 0, and item 2 at y 80 is
    // below both, hence -1. After area 0 is deleted, item 0 is in area 0.
    ExpectCases(engine, fill,
                {
                    {"Writeln(lv.FindCaption(0, 'ja', True, True, False).Caption + lv.FindCaption(0, 'ja', True, False, False).Caption +"
                     " lv.FindCaption(2, 'jablko', False, False, True).Caption + lv.FindCaption(0, 'HRUŠKA', False, True, False).Caption);"
                     " if lv.FindCaption(0, 'Jabl', False, True, True) = nil then Writeln('whole only');",
                     "JablkoJahodaJablkohruška\nwhole only\n"},
                    {"lv.MultiSelect := True; lv.Items[0].Selected := True; lv.Items[2].Selected := True;\r\n"
                     "I := lv.GetNextItem(nil, sdAll, [isSelected]); S := I.Caption; I := lv.GetNextItem(I, sdAll, [isSelected]);"
                     " S := S + I.Caption; if lv.GetNextItem(I, sdAll, [isSelected]) = nil then S := S + '.';"
                     " Writeln(S + lv.GetNextItem(lv.Items[2], sdAbove, []).Caption);",
                     "JablkoJahoda.hruška\n"},
                    {"lv.ItemFocused := lv.Items[1]; Writeln(lv.GetNextItem(nil, sdAll, [isFocused]).Caption);", "hruška\n"},
                    {"I := lv.Items[1]; I.ImageIndex := 3; I.StateIndex := 1; I.SubItemImages[0] := 7; I.Indent := 2; I.Cut := True;\r\n"
                     "Writeln(IntToStr(I.ImageIndex) + IntToStr(I.StateIndex) + IntToStr(I.OverlayIndex) + IntToStr(I.SubItemImages[0]) +"
                     " IntToStr(I.SubItemImages[1]) + IntToStr(I.Indent) + IntToStr(Ord(I.Cut)) + IntToStr(Ord(lv.Items[0].Cut)));"
                     " Writeln(lv.GetNextItem(nil, sdAll, [isCut]).Caption);",
                     "31-17-1210\nhruška\n"},
                    {"W := lv.WorkAreas.Add; R.Left := 0; R.Top := 0; R.Right := 100; R.Bottom := 50; W.Rect := R;\r\n"
                     "W := lv.WorkAreas.Add; R.Left := 100; R.Right := 200; W.Rect := R; W.Color := $00FF00;\r\n"
                     "P.X := 150; P.Y := 10; lv.Items[0].Position := P; lv.Items[1].Left := 20; lv.Items[2].Top := 80;\r\n"
                     "Writeln(IntToStr(lv.WorkAreas.Count) + IntToStr(lv.Items[0].WorkArea) + IntToStr(lv.Items[1].WorkArea) +"
                     " IntToStr(lv.Items[2].WorkArea) + IntToStr(lv.WorkAreas[1].Rect.Right) + IntToStr(lv.Items[0].GetPosition.X));\r\n"
                     "lv.WorkAreas.Delete(0); Writeln(IntToStr(lv.WorkAreas.Count) + IntToStr(lv.Items[0].WorkArea) + IntToStr(W.Color));",
                     "210-1200150\n1065280\n"},
                    {"lv.WorkAreas.Clear;", "compile: "},
                    {"if (TListItems.Create(lv) = lv.Items) and (TListColumns.Create(lv) = lv.Columns) then Writeln('own');"
                     " Writeln(TListItems.Create(lv)[1].Caption);",
                     "own\nhruška\n"},
                    {"C := lv.Columns.Add; C.Caption := 'Cena'; C.Alignment := taRightJustify; C.Tag := 5; C.MinWidth := 40;"
                     " Writeln(IntToStr(Ord(C.Alignment)) + IntToStr(C.Tag) + IntToStr(C.MinWidth) + IntToStr(C.ImageIndex));"
                     " if (lv.Items[0].ListView = lv) and (lv.Items[0].Owner = lv.Items) then Writeln('owner');"
                     " lv.DropTarget := lv.Items[2]; Writeln(lv.DropTarget.Caption + IntToStr(Ord(lv.Items[2].DropTarget)) +"
                     " IntToStr(Ord(lv.Items[0].DropTarget)));",
                     "1540-1\nowner\nJahoda10\n"},
                    {"W := lv.WorkAreas[3];", "error: Index seznamu je mimo rozsah (3)."},
                    {"lv.IconOptions.AutoArrange := True; lv.IconOptions.Arrangement := iaLeft; lv.SmallImages := lv;\r\n"
                     "Writeln(IntToStr(Ord(lv.IconOptions.AutoArrange)) + IntToStr(Ord(lv.IconOptions.Arrangement)) +"
                     " IntToStr(Ord(lv.SmallImages = lv)) + IntToStr(Ord(lv.LargeImages = nil)));",
                     "1111\n"},
                });
}

TEST(ScriptListBindings, TheListViewsCanvasHotTrackStylesAndItemData) {
    auto form = Form("object frmL: TForm\n  object lv: TListView\n  end\nend\n");
    TGlueEngine engine(form.get());
    // Two fresh items for each case. Font and hot track styles belong to the view and not to the
    // items, so they stay set for the checks after the loop.
    const std::string fill = "var I: TListItem;\r\nbegin\r\nlv.Items.Clear; lv.Items.Add.Caption := 'Jablko'; lv.Items.Add.Caption := 'Hruška';\r\n";
    // 4000000000 does not fit a signed 32-bit number, so it shows that Data keeps the larger value
    // whole. An item whose Data was never set reads 0. In the last case the style left out of the
    // set must read as absent between the two that are in it.
    ExpectCases(engine, fill,
                {
                    {"lv.Items[1].Data := 4000000000; Writeln(IntToStr(lv.Items[1].Data) + ' ' + IntToStr(lv.Items[0].Data));",
                     "4000000000 0\n"},
                    {"Writeln(IntToStr(Ord(lv.Canvas.TextWidth('Jablko Jablko') > lv.Canvas.TextWidth('Jablko'))) +"
                     " IntToStr(Ord(lv.Canvas.TextHeight('J') > 0))); lv.Canvas.Font.Size := 14; Writeln(IntToStr(lv.Canvas.Font.Size));",
                     "11\n14\n"},
                    {"lv.HotTrackStyles := [htHandPoint, htUnderlineHot]; Writeln(IntToStr(Ord(htHandPoint in lv.HotTrackStyles)) +"
                     " IntToStr(Ord(htUnderlineCold in lv.HotTrackStyles)) + IntToStr(Ord(htUnderlineHot in lv.HotTrackStyles)));",
                     "101\n"},
                });
    auto* view = form->findChild<QTreeWidget*>("lv");
    ASSERT_NE(view, nullptr);
    // The hand belongs to htHandPoint in the last case. It is set on the viewport, the part of the
    // view the mouse moves over.
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // The canvas has no font of its own: the size given to it in the script is now the size of the
    // view's font.
    EXPECT_EQ(view->font().pointSize(), 14);
}

TEST(ScriptListBindings, ListViewEventsFollowSelectionEditingAndInsertedItems) {
    auto form = Form("object frmL: TForm\n  object lv: TListView\n  end\nend\n");
    auto* view = form->findChild<QTreeWidget*>("lv");
    ASSERT_NE(view, nullptr);
    TGlueEngine engine(form.get());
    // Items.Add calls OnInsert at once, so two items give two lines. Adding selects nothing, or
    // Sel would have printed as well. Editing refuses by the item's caption, and Edited changes
    // the text through its var parameter.
    ASSERT_EQ(engine.Run("procedure Sel(Sender: TObject; Item: TListItem; Selected: Boolean);\r\nbegin\r\n"
                         "  Writeln('select ' + Item.Caption + ' ' + IntToStr(Ord(Selected)));\r\nend;\r\n"
                         "procedure Ins(Sender: TObject; Item: TListItem);\r\nbegin\r\n  Writeln('insert');\r\nend;\r\n"
                         "procedure Editing(Sender: TObject; Item: TListItem; var AllowEdit: Boolean);\r\nbegin\r\n"
                         "  AllowEdit := Item.Caption <> 'pevná';\r\nend;\r\n"
                         "procedure Edited(Sender: TObject; Item: TListItem; var S: string);\r\nbegin\r\n"
                         "  S := S + '!';\r\nend;\r\nbegin\r\n"
                         "  lv.OnSelectItem := @Sel; lv.OnInsert := @Ins; lv.OnEditing := @Editing; lv.OnEdited := @Edited;\r\n"
                         "  lv.Items.Add.Caption := 'první'; lv.Items.Add.Caption := 'pevná';\r\nend."),
              "insert\ninsert\n");
    // Items of a tree widget are not editable by default. Both get the flag, so when the second
    // one refuses an editor, that can only be the script's answer.
    for (int i = 0; i < view->topLevelItemCount(); ++i) view->topLevelItem(i)->setFlags(view->topLevelItem(i)->flags() | Qt::ItemIsEditable);
    ShowForm(*form, *view, QSize(300, 200));
    StdOut().Text.clear();
    // Real clicks on the two items, so the events follow the view's own selection and not an
    // assignment from the script.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->topLevelItem(0)).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->topLevelItem(1)).center());
    // The second click gives two events, and their order counts: the old item is reported as left
    // before the new one is reported as selected.
    EXPECT_EQ(StdOut().Text, "select první 1\r\nselect první 0\r\nselect pevná 1\r\n");
    TypeIntoCell(*view, view->model()->index(0, 0), "jina");
    // The "!" is added by OnEdited after Enter, so the item has to store the handler's text and
    // not the typed one.
    EXPECT_EQ(view->topLevelItem(0)->text(0).toStdString(), "jina!");
    // OnEditing answers False for this caption, so no editor opens, TypeIntoCell returns without
    // typing, and the text stays as it was.
    TypeIntoCell(*view, view->model()->index(1, 0), "zmena");
    EXPECT_EQ(view->topLevelItem(1)->text(0).toStdString(), "pevná");
}

}  // namespace kx::script_glue_test
