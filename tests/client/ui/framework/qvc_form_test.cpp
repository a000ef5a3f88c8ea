// The base window offscreen: help pages by class, popup placement, the
// hand-over of command requests, the notifier, security gating and the
// pending-request bracket when the connection refuses a send.
#include "client/ui/framework/qvc_form.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QScreen>

#include "client/core/options/app_exception.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/client_test_helpers.h"
#include "client/core/net/oms_request.h"
#include "client/ui/command_form_classes.h"
#include "client/ui/framework/help_topics.h"
#include "client/ui/framework/main_form_host.h"
#include "client/ui/framework/popup_bounds.h"
#include "client/ui/framework/qvc_frame.h"
#include "common/files/ini_file.h"
#include "common/ui/dialogs/shell_dialogs.h"

namespace kx {

// A plain window of the objects window's class name (the real one is another
// program's test).
namespace standin {
// The extra namespace keeps this type apart from a class of the same name directly in kx, while
// ClassName still gives the bare TfrmObjects4. The help page Objects4.htm and the ini section
// Special.TfrmObjects4 both follow from that name.
class TfrmObjects4 : public TQVC_Form {
    Q_OBJECT
};
}  // namespace standin
using standin::TfrmObjects4;

// Accepts two commands by name. A test can switch reusable off to make the window refuse, and read
// from applied how often a command was carried out.
class TfrmReportsUI : public TQVC_Form {
    Q_OBJECT
public:
    bool AcceptsCommand(std::string_view name) const override {
        // The commas around the list and the name force a whole-name match: "system.showReport" is
        // found, but "showReport" is not, because a dot and not a comma stands before it in the
        // list.
        return std::string(",system.showReport,system.showReports,").find("," + std::string(name) + ",") !=
               std::string::npos;
    }
    bool CanReuseForCommand(const TOMS_Request&) const override { return reusable; }
    void ApplyCommand() override { ++applied; }
    bool reusable = true;
    int applied = 0;
};

class PlainWindow : public TQVC_Form {
    Q_OBJECT
};

// Takes over the base constructors so that a test can give the frame a parent window.
class TfraInForm : public TQVC_Frame {
    Q_OBJECT
public:
    using TQVC_Frame::TQVC_Frame;
};

namespace {

TEST(BaseFormHelp, PagesFollowTheWindowClass) {
    TfrmObjects4 objects;
    EXPECT_EQ(objects.GetHelpTopic(""), "Objects4.htm");
    // A topic given by the caller wins over the page of the class, and the blanks and tab around
    // it are trimmed.
    EXPECT_EQ(objects.GetHelpTopic("  Own.htm \t"), "Own.htm");
    TfrmReportsUI reports;
    EXPECT_EQ(reports.GetHelpTopic(""), "Reports.htm");
    PlainWindow plain;
    EXPECT_EQ(plain.ClassName(), "PlainWindow");
    EXPECT_EQ(plain.GetHelpTopic(""), "");

    // Most rows are names whose page differs from the plain rule. TfrmHome shows the rule itself:
    // drop the prefix Tfrm and add .htm. A bare Tfrm therefore leaves ".htm", and a name without
    // the prefix has no page.
    const std::pair<const char*, const char*> table[] = {
        {"TfrmClassPopup", "Classes.htm"},  {"TfrmConns", "Connections.htm"},
        {"TfrmSrvConsole", "SrvConsole.htm"}, {"TfrmErrorsList", "Errors.htm"},
        {"TfrmUFDForm", "ObjectEdit.htm"},  {"TfrmScriptEdMDI", "ScriptMng.htm"},
        {"TfrmTimeSheet", "TimeSheets.htm"}, {"TfrmView_Tree", "UniViews.htm"},
        {"TfrmObjectPopup", "Objects.htm"}, {"TfrmHome", "Home.htm"},
        {"Tfrm", ".htm"},                   {"TFormX", ""},
    };
    for (const auto& [cls, page] : table) EXPECT_EQ(HelpPageOfClass(cls), page) << cls;
}

class BaseFormPopup : public ::testing::Test {
protected:
    QRect WorkArea() const {
        QRect r;
        GetDesktopWorkArea(r);
        return r;
    }
    TfrmObjects4 form;
};

TEST_F(BaseFormPopup, ANegativeXPutsTheRightEdgeThere) {
    // Differs from the size in the file, so the checks can tell which of the two was used.
    form.resize(200, 150);
    const TIniDocument ini = TIniDocument::FromText("[Special.TfrmObjects4]\r\nLeft=10\r\nTop=20\r\nRight=310\r\n"
                                                    "Bottom=220\r\n");
    // The file gives 310 - 10 = 300 by 220 - 20 = 200. An x of -500 asks for the right edge at
    // 500, so the left edge lands at 200. The result is the name of the section that was found.
    EXPECT_EQ(form.LoadPopupBounds(ini, QPoint(-500, 40)), "Special.TfrmObjects4");
    // The file gives the size only.
    EXPECT_EQ(form.geometry().size(), QSize(300, 200));
    // Left plus width is used because QRect::right() is one less than that sum.
    EXPECT_EQ(form.geometry().left() + form.geometry().width(), 500);
    EXPECT_EQ(form.geometry().top(), 40);

    form.LoadPopupBounds(ini, QPoint(30, 40));
    // A positive x is the left edge itself; the Left=10 and Top=20 of the file play no part.
    EXPECT_EQ(form.geometry().topLeft(), QPoint(30, 40));
}

TEST_F(BaseFormPopup, WithoutASectionTheWindowIsCentredInTheWorkArea) {
    form.resize(200, 150);
    // Without a section the point passed in is ignored too. In a work area of 800 by 600 at the
    // origin, the window would stand at (800 - 200) / 2 = 300 and (600 - 150) / 2 = 225.
    form.LoadPopupBounds(TIniDocument::FromText(""), QPoint(0, 0));
    EXPECT_EQ(form.geometry().size(), QSize(200, 150));
    EXPECT_EQ(form.geometry().center(), QRect(form.geometry().topLeft(), QSize(200, 150)).center());
    const QRect work = WorkArea();
    EXPECT_EQ(form.geometry().left(), work.left() + (work.width() - 200) / 2);
    EXPECT_EQ(form.geometry().top(), work.top() + (work.height() - 150) / 2);
}

TEST_F(BaseFormPopup, TheRectangleStaysInsideTheWorkArea) {
    const QRect work(0, 0, 800, 600);
    // Moved up, moved left, moved right: in that order.
    EXPECT_EQ(PlacePopup(QSize(100, 100), QPoint(10, 550), work), QRect(10, 500, 100, 100));
    EXPECT_EQ(PlacePopup(QSize(100, 100), QPoint(750, 10), work), QRect(700, 10, 100, 100));
    // A negative x is an ordinary coordinate here, not a right edge as in LoadPopupBounds, so it
    // is pulled in to 0.
    EXPECT_EQ(PlacePopup(QSize(100, 100), QPoint(-50, 10), work), QRect(0, 10, 100, 100));
    // Too wide to fit: moving left gives 800 - 900 = -100, and moving right afterwards brings it
    // to 0. The order keeps the left edge visible and lets the right side overhang.
    EXPECT_EQ(PlacePopup(QSize(900, 100), QPoint(10, 10), work), QRect(0, 10, 900, 100));
}

TEST_F(BaseFormPopup, DropDownsTakeTheirSizeFromTheFile) {
    form.resize(200, 150);
    // A minimum below 120 by 90 cannot be what decides the resulting size.
    form.setMinimumSize(50, 50);
    const TIniDocument ini =
        TIniDocument::FromText("[Special.TfrmObjects4]\r\nLeft=0\r\nTop=0\r\nRight=120\r\nBottom=90\r\n");
    // All four are changed in place. Width 10 and height 80 give way to 120 and 90 from the file,
    // and the negative left means a right edge at 400, so left becomes 280.
    int left = -400, top = 30, width = 10, height = 80;
    EXPECT_EQ(form.LoadDropDownBounds(ini, left, top, width, height), "Special.TfrmObjects4");
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 90);
    EXPECT_EQ(left + width, 400);
    EXPECT_EQ(top, 30);
}

TEST(BaseFormRequest, AWindowWithoutItsConnectionSendsNothing) {
    TQVC_Form form;
    EXPECT_EQ(form.SendCommand("getReminders", "list"), srRefused);
    EXPECT_EQ(form.SendStream("x", "sqlExecParams", ""), srRefused);
    EXPECT_EQ(form.PendingCount, 0);
}

TEST(BaseFormRequest, WithoutAMainWindowTheRequestIsFreed) {
    // A precondition: the host is global, so a test that installs one has to remove it again.
    ASSERT_EQ(MainFormHost(), nullptr);
    PlainWindow form;
    auto request = std::make_unique<TOMS_Request>("system.showReports");
    // The request is consumed even though the result reports a failure; a caller cannot try again
    // with the same object.
    EXPECT_EQ(form.ExecuteRequest(request), -2);
    EXPECT_EQ(request, nullptr);
}

TEST(BaseFormRequest, AssigningACommandChecksTheClassAndTheWindow) {
    TfrmReportsUI reports;
    auto other = std::make_unique<TOMS_Request>("system.showObjects");
    EXPECT_FALSE(AssignCommandToForm(reports, other, nullptr));
    EXPECT_NE(other, nullptr);  // still the caller's

    // The class still accepts the command by name; now the window itself declines, and
    // ApplyCommand must not run.
    reports.reusable = false;
    auto refused = std::make_unique<TOMS_Request>("system.showReports");
    EXPECT_FALSE(AssignCommandToForm(reports, refused, nullptr));
    EXPECT_EQ(reports.applied, 0);

    reports.reusable = true;
    auto taken = std::make_unique<TOMS_Request>("system.showReports");
    // Kept before ownership moves, to prove that the window holds the same object and not a copy.
    const TOMS_Request* raw = taken.get();
    EXPECT_TRUE(reports.AssignCommand(taken, nullptr));
    EXPECT_EQ(taken, nullptr);
    EXPECT_EQ(reports.CommandRequest.get(), raw);
    EXPECT_EQ(reports.applied, 1);

    // No request at all still applies, and the previous one goes.
    std::unique_ptr<TOMS_Request> none;
    EXPECT_TRUE(AssignCommandToForm(reports, none, nullptr));
    EXPECT_EQ(reports.CommandRequest, nullptr);
    EXPECT_EQ(reports.applied, 2);
}

TEST(BaseFormRequest, TheFirstRegisteredClassThatAcceptsTakesTheCommand) {
    // The name is captured by value, because the registered predicate outlives this call.
    auto accepts = [](std::string name) {
        return [name](std::string_view command) { return command == name; };
    };
    RegisterCommandFormClass({"TfrmTestReports", accepts("system.showReports")});
    RegisterCommandFormClass({"TfrmTestReports2", accepts("system.showReports")});
    // The class name is already registered, so this entry is dropped along with its predicate.
    // That is why showFilters finds no class below.
    RegisterCommandFormClass({"TfrmTestReports", accepts("system.showFilters")});  // once per class
    const TCommandFormClass* found = FindCommandFormClass(TOMS_Request("system.showReports"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->ClassName, "TfrmTestReports");
    EXPECT_EQ(FindCommandFormClass(TOMS_Request("system.showFilters")), nullptr);
}

TEST(BaseFormNotifier, ShowAndCloseAreAnnounced) {
    PlainWindow form;
    PlainWindow listener;
    std::vector<std::string> events;
    form.Notifier().AddListener(&listener, "l", [&](void* sender) { events.push_back(sender == &form ? "show" : "?"); },
                                "ShowForm");
    form.Notifier().AddListener(&listener, "l", [&](void* sender) { events.push_back(sender == &form ? "close" : "?"); },
                                "CloseForm");
    form.show();
    form.Close();
    EXPECT_EQ(events, (std::vector<std::string>{"show", "close"}));
    // The closing window's own listeners are dropped from every window.
    PlainWindow third;
    // Now form is the listener in another window. The entry is added after the first close, so
    // only the second close can remove it.
    third.Notifier().AddListener(&form, "f", [](void*) {}, "CloseForm");
    form.show();
    form.Close();
    EXPECT_EQ(third.Notifier().ListenerCount(), 0u);
}

// The main window's share, as the later main window will give it.
struct RecordingHost : IMainFormHost {
    // Installs itself as the global host, and the destructor takes it out again, so later tests
    // start without a main window.
    explicit RecordingHost(TQVC_Form* main) : main(main) { SetMainFormHost(this); }
    ~RecordingHost() override { SetMainFormHost(nullptr); }
    int ExecuteRequest(std::unique_ptr<TOMS_Request>& request) override {
        calls.push_back("execute " + request->GetName());
        // Takes over the request as a host must, leaving the caller with null. The result 7 cannot
        // be confused with the -2 of the base window.
        request.reset();
        return 7;
    }
    void BringFormToTop(TQVC_Form*) override { calls.push_back("top"); }
    void NavigateAppLink(const std::string& link, QObject*) override { calls.push_back("link " + link); }
    void ShowHelp(const std::string& topic) override { calls.push_back("help " + topic); }
    void ShowHelpWindow(const std::string& topic) override { calls.push_back("helpwindow " + topic); }
    void NotifyFormClosed(TQVC_Form* form) override { calls.push_back("closed " + form->ClassName()); }
    void PopupSourceDatabases(QPoint) override { calls.push_back("sources"); }
    void UpdateWindowList(QObject*, int kind, int index) override {
        calls.push_back("list " + std::to_string(kind) + " " + std::to_string(index));
    }
    void WindowListChanged(TQVC_Form*, TWindowListChange change) override {
        calls.push_back("windows " + std::to_string(static_cast<int>(change)));
    }
    TQVC_Form* ActiveChildForm() const override { return nullptr; }
    // Lets a window find out that it is the main one; such a window uses its base behaviour
    // instead of calling the host.
    TQVC_Form* MainForm() const override { return main; }
    TQVC_Form* main;
    std::vector<std::string> calls;
};

TEST(BaseFormHost, WindowsForwardToTheMainWindowWhichKeepsTheBaseBehaviour) {
    TfrmReportsUI main;
    RecordingHost host(&main);
    TfrmObjects4 form;
    auto request = std::make_unique<TOMS_Request>("system.showReports");
    EXPECT_EQ(form.ExecuteRequest(request), 7);
    EXPECT_EQ(request, nullptr);
    request = std::make_unique<TOMS_Request>("system.showReports");
    EXPECT_EQ(main.ExecuteRequest(request), -2);  // the main window's own base: freed
    EXPECT_EQ(request, nullptr);

    form.ShowHelp("");
    form.ShowHelpWindow(" Own.htm ");
    form.NavigateAppLink("app:action", nullptr);
    form.UpdateWindowList(&form, 1, 2);
    form.SetCaption("Objekty");
    form.SetCaption("Objekty");  // unchanged: no refresh of the tab
    main.NavigateAppLink("app:none", nullptr);  // the main window forwards to nobody
    form.show();
    form.Close();
    // The whole list is compared, so it also proves what was not forwarded: the main window's own
    // request and link, and the repeated caption, leave no entry.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"execute system.showReports", "help Objects4.htm",
                                                     "helpwindow Own.htm", "link app:action", "list 1 2",
                                                     "windows 2", "closed TfrmObjects4"}));
}

