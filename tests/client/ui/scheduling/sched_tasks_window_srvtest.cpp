// The scheduled tasks window on a real KxSrv4: tasks saved through its
// template tree land in TEMPLATES (kind 9, "sht") with their next run, a
// name taken gets the next free number, the recipients are stored as comma
// text, a message kind that does not go with the action is refused, and the
// test of one task asks the scheduler for that task; a filter task's
// condition takes the variables of its filter's columns.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/scheduling/sched_plan_frame.h"
#include "client/ui/scheduling/sched_tasks_window.h"
#include "client/ui/solution_session.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/language/language_manager.h"
#include "common/templates/schedules/plan_code.h"
#include "common/text/time_utils.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// A filter of two columns and a task that runs it.
constexpr const char* kSeed =
    "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE) VALUES (1, 100, 'vse', 'flt', "
    "'<FILTER name=\"vse\"><COLUMNS><PROPERTY key=\"-1\">Telefon</PROPERTY><SUMMARY op=\"sum\">Celkem</SUMMARY>"
    "</COLUMNS></FILTER>');\n"
    "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE) VALUES (1, 101, 'rozeslat', 'sht', "
    "'<SCHED_TASK name=\"rozeslat\" location=\"rozeslat\"><PLAN>B001WeekYear12:00</PLAN>"
    "<FILTER location=\"vse\" special_title=\"vse\"/><MESSAGE kind=\"1\">"
    "<MSG_CONDITION>$COUNT &gt; 0 and $FIELD2 = ''1''</MSG_CONDITION></MESSAGE></SCHED_TASK>');\n"
    "INSERT INTO SECURITY_USERS (USER_NAME, NAME, FLAG_GROUP) VALUES ('KAREL', 'Karel Novák', 0);\n";

// Runs the window against a started server and records what it sends and which boxes it would
// show. The connection, the session and the direct SQL access come from the base class.
class SchedTasksWindowServer : public ::testing::Test, protected test::TSolutionSession {
protected:
    void SetUp() override {
        Start(kSeed);
        // A fatal assertion inside a helper leaves only that helper, so the setup has to ask for
        // the failure itself before it uses the session.
        if (HasFatalFailure()) return;
        // The window opens from level 1: the session knows the user's level first.
        session->LoadDBInfo();
        ASSERT_TRUE(test::WaitUntil([&] { return session->GetSecurityLevel() >= 3; }));
        // The former sender is kept by value and called at the end, so commands still reach the
        // server; the wrapper only notes them as "command parameters". It is put in before the
        // window is connected, so everything the window sends is seen.
        auto send = rec.OnSendCommand;
        rec.OnSendCommand = [this, send](TConnectionData* socket, const std::string& command, const std::string& params,
                                         const std::string& id) {
            sent.push_back(command + " " + params);
            return send(socket, command, params, id);
        };
        window = std::make_unique<TfrmSchedTasks>();
        // Set before the connection is made, so a complaint raised while the window loads lands in
        // the list and not in a dialog. An entry reads "kind text" or "kind text|detail".
        window->ShowMessage = [this](int kind, const std::string& text, const std::string& detail) {
            boxes.push_back(std::to_string(kind) + " " + text + (detail.empty() ? "" : "|" + detail));
        };
        window->show();
        window->SetConnection(&rec);
        // The headers of the templates arrive from the server later, and the tests select
        // templates and look for free names among them.
        ASSERT_TRUE(test::WaitUntil([&] { return window->TemplateTree->HeadersLoaded; }));
        ASSERT_NE(window->GetConnection(), nullptr);
    }
    // The window goes first, while the connection and the lists its callbacks write to still
    // exist.
    void TearDown() override { window.reset(); }

    // A new task of that name and plan, stored.
    void SaveNew(const std::string& name, const std::string& plan) {
        // Fills in the least that a task needs to be stored. The save is only sent here; callers
        // wait until the row is in the database before they rely on it.
        window->NewTask();
        ASSERT_TRUE(window->Editing());
        window->edName->setText(QString::fromStdString(name));
        window->Plan->SetPlanCode(plan);
        window->cbExecKind->setCurrentIndex(sekMessageOnly);
        window->SaveTask(false);
    }
    // Reads the column straight from the database, past the window, so a test sees what was really
    // stored. A missing row gives a marker of its own, which keeps it apart from a row whose value
    // is empty. The name goes into the statement as it is and must hold no quote.
    std::string Special(const std::string& name) const {
        const auto rows = isql->Query("select SPECIAL as V from TEMPLATES where NAME = '" + name + "' and EXTENSION = 'sht';");
        return rows.empty() ? std::string("<no row>") : rows[0].at("V");
    }
    bool Stored(const std::string& name) const { return Special(name) != "<no row>"; }

