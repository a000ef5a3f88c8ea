// What every client script gets: the directives that choose its imports,
// the forms {$REFER names, the functions of the common table, and cached
// scripts compiled once.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

#include "client/core/plugins/script_cache.h"
#include "client/ui/scripting/glue/script_run.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "script_binding_forms.h"
#include "script_glue_test_engine.h"
#include "support/temp_dir.h"

namespace kx::script_glue_test {

namespace {

// Returns the path as text, since the callers pass it on as a command line argument or a form
// file. Cases that use the same name in one folder, such as s.pas in the loop below, take over the
// file of the case before.
std::string Script(const test::TempDir& dir, const std::string& name, const std::string& text) {
    test::WriteFile(dir / name, text);
    return (dir / name).string();
}

}  // namespace

TEST(ScriptHostGlueDirectives, UsesChoosesTheFormVariablesAndTheStandardOutput) {
    test::TempDir dir;
    struct TCase {
        const char* text;
        int exitCode;
        const char* output;  // the start of what is printed
    } cases[] = {
        {"{$USES std}\r\nWriteln('ahoj');", 0, "ahoj\n"},
        {"{$USES std}\r\nWriteln(Application.Name);", 1, "[Error] (2:9): "},
        {"{$USES forms,\r\n std}\r\nif Application <> nil then Writeln('both');", 0, "both\n"},
        {"{$USES forms}\r\nWriteln('x'); if StdOut = nil then ;", 1, "[Error] (2:"},
        {"if Self = nil then Writeln('|'); if StdOut <> nil then Writeln('all');", 0, "|\nall\n"},
    };
    // Each case is a separate run of the script program, so nothing declared by one case can help
    // the next one to compile.
    for (const TCase& c : cases) {
        const TProgramRun run = RunKxClientScript({"run", Script(dir, "s.pas", c.text)});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.text << "\n" << run.output;
        // Searching backwards from position 0 can match only at position 0, so this asks whether
        // the output starts with the expected text. The error cases can therefore give the
        // position alone and leave the compiler's wording open.
        EXPECT_EQ(run.output.rfind(c.output, 0), 0u) << c.text << "\n" << run.output;
    }
}

// Two forms are loaded from the same file and neither has a name, so they are told apart by
// number: frmx1 and frmx2, with their components reached as frmx1_Edit1 and frmx2_Edit1. The
// "self" in the directive is what the bare Memo1 depends on.
TEST(ScriptHostGlueDirectives, ReferNamesUnnamedFormsOfAClassAndTheirComponents) {
    test::TempDir dir;
    const std::string form = Script(dir, "x.dfm", "object TfrmX\n  object Edit1: TEdit\n    Text = 'e'\n  end\nend\n");
    const std::string owner = Script(dir, "o.dfm", "object frmOwner: TForm\n  object Memo1: TMemo\n  end\nend\n");
    const std::string text =
        "{$REFER self,TfrmX}\r\n"
        "Writeln(IntToStr(Ord(frmx1 <> nil)) + IntToStr(Ord(frmx2 <> nil)) + frmx1_Edit1.Text + frmx2_Edit1.Text);\r\n"
        "if Memo1 <> nil then Writeln('self');";
    // The order of the --form arguments matters: the owner comes first, and the two TfrmX forms
    // are numbered among themselves, not counting the owner.
    const TProgramRun run = RunKxClientScript({"run", "--form", owner, "--form", form, "--form", form,
                                               Script(dir, "s.pas", text)});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The line is two true tests as 1 and 1, then the text 'e' of each edit. "self" follows only
    // if Memo1 of the owner is a known variable with a value.
    EXPECT_EQ(run.output, "11ee\nself\n");
    // An empty form name gives the class name in lower case without its leading T, plus the
    // number: TfrmX and 2 make frmx2. A form with a name keeps it and the number is not used.
    EXPECT_EQ(ScriptReferFormName("TfrmX", "", 2), "frmx2");
    EXPECT_EQ(ScriptReferFormName("TfrmX", "frmNamed", 1), "frmNamed");
}

// The list mixes three shapes of entry: a type after a space, a bare name without a type, and a
// type straight after the colon. The bare "Bad" must not stop the compile. Extra is declared but
// no object is made for it, so it reads as nil until the script assigns one.
TEST(ScriptHostGlueDirectives, DfmReferDeclaresVariablesOfTheNamedTypes) {
    TGlueEngine engine;
    EXPECT_EQ(engine.Run("{$DFMREFER Extra: TStringList, Bad, N:Integer}\r\nN := 3; Writeln(IntToStr(N)); "
                         "if Extra = nil then Writeln('nil');"),
              "3\nnil\n");
}

TEST(ScriptHostGlueForms, APickerOfTheExtendedClassIsADateTimePickerAndReadsZeroWhenEmpty) {
    QWidget form;
    LoadComponentText(&form, "object frmD: TForm\n  object dtp: TDateTimePickerEx\n  end\nend\n");
    auto* picker = form.findChild<TDateTimePickerEx*>("dtp");
    ASSERT_NE(picker, nullptr);
    TGlueEngine engine(&form);
    // Zero is the value of an empty picker, and the script has to read back the same 0 and not the
    // date the widget happens to show.
    picker->SetDateTime(0);
    // The assignment to P is part of the check: it compiles only if the extended class counts as a
    // descendant of TDateTimePicker.
    EXPECT_EQ(engine.Run("var P: TDateTimePicker;\r\nP := dtp; Writeln(FloatToStr(dtp.DATETIME));"), "0\n");
    // The half in 45000.5 is noon, so the time of day has to survive the way from the script to
    // the widget and back.
    EXPECT_EQ(engine.Run("dtp.DATETIME := 45000.5; Writeln(FloatToStr(dtp.DATETIME));"), "45000.5\n");
    EXPECT_DOUBLE_EQ(picker->DateTime(), 45000.5);
}

TEST(ScriptHostGlueForms, PickersTakeBoundsColoursMenusAndEvents) {
    QWidget form;
    LoadComponentText(&form, "object frmD: TForm\n  object dtp: TDateTimePickerEx\n  end\n"
                             "  object pm: TPopupMenu\n  end\nend\n");
    auto* picker = form.findChild<TDateTimePickerEx*>("dtp");
    ASSERT_NE(picker, nullptr);
    TGlueEngine engine(&form);
    // ONCHANGE is assigned after the bounds, so a change of value caused by setting them prints
    // nothing, and the single "changed" comes from the DATETIME assignment. 45005 lies inside the
    // bounds 45000.25 to 45010 and is taken as it is.
    EXPECT_EQ(engine.Run("procedure Changed(Sender: TObject);\r\nbegin\r\n  Writeln('changed');\r\nend;\r\nbegin\r\n"
                         "dtp.MINDATE := 45000.25; dtp.MAXDATE := 45010; dtp.COLOR := $0000FF; dtp.ONCHANGE := @Changed;\r\n"
                         "Writeln(FloatToStr(dtp.MINDATE) + ' ' + FloatToStr(dtp.MAXDATE) + ' ' + IntToStr(dtp.COLOR));\r\n"
                         "dtp.DATETIME := 45005;\r\nend."),
              "45000.25 45010 255\nchanged\n");
    // Day 45000 is 15 March 2023 and the fraction .25 is a quarter of a day, hence six o'clock.
    EXPECT_EQ(picker->minimumDateTime(), QDateTime(QDate(2023, 3, 15), QTime(6, 0)));
    // A script colour keeps red in its lowest byte, so $0000FF, which the script reads back as
    // 255, is pure red in the widget's palette.
    EXPECT_EQ(picker->palette().color(QPalette::Base), QColor(255, 0, 0));
    StdOut().Text.clear();
    // This change comes from the widget's side after the script has ended. The handler still has
    // to run, so the engine must outlive the events of the form. The day is within the bounds set
    // above, otherwise the widget would alter it.
    picker->setDateTime(QDateTime(QDate(2023, 3, 18), QTime(0, 0)));
    // Text read straight from StdOut has the script's own \r\n line ends, while the expectations
    // on what Run returns are written with \n.
    EXPECT_EQ(StdOut().Text, "changed\r\n");
    // The properties are set through a variable of the base class and the menu is read through
    // dtp, so both names have to lead to the same widget.
    EXPECT_EQ(engine.Run("var P: TDateTimePicker;\r\nP := dtp; P.ENABLED := False; P.POPUPMENU := pm;\r\n"
                         "if dtp.POPUPMENU = pm then Writeln(IntToStr(Ord(P.ENABLED)));"),
              "0\n");
    EXPECT_FALSE(picker->isEnabled());
    EXPECT_EQ(picker->contextMenuPolicy(), Qt::CustomContextMenu);
    // With only std imported the type of the picker is unknown, even though the engine was given a
    // form. Run reports this as text starting with "compile: " and does not throw.
    EXPECT_EQ(engine.Run("{$USES std}\r\nvar P: TDateTimePicker;").rfind("compile: [Error]", 0), 0u);
}

TEST(ScriptHostGlueForms, AClickOnADayOfTheMonthCalendarCallsItsOnClick) {
    TOneControlForm<QCalendarWidget> one("TMonthCalendar", "mc");
    ASSERT_NE(one.Control, nullptr);
    QCalendarWidget* calendar = one.Control;
    // The start date fixes the month that is shown and differs from the day clicked later, so the
    // printed date can only come from the click.
    calendar->setSelectedDate(QDate(2023, 3, 15));
    TGlueEngine& engine = *one.Engine;
    // The main block does nothing but connect the handler, so the run prints nothing. Any text
    // here would be a compile or run error.
    ASSERT_EQ(engine.Run("procedure Day(Sender: TObject);\r\nbegin\r\n  Writeln(FormatDateTime('yyyy-mm-dd', mc.DATE));\r\n"
                         "end;\r\nbegin\r\n  mc.ONCLICK := @Day;\r\nend."),
              "");
    // The form has to be shown at a real size first, as the place of a day's cell is asked from
    // the laid out view.
    ShowForm(*one.Form, *calendar, QSize(400, 300));
    auto* days = calendar->findChild<QAbstractItemView*>();
    ASSERT_NE(days, nullptr);
    StdOut().Text.clear();
    // The cell of the 20th in the days' view (row 0 names the days).
    QModelIndex at;
    // The outer loop ends once a cell is found. The grid also shows some days of the neighbouring
    // months, but only the last of February and the first of April, so "20" can only be the day in
    // March.
    for (int r = 0; r < days->model()->rowCount() && !at.isValid(); ++r)
        for (int c = 0; c < days->model()->columnCount(); ++c)
            if (days->model()->index(r, c).data().toString() == "20" && r > 0) at = days->model()->index(r, c);
    ASSERT_TRUE(at.isValid());
    // Mouse events of an item view go to its viewport, and visualRect gives the cell in the
    // viewport's coordinates.
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(at).center());
    // The handler prints mc.DATE and not an argument, so the calendar must have moved its
    // selection to the 20th before it calls ONCLICK.
    EXPECT_EQ(StdOut().Text, "2023-03-20\r\n");
}