TEST(BaseFormHost, ChildManagersHangUnderTheMainWindows) {
    TfrmReportsUI main;
    TQVC_Form root(nullptr, true);
    // Set before the child is built, which then has these managers as its parents.
    SetMainProgressManager(root.ProgressManager.get());
    SetMainRefreshManager(root.RefreshManager.get());
    TfrmObjects4 child;
    // Named after construction, yet the name appears in the progress item, so the owner name is
    // not fixed in the constructor.
    child.setObjectName("frmObjects4");
    EXPECT_EQ(child.ProgressManager->Parent(), root.ProgressManager.get());
    EXPECT_EQ(child.RefreshManager->Parent(), root.RefreshManager.get());
    EXPECT_EQ(root.ProgressManager->Parent(), nullptr);

    // A window's own work shows in the main window's merged state.
    TProgressRec* item = nullptr;
    EXPECT_TRUE(child.BeginProgress(item, "Načítání", TProgressState::Process));
    EXPECT_EQ(root.ProgressManager->GetState(), TProgressState::Process);
    EXPECT_EQ(item->OwnerName, "frmObjects4");
    // NoChange keeps the Process state and lets the call alter only the text and the percent.
    EXPECT_TRUE(child.SetProgress(item, "Načítání", TProgressState::NoChange, 40));
    EXPECT_EQ(item->Percent, 40);
    child.EndProgress(item);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(root.ProgressManager->GetState(), TProgressState::None);
    // Both globals are cleared while root still exists; otherwise windows made later would get
    // destroyed managers as parents.
    SetMainProgressManager(nullptr);
    SetMainRefreshManager(nullptr);
}