    std::unique_ptr<TfrmSchedTasks> window;
    std::vector<std::string> sent, boxes;
};

TEST_F(SchedTasksWindowServer, ANameTakenGetsTheNextNumberAndTheNextRunOfItsPlan) {
    const std::string plan = "B001WeekYear12:00";
    SaveNew("Invoice", plan);
    ASSERT_TRUE(test::WaitUntil([&] { return Stored("Invoice"); })) << (boxes.empty() ? "" : boxes.front());
    TDateTime next = Now();
    // The variable goes in as the present moment and comes out as the next run of the plan, so it
    // has to be set before the call.
    GetNearestPlanDate(plan, next);
    SaveNew("Invoice", plan);
    ASSERT_TRUE(test::WaitUntil([&] { return Stored("Invoice 2"); })) << (boxes.empty() ? "" : boxes.front());
    // The number is added to the location as well as to the name, so the second task does not
    // overwrite the first.
    EXPECT_EQ(window->Storage().Location, "Invoice 2");
    EXPECT_EQ(Special("Invoice 2"), DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss", next));
    // The seeded task and the two saved here make three; the seeded filter has another extension
    // and is not counted.
    EXPECT_EQ(Value("select count(*) as V from TEMPLATES where EXTENSION = 'sht'"), "3");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(SchedTasksWindowServer, RecipientsAreStoredAsTheirCommaText) {
    window->NewTask();
    window->edName->setText("Mail");
    window->Plan->SetPlanCode("G001WeekYear08:00");
    window->cbExecKind->setCurrentIndex(sekMessageOnly);
    window->edRecepients->setText("a@x.cz; b@x.cz ,c@x.cz");
    window->SaveTask(false);
    // The field itself is rewritten during the save, so the user sees the stored form at once,
    // without waiting for the server.
    EXPECT_EQ(window->edRecepients->text().toStdString(), "a@x.cz,b@x.cz,c@x.cz");
    ASSERT_TRUE(test::WaitUntil([&] { return Stored("Mail"); }));
    // Opened again from the server, the task shows what was stored.
    window->TemplateTree->SelectTemplate("Mail");
    window->TemplateTree->DownloadTemplate();
    // The name is in the editor before the download too, so waiting for it alone would end at
    // once. The other conditions describe a stored task that has been opened and not touched.
    ASSERT_TRUE(test::WaitUntil([&] { return window->Editing() && window->edName->text() == "Mail" && !window->Modified() &&
                                              window->Storage().Location == "Mail" && !window->Storage().AsNew; }));
    EXPECT_EQ(window->edRecepients->text().toStdString(), "a@x.cz,b@x.cz,c@x.cz");
    EXPECT_EQ(window->Plan->GetPlanCode(), "G001WeekYear08:00");
}

TEST_F(SchedTasksWindowServer, AFilterTasksConditionTakesTheVariablesOfItsFiltersColumns) {
    window->TemplateTree->SelectTemplate("rozeslat");
    window->TemplateTree->DownloadTemplate();
    // Four is the complete set: the two that every filter has, and one for each of the two seeded
    // columns. They come only after a second request, for the filter that the task names.
    ASSERT_TRUE(test::WaitUntil([&] { return window->Variables.size() == 4; }))
        << ::testing::PrintToString(sent) << ::testing::PrintToString(boxes);
    // The expected parameters are built with the program's own function, so the test fixes which
    // template is asked for and not how the text is put together.
    EXPECT_NE(std::find(sent.begin(), sent.end(),
                        "getTemplate " + BuildTemplateParamsEx("vse", "", tkFilter, -1) + ",\"SOL_ID=1\""),
              sent.end())
        << ::testing::PrintToString(sent);
    std::vector<std::string> names;
    for (const auto& v : window->Variables) names.push_back(v.Name + "=" + v.Caption);
    EXPECT_EQ(names, (std::vector<std::string>{"$FIELD1=" + LangConst("ST_RECTEXT"), "$COUNT=" + LangConst("ST_RECCOUNT"),
                                               "$FIELD2=Telefon", "$SUMMARY1=Celkem"}));
    // The seeded condition "$COUNT > 0 and $FIELD2 = '1'" can be put into words only once the
    // captions have arrived, so this also shows that the description is refreshed after the
    // variables.
    EXPECT_EQ(window->lbCondDescr->text().toStdString(),
              LangConst("ST_RECCOUNT") + " > 0 " + LangConst("FLO_AND") + " Telefon = '1'");
    // The variables and the description arrive after the task was opened, and filling them in must
    // not mark it as edited.
    EXPECT_FALSE(window->Modified());
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(SchedTasksWindowServer, TheUserListOffersTheDatabasesUsers) {
    // The users are loaded on their own after the connection, so the test waits for the seeded one
    // by login and full name.
    ASSERT_TRUE(test::WaitUntil([&] {
        return std::any_of(window->Users.begin(), window->Users.end(),
                           [](const TSchedUserInfo& u) { return u.UserName == "KAREL" && u.Name == "Karel Novák"; });
    })) << window->Users.size();
    // Groups live in the same table and are told apart by the flag, so the list must be as long as
    // the count of rows without it. The query gives text, hence the conversion of the size.
    EXPECT_EQ(std::to_string(window->Users.size()),
              Value("select count(*) as V from SECURITY_USERS where FLAG_GROUP = 0"));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(SchedTasksWindowServer, UpdatesAreRefusedForAFilterTask) {
    window->NewTask();
    window->cbExecKind->setCurrentIndex(sekFilter);
    // As a user chooses: the box shows the item, then says so.
    window->cbMsgKind->setCurrentIndex(smkUpdates);
    // Setting the index from code does not emit this signal, which Qt keeps for choices made by
    // the user, so it is emitted by hand.
    emit window->cbMsgKind->activated(smkUpdates);
    // The refused kind falls back to plain text instead of staying selected.
    EXPECT_EQ(window->cbMsgKind->currentIndex(), smkText);
    window->cbMsgKind->setCurrentIndex(smkReport);
    emit window->cbMsgKind->activated(smkReport);
    // A kind that fits the action is kept, so the fallback above is not applied to every choice.
    EXPECT_EQ(window->cbMsgKind->currentIndex(), smkReport);
}

TEST_F(SchedTasksWindowServer, TheTestOfATaskAsksTheSchedulerForThatTask) {
    SaveNew("Nightly", "B001WeekYear23:00");
    ASSERT_TRUE(test::WaitUntil([&] { return Stored("Nightly") && !window->Modified(); }));
    // The action is enabled only some time after the save. The values printed on failure are the
    // states that may hold it back.
    ASSERT_TRUE(test::WaitUntil([&] { return window->acTestTemplate->isEnabled(); }))
        << window->Modified() << window->Editing() << window->TimerWait->isActive() << window->cbEnabled->isChecked()
        << (window->GetConnection() != nullptr) << window->edName->text().toStdString();
    // Counted before the trigger, so the last entry below is known to come from it and not from
    // earlier traffic.
    const size_t before = sent.size();
    window->acTestTemplate->trigger();
    ASSERT_GT(sent.size(), before);
    // The task is named by its location and the solution by its number; the pair with the location
    // is quoted as one item of the comma text.
    EXPECT_EQ(sent.back(), "schedForceCheck activeonly=1,SOL_ID=1,\"location=Nightly\"");
    // The scheduler answers; a refusal shows its box.
    ASSERT_TRUE(test::WaitUntil([&] { return window->PendingCount == 0; }));
}

TEST_F(SchedTasksWindowServer, ATestRunStoresNowAndAsksForEveryActiveTask) {
    window->NewTask();
    window->edName->setText("Zkouska");
    window->Plan->SetPlanCode("J001WeekYear12:00");
    window->cbExecKind->setCurrentIndex(sekMessageOnly);
    // The stored time is compared to the minute, and the minute may turn during the test, so the
    // time is taken before and after and either will do. A save at 10:59:59 may be checked at
    // 11:00.
    const std::string before = DateTimeToIsoStr("yyyy-mm-dd hh:nn", Now());
    window->acTest->trigger();
    ASSERT_TRUE(test::WaitUntil([&] {
        // The whole command is compared, so one that also names a location would not match. It is
        // searched for rather than taken as the last, since other requests may follow it.
        return std::find(sent.begin(), sent.end(), "schedForceCheck activeonly=1") != sent.end();
    })) << ::testing::PrintToString(sent);
    const std::string after = DateTimeToIsoStr("yyyy-mm-dd hh:nn", Now());
    // The first 16 characters are the date, a blank and "hh:nn", which cuts off the seconds: 10 +
    // 1 + 5.
    const std::string special = Special("Zkouska").substr(0, 16);
    EXPECT_TRUE(special == before || special == after) << special;
}

}  // namespace
}  // namespace kx
