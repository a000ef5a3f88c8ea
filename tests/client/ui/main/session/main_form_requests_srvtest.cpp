// Command requests of the windows against the real KxSrv4: the connection a
// request runs on, the selection macros filled from focused rows (item by
// item), and the one command kept until its database is logged in.
#include "client/core/net/oms_request.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/framework/selection_source.h"
#include "client/ui/main/main_form_server.h"

namespace kx {
namespace {

// A record window of the tests: it offers the rows it is given.
class TSelecting : public TWaiting, public ISelectionSource {
public:
    using TWaiting::TWaiting;
    // Both overrides return copies of the public fields, so a test can change the row of an open
    // window and the next expansion sees the new one. An empty optional means that no row is
    // focused.
    std::optional<TFocusedObjectRow> FocusedObjectRow() const override { return Row; }
    std::optional<TRPL_KEY> FocusedRowKey() const override { return RowKey; }
    std::optional<TFocusedObjectRow> Row;
    std::optional<TRPL_KEY> RowKey;
};

class RequestExecutionServer : public MainFormServer {
protected:
    // Showing an object is replaced by noting its key in shown. The lambda captures this, so the
    // window must not run commands after the fixture is gone.
    std::unique_ptr<TfrmMain> MakeLoggedIn() {
        auto main = MakeMainWithA();
        KartexConf().AskForRedirect = false;
        main->Executor().Services.ShowObject = [this](TConnectionRec*, const TRPL_KEY& key) {
            shown.push_back(key);
            return 0;
        };
        return main;
    }
    // The window is tied to connection A, which decides whose macros it can fill. The pointer is
    // returned so that a test can change the rows later.
    TSelecting* Bookmarks(TfrmMain& main, TFocusedObjectRow row) {
        auto* window = new TSelecting(&main, "TfrmBookmarks");
        window->SetConnection(Db(main, "A"));
        window->Row = std::move(row);
        return window;
    }
    // The error text is dropped here; callers look at the result code alone.
    int Run(TfrmMain& main, const std::string& command, const std::string& params) {
        std::string errMess;
        return main.ExecuteCommand(nullptr, command, params, {}, {}, errMess, false);
    }
    std::vector<TRPL_KEY> shown;
};

TEST_F(RequestExecutionServer, WithoutALoggedInConnectionTheRequestIsFreedWithMinusFour) {
    auto main = MakeMain(DatabaseXml("A", true));
    auto request = std::make_unique<TOMS_Request>("showObject");
    request->SetParam("key", "1,2");
    // ExecuteRequest takes the unique_ptr by reference and can therefore empty the caller's
    // pointer, as it does here. A pointer that is already null is answered with crUnknownKind.
    EXPECT_EQ(main->ExecuteRequest(request), crNoConnection);
    EXPECT_EQ(request, nullptr);
    std::unique_ptr<TOMS_Request> none;
    EXPECT_EQ(main->ExecuteRequest(none), crUnknownKind);
}

TEST_F(RequestExecutionServer, MacrosAreFilledFromTheFocusedRowsOfTheConnection) {
    auto main = MakeLoggedIn();
    // The keys are those of the object, its parent, its class and its icon, in this order:
    // :RPL_GUID_ID gives 77, :PARENT_OBJECTS_ID 5, :CLASSES_ID 9 and :ICONS_DB 2. :NAME joins
    // class and object name into "Person Smith".
    TSelecting* bookmarks = Bookmarks(*main, {{1, 77}, {1, 5}, {1, 9}, {2, 3}, "Person", "Smith", ""});
    // This key feeds :BOOKMARKS_ID with 44. No search window is open, so :SEARCH_ID stays in the
    // text as written.
    bookmarks->RowKey = TRPL_KEY{4, 44};
    TConnectionRec* a = Db(*main, "A");
    struct TCase {
        std::string Text, Expanded;
    } cases[] = {
        {"x=:rpl_guid_id", "x=77"},
        {":RPL_GUID_DB,:Rpl_Guid_Id", "1,77"},
        {"n=:NAME", "n=Person Smith"},
        {"c=:CLASS_NAME :CLASSES_ID", "c=Person 9"},
        {"p=:PARENT_OBJECTS_ID i=:ICONS_DB", "p=5 i=2"},
        {"b=:BOOKMARKS_ID", "b=44"},
        {"no colon here", "no colon here"},
        {"u=:UNKNOWN_ID", "u=:UNKNOWN_ID"},
        {"s=:SEARCH_ID", "s=:SEARCH_ID"},
    };
    // Macro names match in any letter case, and a name that cannot be filled is left in place
    // instead of being removed.
    for (const TCase& c : cases) EXPECT_EQ(main->ExpandSelectionMacros(c.Text, a), c.Expanded) << c.Text;
    // Another connection's windows supply nothing.
    EXPECT_EQ(main->ExpandSelectionMacros("n=:NAME", Db(*main, "B")), "n=:NAME");
    // Neither class name nor object name: empty; the second class-name field stands in for the first.
    bookmarks->Row = TFocusedObjectRow{{1, 78}, {}, {}, {}, "", "", "Firm"};
    // The brackets make the empty result visible: a known macro without text is replaced by
    // nothing.
    EXPECT_EQ(main->ExpandSelectionMacros("[:NAME][:CLASS_NAME]", a), "[][Firm]");
}

TEST_F(RequestExecutionServer, ARequestRunsWithTrimmedParametersAndFilledItems) {
    auto main = MakeLoggedIn();
    TSelecting* bookmarks = Bookmarks(*main, {{1, 77}, {}, {}, {}, "Person", "Smith", ""});
    auto request = std::make_unique<TOMS_Request>("showObject");
    request->SetParam("server", "  localhost:" + Port() + "  ");
    request->SetParam("dbalias", "A");
    // The two macros become "1,77", which then reaches ShowObject as the key {1,77}.
    request->SetParam("key", ":RPL_GUID_DB,:rpl_guid_id");
    EXPECT_EQ(main->ExecuteRequest(request), crDone);
    // After crDone the request still belongs to the caller, with the trimmed server written back
    // into it.
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetParam("server"), "localhost:" + Port());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (TRPL_KEY{1, 77}));