TEST(BaseFormHost, TheStatusBarShowsTheWindowsProgress) {
    std::vector<std::string> reported;
    SetAppExceptionHandler([&](const std::exception& e, const void*) { reported.push_back(e.what()); });
    TfrmObjects4 form;
    auto* bar = new QStatusBar(&form);
    bar->setObjectName("StatusBar");
    // The labels are merely children of the bar, without addWidget, and still serve as its panels
    // in order of creation: state first, detail second.
    auto* state = new QLabel(bar);
    auto* detail = new QLabel(bar);
    form.show();
    TProgressRec* item = nullptr;
    // No BeginProgress is needed: given a null item, SetProgress opens one, which EndProgress
    // closes below.
    form.SetProgress(item, "Hledání", TProgressState::NoChange, 30);
    EXPECT_FALSE(state->text().isEmpty());
    EXPECT_EQ(detail->text(), "Hledání 30%");
    form.EndProgress(item);

    // A bar no hook takes is reported; the window opens all the same.
    TfrmObjects4 other;
    auto* single = new QStatusBar(&other);
    single->setObjectName("StatusBar");
    new QLabel(single);
    other.show();
    EXPECT_TRUE(other.isVisible());
    // Exactly one report: the bar with two panels caused none.
    EXPECT_EQ(reported.size(), 1u);
    // The handler refers to a local vector, so it must be removed before the test returns.
    SetAppExceptionHandler(nullptr);
}