// The cases share one calendar and depend on their order. 45001.75 loses its fraction and reads
// 45001. The third case sets the bounds, and only because of them does 45020 in the last case end
// up as 45010.
TEST(ScriptHostGlueForms, AMonthCalendarGivesAndTakesWholeDays) {
    QWidget form;
    LoadComponentText(&form, "object frmD: TForm\n  object mc: TMonthCalendar\n  end\nend\n");
    auto* calendar = form.findChild<QCalendarWidget*>("mc");
    ASSERT_NE(calendar, nullptr);
    calendar->setSelectedDate(QDate(2023, 3, 15));
    TGlueEngine engine(&form);
    struct TCase {
        std::string text, output;
    } cases[] = {
        {"Writeln(FloatToStr(mc.DATE));", "45000\n"},
        {"mc.Date := 45001.75; Writeln(FloatToStr(mc.Date));", "45001\n"},
        {"mc.MinDate := 44990; mc.MaxDate := 45010; Writeln(FloatToStr(mc.MinDate) + ' ' + FloatToStr(mc.MaxDate));",
         "44990 45010\n"},
        {"mc.Date := 45020; Writeln(FloatToStr(mc.Date));", "45010\n"},
    };
    for (const TCase& c : cases) EXPECT_EQ(engine.Run(c.text), c.output) << c.text;
    // Day 45000 is 15 March, so the upper bound 45010 is 25 March. The widget itself must hold
    // that date, not just the value the script reads.
    EXPECT_EQ(calendar->selectedDate(), QDate(2023, 3, 25));
}

