// The filters window without a server: which system.showFilter commands
// it takes and when an open window is reused, and that closing frees it
// (a closed window kept hidden would take the next command out of sight).
#include <gtest/gtest.h>

#include <QPointer>

#include "client/ui/filters/filters_window.h"
#include "filters_lang.h"

namespace kx {
namespace {

std::unique_ptr<TOMS_Request> ShowFilter(const std::string& params) {
    auto request = std::make_unique<TOMS_Request>("system.showFilter");
    request->SetParamsText(params);
    return request;
}

class FiltersWindowAlone : public ::testing::Test {
protected:
    void SetUp() override { test::LoadCzechTexts(); }
};

TEST_F(FiltersWindowAlone, ASimpleWindowIsReusedOnlyForItsTemplate) {
    struct Case {
        const char* stored;  // nullptr: no stored command
        bool listShown;
        const char* next;
        bool reused;
    };
    const Case cases[] = {{nullptr, true, "tmplLocation=Y,show=simple", true},
                          {"tmplLocation=X,show=simple", false, "tmplLocation=X,show=simple", true},
                          {"tmplLocation=X,show=simple", false, "tmplLocation=Y,show=simple", false},
                          {"tmplLocation=X", true, "tmplLocation=Y,show=simple", true},
                          {"tmplLocation=X,show=full", false, "tmplLocation=Y", true}};
    for (const Case& c : cases) {
        TfrmFilters4 window;
        if (c.stored) window.CommandRequest = ShowFilter(c.stored);
        window.SetShowFilterTemplates(c.listShown);
        EXPECT_EQ(window.CanReuseForCommand(*ShowFilter(c.next)), c.reused) << (c.stored ? c.stored : "-") << " " << c.next;
    }
    TfrmFilters4 window;
    EXPECT_TRUE(window.AcceptsCommand("system.showFilter"));
    EXPECT_FALSE(window.AcceptsCommand("showFilter"));
    EXPECT_FALSE(window.AcceptsCommand("system.showReport"));
}

TEST_F(FiltersWindowAlone, ClosingFreesTheWindow) {
    QPointer<TfrmFilters4> window = new TfrmFilters4();
    window->show();
    window->close();
    ASSERT_TRUE(test::WaitUntil([&] { return window.isNull(); }));
}

}  // namespace
}  // namespace kx
