// The binding units over real objects: the form's mapping and check
// messages, the object select edit, the grid and the list view, INI files
// and code lists, and the string tree with its search helpers.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTableWidget>
#include <QWidget>

#include "client/core/forms/data_mapping.h"
#include "client/ui/client_component_classes.h"
#include "client/ui/pickers/object_select_edit.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "common/xml/xml_document.h"
#include "script_glue_test_engine.h"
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

std::unique_ptr<QWidget> Form(const std::string& text) {
    RegisterClientComponentClasses();
    auto form = std::make_unique<QWidget>();
    LoadComponentText(form.get(), text);
    return form;
}

}  // namespace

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
    msgs.AddWarning(&mappings.Items(0), "první");
    TScriptValues args{TScriptValue::Bool(true), engine.Engine().Objects().Value(&msgs, {}, {}, false)};
    ASSERT_TRUE(engine.Engine().CallFunction("Check", args)) << engine.Engine().Error().message;
    EXPECT_EQ(args[0].i, 0);
    ASSERT_EQ(msgs.Count(), 3);
    EXPECT_EQ(msgs.Items(1).SourceMsg, "Jméno chybí 7");
    EXPECT_EQ(msgs.Items(1).MsgType, chmError);
    EXPECT_EQ(msgs.Items(1).Source, mappings.Props(7, 1));
    EXPECT_EQ(msgs.Items(2).MsgType, chmWarning);
}

TEST(ScriptDataBindings, MappingsAreFoundByControlInAnyCaseAndByKeys) {
    TGlueEngine engine;
    XmlDocument doc = XmlDocument::LoadMemory(kMapping);
    TMappingList mappings;
    mappings.LoadFromXML(&doc, true);
    ASSERT_EQ(engine.Run("var L: TMappingList; R: TRelationMapping;\r\n"
                         "procedure Show(aL: TMappingList);\r\nbegin\r\n"
                         "  Writeln(IntToStr(Ord(aL.ItemByControl['edName'] <> nil)) + IntToStr(Ord(aL.ItemByControl['EDNAME'] <> nil))"
                         " + IntToStr(Ord(aL.ItemByControl['nothing'] <> nil)));\r\n"
                         "  R := aL.Rels[3, 1]; Writeln(IntToStr(R.Relation_id) + ' ' + IntToStr(R.DataIndex));\r\n"
                         "  Writeln(IntToStr(aL.Count) + ' ' + aL.ControlNames[0]);\r\n"
                         "end;\r\nbegin\r\nend."),
              "");
    TScriptValues args{engine.Engine().Objects().Value(&mappings, {}, {}, false)};
    StdOut().Text.clear();
    ASSERT_TRUE(engine.Engine().CallFunction("Show", args)) << engine.Engine().Error().message;
    EXPECT_EQ(StdOut().Text, "110\r\n3 1\r\n3 CBFIRM\r\n");
}

TEST(ScriptDataBindings, SelectedDataCopiesAllTwelveFields) {
    auto form = Form("object frmS: TForm\n  object soe: TSelectObjectEdit\n  end\nend\n");
    TGlueEngine engine(form.get());
    auto* edit = form->findChild<TSelectObjectEdit*>("soe");
    ASSERT_NE(edit, nullptr);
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
    ASSERT_TRUE(edit->OnClearObject);
    StdOut().Text.clear();
    edit->OnClearObject(edit);
    EXPECT_EQ(StdOut().Text, "cleared\r\n");
    EXPECT_EQ(engine.Run("soe.OnClearObject := nil; if soe.OnClearObject = nil then Writeln('gone');"), "gone\n");
    EXPECT_FALSE(edit->OnClearObject);
}