TEST(ScriptHostGlueFunctions, TheCommonTableWorksOnFilesAndTexts) {
    test::TempDir dir;
    // GetNextFileName is asked about report.txt, which is never created. The number comes from
    // this numbered neighbour: 3 is taken, so the answer is report_4.txt.
    test::WriteFile(dir / "report_3.txt", "x");
    TGlueEngine engine;
    const std::string base = (dir / "report.txt").string();
    // Some expected texts join two results. "42" is position 4 of the dot in 'a/b.c', counted from
    // 1, followed by the two commas of 'a,b,c'. In the StrReplace case the first call changes both
    // X and x, the second only the small x. Adding 25 hours 30 minutes to 1 January gives 01:30 on
    // the 2nd.
    struct TCase {
        std::string text, output;
    } cases[] = {
        {"var F: string;\r\nif GetNextFileName('" + base + "', '_', F) then Writeln(ExtractFileName(F));", "report_4.txt\n"},
        {"Writeln(ChangeFileExt('a/b.txt', '.dbf') + ' ' + ExtractFilePath('a/b.txt') + ' ' + IncludeTrailingBackslash('c'));",
         "a/b.dbf a/ c/\n"},
        {"Writeln(StrReplace('aXbxc', 'x', '-', True, True) + StrReplace('aXbxc', 'x', '-', False, False));", "a-b-caXb-c\n"},
        {"Writeln(IntToStr(LastDelimiter('/.', 'a/b.c')) + IntToStr(StrCharCount('a,b,c', ',')));", "42\n"},
        {"Writeln(AnsiQuotedStr('a\"b', '\"'));", "\"a\"\"b\"\n"},
        {"Writeln(AnsiToOem('Č') + OemToAnsi(AnsiToOem('Žluť')));", "¬Žluť\n"},
        {"Writeln(DateTimeToDEF_DateTimeFormat(IncTimes(EncodeDate(2020, 1, 1), 25, 30, 0, 0)));", "2020-01-02 01:30:00\n"},
        {"Writeln(FloatToDEF_FloatStr(StrToFloatGeneral('1,5', 0)));", "1.5\n"},
        {"optFloatFormat := '0.000'; Writeln(FormatFloat(optFloatFormat, 2));", "2.000\n"},
        {"Cls; Writeln('a'); Cls; Writeln('b');", "b\n"},
    };
    for (const TCase& c : cases) EXPECT_EQ(engine.Run(c.text), c.output) << c.text;
    // One case assigns optFloatFormat, which lives outside the engine in the shared format texts,
    // so it is set again here for the tests that run later in the same process.
    ScriptFormatTexts().optFloatFormat = "#0.00";
}

