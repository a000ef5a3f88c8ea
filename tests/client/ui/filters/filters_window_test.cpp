// The filters window without a server: which system.showFilter commands
// it takes and when an open window is reused, and that closing frees it
// (a closed window kept hidden would take the next command out of sight).
#include <gtest/gtest.h>

#include <QPointer>

#include "client/ui/filters/filters_window.h"
#include "client/ui/filters/sheet/sheet_drop_rules.h"
#include "client/ui/objects/drop/object_drop_rules.h"
#include "filters_lang.h"

namespace kx {
namespace {

// Gives both the stored and the next command of a case the same form, a request whose params are
// plain text, so a case differs only in what that text says.
std::unique_ptr<TOMS_Request> ShowFilter(const std::string& params) {
    auto request = std::make_unique<TOMS_Request>("system.showFilter");
    request->SetParamsText(params);
    return request;
}

class FiltersWindowAlone : public ::testing::Test {
protected:
    void SetUp() override { test::LoadCzechTexts(); }
};

// A window kept to one template, stored with show=simple and its list hidden, turns away a command
// for another template: X stored and Y asked gives false, X asked again gives true. With no stored
// command, with the list shown or with show=full stored, the window is reused even when the
// command names template Y.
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
        // A fresh window per case, so the command and list state of one case can't decide the
        // next.
        TfrmFilters4 window;
        if (c.stored) window.CommandRequest = ShowFilter(c.stored);
        window.SetShowFilterTemplates(c.listShown);
        EXPECT_EQ(window.CanReuseForCommand(*ShowFilter(c.next)), c.reused) << (c.stored ? c.stored : "-") << " " << c.next;
    }
    // The command name has to match whole: the bare showFilter without its prefix is refused, as
    // is another command with the same prefix.
    TfrmFilters4 window;
    EXPECT_TRUE(window.AcceptsCommand("system.showFilter"));
    EXPECT_FALSE(window.AcceptsCommand("showFilter"));
    EXPECT_FALSE(window.AcceptsCommand("system.showReport"));
}

TEST_F(FiltersWindowAlone, ClosingFreesTheWindow) {
    // The window is on the heap because closing deletes it. QPointer turns null when the object is
    // destroyed, so the test can watch for the deletion without touching freed memory, and it
    // waits because the deletion need not happen inside close().
    QPointer<TfrmFilters4> window = new TfrmFilters4();
    window->show();
    window->close();
    ASSERT_TRUE(test::WaitUntil([&] { return window.isNull(); }));
}

TEST(FiltersWindowDrops, TheSheetTakesObjectsAndClassesOntoRowsAndNeverBesideItsOwn) {
    struct Case {
        int tag;
        bool fromSheet, firstIsTarget, singleHeader;
        bool exists, header, securityRoot;
        uint8_t mode;
        bool accepted;
    };
    // Each refused row differs in one field from an accepted one, so the refusal can only come
    // from that field. For example tag 107 from the sheet is taken with odmOnNode and refused with
    // odmBelow, while tag 106 from elsewhere may also land odmAbove.
    const Case cases[] = {
        {106, false, false, false, true, false, false, odmOnNode, true},
        {106, false, false, false, true, false, false, odmAbove, true},
        {105, false, false, false, true, false, false, odmOnNode, true},
        {107, true, false, false, true, false, false, odmOnNode, true},
        {102, false, false, false, true, false, false, odmOnNode, false},   // properties
        {106, false, false, false, false, false, false, odmOnNode, false},  // no row
        {106, false, false, false, true, false, false, odmNowhere, false},
        {107, true, false, false, true, false, false, odmBelow, false},     // beside a row of its own
        {107, true, true, false, true, false, false, odmOnNode, false},     // its first row on itself
        {107, true, false, true, true, false, false, odmOnNode, false},     // a lone header
        {106, false, false, false, true, true, false, odmAbove, false},     // beside a header
        {106, false, false, false, true, true, false, odmOnNode, true},
        {106, false, false, false, true, true, true, odmOnNode, false},     // a security root's header
    };
    for (const Case& c : cases) {
        TSheetDrag drag{c.tag, c.fromSheet, c.firstIsTarget, c.singleHeader};
        TSheetDropTarget target{c.exists, c.header, c.securityRoot};
        EXPECT_EQ(SheetDropAccepted(drag, target, c.mode), c.accepted)
            << c.tag << " " << c.fromSheet << c.firstIsTarget << c.singleHeader << " " << c.exists << c.header
            << c.securityRoot << " " << int(c.mode);
    }
}

// A drop with only the third flag set does nothing, but with the second flag set as well it
// duplicates. For a paste the third flag overrides the others: true, true, false moves, and true,
// true, true does nothing.
TEST(FiltersWindowDrops, DropsAndPastesMeanTheMenuOrAnOperationByButtonKeysAndOptions) {
    EXPECT_EQ(SheetDropKind(true, true, false), odoNone);
    EXPECT_EQ(SheetDropKind(false, true, true), odoDuplicateTo);
    EXPECT_EQ(SheetDropKind(false, false, true), odoNone);
    EXPECT_EQ(SheetDropKind(false, false, false), odoAddRelation);
    EXPECT_EQ(SheetPasteKind(true, true, false), odoMoveTo);
    EXPECT_EQ(SheetPasteKind(false, true, false), odoDuplicateTo);
    EXPECT_EQ(SheetPasteKind(false, false, false), odoNone);
    EXPECT_EQ(SheetPasteKind(true, true, true), odoNone);
}

}  // namespace
}  // namespace kx