TEST(ScriptListBindings, TheGridColoursRowsAndShowsOnlyItsOwnMembers) {
    auto form = Form("object frmG: TForm\n  object grd: TAdvStringGrid\n  end\nend\n");
    auto* grid = form->findChild<QTableWidget*>("grd");
    ASSERT_NE(grid, nullptr);
    TGlueEngine engine(form.get());
    EXPECT_EQ(engine.Run("grd.ColCount := 3; grd.RowCount := 4; grd.Cells[1, 2] := 'b'; grd.RowColor[2] := $0000FF;\r\n"
                         "Writeln(grd.Cells[1, 2] + IntToStr(grd.RowCount) + IntToStr(grd.Colors[0, 2]));"),
              "b4255\n");
    EXPECT_EQ(grid->item(2, 0)->background().color(), QColor(255, 0, 0));
    struct TCase {
        const char* text;
    } refused[] = {{"var C: Integer; C := grd.RowColor[2];"}, {"if grd.Visible then ;"},
                   {"{$USES advgrid, forms}\r\nvar L: TListView;"}};
    for (const TCase& c : refused) EXPECT_EQ(engine.Run(c.text).rfind("compile: [Error]", 0), 0u) << c.text;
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

TEST(ScriptListBindings, PageControlsSwitchAndNameTheirSheets) {
    auto form = Form("object frmP: TForm\n  object pc: TPageControl\n    object ts1: TTabSheet\n      Caption = 'Jedna'\n"
                     "    end\n    object ts2: TTabSheet\n      Caption = 'Dva'\n    end\n  end\nend\n");
    TGlueEngine engine(form.get());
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
    EXPECT_EQ(engine.Run("var M: TMemIniFile; C: TCustomIniFile;\r\n"
                         "M := TMemIniFile.Create('" + file + "');\r\n"
                         "M.WriteInteger('Okno', 'Sirka', 640); M.WriteString('Okno', 'Nazev', 'Hlavní');\r\n"
                         "if FileExists('" + file + "') then Writeln('early');\r\n"
                         "M.UpdateFile; C := M; Writeln(IntToStr(C.ReadInteger('Okno', 'Sirka', 0)));\r\n"
                         "C := TIniFile.Create('" + file + "'); Writeln(C.ReadString('Okno', 'Nazev', '?'));"),
              "640\nHlavní\n");
    QProcess python;
    python.start("python3", {"-c", "import configparser,sys; c=configparser.ConfigParser(); c.optionxform=str; "
                                   "c.read(sys.argv[1], encoding='utf-8'); print(c['Okno']['Sirka'])",
                             QString::fromStdString(file)});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed().toStdString(), "640");
}

TEST(ScriptIniBindings, CodeListsReportTheirStampsAndIndexTheirRootValues) {
    TGlueEngine engine;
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

class ScriptTreeBindings : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = Form("object frmT: TForm\n  object vst: TVirtualStringTree\n  end\nend\n");
        tree_ = form_->findChild<TVirtualStringTree*>("vst");
        ASSERT_NE(tree_, nullptr);
        engine_ = std::make_unique<TGlueEngine>(form_.get());
    }
    void TearDown() override { engine_.reset(); }

    // Alpha, Beta, Bet on top; Alpha holds A1, which holds A11.
    std::string Run(const std::string& body) {
        return engine_->Run("var A, B, C, A1, A11, N: PVirtualNode;\r\n"
                            "function T(X: PVirtualNode): string;\r\nbegin\r\n"
                            "  if X = 0 then Result := '0' else Result := vst.Text[X, 0];\r\nend;\r\nbegin\r\n"
                            "vst.Clear; A := vst.AddChild(0, 0); vst.Text[A, 0] := 'Alpha'; B := vst.AddChild(0, 0);\r\n"
                            "vst.Text[B, 0] := 'Beta'; C := vst.AddChild(0, 0); vst.Text[C, 0] := 'Bet';\r\n"
                            "A1 := vst.AddChild(A, 0); vst.Text[A1, 0] := 'A1'; A11 := vst.AddChild(A1, 0);\r\n"
                            "vst.Text[A11, 0] := 'A11';\r\n" +
                            body + "\r\nend.");
    }

    std::unique_ptr<QWidget> form_;
    TVirtualStringTree* tree_ = nullptr;
    std::unique_ptr<TGlueEngine> engine_;
};

TEST_F(ScriptTreeBindings, SearchNodeFindsFromTheTopAndSearchNodeNextFromItsNode) {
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
        tree_->setProperty("kxIncrementalSearch", 0);
        EXPECT_EQ(Run(c.body), c.output) << c.body;
    }
}

TEST_F(ScriptTreeBindings, CollapseTreeByLevelsAndTheParentTest) {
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
        {"Writeln(T(123456));", "error: Invalid node: 123456"},
        {"vst.DeleteNode(A1, True); Writeln(T(A11));", "error: Invalid node"},
    };
    for (const TCase& c : cases) {
        const std::string out = Run(c.body);
        EXPECT_EQ(out.rfind(c.output, 0), 0u) << c.body << "\n" << out;
    }
}

}  // namespace kx::script_glue_test