    // A filled value with a comma or a double quote stays one item.
    std::vector<std::string> runs;
    main->Executor().Services.OpenService = [&](TCommandRun& run) {
        runs.push_back(run.Call.Params);
        // Without quoting, newname=a,key=1 would be read as two parameters, newname=a and key=1.
        // One parameter and no key show that the split did not happen.
        EXPECT_EQ(run.Params.size(), 1u);
        EXPECT_FALSE(run.Has("key"));
        return 0;
    };
    for (const char* name : {"a,key=1", "say \"hi\""}) {
        // With the class name empty, :NAME gives the object name alone, without "Person" in front.
        bookmarks->Row->ClassName.clear();
        bookmarks->Row->Name = name;
        auto named = std::make_unique<TOMS_Request>("showRecycleBin");
        named->SetParam("newname", ":NAME");
        named->OnResult = [](TOMS_Request&) {};
        EXPECT_EQ(main->ExecuteRequest(named), crDone);
    }
    // The quotes enclose the whole item, name included, and inner quotes are doubled: say "hi"
    // turns into say ""hi"".
    EXPECT_EQ(runs, (std::vector<std::string>{"\"newname=a,key=1\"", "\"newname=say \"\"hi\"\"\""}));

    // A failed run gives its message to the request and frees it.
    main->Executor().Services.OpenService = [](TCommandRun& run) {
        run.Fail(crNotFound, "gone");
        return crNotFound;
    };
    auto failing = std::make_unique<TOMS_Request>("showRecycleBin");
    failing->OnResult = [](TOMS_Request&) {};
    // Emptied so that the last check covers this run alone: the failure must not open a box.
    boxes.clear();
    EXPECT_EQ(main->ExecuteRequest(failing), crNotFound);
    EXPECT_EQ(failing, nullptr);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

TEST_F(RequestExecutionServer, OfTwoDeferralsOnlyTheSecondRunsAfterTheLogin) {
    auto main = MakeLoggedIn();
    const std::string b = "server=localhost:" + Port() + ",dbalias=B,";
    // The second command comes while the first one's database is logging in.
    int second = 0;
    // A zero timer fires once events are processed, so the second command cannot start before the
    // Run below has been entered. The key is quoted because 9,10 contains the comma that separates
    // parameters.
    QTimer::singleShot(0, main.get(), [&] { second = Run(*main, "showObject", b + "\"key=9,10\""); });
    EXPECT_EQ(Run(*main, "showObject", b + "\"key=7,8\""), crDeferred);
    ASSERT_TRUE(WaitUntil([&] { return !shown.empty(); }, 15000)) << ::testing::PrintToString(boxes);
    // Remaining events are handled before counting, so a first command that was still kept would
    // get its chance to run and make the size 2.
    test::DrainEvents();
    EXPECT_EQ(second, crDeferred);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (TRPL_KEY{9, 10}));
    EXPECT_EQ(Db(*main, "B")->LoginState, lsLoggedIn);
    // Running the kept command empties its place, and with nothing kept RunPendingCommand returns
    // false.
    EXPECT_FALSE(main->Executor().CommandPending());
    EXPECT_FALSE(main->RunPendingCommand());
}

}  // namespace
}  // namespace kx
