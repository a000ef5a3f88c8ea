// The script functions of a user form offscreen, run by scripts of the
// form's own engine: the file dialogs (answered by the test), special
// frames on a panel, the template's XML, refresh events both ways, grid
// change marks, template files to upload, the places of a link picker, the
// drags a link control accepts, and the file references that open only
// documents.
#include "ufd_functions_fixture.h"

#include <QImage>
#include <QTimer>

#include <algorithm>

#include "client/core/session/refresh_manager.h"
#include "client/ui/records_mime_data.h"
#include "client/ui/userforms/functions/ufd_bound_rows.h"
#include "client/ui/userforms/functions/ufd_link_targets.h"
#include "client/ui/userforms/functions/ufd_refresh_events.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"

namespace kx {
namespace ufd_script_functions_test {

TEST_F(FormScriptFunctions, SelectFilesLeavesExactlyTheChosenNamesAndACancelLeavesTheListAlone) {
    // Reading L[0] and L[2] needs three names, so the script looks at the count first; the second
    // run, after a cancel, has none. EDFILE is therefore written in the first run alone.
    const char* script =
        "var L: TStringList; ok: Boolean;\n"
        "begin\n"
        "  L := TStringList.Create;\n"
        "  ok := SelectFiles(L, 'Texty|*.txt');\n"
        "  if ok then EDA.Text := 'yes' else EDA.Text := 'no';\n"
        "  EDB.Text := IntToStr(L.Count);\n"
        "  if L.Count > 0 then EDFILE.Text := L[0] + ';' + L[2];\n"
        "  L.Free;\n"
        "end.";
    // The test form answers its file dialogs from this list, and an empty list stands for a
    // cancel.
    form->chosen = {"/tmp/a.txt", "/tmp/b.txt", "/tmp/c.txt"};
    Run(script);
    EXPECT_EQ(Text("EDA"), "yes");
    EXPECT_EQ(Text("EDB"), "3");
    EXPECT_EQ(Text("EDFILE"), "/tmp/a.txt;/tmp/c.txt");
    EXPECT_TRUE(form->multiSelect);
    ASSERT_EQ(form->dialogFilters.size(), 1u);
    // rfind with position 0 is a test of the beginning of the text. The bar after the script's own
    // filter shows that the filter is ended properly and that more may follow it.
    EXPECT_EQ(form->dialogFilters[0].rfind("Texty|*.txt|", 0), 0u) << form->dialogFilters[0];

    form->chosen.clear();
    Run(script);
    EXPECT_EQ(Text("EDA"), "no");
    EXPECT_EQ(Text("EDB"), "0");
}

TEST_F(FormScriptFunctions, SelectFileAndSelectFileToSavePutTheChoiceIntoTheVariable) {
    // The variable starts as 'x' in the first call, so the choice has to replace the old value and
    // not be added to it. Each edit is written when its function returns True, so a wrong result
    // leaves the edit without the name.
    form->chosen = {"/tmp/zvoleny.pdf"};
    Run("var N: string; begin N := 'x'; if SelectFile(N, '') then EDA.Text := N; "
        "N := ''; if SelectFileToSave(N, 'PDF|*.pdf') then EDB.Text := N; end.");
    EXPECT_EQ(Text("EDA"), "/tmp/zvoleny.pdf");
    EXPECT_EQ(Text("EDB"), "/tmp/zvoleny.pdf");
}

TEST_F(FormScriptFunctions, UpdateSpecialFrameOnAPanelPutsAFrameOfTheFilesFormatInIt) {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const fs::path image = dir / "obrazek.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(image.string())));
    Run("begin UpdateSpecialFrame('P', '" + image.string() + "'); end.");
    // The frame takes over the name P, and the panel that holds it is found as _P from then on.
    // Scripts that refer to P therefore reach the frame.
    auto* panel = form->findChild<QWidget*>("_P");
    ASSERT_NE(panel, nullptr);
    auto* frame = panel->findChild<QWidget*>("P");
    ASSERT_NE(frame, nullptr);
    // The class is compared by its meta-object name, namespace included, so the frame's own header
    // is not needed here.
    EXPECT_STREQ(frame->metaObject()->className(), "kx::TfrmDocImage");

    // A text file on P (now the frame) takes the place of the image frame.
    const fs::path text = dir / "text.txt";
    test::WriteFile(text, "řádek\n");
    Run("begin UpdateSpecialFrame('P', '" + text.string() + "'); end.");
    // Runs the events queued by the replacement before the panel is searched again.
    QCoreApplication::processEvents();
    auto* replaced = panel->findChild<QWidget*>("P");
    ASSERT_NE(replaced, nullptr);
    EXPECT_STREQ(replaced->metaObject()->className(), "kx::TfrmDocText");
    // The name P belongs to the frame by now. The second call must recognise that and keep the
    // existing panel _P; treating the frame as a new panel would leave something named __P.
    EXPECT_EQ(form->findChild<QWidget*>("__P"), nullptr);
}

TEST_F(FormScriptFunctions, GetFormXslDataGivesTheFirstMatchAndNothingForAPathThatMatchesNothing) {
    // The last path has an unclosed bracket and so is not a valid expression. It has to give the
    // same empty text as a path without a match, with no script error. The first case leaves Adam
    // in EDB, so the empty answer after it must really be written.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"FORM/MAPPING/EDA/NAME", "Adam"}, {"FORM/MAPPING/NOTHING", ""}, {"FORM/MAPPING/[", ""}};
    for (const auto& [path, expected] : cases) {
        Run("begin EDB.Text := GetFormXSLData('" + path + "'); end.");
        EXPECT_EQ(Text("EDB"), expected) << path;
    }
}

TEST_F(FormScriptFunctions, FireRefreshEventAnnouncesTheKindOfTheOperationsFirstLetter) {
    std::vector<TDataKey> heard;
    int marker = 0;
    // The address of marker serves as the listener's identity and is needed again to remove it.
    // Events from other senders are not recorded, so the two expected entries come from the form
    // itself.
    bus.AddListener(&marker, [&](const TRefreshEvent& event, int, int& status) {
        if (event.Sender == form.get()) heard.push_back(event.Key);
        status = 1;
    });
    Run("begin FireRefreshEvent(1, 42, 'delete'); FireRefreshEvent(0, 0, ''); end.");
    // The callback holds references to local variables, so it is removed before they go out of
    // scope.
    bus.RemoveListener(&marker);
    ASSERT_EQ(heard.size(), 2u);
    // The word delete gives kind 5 with the one key 42. The call with zero ids and an empty
    // operation gives kind 1 and no key at all, not a key with ID 0.
    EXPECT_EQ(heard[0].Kind, 5);
    ASSERT_EQ(heard[0].Keys.size(), 1u);
    EXPECT_EQ(heard[0].Keys[0].ID, 42);
    EXPECT_EQ(heard[1].Kind, 1);
    EXPECT_TRUE(heard[1].Keys.empty());

    // Upper and lower case count alike, as Create and d show. An unknown letter and an empty
    // operation both fall back to kind 1.
    const std::vector<std::pair<std::string, int>> kinds = {{"Create", 4}, {"d", 5}, {"edit", 3}, {"Move", 7},
                                                             {"new", 6},   {"x", 1}, {"", 1}};
    for (const auto& [operation, kind] : kinds) EXPECT_EQ(UfdRefreshDataKind(operation), kind) << operation;
}

TEST_F(FormScriptFunctions, OnRefreshEventHearsABroadcastAndAHandlerThatStaysBusyIsDroppedAtLast) {
    // The script has ended by the time the events arrive, so the handler must stay callable after
    // its run. It reports every ID except 13 as handled and adds one x to EDB per call, which
    // makes the length of that text the number of deliveries.
    Run("procedure Heard(aSender: TObject; aSenderType, aDb, aID: Integer; var Handled: Boolean);\n"
        "begin\n"
        "  EDA.Text := IntToStr(aDb) + ',' + IntToStr(aID);\n"
        "  EDB.Text := EDB.Text + 'x';\n"
        "  Handled := aID <> 13;\n"
        "end;\n"
        "begin SelfEx.ONREFRESHEVENT := @Heard; EDB.Text := ''; end.");
    int marker = 0;
    TRefreshEvent event;
    // The sender is an address other than the form's, so the event counts as coming from
    // elsewhere.
    event.Sender = &marker;
    event.SenderType = rstWindow;
    event.Key = TDataKey::ForKeys(nullptr, {TRPL_KEY{1, 7}}, 1);
    bus.Broadcast(event);
    EXPECT_EQ(Text("EDA"), "1,7");
    EXPECT_EQ(Text("EDB"), "x");

    // Busy for ever: delivered again a bounded number of times, then dropped.
    QTimer ticks;
    // Gives the event loop something to wake up for every 5 ms while the busy event is being
    // delivered again.
    ticks.start(5);
    // Removes the x of the first event, so the count starts from zero.
    form->findChild<QLineEdit*>("EDB")->clear();
    event.Key = TDataKey::ForKeys(nullptr, {TRPL_KEY{1, 13}}, 1);
    bus.Broadcast(event);
    // One x for each delivery: the handler must be called exactly kUfdRefreshDeliveries times,
    // neither given up early nor called once more.
    EXPECT_EQ(Text("EDB"), std::string(kUfdRefreshDeliveries, 'x'));
    // After the event is dropped, nothing may remain queued for a later attempt.
    EXPECT_TRUE(form->RefreshDeliveries.empty());
}

TEST_F(FormScriptFunctions, SetGridCellModifiedKindThreeOverOneStoresThreeAndOneOverThreeKeepsThree) {
    // The two orders are tried on different rows so that neither result can hide the other. The
    // third argument is the row: the cells set with 1, 1 and 1, 2 are read back through rows 1 and
    // 2. Kind 3 wins whichever mark comes first.
    Run("var K: Integer;\n"
        "begin\n"
        "  SetGridCellModified(GRID, 1, 1, 1); SetGridCellModified(GRID, 1, 1, 3);\n"
        "  GetGridRowModified(GRID, 1, K); EDA.Text := IntToStr(K);\n"
        "  SetGridCellModified(GRID, 1, 2, 3); SetGridCellModified(GRID, 1, 2, 1);\n"
        "  GetGridRowModified(GRID, 2, K); EDB.Text := IntToStr(K);\n"
        "end.");
    EXPECT_EQ(Text("EDA"), "3");
    EXPECT_EQ(Text("EDB"), "3");
}

TEST_F(FormScriptFunctions, GetUploadTemplateParamsQuotesEveryValueSoNoneAddsAParameter) {
    const fs::path file = dir / "dotaz.qry";
    // The location holds a quotation mark, a comma and something that looks like a parameter. Put
    // in unquoted, a",x=1 would split at the comma and add a fourth item x=1; the comma in u,v
    // would do the same. The query's name is not among the parameters.
    test::WriteFile(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERY name=\"q\" "
                          "location=\"a&quot;,x=1\" user=\"u,v\" attr=\"2\"><SQL/></QUERY>");
    // The false: prefix makes a failed call visible in the text that is checked below.
    Run("var D, Prm: string; begin if GetUploadTemplateParams('" + file.string() +
        "', D, Prm) then EDA.Text := Prm else EDA.Text := 'false:' + Prm; EDB.Text := IntToStr(Length(D)); end.");
    const std::string params = Text("EDA");
    const StringList items = SplitCommaQuoted(params);
    ASSERT_EQ(items.size(), 3u) << params;
    EXPECT_EQ(items[0], "location=a\",x=1");
    EXPECT_EQ(items[1], "user=u,v");
    EXPECT_EQ(items[2], "attr=2");
    // The document is returned whole: its length equals the size of the file in bytes.
    EXPECT_EQ(Text("EDB"), std::to_string(fs::file_size(file)));

    // For a file that is not a template the function returns False and the parameter string
    // carries the error text in place of parameters.
    test::WriteFile(file, "not a template");
    Run("var D, Prm: string; begin if GetUploadTemplateParams('" + file.string() +
        "', D, Prm) then EDA.Text := 'true' else EDA.Text := Prm; end.");
    EXPECT_EQ(Text("EDA"), "Error in template definition.");
}

TEST_F(FormScriptFunctions, NoFunctionOfTheFormIsLeftWithoutItsBehaviour) {
    Run("begin end.");
    const TUfdScriptHost& host = form->Scripts();
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(host.UnavailableFunctions().empty()) << host.UnavailableFunctions().front();
    const std::vector<std::string>& declared = host.DeclaredFunctions();
    for (const char* name :
         {"ShowHelpContext", "MsgDlg", "MessageBox", "MimeDecodeString", "MimeEncodeString", "CommonExecute",
          "SelectFile", "SelectFiles", "SelectFileToSave", "WebBrowserNavigate", "WebBrowserNavigate2",
          "UpdateSpecialFrame", "GetEditFrameDocumentName", "SetEditFrameDocumentName", "RegListCount", "RegListValue",
          "RegListCheckedCount", "RegListValueChecked", "RegListCursorValue", "ClearSpecialFrame",
          "AssignTargetToComponentEx", "GetFormXSLData", "GetUploadTemplateParams", "FireRefreshEvent", "AttachDoc",
          "ReleaseDoc", "ReplaceMacros", "GetEditFrameFileName", "IsEditFrameModified", "EditFrame_Load",
          "EditFrame_Save", "EditFrame_EmptyMapping", "log", "SelectAnObject", "SelectAnObjectEx", "SelectAnObjectEx2",
          "SelectObjectEx", "SelectObjectEx2", "SelectAnClass", "SelectAnProperty", "SelectAnPropertyEx",
          "SelectAnRelation", "AssignIconByKey", "ImageIndexByIconsKey", "SetGridCellModified", "GetGridRowModified",
          "DoSchedulePlan", "GetNearestDate2", "CheckHolidays", "ReadDbfTableIntoArray", "WriteDbfTableFromArray",
          "ReadTxtFileIntoArray", "ReadXlsFileIntoArray", "getRecVersion", "setRecVersion", "ResetRecVersion",
          "NewObject", "EditObject", "PostChanges", "ResetFields", "CheckModified", "Modified"})
        EXPECT_NE(std::find(declared.begin(), declared.end(), name), declared.end()) << name;
    // The total is larger than the list of names above, so it also notices a function outside that
    // list being added or lost. Declaring another function means changing this number.
    EXPECT_EQ(declared.size(), 78u);
}

TEST_F(FormScriptFunctions, MimeStringsAndPlainFunctionsAnswerWithoutTheServer) {
    // The decoder is fed the encoder's own output, taken back from the edit, so the accented text
    // has to survive both ways. CheckHolidays must answer False for 25 December and True for 29
    // December 2026, a plain Tuesday; EDFILE is filled when both hold.
    Run("var D: TDateTime; begin EDA.Text := MimeEncodeString('Žluťoučký'); EDB.Text := MimeDecodeString(EDA.Text);"
        " if not CheckHolidays(EncodeDate(2026, 12, 25)) and CheckHolidays(EncodeDate(2026, 12, 29)) then"
        " EDFILE.Text := 'svátek'; end.");
    EXPECT_EQ(Text("EDB"), "Žluťoučký");
    EXPECT_EQ(Text("EDFILE"), "svátek");
}

// Empty subclasses, because TEST_F takes the name of the test suite from the fixture class. They
// give these groups names of their own with an unchanged set-up.
class FormPosting : public FormScriptFunctions {};
class FormBoundRows : public FormScriptFunctions {};

TEST_F(FormPosting, ResetFieldsFromAScriptEmptiesTheEditsAfterAChangeMarkedTheForm) {
    // The order matters: Modified is saved before the reset, and EDFILE is written after it, since
    // the reset would empty that edit as well.
    Run("var M: Boolean; begin EDA.Text := 'Bára'; CheckModified(EDA); M := Modified; ResetFields(SelfEx);"
        " if M then EDFILE.Text := 'changed'; end.");
    EXPECT_EQ(Text("EDA"), "");
    EXPECT_EQ(Text("EDFILE"), "changed");
}

TEST_F(FormBoundRows, IconsNeedTheFormsOpenDatabase) {
    // Without a database the lookup of an index quietly answers -1, while assigning an icon below
    // is an error.
    Run("begin EDA.Text := IntToStr(ImageIndexByIconsKey(1, 5)); end.");
    EXPECT_EQ(Text("EDA"), "-1");
    try {
        // The script is executed directly, with the engine of the form's host, so that the
        // exception reaches this test.
        ExecuteScriptText("begin AssignIconByKey(IMG, 1, 5); end.", "PascalScript", {}, &form->Scripts().pasScript(), {});
        ADD_FAILURE() << "no error without a database";
    } catch (const std::exception& e) {
        // The message is searched for inside the whole text, so the script engine may put its own
        // words around it.
        EXPECT_NE(std::string(e.what()).find("Formulář nemá otevřenou databázi."), std::string::npos) << e.what();
    }
}

TEST(FormBoundRowsList, ARowFillsTheListItemInTheOrderOfTheColumnList) {
    // The note and a text blob come as the Base64 of their windows-1250 bytes.
    const XmlDocument doc = XmlDocument::LoadMemory(
        "<R><NAME>Hnědák</NAME><NOTE>" + EncodeBase64(Utf8ToCp1250("poznámka")) +
        "</NOTE><STATE_FLAG type=\"integer\">1</STATE_FLAG><DESCRIPTION type=\"binary\"><![CDATA[" +
        EncodeBase64(Utf8ToCp1250("popis řádku")) + "]]></DESCRIPTION></R>");
    QTreeWidget view;
    view.setColumnCount(5);
    // The column names decide the order, and a name the row does not have gives an empty cell, so
    // the columns after it would not shift.
    FillListItemFromRow(view, doc.root(), {"NAME", "NOTE", "STATE_FLAG", "DESCRIPTION", "MISSING"});
    // With no column list the row's own order is used, so the first cell of the second item is the
    // row's first element, the name.
    FillListItemFromRow(view, doc.root(), {});
    ASSERT_EQ(view.topLevelItemCount(), 2);
    const QTreeWidgetItem* item = view.topLevelItem(0);
    const std::vector<std::string> expected = {"Hnědák", "poznámka", "1", "popis řádku", ""};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(item->text(c).toStdString(), expected[static_cast<size_t>(c)]) << c;
    EXPECT_TRUE(ListItemCut(*item)) << "a record in the recycle bin is shown cut";
    EXPECT_EQ(view.topLevelItem(1)->text(0).toStdString(), "Hnědák");
}

TEST(FormLinkTargets, SelPlaceGivesTheDefaultPlaceAndTheFilterPlaces) {
    // The part before a semicolon is the default place and the rest is the filter, with the outer
    // spaces cut off. Without a semicolon the whole text is the filter and the default is its
    // first place other than ##: "##,Q" gives Q, while "##" alone gives no default.
    const struct {
        const char* selPlace;
        const char* defaultPlace;
        const char* filterPlaces;
    } cases[] = {{"P;P,Q", "P", "P,Q"}, {"##,Q", "Q", "##,Q"}, {" A ; B,C ", "A", "B,C"},
                 {"##", "", "##"},      {"", "", ""},           {"R", "R", "R"}};
    for (const auto& c : cases) {
        const TUfdPickerPlaces places = UfdPickerPlaces(c.selPlace);
        EXPECT_EQ(places.DefaultPlace, c.defaultPlace) << c.selPlace;
        EXPECT_EQ(places.FilterPlaces, c.filterPlaces) << c.selPlace;
    }
}

TEST(FormLinkTargets, OnlyADragOfOneObjectFromAnObjectTreeOrListIsAccepted) {
    // Exactly one object is required, so two and none are refused even with a tag that is
    // otherwise accepted. Tags 106 and 107 pass with one object and 102 does not.
    const struct {
        int tag;
        int objects;
        bool accepted;
    } cases[] = {{107, 2, false}, {107, 1, true}, {106, 1, true}, {106, 0, false}, {102, 1, false}};
    for (const auto& c : cases) {
        TRecordsMimeData data(c.tag);
        data.Objects.resize(static_cast<size_t>(c.objects));
        EXPECT_EQ(TfrmUFDForm::TargetDragOver(&data), c.accepted) << c.tag << " " << c.objects;
    }
    // Drag data of another class has no tag or objects to look at and must be refused, whatever
    // its text says.
    QMimeData foreign;
    foreign.setText("1,2");
    EXPECT_FALSE(TfrmUFDForm::TargetDragOver(&foreign));
}

class FormLinkTargetsForm : public FormScriptFunctions {
protected:
    // Drops the objects on the link edit as its drop handler does with a drag from an object tree.
    bool Drop(std::vector<TObjectData> objects) {
        TRecordsMimeData data(106);
        data.Objects = std::move(objects);
        // Qt delivers a drop to a widget that accepted the drag, so a refused drag ends here and
        // the drop handler is not called.
        if (!TfrmUFDForm::TargetDragOver(&data)) return false;
        form->TargetDragDrop(form->findChild<QWidget*>("EDLINK"), &data);
        return true;
    }
    std::string Column(const char* control, const char* column) const {
        // Reads from the form's template and not from the widget, so it is the stored binding that
        // is checked.
        return form->Template->GetMappingElement(control).child(column).text();
    }
    static TObjectData Object(int64_t id, const char* name) {
        TObjectData object;
        object.Key = {1, id};
        object.Name = name;
        object.ClassName = "Kůň";
        object.IconKey = {1, 3};
        return object;
    }
};

TEST_F(FormLinkTargetsForm, ADroppedObjectBecomesTheTargetOfEveryControlOfTheBinding) {
    EXPECT_TRUE(form->findChild<QWidget*>("EDLINK")->acceptDrops());
    EXPECT_TRUE(form->boxes.empty());
    // The form's own record and the target already linked change nothing.
    for (const TObjectData& same : {Object(42, "Já"), Object(5, "Týž")}) {
        Drop({same});
        EXPECT_EQ(Column("EDLINK", "TARGET_ID"), "5");
        EXPECT_FALSE(form->Template->GetMappingElement("EDLINK").hasAttr("modified"));
    }
    EXPECT_FALSE(Drop({Object(77, "Vraník"), Object(78, "Hnědák")}));
    EXPECT_EQ(Column("EDLINK", "TARGET_ID"), "5");
    EXPECT_TRUE(Drop({Object(77, "Vraník")}));
    // EDLINK2 shares the binding of EDLINK. The drop is made on the first alone, and the second
    // has to follow with the same target and its own change mark.
    for (const char* control : {"EDLINK", "EDLINK2"}) {
        EXPECT_EQ(Column(control, "TARGET_ID"), "77") << control;
        // A 4.x database names the target by the object's name alone.
        EXPECT_EQ(Column(control, "TARGET_NAME"), "Vraník") << control;
        EXPECT_EQ(Column(control, "TARGET_ICON_ID"), "3") << control;
        EXPECT_EQ(form->Template->GetMappingElement(control).attr("modified"), "1") << control;
    }
}

// The desktop opener is a recorder of its arguments.
class FormScriptFunctionsFiles : public FormScriptFunctions {
protected:
    void SetUp() override {
        // The base set-up runs first, because the paths below are built in the directory it
        // provides.
        FormScriptFunctions::SetUp();
        recorder = dir / "opener.sh";
        record = dir / "argv.txt";
        // Writes each argument on its own line, so the record shows how many arguments came as
        // well as what they were.
        test::WriteFile(recorder, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.string() + "'\n");
        fs::permissions(recorder, fs::perms::owner_all);
    }
    fs::path recorder, record;
};

TEST_F(FormScriptFunctionsFiles, ShellExecAFileReferenceOpensDocumentsAndRefusesPrograms) {
    test::ScopedEnv opener("KX_DESKTOP_OPEN", recorder.string());
    // The space in the name is deliberate. A path split into two arguments would be recorded on
    // two lines and fail the comparison.
    const fs::path pdf = dir / "smlouva 1.pdf";
    test::WriteFile(pdf, "%PDF-1.4\n%%EOF\n");
    auto* edit = form->findChild<QLineEdit*>("EDFILE");
    edit->setText(QString::fromStdString(pdf.string()));
    form->ShellExecAFileReference(edit);
    // The opener runs as a separate process, so the test has to wait for it. The size is checked
    // too, because the shell creates the file for the redirection before printf has written to it.
    ASSERT_TRUE(test::WaitUntil([&] { return fs::exists(record) && fs::file_size(record) > 0; }));
    EXPECT_EQ(test::ReadFile(record), pdf.string() + "\n");
    EXPECT_TRUE(form->boxes.empty());

    const fs::path marker = dir / "ran.txt";
    const std::string body = "#!/bin/sh\ntouch '" + marker.string() + "'\n";
    // Each case gives another reason to refuse: the extension .sh with and without the execute
    // permission, the permission alone on a name without an extension, and a .txt name over
    // content that starts as a shell script. The name by itself is therefore not enough to pass.
    const struct {
        const char* name;
        bool executable;
    } refused[] = {{"run.sh", true}, {"run.sh", false}, {"nastroj", true}, {"skript.txt", false}};
    for (const auto& r : refused) {
        // Clears the traces of the previous case, so a record or a message box found below belongs
        // to this file.
        fs::remove(record);
        form->boxes.clear();
        const fs::path file = dir / r.name;
        test::WriteFile(file, body);
        fs::permissions(file, r.executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
        edit->setText(QString::fromStdString(file.string()));
        form->ShellExecAFileReference(edit);
        ASSERT_EQ(form->boxes.size(), 1u) << r.name;
        EXPECT_EQ(form->boxes[0].rfind("Soubor \"" + file.string() + "\" nelze otevřít.", 0), 0u) << form->boxes[0];
        EXPECT_FALSE(fs::exists(record)) << r.name;
        // The marker would be created by the file itself, the record by the opener. Checking both
        // shows that the program was neither started nor handed on.
        EXPECT_FALSE(fs::exists(marker)) << r.name;
    }
}

}  // namespace ufd_script_functions_test
}  // namespace kx