TEST(BaseFormSecurity, ALowLevelDisablesEveryControl) {
    PlainWindow form;
    auto* edit = new QLineEdit(&form);
    // Levels 3 and 2 lie on either side of the limit: the first leaves the controls enabled, the
    // second disables them.
    form.ApplySecurityLevel(3);
    EXPECT_TRUE(edit->isEnabled());
    form.ApplySecurityLevel(2);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(form.CanUseConnection(nullptr, nullptr));
}

TEST(BaseFormSend, ConnectionsAreFoundThroughOwners) {
    TConnectionRec rec;
    PlainWindow form;
    // Assigned directly, so the window is not registered with the connection as SetConnection
    // would do.
    form.Connection = &rec;
    auto* edit = new QLineEdit(&form);
    auto* frame = new TfraInForm(&form);
    auto* inFrame = new QLineEdit(frame);
    TConnectionRec frameRec;
    frame->Connection = &frameRec;
    QWidget other;
    auto* otherEdit = new QLineEdit(&other);
    EXPECT_EQ(form.GetConnectionOf(nullptr), nullptr);
    EXPECT_EQ(form.GetConnectionOf(edit), &rec);
    // The nearest owner wins: the frame's connection is found before that of the form around it.
    EXPECT_EQ(form.GetConnectionOf(inFrame), &frameRec);
    EXPECT_EQ(form.GetConnectionOf(otherEdit), nullptr);
    // Both are reset by hand, so the windows are not destroyed with a connection they never
    // registered with.
    form.Connection = nullptr;
    frame->Connection = nullptr;

    // Attaching to nothing closes nothing.
    form.show();
    form.SetConnection(nullptr);
    // A close that had been queued would run here; without this step the check could pass too
    // early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
}

