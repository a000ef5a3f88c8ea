// The property and relation chooser offscreen: its height and place, the
// extra row, the answers that fill it, and the allowed values it fetches
// for a property with fixed values before it closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QScreen>
#include <QTest>

#include "client/ui/groupactions/chooser_geometry.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "group_actions_fixture.h"

namespace kx {
namespace {

// The fixture drives a TListBox without a server. Chooser() builds one, the rows come from Fill()
// or from an answer passed to Answer(), and ShowAt() then opens it over `panel`. ShowAt() returns
// only once the chooser has closed, so whatever a test does to the open list is registered with
// OnChooser() or ChooseOnChooser() beforehand. Requests that go out are read from `sent`, error
// messages from `boxes`.
class PropertyChooser : public test::GroupActionsFixture {
protected:
    void SetUp() override {
        GroupActionsFixture::SetUp();
        host.setGeometry(40, 40, 300, 200);
        panel = new QFrame(&host);
        panel->setGeometry(10, 10, 200, 22);
        // The host has to be on screen before a chooser is placed, because the expected positions
        // come from mapping the panel to global coordinates.
        host.show();
    }
    std::unique_ptr<TListBox> Chooser(uint8_t mode, bool load = false) {
        auto box = std::make_unique<TListBox>();
        // Errors are recorded as "text|detail" instead of being shown. The hook is set before
        // Setup(), which already sends the first request when `load` is true.
        box->ErrorBox = [this](const std::string& text, const std::string& detail) {
            boxes.push_back(text + "|" + detail);
        };
        box->Setup(&rec, mode, load, {});
        return box;
    }
    // Hands the chooser a named stream directly, as if it had come back from the server. The name
    // decides how the stream is read: "properties" fills the list, "propertyValues" completes a
    // choice.
    static void Answer(TListBox& box, const std::string& name, const std::string& stream) {
        TPrcResponse r;
        r.StreamName = name;
        r.Stream = stream;
        box.ProcessStream(r);
    }
    static void Fill(TListBox& box, std::initializer_list<const char*> names) {
        box.BeginFill(true);
        int id = 1;
        for (const char* name : names) {
            TListBoxRow& row = box.AddRow();
            // Property and relation get the same key and name, so one helper serves both modes.
            // Keys count up from {0, 1} in the order of the names given.
            row.Property.Key = row.Relation.Key = {0, id++};
            row.Property.Name = row.Relation.Name = name;
        }
        box.EndFill();
    }
    std::vector<std::string> Names(TListBox& box) {
        std::vector<std::string> names;
        // Walks the top-level rows in the order the tree holds them, so the result also shows the
        // sorting. Header rows and the extra row are included if they are present.
        for (PVirtualNode n = box.vstList->GetFirst(); n; n = box.vstList->GetNextSibling(n))
            names.push_back(box.RowName(*box.Row(n)));
        return names;
    }
    QRect Work() {
        QRect work;
        GetDesktopWorkArea(work);
        return work;
    }
    QWidget host;
    QFrame* panel = nullptr;
};

// Four rows, each for its own case: Phone has fixed values, mail has none and starts in lower
// case, Gone carries the state flag that keeps it out of the list, and Born is the one preselected
// by key -4.
const char* const kLbProperties =
    "<DATASET><R><PROPERTY_ID>-1</PROPERTY_ID><NAME>Phone</NAME><KIND>0</KIND><FIXED_VALUES>1</FIXED_VALUES></R>"
    "<R><PROPERTY_ID>-2</PROPERTY_ID><NAME>mail</NAME><KIND>0</KIND></R>"
    "<R><PROPERTY_ID>-3</PROPERTY_ID><NAME>Gone</NAME><KIND>0</KIND><STATE_FLAG>1</STATE_FLAG></R>"
    "<R><PROPERTY_ID>-4</PROPERTY_ID><NAME>Born</NAME><KIND>3</KIND></R></DATASET>";
// Three values, of which only the second has an extension, so a test can tell that the fields stay
// with their own row.
const char* const kLbValues = "<DATASET><R><DATA>A</DATA></R><R><DATA>B</DATA><EXTENSION>x</EXTENSION></R>"
                              "<R><DATA>C</DATA></R></DATASET>";

TEST_F(PropertyChooser, TheListOpensUnderItsFieldAsTallAsItsRowsInTheWorkArea) {
    const QRect work(0, 0, 1000, 700);
    struct Case {
        int rows;
        bool children;
        int visible;
    };
    // The number of visible rows is held between 1 and 8, so an empty list still shows one row and
    // 20 rows show eight. A list with children gets all eight even for two rows, leaving room to
    // expand. With rows of 18 and a frame of 4, three rows make 3 * 18 + 4 = 58.
    for (const Case c : {Case{0, false, 1}, Case{3, false, 3}, Case{20, false, 8}, Case{2, true, 8}}) {
        EXPECT_EQ(ChooserVisibleRows(c.rows, c.children), c.visible) << c.rows;
        EXPECT_EQ(ChooserListHeight(c.rows, c.children, 18, 4), c.visible * 18 + 4) << c.rows;
    }
    // Under the field, as wide as it.
    EXPECT_EQ(ChooserRect(QRect(100, 100, 200, 22), 58, {300, 200}, work), QRect(100, 122, 200, 58));
    // A field near the bottom: above the work area's bottom edge.
    const QRect low = ChooserRect(QRect(100, 660, 200, 22), 148, {300, 200}, work);
    // Below the field the list would span 682 to 830, past the 700 of the work area, so it is
    // moved up and keeps its full height of 148. QRect::bottom() is top + height - 1, here 699 on
    // both sides.
    EXPECT_EQ(low.bottom(), work.bottom());
    EXPECT_EQ(low.height(), 148);
    // Beyond the right edge: moved left; an empty field: own size centred.
    EXPECT_EQ(ChooserRect(QRect(900, 100, 200, 22), 58, {300, 200}, work).right(), work.right());
    // Without a field the given size is used instead of the list height: (1000 - 300) / 2 = 350
    // and (700 - 200) / 2 = 250.
    EXPECT_EQ(ChooserRect(QRect(), 58, {300, 200}, work), QRect(350, 250, 300, 200));
}

TEST_F(PropertyChooser, ItOpensOneRowForNoneThreeForThreeAndEightForTwenty) {
    struct Case {
        int rows, visible;
    };
    for (const Case c : {Case{0, 1}, Case{3, 3}, Case{20, 8}}) {
        auto box = Chooser(lbmRelations);
        box->BeginFill(true);
        for (int i = 0; i < c.rows; ++i) {
            TListBoxRow& row = box->AddRow();
            row.Relation.Key = {0, i + 1};
            row.Relation.Name = "R" + std::to_string(i);
        }
        box->EndFill();
        // The expected height is built from the real row height and frame of the widget, since
        // both depend on the style and font in use.
        const int height = c.visible * box->RowHeight() + 2 * box->vstList->frameWidth();
        EXPECT_EQ(box->ListHeight(), height) << c.rows;
        QRect shown;
        // The geometry is read while the chooser is open, then Escape ends it. Without the key
        // press ShowAt() would not return.
        test::OnChooser([&](TListBox& b) {
            shown = b.geometry();
            QTest::keyClick(b.vstList, Qt::Key_Escape);
        });
        EXPECT_FALSE(box->ShowAt(panel, {}, {}));
        EXPECT_EQ(shown.height(), height) << c.rows;
        EXPECT_EQ(shown.width(), panel->width());
        // The list starts on the first pixel row below the panel, which is the panel's own height
        // mapped to the screen.
        EXPECT_EQ(shown.top(), panel->mapToGlobal(QPoint(0, panel->height())).y());
        EXPECT_TRUE(Work().contains(shown)) << c.rows;
    }
}

TEST_F(PropertyChooser, AFieldNearTheBottomOpensItAboveTheWorkAreasBottomEdge) {
    const QRect work = Work();
    // Puts the last pixel row of the host on the last one of the work area. The + 1 is needed
    // because QRect::bottom() is inclusive.
    host.move(work.left() + 10, work.bottom() - host.height() + 1);
    panel->move(10, host.height() - panel->height());
    // Lets the pending move events through, so that the panel is mapped from its new position.
    QApplication::processEvents();
    auto box = Chooser(lbmRelations);
    Fill(*box, {"A", "B", "C", "D", "E"});
    const QRect placed = box->PlaceUnder(panel);
    EXPECT_LE(placed.bottom(), work.bottom());
    // The top lies above the line where the list would normally start, which proves it was moved
    // and not just cut short at the bottom edge.
    EXPECT_LT(placed.top(), panel->mapToGlobal(QPoint(0, panel->height())).y());
    EXPECT_EQ(placed.height(), box->ListHeight());
}

TEST_F(PropertyChooser, TheExtraRowIsChosenAsNothingAndGoesAway) {
    auto box = Chooser(lbmProperties);
    Fill(*box, {"b", "A"});
    test::ChooseOnChooser("Všechny");
    // ShowAt() returns true although nothing is selected. A caller tells the extra row from a
    // cancelled chooser by this result, not by the null selection.
    EXPECT_TRUE(box->ShowAt(panel, {}, "Všechny"));
    EXPECT_EQ(box->Selected(), nullptr);
    EXPECT_EQ(box->SelectedProperty(), nullptr);
    // The extra row is gone again after closing, and the order ignores case: by character code "A"
    // and "b" would sort the same, but the properties answer below has a mix that would not.
    EXPECT_EQ(Names(*box), (std::vector<std::string>{"A", "b"}));
    // Cancelled: false, nothing chosen.
    test::OnChooser([](TListBox& b) { QTest::keyClick(b.vstList, Qt::Key_Escape); });
    EXPECT_FALSE(box->ShowAt(panel, {}, "Všechny"));
}

TEST_F(PropertyChooser, ThePropertiesAnswerSkipsDeletedRowsFocusesThePreselectedAndSorts) {
    auto box = Chooser(lbmProperties, true);
    // Setup() sent the request by itself because of `load`. The name is followed by a space even
    // without parameters.
    EXPECT_EQ(sent, std::vector<std::string>{"getProperties "});
    EXPECT_TRUE(box->Busy);
    // The key only has to be set before the answer arrives, since the answer is what creates the
    // rows and moves the focus.
    box->PreselectedKey = {0, -4};
    Answer(*box, "properties", kLbProperties);
    EXPECT_FALSE(box->Busy);
    // Gone is left out, and mail stands between Born and Phone. A comparison by character code
    // would have put the lower-case name last.
    EXPECT_EQ(Names(*box), (std::vector<std::string>{"Born", "mail", "Phone"}));
    ASSERT_NE(box->vstList->FocusedNode(), nullptr);
    EXPECT_EQ(box->RowName(*box->Row(box->vstList->FocusedNode())), "Born");
    EXPECT_EQ(box->height(), box->ListHeight());
    // A second answer: the known rows are reused, the others follow a header.
    Answer(*box, "properties",
           "<DATASET><R><PROPERTY_ID>-2</PROPERTY_ID><NAME>mail</NAME><KIND>1</KIND></R>"
           "<R><PROPERTY_ID>-9</PROPERTY_ID><NAME>Extra</NAME></R></DATASET>");
    // Key -2 is already listed, so its row is not added twice. Key -9 is new and goes below the
    // header.
    EXPECT_EQ(Names(*box), (std::vector<std::string>{"Born", "mail", "Phone", LangConst("STR_OTHER_PROPERTIES"), "Extra"}));
    box->vstList->SetFocusedNode(test::ChooserRow(*box, LangConst("STR_OTHER_PROPERTIES")));
    box->Choose();  // a header is no choice
    EXPECT_EQ(box->ModalResult(), mrNone);
    // A failed load leaves the list as it was.
    TPrcResponse fail;
    fail.Event = "commandFail";
    box->ProcessCommand(fail);
    // The five rows are the three first ones, the header and Extra.
    EXPECT_EQ(box->RowCount(), 5);
}

TEST_F(PropertyChooser, AFixedValuesPropertyKeepsItOpenUntilItsValuesOthersCloseAtOnce) {
    struct Case {
        const char* name;
        bool fixed;
    };
    for (const Case c : {Case{"Phone", true}, Case{"mail", false}}) {
        // `sent` belongs to the fixture and would otherwise carry the request of the first case
        // into the second.
        sent.clear();
        auto box = Chooser(lbmProperties);
        Answer(*box, "properties", kLbProperties);
        bool openAfterChoice = false;
        test::OnChooser([&](TListBox& b) {
            b.vstList->SetFocusedNode(test::ChooserRow(b, c.name));
            b.Choose();
            // For Phone, Choose() only sends the request for the values and waits, so there is no
            // modal result yet. For mail the result is set at once and this stays false.
            openAfterChoice = b.AwaitingValues && b.ModalResult() == mrNone;
            if (openAfterChoice) {
                EXPECT_EQ(sent, std::vector<std::string>{"getPropertyValues \"key=0,-1\""});
                // The answer is what closes the chooser here, so it has to be given inside the
                // callback.
                Answer(b, "propertyValues", kLbValues);
            }
        });
        ASSERT_TRUE(box->ShowAt(panel, {}, {})) << c.name;
        EXPECT_EQ(openAfterChoice, c.fixed) << c.name;
        const TObjPropData* chosen = box->SelectedProperty();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->Name, c.name);
        // The values are stored with the selected property before ShowAt() returns, so the caller
        // needs no request of its own.
        EXPECT_EQ(chosen->Values.size(), c.fixed ? 3u : 0u);
        if (c.fixed) EXPECT_EQ(chosen->Values[1].Extension, "x");
    }
}

TEST_F(PropertyChooser, AFailedValuesReadClosesItWithAnErrorNotWithAPartialList) {
    struct Case {
        const char* what;
        bool asFailure;
        const char* stream;
    };
    // The first stream breaks off inside its second row. Its first value is readable, yet it must
    // not be kept, as the caller could take one value for the complete set.
    for (const Case c : {Case{"unreadable", false, "<DATASET><R><DATA>A</DATA></R><R><DA"},
                         Case{"refused", true, ""}}) {
        boxes.clear();
        auto box = Chooser(lbmProperties);
        Answer(*box, "properties", kLbProperties);
        test::OnChooser([&](TListBox& b) {
            b.vstList->SetFocusedNode(test::ChooserRow(b, "Phone"));
            b.Choose();
            if (c.asFailure) {
                TPrcResponse fail;
                fail.Event = "commandFail";
                fail.Params = "denied";
                b.ProcessCommand(fail);
            } else {
                Answer(b, "propertyValues", c.stream);
            }
        });
        EXPECT_FALSE(box->ShowAt(panel, {}, {})) << c.what;
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        // Both failures show the same message; only the part before the "|" is compared, because
        // the detail differs.
        EXPECT_EQ(boxes[0].substr(0, boxes[0].find('|')), LangConst("LB_VALUESFAILED"));
        EXPECT_TRUE(box->Result.Values.empty());
    }
}

TEST_F(PropertyChooser, SwitchingToAnotherApplicationClosesItAsCancelled) {
    auto box = Chooser(lbmRelations);
    Fill(*box, {"A"});
    test::OnChooser([](TListBox& b) {
        // A row is focused first, so the false result comes from the deactivation and not from
        // having nothing to choose.
        b.vstList->SetFocusedNode(b.vstList->GetFirst());
        b.ApplicationDeactivated();
    });
    EXPECT_FALSE(box->ShowAt(panel, {}, {}));
}

TEST_F(PropertyChooser, KeylessRowsComeFirstAndTypingFindsAPropertyByItsExactStart) {
    auto box = Chooser(lbmProperties);
    Answer(*box, "properties", kLbProperties);
    // With false the rows already there are kept and the new one is added to them.
    box->BeginFill(false);
    // The row gets no key, which puts it in front although "zz all" would sort last by name.
    box->AddRow().Property.Name = "zz all";
    box->EndFill();
    EXPECT_EQ(Names(*box).front(), "zz all");
    box->show();
    QTest::keyClicks(box->vstList, "Ph");
    EXPECT_EQ(box->RowName(*box->Row(box->vstList->FocusedNode())), "Phone");
    box->hide();
    // The search is case-sensitive: "ph" finds nothing.
    auto other = Chooser(lbmProperties);
    Answer(*other, "properties", kLbProperties);
    other->show();
    // The focus is set to a known row, so a search that finds nothing shows as Born still being
    // focused.
    other->vstList->SetFocusedNode(other->vstList->GetFirst());
    QTest::keyClicks(other->vstList, "ph");
    EXPECT_EQ(other->RowName(*other->Row(other->vstList->FocusedNode())), "Born");
    other->hide();
}

}  // namespace
}  // namespace kx
