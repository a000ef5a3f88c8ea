// The plan editor offscreen: plans loaded from their code, items built from
// the controls, the limit of the code's length and items it cannot read.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimeEdit>

#include <string>
#include <vector>

#include "client/ui/scheduling/sched_plan_frame.h"
#include "client/ui/scheduling/sched_tasks_window.h"
#include "common/language/language_manager.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// Takes the codes in the order of the items, so a comparison checks the order as well as the text.
std::vector<std::string> Codes(const TfrmSchedPlan& frame) {
    std::vector<std::string> codes;
    for (const TSchedPlanNode& node : frame.Nodes()) codes.push_back(node.Code);
    return codes;
}

struct TLoadCase {
    std::string Plan;
    std::vector<std::string> Codes;
};

TEST(SchedPlanEditor, LoadedPlansGiveTheirItemsTheFirstRebuiltFromTheControls) {
    // Qt needs its application object before the first widget is created, so this call comes first
    // in the tests that build a frame.
    test::QtApp();
    // In the first plan the items differ only by their place: the first keeps its capitals because
    // the controls write it anew, the second comes back as "g002weekyear08:00".
    const TLoadCase cases[] = {
        // A blank separates like ";"; the items after the first keep their lower-cased code.
        {"B001WeekYear12:00 G002WeekYear08:00", {"B001WeekYear12:00", "g002weekyear08:00"}},
        {"C005FriYear18:00;E-02WeekJanFeb12:00", {"C005FriYear18:00", "e-02weekjanfeb12:00"}},
        // An item of an earlier form comes in its current form; every N days
        // without a shift moves to the next allowed day.
        {"d003mon12:00", {"B003MonYearAft12:00"}},
        // An item the editor cannot read is shown as the default of the Times page.
        {"X12", {"AWeekYear02:00"}},
        {"", {}},
    };
    // Each case gets a new frame, so no item, focus or changed state is carried over from the plan
    // before.
    for (const TLoadCase& c : cases) {
        TfrmSchedPlan frame;
        frame.SetPlanCode(c.Plan);
        EXPECT_EQ(Codes(frame), c.Codes) << c.Plan;
        // Loading does not count as a change even where the code is rewritten, as with
        // "d003mon12:00", which becomes "B003MonYearAft12:00". Otherwise merely opening a task
        // would mark it as edited.
        EXPECT_FALSE(frame.Changed()) << c.Plan;
    }
}

TEST(SchedPlanEditor, TheWeekPageBuildsAWeekInTheMonth) {
    test::QtApp();
    TfrmSchedPlan frame;
    frame.SetPlanCode({});
    // An empty code gives no items, so one is added for the controls to write to.
    frame.AddPlan();
    int modified = 0;
    // Attached after the item is added, so only the changes made through the controls below are
    // counted.
    frame.OnPlanModified = [&] { ++modified; };
    frame.SetMode(spmWeeks);
    // The list counts from 0 and the code from 1, so index 4 becomes the 005 of "C005".
    frame.cmbWeekInMonth->setCurrentIndex(4);
    // The boxes start with Monday at 0, so 4 is Friday. All seven are set, because the new item
    // may have other days checked.
    for (int day = 0; day < 7; ++day) frame.chkDays[day]->setChecked(day == 4);
    frame.chbWeekUseTime->setChecked(true);
    frame.dtpWeekTime->setTime(QTime(18, 0));
    ASSERT_EQ(frame.Nodes().size(), 1u);
    EXPECT_EQ(frame.Nodes()[0].Code, "C005FriYear18:00");
    EXPECT_EQ(frame.GetPlanCode(), "C005FriYear18:00");
    EXPECT_TRUE(frame.Valid());
    EXPECT_TRUE(frame.Changed());
    // Several controls are changed and each may report more than once, so the exact number is left
    // open.
    EXPECT_GT(modified, 0);
    EXPECT_EQ(frame.Mode(), spmWeeks);
    // The next run is the last Friday of a month at 18:00.
    EXPECT_EQ(frame.NearDateText().find(LangConst("STR_INVALIDPLAN")), std::string::npos) << frame.NearDateText();
}

TEST(SchedPlanEditor, NoDayLeftGivesNoDayTokenAndAnInvalidPlan) {
    test::QtApp();
    TfrmSchedPlan frame;
    frame.SetPlanCode("B001WeekYear12:00");
    for (QCheckBox* day : frame.chkDays) day->setChecked(false);
    // With no day checked the token drops out altogether, so "B001WeekYear12:00" becomes
    // "B001Year12:00". The item stays in the list, and its description says what is wrong.
    EXPECT_EQ(frame.Nodes()[0].Code, "B001Year12:00");
    EXPECT_FALSE(frame.btnDaysPlan->isEnabled());
    EXPECT_EQ(frame.Nodes()[0].Description, LangConst("STR_INVALIDPLANDAYS"));
}

