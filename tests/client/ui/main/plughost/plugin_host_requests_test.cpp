// APP_MainRequest answered by the main window, asked by a real test plug-in
// through the address of its host text: the connection and option lines,
// commands, reports, property settings and in-place editors.
#include <gtest/gtest.h>

#include <QPushButton>

#include "client/core/options/kartex_conf.h"
#include "client/core/plugins/plugin_test_folder.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/main/main_form.h"
#include "client/ui/plugins/plugin_form_merge.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/ui/virtual_tree/vt_combo_link.h"
#include "common/ui/virtual_tree/vt_memo_date_links.h"
#include "common/ui/virtual_tree/vt_number_link.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

using test::PlugInAppRequest;
using test::PlugInLog;

// Each test sends request text through a loaded plug-in to the host and then looks at three
// outcomes: the number in Result, the text left in Buffer, and the messages collected in boxes. A
// request can fail in one of these and look fine in the others, so the tests check them
// separately.
class PlugInHostRequests : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        main = std::make_unique<TfrmMain>();
        // The handler records the text and answers 1 at once, so no test waits for a user. Text
        // and detail are joined by a line break, which is why the message checks below compare the
        // beginning of an entry.
        main->MessageBox = [this](const std::string& text, const std::string&, int, const std::string& detail) {
            boxes.push_back(detail.empty() ? text : text + "\n" + detail);
            return 1;
        };
        main->ExceptionBox = [this](const std::string& text, const std::string& detail) {
            boxes.push_back(text + "\n" + detail);
        };
        InstallPlugInHostProviders(cache);
        // The assertion on the next line is fatal, and a fatal failure in SetUp keeps the test
        // body from running. That is why Ask can dereference orders without a check of its own.
        orders = test::LoadOrdersPlugIn(folder, cache);
        ASSERT_NE(orders, nullptr);
        main->Executor().PlugIns = &cache;
    }

    test::TPlugInAppAnswer Ask(int type, const std::string& request) {
        return PlugInAppRequest(*orders, type, request);
    }
    // The expected text is built from the current language and formats, so it holds under any
    // settings. It is compared as a whole, which makes the order of the lines and the closing line
    // break part of the check.
    static std::string OptionLines() {
        return "LangID=" + LanguageManager().GetLangID() + "\r\nOPT_FLOATFORMAT=" + KartexConf().FloatFormat +
               "\r\nOPT_DATEFORMAT=" + KartexConf().DateFormat + "\r\nOPT_TIMEFORMAT=" + KartexConf().TimeFormat +
               "\r\n";
    }

    // Constructed before SetUp calls InitClientFolders and, as the first member, destroyed after
    // the main window and the cache.
    test::TestFolderRoots roots;
    std::vector<std::string> boxes;
    std::unique_ptr<TfrmMain> main;
    test::PlugInFolder folder;
    TPlugInCache cache;
    TPlugInItem* orders = nullptr;
};

TEST_F(PlugInHostRequests, WithoutALoginTheConnectionAnswerIsTheOptionsAndNoConnection) {
    struct Case {
        int type;
        std::string answer;
    };
    // Types 0, 18 and -1 share one answer, while 12 gets the option lines without a connection
    // line. The request names connection 5, yet the answer reports 0, because it tells what is
    // logged in and does not echo the request.
    for (const Case& c : {Case{0, OptionLines() + "TCP_Connection=0\r\n"}, Case{18, OptionLines() + "TCP_Connection=0\r\n"},
                          Case{-1, OptionLines() + "TCP_Connection=0\r\n"}, Case{12, OptionLines()}}) {
        const test::TPlugInAppAnswer got = Ask(c.type, "TCP_Connection=5");
        EXPECT_EQ(got.Result, 0) << c.type;
        EXPECT_EQ(got.Buffer, c.answer) << c.type;
    }
    // Pickers need the connections window and a connection of it.
    EXPECT_EQ(Ask(4, "TCP_Connection=5\r\nClass_Key_ID=3").Buffer, "");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PlugInHostRequests, ACommandRunsUpToItsFirstBlankAndTheRestAreItsParameters) {
    // Emptied first, so that the lines found below come from the two calls of this test.
    test::ResetPlugInLog(*orders);
    EXPECT_EQ(Ask(16, "plugin.Orders.Create").Result, 0);
    EXPECT_EQ(Ask(16, "plugin.Orders.Create 12,sklad").Result, 0);
    const std::string log = PlugInLog(*orders);
    // The line break belongs to the searched text: "Create|" followed by it cannot match the line
    // "Create|12,sklad", so the two checks prove two separate calls.
    EXPECT_NE(log.find("Create|\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Create|12,sklad\n"), std::string::npos) << log;
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PlugInHostRequests, AReportBeforeAnyTemplateFailsToNavigate) {
    // The failure is told in the buffer alone. Result stays 0, so a caller has to read the text to
    // notice it.
    const test::TPlugInAppAnswer got = Ask(11, "TCP_Connection=0\r\nlocation=prodej.rpt\r\nshowreport=1");
    EXPECT_EQ(got.Result, 0);
    EXPECT_EQ(got.Buffer, "about:NavigationFailure");
}