TEST(ScriptHostGlueFunctions, TheFormatTextsFollowTheUsersOptions) {
    // A copy and not a reference, as the next line overwrites the shared texts. The check below is
    // an EXPECT, so a mismatch still reaches the line that puts them back.
    const TScriptFormatTexts saved = ScriptFormatTexts();
    SetScriptFormatTexts("d.M.yyyy", "HH:mm:ss", "#,##0.000");
    TGlueEngine engine;
    // Only three texts are handed in. The date and time format is made of the first two with a
    // space between them.
    EXPECT_EQ(engine.Run("Writeln(optDateFormat + '|' + optTimeFormat + '|' + optDateTimeFormat + '|' + optFloatFormat);"),
              "d.M.yyyy|HH:mm:ss|d.M.yyyy HH:mm:ss|#,##0.000\n");
    ScriptFormatTexts() = saved;
}

TEST(ScriptHostGlueFunctions, PropertyPathsStartAtAGlobalComponent) {
    QWidget form;
    LoadComponentText(&form, "object frmGlobal: TForm\n  Caption = 'Okno'\n  object edText: TEdit\n    Text = 'a'\n  end\nend\n");
    // The engine is made without a form, so the script can reach frmGlobal only by the paths it
    // passes to the global functions.
    TGlueEngine engine;
    // A path through a missing component reads as Null, and writing to it is passed over without
    // an error, or the lines after it would not be printed. FindGlobalObject needs a dot in its
    // path: 'frmGlobal.' gives the form itself and 'frmGlobal' gives nil.
    EXPECT_EQ(engine.Run("WriteGlobalProperty('frmGlobal.edText.Text', 'nový');\r\n"
                         "Writeln(ReadGlobalProperty('frmGlobal.edText.Text'));\r\n"
                         "if VarIsNull(ReadGlobalProperty('frmGlobal.nothing.Text')) then Writeln('null');\r\n"
                         "WriteGlobalProperty('frmGlobal.nothing.Text', 'x');\r\n"
                         "if FindGlobalObject('frmGlobal.') = FindGlobalComponent('frmGlobal') then Writeln('form');\r\n"
                         "if FindGlobalObject('frmGlobal') = nil then Writeln('no point');\r\n"
                         "if FindGlobalObject('frmGlobal.edText') <> nil then Writeln('edit');"),
              "nový\nnull\nform\nno point\nedit\n");
}

