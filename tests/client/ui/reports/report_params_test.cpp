// The parameter forms and the answers to the report engine: pickers reach
// the server as two integers, forms are skipped where nothing needs asking,
// last values are remembered per template and database, and bad numbers
// keep the form open.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QToolButton>

#include "client/core/connections/connection_rec.h"
#include "client/ui/reports/query_params_form.h"
#include "client/ui/reports/report_params_answer.h"
#include "client/ui/reports/report_params_form.h"
#include "common/files/ini_file.h"
#include "common/templates/reports/query_param_maker.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::MakeQueryParam;

// Two fixtures test the parameter code from both sides. The first calls the request functions with
// a context whose callbacks take the place of the forms and count their calls; query parameters
// travel as a written document, which the call rewrites and the test reads back. The second builds
// real forms over a parameter list, edits the widgets held in Inputs, calls TakeValues or accept,
// and then checks the list and the ini file in a temporary directory. Names turns a list into
// Name=Value strings, so one comparison covers order, names and values.
std::vector<std::string> Names(const TQueryParamList& list) {
    std::vector<std::string> names;
    for (const TQueryParam& p : list) names.push_back(p.Name + "=" + p.Value);
    return names;
}

class ReportParamsAnswer : public ::testing::Test {
protected:
    // The callbacks capture the fixture, so a test can change answer after the context is built
    // and the next request sees it. The supplied flag is shared too: a request that uses the
    // supplied values clears it in the fixture.
    TReportParamsContext Context() {
        TReportParamsContext c{supplied, suppliedText, selection, 7, nullptr, {}};
        // Returning answer lets a test play the user confirming the form (true) or cancelling it
        // (false).
        c.AskQueryParams = [this](TQueryParamList& list, const StringList&) {
            ++forms;
            asked = list;
            return answer;
        };
        c.AskReportParams = [this](TReportParamList&) {
            ++reportForms;
            return true;
        };
        return c;
    }
    bool supplied = false;
    std::string suppliedText;
    // These two keys play the rows selected in the window; a MULTI parameter takes them as its
    // enum items.
    std::vector<TQueryParamEnum> selection{{"11", "", true, {}}, {"12", "", true, {}}};
    int forms = 0, reportForms = 0;
    bool answer = true;
    TQueryParamList asked;
};

TEST_F(ReportParamsAnswer, PickerPostsItsDatabasePartInPlaceAndItsRecordPartLast) {
    TQueryParamList list{MakeQueryParam("A", qptString, "a"), MakeQueryParam("P", qptString, "3,44", "OBJECT"),
                         MakeQueryParam("Z", qptInteger, "9")};
    // P with the value 3,44 becomes P_DB=3 at its own index 1, while P_ID=44 goes behind Z, so Z
    // keeps index 2.
    SplitPickerParams(list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A=a", "P_DB=3", "Z=9", "P_ID=44"}));
    // P was a string parameter, but both halves must be typed as integers.
    EXPECT_EQ(list[1].Type, qptInteger);
    EXPECT_EQ(list[3].Type, qptInteger);
}

TEST_F(ReportParamsAnswer, ALoneMultiParameterShowsNoFormAndTakesTheSelection) {
    TQueryParamList list{MakeQueryParam("IDS", qptString, {}, "MULTI")};
    // The document is both input and output: the request reads the parameters from it and writes
    // the answered list back.
    std::string document = WriteQueryParamList(list);
    auto context = Context();
    ASSERT_TRUE(QueryParamsRequested(context, document));
    EXPECT_EQ(forms, 0);
    const TQueryParamList sent = ReadQueryParamListFromStream(document);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].EnumItems.size(), 2u);
    EXPECT_EQ(sent[0].EnumItems[1].Value, "12");
}

TEST_F(ReportParamsAnswer, SuppliedValuesServeOneRequestOnly) {
    supplied = true;
    suppliedText = "CITY=Brno";
    TReportParamList reportParams;
    auto context = Context();
    // This request uses up the supplied values even though the report parameter list is empty, so
    // the query request below has to show its form.
    EXPECT_TRUE(ReportParamsRequested(context, reportParams));
    EXPECT_EQ(reportForms, 0);
    TQueryParamList list{MakeQueryParam("CITY", qptString)};
    std::string document = WriteQueryParamList(list);
    EXPECT_TRUE(QueryParamsRequested(context, document));
    EXPECT_EQ(forms, 1);  // the supplied values went to the report parameters
    // The same context now meets a cancelled form, and the request reports that as false.
    answer = false;
    EXPECT_FALSE(QueryParamsRequested(context, document));
}