TEST_F(PlugInHostRequests, PropertiesAreSetOnlyOnObjectsOfTheHost) {
    // The main window is the parent, so it deletes the button. The object named stranger below has
    // no parent.
    auto* button = new QPushButton(main.get());
    button->setObjectName("btnPlugIn");
    // The object travels as its address in decimal digits, the form in which the request expects
    // it.
    const std::string address = std::to_string(reinterpret_cast<uintptr_t>(button));
    // Caption ends up as the text of the button, and the blanks around the value are dropped: "
    // Tisk " becomes "Tisk".
    EXPECT_EQ(Ask(15, "VCL_COMPONENT=" + address + "\r\nVCL_PROPERTY=Caption\r\nVCL_VALUE= Tisk ").Result, 0);
    EXPECT_EQ(button->text(), "Tisk");
    EXPECT_TRUE(boxes.empty());

    QObject stranger;  // never handed to a plug-in
    int plain = 0;     // not an object at all
    // One real object, one address of other memory and one number that is no usable address. The
    // host has to refuse each without reading through it, and it leaves the request in the buffer
    // unchanged.
    for (const std::string& other : {std::to_string(reinterpret_cast<uintptr_t>(&stranger)),
                                     std::to_string(reinterpret_cast<uintptr_t>(&plain)), std::string("1")}) {
        const std::string request = "VCL_COMPONENT=" + other + "\r\nVCL_PROPERTY=Caption\r\nVCL_VALUE=x";
        const test::TPlugInAppAnswer got = Ask(15, request);
        EXPECT_EQ(got.Result, 1) << other;
        EXPECT_EQ(got.Buffer, request);
    }
    // One box for each refused address. The assertion is fatal because the next line indexes the
    // list.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].rfind("Funkce AppMainRequest selhala.\n", 0), 0u) << boxes[0];
    // A property the object does not have fails the same way.
    EXPECT_EQ(Ask(15, "VCL_COMPONENT=" + address + "\r\nVCL_PROPERTY=Nothing\r\nVCL_VALUE=x").Result, 1);
    EXPECT_EQ(boxes.size(), 4u);
}

TEST_F(PlugInHostRequests, AValueEditorIsOneReferenceToANewEditLink) {
    // An unknown editor name gives the address 0, so the plug-in can test for null.
    EXPECT_EQ(Ask(17, "VTED_EDITOR=neznamy").Buffer, "0");
    struct Case {
        std::string request;
        std::function<bool(IVTEditLink*)> check;
    };
    // The two date cases differ in their format: datetime joins the date and time formats with a
    // blank, time uses the time format alone and reports TimeOnly.
    const std::vector<Case> cases = {
        {"VTED_EDITOR=Extended\r\nVTED_VALUE=3\r\nVTED_MAX=10",
         [](IVTEditLink* l) { return dynamic_cast<TExtendedEditLinkEx*>(l) != nullptr; }},
        {"VTED_EDITOR=datetime\r\nVTED_VALUE=2026-01-02 03:04:05",
         [](IVTEditLink* l) {
             auto* d = dynamic_cast<TDateTimeLinkEx*>(l);
             return d && d->Format() == KartexConf().DateFormat + " " + KartexConf().TimeFormat;
         }},
        {"VTED_EDITOR=time", [](IVTEditLink* l) {
             auto* d = dynamic_cast<TDateTimeLinkEx*>(l);
             return d && d->TimeOnly() && d->Format() == KartexConf().TimeFormat;
         }},
        {"VTED_EDITOR=combo\r\nVTED_STYLE=simple\r\nVTED_ITEMS=a,\"b c\"",
         [](IVTEditLink* l) { return dynamic_cast<TComboEditLinkEx*>(l) != nullptr; }},
        {"VTED_EDITOR=string\r\nVTED_VALUE=text",
         [](IVTEditLink* l) { return dynamic_cast<TStringEditLinkEx*>(l) != nullptr; }},
    };
    for (const Case& c : cases) {
        const test::TPlugInAppAnswer got = Ask(17, c.request);
        ASSERT_EQ(got.Result, 0) << c.request;
        // The buffer holds the decimal address of a shared_ptr on the heap, not of the link
        // itself. Whoever asked owns that shared_ptr and must delete it as this exact type.
        auto* reference = reinterpret_cast<std::shared_ptr<IVTEditLink>*>(std::stoull(got.Buffer));
        ASSERT_NE(reference, nullptr) << c.request;
        // A count of 1 shows that the host keeps no reference, so the delete below also destroys
        // the link.
        EXPECT_EQ(reference->use_count(), 1) << c.request;
        EXPECT_TRUE(c.check(reference->get())) << c.request;
        delete reference;  // the plug-in's release
    }
}

}  // namespace
}  // namespace kx