TEST(ScriptHostGlueFunctions, DeleteTreeRefusesTheRootAndTheHomeFolder) {
    test::TempDir dir;
    // The file lies two folders deep, so the True case has to remove a whole tree and not just an
    // empty folder.
    test::WriteFile(dir / "t/sub/a.txt", "a");
    TGlueEngine engine;
    // This is the home folder of the account the test runs under, with a fallback for an
    // environment where HOME is not set.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/root";
    struct TCase {
        std::string folder;
        const char* answer;
    } cases[] = {{"/", "False"}, {home, "False"}, {home + "/", "False"}, {(dir / "t").string(), "True"}, {"", "False"}};
    // The home folder is asked with and without a closing slash, so the refusal cannot rest on
    // comparing the plain texts. An empty name is refused too.
    for (const TCase& c : cases)
        EXPECT_EQ(engine.Run("if DeleteTree('" + c.folder + "') then Writeln('True') else Writeln('False');"),
                  std::string(c.answer) + "\n")
            << c.folder;
    EXPECT_FALSE(std::filesystem::exists(dir / "t"));
    EXPECT_TRUE(std::filesystem::exists(home));
}

TEST(ScriptHostGlueCache, ACachedScriptCompilesOnceUnlessItAsksToRecompile) {
    // The script's global counts its runs since its last compile.
    const std::string body = "var N: Integer;\r\nprocedure Run;\r\nbegin\r\n  N := N + 1;\r\n  Writeln(IntToStr(N));\r\nend;\r\n"
                             "begin\r\nend.";
    struct TCase {
        const char* name;
        std::string text;
        const char* output;
    } cases[] = {{"glue_once", body, "1\r\n2\r\n"}, {"glue_each", "{$RECOMPILE}\r\n" + body, "1\r\n1\r\n"}};
    for (const TCase& c : cases) {
        // The script is stored with its extension but called and found by the bare name.
        ScriptCache().AddText(c.text, std::string(c.name) + ".pas");
        StdOut().Text.clear();
        // N starts at 0 after a compile. Two calls on one compiled script print 1 and 2, while a
        // compile before each call prints 1 twice.
        ExecuteScriptMethod(c.name, "Run", {});
        ExecuteScriptMethod(c.name, "Run", {});
        EXPECT_EQ(StdOut().Text, c.output) << c.name;
        ScriptCache().Remove(ScriptCache().FindScript(c.name));
    }
}

TEST(ScriptHostGlueCache, FailuresRaiseTheCompilerMessagesAndOtherLanguagesRunNothing) {
    ScriptCache().AddText("begin X := ; end.", "glue_broken.pas");
    try {
        // The second argument, the method, is left empty: the text does not compile, so no method
        // could be looked up in it.
        ExecuteScriptMethod("glue_broken", {}, {});
        // Reached only if the call returns normally. An exception of another type would pass the
        // catch below and fail the test as well.
        ADD_FAILURE() << "compiled";
    } catch (const EScriptRunError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("[Error] (", 0), 0u) << e.what();
    }
    // The failed compile is forgotten: the next call compiles again and fails again.
    EXPECT_THROW(ExecuteScriptMethod("glue_broken", {}, {}), EScriptRunError);
    ScriptCache().Remove(ScriptCache().FindScript("glue_broken"));
    ScriptCache().AddText("this is no pascal", "glue_other.js");
    // The text would not compile as Pascal, so returning without an exception shows that the
    // compiler was never given it.
    EXPECT_NO_THROW(ExecuteScriptMethod("glue_other", {}, {}));
    ScriptCache().Remove(ScriptCache().FindScript("glue_other"));
}

}  // namespace kx::script_glue_test
