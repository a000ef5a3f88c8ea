// The binding units over real objects: the form's mapping and check
// messages, the object select edit, the grid and the list view, INI files
// and code lists, and the string tree with its search helpers.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

#include "client/core/forms/data_mapping.h"
#include "client/ui/client_component_classes.h"
#include "client/ui/pickers/object_select_edit.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "common/xml/xml_document.h"
#include "script_binding_forms.h"
#include "support/temp_dir.h"

namespace kx::script_glue_test {

namespace {

// A filled form's mapping: property 7 (twice), relation 3.
const char* kMapping =
    "<FORM><MAPPING>"
    "<EDNAME source=\"PROPERTY.DATA\" key_id=\"7\" index=\"1\" title=\"Jm\u00e9no\"><DATA>Jana</DATA></EDNAME>"
    "<EDCOUNT source=\"PROPERTY.DATA\" key_id=\"7\" index=\"2\"><DATA>2</DATA></EDCOUNT>"
    "<CBFIRM source=\"RELATION.TARGET\" key_id=\"3\" index=\"1\"><TARGET_ID>0</TARGET_ID><OREL_ID>4</OREL_ID></CBFIRM>"
    "</MAPPING></FORM>";

}  // namespace

// The first Run only compiles Check and runs an empty main part, so "" means there was neither a
// compile message nor a run-time error. The compiled function stays in the engine and is then
// called from C++ with real mapping and message objects.
TEST(ScriptDataBindings, AnOnCheckValuesHandlerAddsItsErrorThroughTheMapping) {
    TGlueEngine engine;
    ASSERT_EQ(engine.Run("procedure Check(var Ok: Boolean; aMsgs: TCheckMsgs);\r\n"
                         "var M: TPropertyMapping;\r\nbegin\r\n"
                         "  M := aMsgs.Items[0].Source.Mappings.Props[7, 1];\r\n"
                         "  if M <> nil then aMsgs.AddError(M, 'Jméno chybí ' + IntToStr(M.Property_id));\r\n"
                         "  if aMsgs.Items[0].Source.Mappings.Props[7, 5] = nil then aMsgs.AddWarning(nil, 'žádná');\r\n"
                         "  Ok := False;\r\nend;\r\nbegin\r\nend."),
              "");
    XmlDocument doc = XmlDocument::LoadMemory(kMapping);
    TMappingList mappings;
    mappings.LoadFromXML(&doc, true);
    TCheckMsgs msgs(&mappings);
    // The script reaches the mappings through Items[0].Source.Mappings, so the list needs one
    // message with a source before Check runs. Without this one, Items[0] would have nothing to
    // lead from.
    msgs.AddWarning(&mappings.Items(0), "první");
    // The arguments follow Check's parameter order. Ok goes in as True so that the change to False
    // can be seen afterwards.
    TScriptValues args{TScriptValue::Bool(true), engine.Engine().Objects().Value(&msgs, {}, {}, false)};
    ASSERT_TRUE(engine.Engine().CallFunction("Check", args)) << engine.Engine().Error().message;
    // Ok is a var parameter, so the script's False comes back in the caller's own args vector.
    EXPECT_EQ(args[0].i, 0);
    // The three are the seeded warning, the error, and the warning the script adds only if
    // Props[7, 5] is nil. Property 7 has the indexes 1 and 2 alone, so that lookup must give nil
    // and not fail.
    ASSERT_EQ(msgs.Count(), 3);
    EXPECT_EQ(msgs.Items(1).SourceMsg, "Jméno chybí 7");
    EXPECT_EQ(msgs.Items(1).MsgType, chmError);
    // This compares pointers: the mapping that went through the script's variable M must come back
    // as the same object in the list.
    EXPECT_EQ(msgs.Items(1).Source, mappings.Props(7, 1));
    EXPECT_EQ(msgs.Items(2).MsgType, chmWarning);
}

TEST(ScriptDataBindings, MappingsAreFoundByControlInAnyCaseAndByKeys) {
    TGlueEngine engine;
    XmlDocument doc = XmlDocument::LoadMemory(kMapping);
    TMappingList mappings;
    mappings.LoadFromXML(&doc, true);
    // Show is only declared here. Its R is a global of the script, so it has to keep working when
    // the function is called after the main part has ended.
    ASSERT_EQ(engine.Run("var L: TMappingList; R: TRelationMapping;\r\n"
                         "procedure Show(aL: TMappingList);\r\nbegin\r\n"
                         "  Writeln(IntToStr(Ord(aL.ItemByControl['edName'] <> nil)) + IntToStr(Ord(aL.ItemByControl['EDNAME'] <> nil))"
                         " + IntToStr(Ord(aL.ItemByControl['nothing'] <> nil)));\r\n"
                         "  R := aL.Rels[3, 1]; Writeln(IntToStr(R.Relation_id) + ' ' + IntToStr(R.DataIndex));\r\n"
                         "  Writeln(IntToStr(aL.Count) + ' ' + aL.ControlNames[0]);\r\n"
                         "end;\r\nbegin\r\nend."),
              "");
    TScriptValues args{engine.Engine().Objects().Value(&mappings, {}, {}, false)};
    // CallFunction's output is read straight from the shared StdOut, so earlier text is cleared
    // first. Here the line ends are still CR LF, while the text Run returns has plain LF.
    StdOut().Text.clear();
    ASSERT_TRUE(engine.Engine().CallFunction("Show", args)) << engine.Engine().Error().message;
    EXPECT_EQ(StdOut().Text, "110\r\n3 1\r\n3 CBFIRM\r\n");
}

TEST(ScriptDataBindings, SelectedDataCopiesAllTwelveFields) {
    auto form = Form("object frmS: TForm\n  object soe: TSelectObjectEdit\n  end\nend\n");
    // Declared after the form, the engine is destroyed before it and so does not outlive the
    // window whose pointer it was given.
    TGlueEngine engine(form.get());
    auto* edit = form->findChild<TSelectObjectEdit*>("soe");
    ASSERT_NE(edit, nullptr);
    // Nothing has been picked, so all numbers are 0 and both names are empty. The numeric fields
    // are summed within their groups: six ids, two flags and two times, which with the two names
    // makes twelve. The sums show that each field can be read, not which field a value would land
    // in.
    EXPECT_EQ(engine.Run("var D: TBaseObjectData;\r\nD := soe.SelectedData;\r\n"
                         "Writeln(IntToStr(D.sol_id + D.object_id + D.parent_id + D.csol_id + D.class_id + D.icon_id) + '|' +"
                         " D.DisplayName + '|' + D.ObjectName + '|' + IntToStr(D.State_flag + D.System_Flag) + '|' +"
                         " FloatToStr(D.Last_Update + D.Located));\r\n"
                         "soe.DlgTitle := 'Vyber'; Writeln(soe.DlgTitle); soe.InitKey_ID := 12; Writeln(IntToStr(soe.InitKey_ID));"),
              "0|||0|0\nVyber\n12\n");
    // The events hold the script's functions; nil takes them away.
    EXPECT_EQ(engine.Run("function Allow(const db, id : Integer; const cdb, cid : Integer; const ObjName : String) : Boolean;\r\n"
                         "begin\r\n  Result := ObjName = 'ano';\r\nend;\r\n"
                         "procedure Cleared(Sender: TObject);\r\nbegin\r\n  Writeln('cleared');\r\nend;\r\nbegin\r\n"
                         "  soe.OnAllowNewObject := @Allow; soe.OnClearObject := @Cleared;\r\n"
                         "  if soe.OnAllowNewObject <> nil then Writeln('set');\r\nend."),
              "set\n");
    // The handler has to outlast the Run that set it: the control calls it from C++ after the
    // script's main part has finished.
    ASSERT_TRUE(edit->OnClearObject);
    StdOut().Text.clear();
    edit->OnClearObject(edit);
    EXPECT_EQ(StdOut().Text, "cleared\r\n");
    // Assigning nil must empty the C++ callback too, not just the value the script reads back,
    // hence the check on the edit below.
    EXPECT_EQ(engine.Run("soe.OnClearObject := nil; if soe.OnClearObject = nil then Writeln('gone');"), "gone\n");
    EXPECT_FALSE(edit->OnClearObject);
}

// Cells and Colors take the column first and the row second, while the Qt item() takes row, then
// column: Cells[1, 2] is item(2, 1).
TEST(ScriptListBindings, TheGridColoursRowsAndShowsOnlyItsOwnMembers) {
    auto form = Form("object frmG: TForm\n  object grd: TAdvStringGrid\n  end\nend\n");
    auto* grid = form->findChild<QTableWidget*>("grd");
    ASSERT_NE(grid, nullptr);
    TGlueEngine engine(form.get());
    // The output runs together without separators: 'b', 4 rows, then 255, the value of $0000FF.
    // RowColor[2] is read back through the cell's own colour in column 0.
    EXPECT_EQ(engine.Run("grd.ColCount := 3; grd.RowCount := 4; grd.Cells[1, 2] := 'b'; grd.RowColor[2] := $0000FF;\r\n"
                         "Writeln(grd.Cells[1, 2] + IntToStr(grd.RowCount) + IntToStr(grd.Colors[0, 2]));"),
              "b4255\n");
    // Script colours keep red in the lowest byte, so $0000FF is pure red and not blue as it would
    // be in RGB notation.
    EXPECT_EQ(grid->item(2, 0)->background().color(), QColor(255, 0, 0));
    // All three must fail at compile time: RowColor can be written but not read, Visible is not
    // declared for the grid, and TListView is unknown when $USES names only advgrid and forms.
    struct TCase {
        const char* text;
    } refused[] = {{"var C: Integer; C := grd.RowColor[2];"}, {"if grd.Visible then ;"},
                   {"{$USES advgrid, forms}\r\nvar L: TListView;"}};
    // rfind with position 0 finds only a match at the very start, so this tests the prefix and
    // leaves the rest of the compiler's message open.
    for (const TCase& c : refused) EXPECT_EQ(engine.Run(c.text).rfind("compile: [Error]", 0), 0u) << c.text;
}

TEST(ScriptListBindings, GridRowsAndColumnsMoveClearAndSelect) {
    auto form = Form("object frmG: TForm\n  object grd: TAdvStringGrid\n  end\nend\n");
    auto* grid = form->findChild<QTableWidget*>("grd");
    ASSERT_NE(grid, nullptr);
    TGlueEngine engine(form.get());
    // Three columns and three rows: a0 b0 c0 / a1 b1 c1 / a2 b2 c2.
    const std::string fill =
        "var R, C: Integer;\r\nbegin\r\ngrd.ColCount := 3; grd.RowCount := 3;\r\n"
        "for R := 0 to 2 do for C := 0 to 2 do grd.Cells[C, R] := Chr(Ord('a') + C) + IntToStr(R);\r\n";
    // Used only in the failure message below. A cell that has no item yet is shown as "-", since
    // item() returns null for it.
    const auto row = [&](int r) {
        std::string out;
        for (int c = 0; c < grid->columnCount(); ++c) out += (grid->item(r, c) ? grid->item(r, c)->text().toStdString() : "-") + " ";
        return out;
    };
    // In the first case row 0 becomes a2 b2 c2, then swapping columns 0 and 1 gives b2 a2 c2, so
    // the output is b2, a0, c1. In the second, two columns go in at 1 (a, empty, empty, b, c) and
    // column 0 goes out, leaving 4 with b0 in column 2. SelectRange takes column from, row from,
    // column to, row to; in SelectedText tabs part the cells and each row ends its line.
    struct TCase {
        std::string body, output;
    } cases[] = {
        {"grd.SwapRows(0, 2); grd.SwapColumns(0, 1); Writeln(grd.Cells[0, 0] + grd.Cells[1, 2] + grd.AllCells[2, 1]);",
         "b2a0c1\n"},
        {"grd.InsertCols(1, 2); grd.RemoveCols(0, 1); Writeln(IntToStr(grd.AllColCount) + grd.Cells[2, 0] + '[' +"
         " grd.Cells[0, 0] + ']');",
         "4b0[]\n"},
        {"grd.ClearRows(1, 1); grd.ClearCols(2, 1); Writeln(grd.Cells[0, 1] + '|' + grd.Cells[2, 0] + '|' + grd.Cells[1, 2]);",
         "||b2\n"},
        {"grd.SelectRange(0, 1, 1, 2); Writeln(IntToStr(grd.SelectedCellsCount) + IntToStr(Ord(grd.IsSelected(1, 1))) +"
         " IntToStr(Ord(grd.IsSelected(2, 1)))); Writeln(grd.SelectedText);",
         "410\na1\tb1\na2\tb2\n\n"},
        {"grd.RowSelect[1] := True; grd.ColSelect[2] := True; Writeln(IntToStr(grd.SelectedRowCount) +"
         " IntToStr(grd.SelectedRow[0]) + IntToStr(Ord(grd.RowSelect[1])) + IntToStr(Ord(grd.ColSelect[2])) +"
         " IntToStr(Ord(grd.ColSelect[0])));",
         "11110\n"},
        {"grd.Row := 1; grd.Col := 2; grd.CurrentCell := 'x'; Writeln(grd.Cells[2, 1] + IntToStr(grd.RealRow) +"
         " IntToStr(grd.RealCol));",
         "x12\n"},
        {"grd.ReadOnly[0, 0] := True; grd.Alignments[1, 0] := taCenter; grd.RowModified[2] := True;\r\n"
         "Writeln(IntToStr(Ord(grd.ReadOnly[0, 0])) + IntToStr(Ord(grd.ReadOnly[1, 0])) + IntToStr(Ord(grd.Alignments[1, 0])) +"
         " IntToStr(Ord(grd.Alignments[0, 0])) + IntToStr(Ord(grd.RowModified[2])) + IntToStr(Ord(grd.RowModified[1])));",
         "102010\n"},
        {"grd.AllColWidths[1] := 77; grd.RowFontColor[0] := $00FF00; Writeln(IntToStr(grd.AllColWidths[1]));", "77\n"},
        {"grd.SwapRows(0, 5);", "error: Buňka mřížky"},
    };
    for (const TCase& c : cases) {
        // One grid serves all the cases, and fill sets only its size and texts. Selection and row
        // 2's modified mark would carry over and change the counts of later cases, so they are
        // reset here.
        grid->clearSelection();
        grid->setProperty("kxRowModified2", false);
        const std::string out = engine.Run(fill + c.body + "\r\nend.");
        EXPECT_EQ(out.rfind(c.output, 0), 0u) << c.body << "\n" << out << "\n" << row(0) << "/" << row(1) << "/" << row(2);
    }
    // The colour comes from the RowFontColor case. The last case has since filled the grid again,
    // so rewriting the texts must leave the cell's colour in place.
    EXPECT_EQ(grid->item(0, 0)->foreground().color(), QColor(0, 255, 0));
    // item(0, 1) is the script's ReadOnly[1, 0], the right-hand neighbour of the cell made
    // read-only; that setting must not spread along the row.
    EXPECT_TRUE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
}

TEST(ScriptListBindings, TheListViewsItemsAreIndexedThroughTheirDefaultProperty) {
    auto form = Form("object frmL: TForm\n  object lv: TListView\n  end\nend\n");
    TGlueEngine engine(form.get());
    EXPECT_EQ(engine.Run("var I: TListItem;\r\n"
                         "I := lv.Items.Add; I.Caption := 'první'; I.SubItems.Add('a'); I.SubItems.Add('b');\r\n"
                         "lv.Items.Add.Caption := 'druhý';\r\n"
                         "Writeln(lv.Items[0].Caption + '|' + lv.Items[0].SubItems.Text + IntToStr(lv.Items.Count) + "
                         "IntToStr(lv.Items[1].Index));\r\n"
                         "lv.Items.Delete(0); Writeln(lv.Items[0].Caption); Writeln(I.Caption);"),
              "první|a\nb\n21\ndruhý\nerror: Invalid object: the TListItem was freed or deleted");
}

TEST(ScriptListBindings, TheListViewsColumnsSwitchesAndFocus) {
    auto form = Form("object frmL: TForm\n  object lv: TListView\n  end\nend\n");
    auto* view = form->findChild<QTreeWidget*>("lv");
    ASSERT_NE(view, nullptr);
    TGlueEngine engine(form.get());
    // Only the items are cleared, so columns and switches last from one case to the next.
    const std::string fill =
        "var I, J: TListItem; C: TListColumn;\r\nbegin\r\nlv.Items.Clear; I := lv.Items.Add; I.Caption := 'a';"
        " J := lv.Items.Add; J.Caption := 'c';\r\n";
    struct TCase {
        std::string body, output;
    } cases[] = {
        {"Writeln(IntToStr(lv.Columns.Count)); C := lv.Columns.Add; C.Caption := 'Jméno'; C.Width := 120;"
         " lv.Columns.Add.Caption := 'Město'; Writeln(IntToStr(lv.Columns.Count) + lv.Columns[0].Caption +"
         " lv.Column[1].Caption + IntToStr(lv.Columns[0].Width) + IntToStr(lv.Columns[1].Index));",
         "0\n2JménoMěsto1201\n"},
        {"lv.Items.Insert(1).Caption := 'b'; Writeln(lv.Items[1].Caption + IntToStr(lv.Items.IndexOf(J)) +"
         " IntToStr(lv.Items.Count));",
         "b23\n"},
        {"lv.Checkboxes := True; I.Checked := True; lv.Items.Add.Caption := 'd';\r\n"
         "Writeln(IntToStr(Ord(lv.Checkboxes)) + IntToStr(Ord(I.Checked)) + IntToStr(Ord(lv.Items[2].Checked)));",
         "110\n"},
        {"lv.ItemFocused := J; lv.Selected := I; Writeln(lv.ItemFocused.Caption + IntToStr(Ord(J.Focused)) +"
         " IntToStr(Ord(I.Focused)) + lv.Selected.Caption + IntToStr(lv.SelCount));",
         "c10a1\n"},
        {"lv.ViewStyle := vsReport; lv.RowSelect := True; lv.MultiSelect := True; lv.ReadOnly := True;\r\n"
         "Writeln(IntToStr(Ord(lv.ViewStyle)) + IntToStr(Ord(lv.RowSelect)) + IntToStr(Ord(lv.MultiSelect)) +"
         " IntToStr(Ord(lv.ReadOnly)) + IntToStr(Ord(lv.ShowColumnHeaders)));",
         "31111\n"},
        {"Writeln(lv.Columns[5].Caption);", "error: Index seznamu je mimo rozsah (5)."},
    };
    for (const TCase& c : cases) {
        const std::string out = engine.Run(fill + c.body + "\r\nend.");
        EXPECT_EQ(out.rfind(c.output, 0), 0u) << c.body << "\n" << out;
    }
    // These checks look at the Qt widget itself after all cases: the header text was set by the
    // first case, the extended selection by MultiSelect in the fifth.
    EXPECT_FALSE(view->isHeaderHidden());
    EXPECT_EQ(view->headerItem()->text(0).toStdString(), "Jméno");
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST(ScriptListBindings, PageControlsSwitchAndNameTheirSheets) {
    auto form = Form("object frmP: TForm\n  object pc: TPageControl\n    object ts1: TTabSheet\n      Caption = 'Jedna'\n"
                     "    end\n    object ts2: TTabSheet\n      Caption = 'Dva'\n    end\n  end\nend\n");
    TGlueEngine engine(form.get());
    // Member names are written in capitals to show that case does not matter. After the switch to
    // index 1 the active sheet is Dva. Then ts2 is hidden while it is the active one and ts1 is
    // activated: the index is 0, TABVISIBLE 0, and the hidden sheet keeps its PAGEINDEX of 1.
    EXPECT_EQ(engine.Run("pc.ACTIVEPAGEINDEX := 1; Writeln(IntToStr(pc.PAGECOUNT) + pc.ACTIVEPAGE.CAPTION + pc.PAGES[0].CAPTION);\r\n"
                         "ts1.CAPTION := 'První'; ts2.TABVISIBLE := False; pc.ACTIVEPAGE := ts1;\r\n"
                         "Writeln(pc.PAGES[0].CAPTION + IntToStr(pc.ACTIVEPAGEINDEX) + IntToStr(Ord(ts2.TABVISIBLE)) + "
                         "IntToStr(ts2.PAGEINDEX));"),
              "2DvaJedna\nPrvní001\n");
}

TEST(ScriptIniBindings, AnInMemoryFileIsWrittenOnUpdateAndReadThroughItsBaseClass) {
    test::TempDir dir;
    const std::string file = (dir / "nastaveni.ini").string();
    TGlueEngine engine;
    // 'early' must not appear, because the writes stay in memory until UpdateFile. C reads the
    // first value from the memory file through the base class; the second comes from a new
    // TIniFile, so it has to be on disk by then.
    EXPECT_EQ(engine.Run("var M: TMemIniFile; C: TCustomIniFile;\r\n"
                         "M := TMemIniFile.Create('" + file + "');\r\n"
                         "M.WriteInteger('Okno', 'Sirka', 640); M.WriteString('Okno', 'Nazev', 'Hlavní');\r\n"
                         "if FileExists('" + file + "') then Writeln('early');\r\n"
                         "M.UpdateFile; C := M; Writeln(IntToStr(C.ReadInteger('Okno', 'Sirka', 0)));\r\n"
                         "C := TIniFile.Create('" + file + "'); Writeln(C.ReadString('Okno', 'Nazev', '?'));"),
              "640\nHlavní\n");
    // A parser independent of the bindings reads the file, so a matching mistake in writing and
    // reading cannot hide. Setting optionxform to str keeps the case of the keys, which
    // configparser would otherwise turn to lower case.
    QProcess python;
    python.start("python3", {"-c", "import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
                                   "c.read(sys.argv[1], encoding='utf-8'); print(c['Okno']['Sirka'])",
                             QString::fromStdString(file)});
    // waitForFinished also returns false if the process could not start, so the test fails on a
    // machine without python3.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed().toStdString(), "640");
}

TEST(ScriptIniBindings, CodeListsReportTheirStampsAndIndexTheirRootValues) {
    TGlueEngine engine;
    // Adding type 12 a second time must return the list already there. The saved state has a
    // leading comma and quotes, the prefix joined to the type number, and four decimals for the
    // seconds: 123 ms is written as .1230. A list marked Dummy is left out, hence the empty
    // brackets.
    EXPECT_EQ(engine.Run("var R: TRegLists; L: TRegList; V: TRegListValue;\r\n"
                         "R := TRegLists.Create;\r\n"
                         "if R.getRegTypeID(12) = nil then Writeln('none');\r\n"
                         "L := R.addRegTypeID(12); if R.addRegTypeID(12) = L then Writeln('same');\r\n"
                         "V := L.AppendValue('1', '', 0, 'A', 'Alfa', '', '', 0, 0, 0, '', '');\r\n"
                         "L.LAST_UPDATE := EncodeDate(2020, 1, 2) + EncodeTime(3, 4, 5, 123);\r\n"
                         "Writeln(R.SaveStateToParams('rl_')); Writeln(L[0].NAME);\r\n"
                         "L.Dummy := True; Writeln('[' + R.SaveStateToParams('rl_') + ']');"),
              "none\nsame\n,\"rl_12=2020-01-02 03:04:05.1230\"\nAlfa\n[]\n");
}

TEST_F(ScriptTreeBindings, SearchNodeFindsFromTheTopAndSearchNodeNextFromItsNode) {
    // The search order is Alpha, A1, A11, Beta, Bet. One letter starts after the given node and
    // wraps round: 'B' gives Bet from Beta, and Beta from Bet. Longer text tries the given node
    // first, so 'Be' from Beta stays there. Empty text finds nothing and leaves the focus alone.
    // With isNone SearchNode returns 0, while SearchNodeNext, given 'x', hands back the node it
    // started from.
    struct TCase {
        const char* body;
        const char* output;
    } cases[] = {
        {"N := vst.SearchNode('Be'); Writeln(T(N) + ' ' + vst.SearchBuffer + ' ' + IntToStr(Ord(vst.Selected[N])));",
         "Beta Be 1\n"},
        {"vst.FocusedNode := C; N := vst.SearchNode(''); Writeln(T(N) + ' ' + T(vst.FocusedNode));", "0 Bet\n"},
        {"Writeln(T(vst.SearchNodeNext('B', B)) + ' ' + T(vst.SearchNodeNext('B', C)));", "Bet Beta\n"},
        {"Writeln(T(vst.SearchNodeNext('Be', B)) + ' ' + T(vst.SearchNodeNext('Alpha', A)));", "Beta Alpha\n"},
        {"Writeln(T(vst.SearchNodeNext('A', A)));", "A1\n"},
        {"vst.IncrementalSearch := isNone; Writeln(IntToStr(Ord(vst.IncrementalSearch)) + ' ' + T(vst.SearchNode('Be')) + ' ' +"
         " T(vst.SearchNodeNext('x', C)));",
         "1 0 Bet\n"},
    };
    for (const TCase& c : cases) {
        // The search mode belongs to the tree, which all cases share, and the opening vst.Clear is
        // there for the nodes. The reset keeps a case that sets isNone from affecting others.
        tree_->setProperty("kxIncrementalSearch", 0);
        EXPECT_EQ(Run(c.body), c.output) << c.body;
    }
}

TEST_F(ScriptTreeBindings, CollapseTreeByLevelsAndTheParentTest) {
    // Level 1 collapses Alpha, and the selection moves from the now hidden A11 up to Alpha. Level
    // 2 leaves Alpha open and closes A1. FullExpand and GetLast take 0 for the whole tree, so
    // GetLast(0) is Bet and GetLast(A) is A11. Nodes reach the script as plain numbers: an
    // invented one such as 123456, or A11 after its parent was deleted, must give an error and not
    // be followed as a pointer.
    struct TCase {
        const char* body;
        const char* output;
    } cases[] = {
        {"vst.Expanded[A] := True; vst.Expanded[A1] := True; vst.Selected[A11] := True; MACRO_CollapseTree(vst, 1);\r\n"
         "Writeln(IntToStr(Ord(vst.Expanded[A])) + ' ' + T(vst.FocusedNode) + IntToStr(Ord(vst.Selected[A])));",
         "0 Alpha1\n"},
        {"MACRO_CollapseTree(vst, 2); Writeln(IntToStr(Ord(vst.Expanded[A])) + IntToStr(Ord(vst.Expanded[A1])) + ' ' +"
         " T(vst.FocusedNode));",
         "10 0\n"},
        {"Writeln(IntToStr(Ord(vst.intTestNodeParent(A))) + IntToStr(Ord(vst.intTestNodeParent(0))) +"
         " IntToStr(Ord(vst.intTestNodeParent(A11))) + IntToStr(Ord(vst.intTestNodeParent(vst.RootNode))));",
         "1111\n"},
        {"if TreeFromNode(A11) = vst then Writeln('vst');", "vst\n"},
        {"vst.FullExpand(0); Writeln(IntToStr(Ord(vst.Expanded[A])) + IntToStr(Ord(vst.Expanded[A1])) + T(vst.GetLast(0)) +"
         " T(vst.GetLast(A))); vst.FullCollapse(A); Writeln(IntToStr(Ord(vst.Expanded[A1])));",
         "11BetA11\n0\n"},
        {"vst.CheckState[B] := csCheckedNormal; Writeln(IntToStr(Ord(vst.CheckState[B])) + IntToStr(Ord(vst.CheckState[C])));",
         "20\n"},
        {"TreeFromNode(0);", "error: Node must not be nil."},
        {"Writeln(T(123456));", "error: Neplatný uzel: 123456"},
        {"vst.DeleteNode(A1, True); Writeln(T(A11));", "error: Neplatný uzel"},
    };
    for (const TCase& c : cases) {
        const std::string out = Run(c.body);
        // Only the start is compared, because the message for a deleted node goes on with a number
        // that is not known beforehand.
        EXPECT_EQ(out.rfind(c.output, 0), 0u) << c.body << "\n" << out;
    }
}

TEST_F(ScriptTreeBindings, WalkingSelectionAndChildrenOfNodes) {
    // GetPrevious goes to the deepest last node of the branch before, so Beta's is A11.
    // AbsoluteIndex counts collapsed nodes too: Alpha 0, A11 2, Bet 4. A node is not its own
    // parent. If a parent and its child are both selected, deleting must cope with the child going
    // along with the parent, and GetSortedSelection(True) drops the child: 2 nodes of 3, with Bet
    // second. VisibleCount is 3 while collapsed, 4 with Alpha open, and 3 again once Beta is
    // hidden.
    struct TCase {
        const char* body;
        const char* output;
    } cases[] = {
        {"Writeln(T(vst.GetPrevious(B)) + ' ' + T(vst.GetPrevious(A)) + ' ' + T(vst.GetLastChild(0)) + ' ' +"
         " T(vst.GetLastChild(A)) + ' ' + T(vst.GetLastChild(B)));",
         "A11 0 Bet A1 0\n"},
        {"vst.Selected[A1] := True; vst.Selected[C] := True; Writeln(T(vst.GetNextSelected(A)) + ' ' +"
         " T(vst.GetNextSelected(A1)) + ' ' + T(vst.GetNextSelected(C)));",
         "A1 Bet 0\n"},
        {"Writeln(IntToStr(vst.AbsoluteIndex(A)) + IntToStr(vst.AbsoluteIndex(A11)) + IntToStr(vst.AbsoluteIndex(C)));",
         "024\n"},
        {"Writeln(IntToStr(Ord(vst.HasAsParent(A11, A))) + IntToStr(Ord(vst.HasAsParent(A, A11))) +"
         " IntToStr(Ord(vst.HasAsParent(A, A))) + IntToStr(Ord(vst.HasChildren[A1])) + IntToStr(Ord(vst.HasChildren[B])));",
         "10010\n"},
        {"vst.DeleteChildren(A, True); Writeln(IntToStr(vst.ChildCount[A]) + ' ' + IntToStr(vst.TotalCount));", "0 3\n"},
        {"vst.SelectAll(False); Writeln(IntToStr(vst.SelectedCount)); vst.DeleteSelectedNodes; Writeln(IntToStr(vst.TotalCount));",
         "5\n0\n"},
        {"vst.Selected[A1] := True; vst.Selected[A] := True; vst.DeleteSelectedNodes; Writeln(T(vst.GetFirst));", "Beta\n"},
        {"vst.ToggleNode(A); Writeln(IntToStr(Ord(vst.Expanded[A]))); vst.ToggleNode(A); Writeln(IntToStr(Ord(vst.Expanded[A])));",
         "1\n0\n"},
        {"vst.BeginUpdate; vst.Text[B, 0] := 'Gama'; vst.EndUpdate; Writeln(T(B) + IntToStr(Ord(vst.IsEditing)));", "Gama0\n"},
        {"vst.Selected[A1] := True; vst.Selected[A] := True; vst.Selected[C] := True; Writeln(IntToStr(Length("
         "vst.GetSortedSelection(False))) + IntToStr(Length(vst.GetSortedSelection(True))) + T(vst.GetSortedSelection(True)[1]));",
         "32Bet\n"},
        {"Writeln(T(vst.GetFirstVisible) + IntToStr(vst.VisibleCount)); vst.Expanded[A] := True; vst.IsVisible[B] := False;"
         " Writeln(IntToStr(vst.VisibleCount));",
         "Alpha3\n3\n"},
        {"vst.SortTree(0, sdDescending, False); Writeln(T(vst.GetFirst) + T(vst.GetNextSibling(vst.GetFirst)));"
         " vst.Sort(0, 0, sdAscending, False); Writeln(T(vst.GetFirst));",
         "BetaBet\nAlpha\n"},
        {"vst.GetPrevious(0);", "error: Node must not be nil."},
    };
    for (const TCase& c : cases) {
        const std::string out = Run(c.body);
        EXPECT_EQ(out.rfind(c.output, 0), 0u) << c.body << "\n" << out;
    }
}

}  // namespace kx::script_glue_test