TEST(BaseFormSend, ARefusedSendOpensNothing) {
    test::RecordingUi ui;
    TConnectionsManager manager(&ui);
    TConnectionRec rec;
    // The record is set up but never connected, so the sends below reach a connection that can
    // refuse them.
    manager.InitRecord(rec);
    PlainWindow form;
    form.Connection = &rec;
    // The connection refuses a line without a command at once.
    EXPECT_EQ(form.SendCommand("", ""), srRefused);
    EXPECT_EQ(form.ProgressItem, nullptr);
    EXPECT_EQ(form.PendingCount, 0);
    EXPECT_EQ(form.ProgressManager->GetCount(), 0);
    // Having data does not help: a stream without a command is refused too, and no progress item
    // stays behind.
    EXPECT_EQ(form.SendStream("data", "", ""), srRefused);
    EXPECT_EQ(form.ProgressManager->GetCount(), 0);
    form.Connection = nullptr;
}

TEST(BaseFormSend, WithoutASessionTheSolutionParameterIsLeftAlone) {
    PlainWindow form;
    std::string fragment = "kept";
    form.AddSolIdParam(0, fragment);
    EXPECT_EQ(fragment, "kept");
    StringList paths;
    // Starts as true, so the false below must have been written by the call.
    bool visible = true;
    form.GetDesktopProperties(paths, visible);
    EXPECT_FALSE(visible);
    EXPECT_TRUE(paths.empty());
}

}  // namespace
}  // namespace kx

#include "qvc_form_test.moc"