TEST(SchedPlanEditor, ACodeOf256CharactersIsTooLongToShowItsNextRun) {
    test::QtApp();
    std::string plan;
    // An item here is 25 characters with its semicolon, so eleven make 275 and nine make 225, on
    // either side of the limit of 256. Days below 10 get a leading zero to keep the date in its
    // fixed form.
    for (int day = 1; day <= 11; ++day) plan += "F2030-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "WeekYear12:00;";
    TfrmSchedPlan frame;
    frame.SetPlanCode(plan);
    ASSERT_EQ(frame.Nodes().size(), 11u);
    ASSERT_GE(frame.GetPlanCode().size(), 256u);
    EXPECT_EQ(frame.NearDateText(), LangConst("STR_LONGPLANCODE"));
    EXPECT_FALSE(frame.Valid());
    // Two items less are short enough to be evaluated and valid.
    frame.FocusNode(10);
    frame.DeletePlan();
    frame.DeletePlan();
    EXPECT_LT(frame.GetPlanCode().size(), 256u);
    EXPECT_NE(frame.NearDateText(), LangConst("STR_LONGPLANCODE"));
    EXPECT_TRUE(frame.Valid());
}

TEST(SchedPlanEditor, EveryNDaysWithACountAboveOneKeepsOneShift) {
    test::QtApp();
    TfrmSchedPlan frame;
    frame.SetPlanCode("B003WeekYearBef12:00");
    EXPECT_EQ(frame.Nodes()[0].Code, "B003WeekYearBef12:00");
    // With a count of 3 one of the two shifts must stay on, so switching off the one before turns
    // on the one after, and the code changes from Bef to Aft.
    frame.chkOffsetBef->setChecked(false);
    EXPECT_TRUE(frame.chkOffsetAft->isChecked());
    EXPECT_EQ(frame.Nodes()[0].Code, "B003WeekYearAft12:00");
}

// Pairs a reply of the scheduler with the expected return value and the expected text for the
// user.
struct TRefusalCase {
    std::string Reply;
    int Box;
    std::string Text;
};

TEST(SchedTasksEditor, EachRefusalOfTheSchedulerGivesItsBox) {
    // The same refusal may come in English or in Czech and must give the same text. The database
    // name inside the quotes varies, so the match cannot be on the whole reply. A reply that fits
    // no pattern is passed on unchanged with 0.
    const TRefusalCase cases[] = {
        {"Scheduler is not started", 1, "Zpracování naplánovaných úloh není aktivní."},
        {"Scheduler is currently processing tasks", 3, "Zpracování naplánovaných úloh právě probíhá, vyčkejte."},
        {"Plánovač zpracovává úlohy", 3, "Zpracování naplánovaných úloh právě probíhá, vyčkejte."},
        {"Database \"X\" for Scheduler have to be defined in server connection list.", 1,
         "Aktuální databáze není definována v serveru."},
        {"Databáze \"DEMO\" musí být nastavena v seznamu databází serveru pro spouštění naplánovaných úloh.", 1,
         "Aktuální databáze není definována v serveru."},
        {"Plánovač se inicializuje", 0, "Plánovač se inicializuje"},
    };
    for (const TRefusalCase& c : cases) {
        // Starts empty for each case, so the function has to fill it even when it does not
        // recognise the reply.
        std::string text;
        EXPECT_EQ(SchedForceFailedBox(c.Reply, text), c.Box) << c.Reply;
        EXPECT_EQ(text, c.Text) << c.Reply;
    }
}

TEST(SchedTasksEditor, RecipientsAreStoredAsCommaText) {
    // Semicolons and commas both separate, and the blanks around an address are dropped.
    EXPECT_EQ(SchedRecipientsText("a@x.cz; b@x.cz ,c@x.cz"), "a@x.cz,b@x.cz,c@x.cz");
    // Empty parts vanish, so leading or doubled separators leave no empty recipients.
    EXPECT_EQ(SchedRecipientsText(" ;a@x.cz;;"), "a@x.cz");
    // A name with blanks stays one recipient. It is put in quotes, because a reader of comma text
    // would otherwise split it at the blanks.
    EXPECT_EQ(SchedRecipientsText("Jan Novák <j@x.cz>"), "\"Jan Novák <j@x.cz>\"");
}

TEST(SchedTasksEditor, MessageKindsGoWithTheirActions) {
    // Kind and action are judged as a pair: smkFilter is refused for sekDBSetup, while smkReport
    // is allowed for the same action.
    EXPECT_FALSE(SchedMessageKindAllowed(smkUpdates, sekFilter));
    EXPECT_FALSE(SchedMessageKindAllowed(smkNone, sekMessageOnly));
    EXPECT_FALSE(SchedMessageKindAllowed(smkFilter, sekDBSetup));
    EXPECT_TRUE(SchedMessageKindAllowed(smkForward, sekMessageOnly));
    EXPECT_TRUE(SchedMessageKindAllowed(smkReport, sekDBSetup));
}

}  // namespace
}  // namespace kx