TEST_F(ReportParamsAnswer, SuppliedValuesFillTheQueryWithoutAForm) {
    supplied = true;
    // The quotes keep P=1,5 together as one item; without them the comma inside the picker key
    // would read as a separator between parameters.
    suppliedText = "CITY=Brno,\"P=1,5\"";
    TQueryParamList list{MakeQueryParam("CITY", qptString), MakeQueryParam("P", qptString, {}, "CLASS"),
                         MakeQueryParam("LEFT", qptString, "x")};
    std::string document = WriteQueryParamList(list);
    auto context = Context();
    ASSERT_TRUE(QueryParamsRequested(context, document));
    EXPECT_EQ(forms, 0);
    // The flag is cleared after use, so a later request cannot take the same values again.
    EXPECT_FALSE(supplied);
    // LEFT came with x but is not among the supplied values, so it is sent empty rather than with
    // its old value. P is split as after a form: the database part in place, the record part last.
    EXPECT_EQ(Names(ReadQueryParamListFromStream(document)),
              (std::vector<std::string>{"CITY=Brno", "P_DB=1", "LEFT=", "P_ID=5"}));
}

class ReportParamsForm : public ::testing::Test {
protected:
    // These three strings make up the ini section name: Location, then Server and Alias joined by
    // an underscore, giving Prodej.srv_DEMO at its end.
    ReportParamsForm() {
        rec.Server = "srv";
        rec.Alias = "DEMO";
        storage.Location = "Prodej";
    }
    std::string File() const { return (dir.path() / "desk.dsk").string(); }
    test::TempDir dir;
    TConnectionRec rec;
    TTemplateStorage storage;
};

TEST_F(ReportParamsForm, QueryValuesAreRememberedPerTemplateAndDatabase) {
    TQueryParamList list{MakeQueryParam("CITY", qptString, "Brno"), MakeQueryParam("N", qptInteger, "5")};
    {
        // The inner scope destroys the form before the ini file is loaded, so everything it saves
        // is on disk by then.
        TfrmKxdQryPrm form(&rec, list, storage, {}, File());
        // Inputs follow the order of the parameter list, so index 0 is CITY. N is left untouched
        // to show that unchanged values are stored as well.
        qobject_cast<QComboBox*>(form.Inputs[0])->setEditText("Praha");
        ASSERT_TRUE(form.TakeValues());
    }
    EXPECT_EQ(list[0].Value, "Praha");
    const TIniDocument ini = TIniDocument::Load((dir.path() / "desk.dsk").string());
    const std::string section = "Special.LastQueryParams.Prodej.srv_DEMO";
    EXPECT_EQ(QueryParamsSection("Prodej", &rec), section);
    EXPECT_EQ(ini.ReadString(section, "CITY", ""), "Praha");
    EXPECT_EQ(ini.ReadString(section, "N", ""), "5");
    // The window position shares the section with the values, under a key with a Form. prefix.
    EXPECT_TRUE(ini.ValueExists(section, "Form.Left"));
}

TEST_F(ReportParamsForm, APickedObjectIsRememberedAndPostedAsTwoIntegers) {
    TQueryParamList list{MakeQueryParam("P", qptString, {}, "OBJECT"), MakeQueryParam("Z", qptString, "z")};
    {
        TfrmKxdQryPrm form(&rec, list, storage, {}, File());
        // The callback replaces the picking dialog: key is the value to post, text is what the
        // user sees in the edit line.
        form.OnPick = [](const TQueryParam& param, std::string& key, std::string& text) {
            EXPECT_EQ(param.Name, "P");
            key = "3,44";
            text = "Anna";
            return true;
        };
        form.Inputs[0]->findChild<QToolButton*>()->click();
        EXPECT_EQ(form.Inputs[0]->findChild<QLineEdit*>()->text().toStdString(), "Anna");
        ASSERT_TRUE(form.TakeValues());
    }
    // TakeValues has already split the picker, so the caller's list grew from two entries to
    // three.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"P_DB=3", "Z=z", "P_ID=44"}));
    const TIniDocument ini = TIniDocument::Load(File());
    // The ini file keeps the unsplit key under the parameter's own name and the shown text under
    // P_Text, which lets a new form restore both without asking the server.
    EXPECT_EQ(ini.ReadString(QueryParamsSection("Prodej", &rec), "P", ""), "3,44");
    EXPECT_EQ(ini.ReadString(QueryParamsSection("Prodej", &rec), "P_Text", ""), "Anna");
    // Shown again with the remembered name.
    TQueryParamList again{MakeQueryParam("P", qptString, {}, "OBJECT")};
    TfrmKxdQryPrm form(&rec, again, storage, {}, File());
    EXPECT_EQ(form.Inputs[0]->findChild<QLineEdit*>()->text().toStdString(), "Anna");
}

TEST_F(ReportParamsForm, ATextForAnIntegerKeepsTheFormOpenWithTheFillText) {
    TQueryParamList list{MakeQueryParam("N", qptInteger, "5")};
    // The error text names the parameter by this alias, not by its name N.
    list[0].Alias = "Počet";
    TfrmKxdQryPrm form(&rec, list, storage, {}, File());
    std::vector<std::string> errors;
    // Collecting the messages here also keeps a message box from stopping the test.
    form.ShowError = [&](const std::string& text, const std::string&) { errors.push_back(text); };
    form.show();
    qobject_cast<QComboBox*>(form.Inputs[0])->setEditText("x");
    // The test goes through accept rather than TakeValues because accept decides whether the form
    // closes.
    form.accept();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Chybně vyplněné parametry:\r\nPočet");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(list[0].Value, "5");
}

TEST_F(ReportParamsForm, StyleFourNeverHoldsTwoChecks) {
    TQueryParam set = MakeQueryParam("S", qptString);
    set.EnumStyle = qesSetOne;
    // Two items start out selected, which the style does not allow, so the form must drop one
    // while it builds the list.
    set.EnumItems = {{"a", "A", true, {}}, {"b", "B", true, {}}, {"c", "C", false, {}}};
    TQueryParamList list{set};
    TfrmKxdQryPrm form(&rec, list, storage, {}, File());
    auto* checks = qobject_cast<QListWidget*>(form.Inputs[0]);
    ASSERT_NE(checks, nullptr);
    const auto checked = [&] {
        int n = 0;
        for (int i = 0; i < checks->count(); ++i) n += checks->item(i)->checkState() == Qt::Checked;
        return n;
    };
    EXPECT_EQ(checked(), 1);
    // Checking c must clear the earlier check, so the count stays at one and the newest choice
    // wins.
    checks->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(checked(), 1);
    EXPECT_EQ(checks->item(2)->checkState(), Qt::Checked);
    // The check marks return to the caller as the Selected flags of the enum items.
    ASSERT_TRUE(form.TakeValues());
    EXPECT_FALSE(list[0].EnumItems[0].Selected);
    EXPECT_TRUE(list[0].EnumItems[2].Selected);
}

TEST_F(ReportParamsForm, ATwoLineTextParameterRoundTripsThroughSlashN) {
    TReportParam text;
    text.Kind = rpkText;
    text.Name = "NOTE";
    TReportParamList list{text};
    const std::string file = File();
    {
        TfrmKxdRptPrm form(&rec, list, storage, file);
        qobject_cast<QPlainTextEdit*>(form.Inputs[0])->setPlainText("first\nsecond");
        form.TakeValues();
    }
    // The widget's single line feed becomes a carriage return and line feed in the value, while
    // the ini file holds /n so that the text fits on one line.
    EXPECT_EQ(list[0].Value, "first\r\nsecond");
    TIniDocument ini = TIniDocument::Load(file);
    EXPECT_EQ(ini.ReadString(ReportParamsSection("Prodej", &rec), "NOTE", ""), "first/nsecond");
    // With the value cleared, the text found below can only come from the ini file; the
    // constructor puts it into the list as well as into the widget.
    list[0].Value.clear();
    TfrmKxdRptPrm again(&rec, list, storage, file);
    EXPECT_EQ(list[0].Value, "first\r\nsecond");
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(again.Inputs[0])->toPlainText().toStdString(), "first\nsecond");
}

}  // namespace
}  // namespace kx
