// The tab control's style presets.
#include <gtest/gtest.h>

#include <QLabel>

#include "common/ui/tabs/pw_tab_styles.h"
#include "pw_tab_fixture.h"

namespace kx {
namespace {

// A preset writes a set of properties to a control and leaves nothing else behind, so the tests
// apply one, often from a temporary object, and then read the properties back. Presets are created
// directly or looked up by name with CreateTabStyle. The later tests cover what a preset does to a
// background that follows the parent, and what happens when it is given something other than a tab
// control.
TEST(TabStylePresets, PanelsAreFlatRectanglesWithoutShadow) {
    auto control = test::MakeTabControl({"A", "B"});
    TStyle_pwPanely().ApplyStyle(control.get());
    EXPECT_FALSE(control->ShowShadow());
    EXPECT_FALSE(control->ShowFullFrame());
    EXPECT_EQ(control->TabStyle(), TPwTabStyle::tsRectangle);
    // For rectangle tabs this overlap leaves gaps: at a width of 100 the next tab starts 104
    // further on.
    EXPECT_EQ(control->TabOverlap(), -3);
    EXPECT_FALSE(control->UseGradients());
    EXPECT_EQ(control->TabColors().UnselectedBorder(), clBtnFace);
    EXPECT_EQ(control->TabColors().SelectedBorder(), clBtnShadow);
    EXPECT_EQ(control->TabWidthMin(), 80);
}

TEST(TabStylePresets, EveryPresetSetsWidthSideAndStyle) {
    struct TCase {
        const char* Name;
        TPwTabStyle Style;
        bool FullFrame;
    };
    const TCase cases[] = {{"Tlacitka", TPwTabStyle::tsRectangle, false},
                           {"Panely", TPwTabStyle::tsRectangle, false},
                           {"Karty", TPwTabStyle::tsRoundCorners, true},
                           {"KartyCL", TPwTabStyle::tsBackSlant, false},
                           {"KartyCR", TPwTabStyle::tsSingleSlant, false}};
    for (const TCase& c : cases) {
        auto control = test::MakeTabControl({"A"});
        // The width and the side start at values that the presets don't use, so the checks for 100
        // and toBottom prove that the preset wrote them.
        control->SetTabWidth(40);
        control->SetTabOrientation(TPwTabOrientation::toLeft);
        // The caller owns the preset. A name that isn't known gives a null pointer and no
        // exception, as the last line of this test shows, so the result has to be checked before
        // use.
        std::unique_ptr<TBaseComponentStyle> style = CreateTabStyle(c.Name);
        ASSERT_NE(style, nullptr) << c.Name;
        EXPECT_EQ(style->StyleName(), c.Name);
        EXPECT_TRUE(style->SupportsComponent(control.get()));
        style->ApplyStyle(control.get());
        EXPECT_EQ(control->TabWidth(), 100) << c.Name;
        EXPECT_EQ(control->TabOrientation(), TPwTabOrientation::toBottom) << c.Name;
        EXPECT_EQ(control->TabStyle(), c.Style) << c.Name;
        EXPECT_EQ(control->ShowFullFrame(), c.FullFrame) << c.Name;
        EXPECT_TRUE(control->ShowCloseButton()) << c.Name;
        EXPECT_EQ(control->TabHeight(), 21) << c.Name;
    }
    EXPECT_EQ(CreateTabStyle("Oval"), nullptr);
}

TEST(TabStylePresets, BackgroundAlreadyButtonFaceKeepsFollowingTheParent) {
    auto control = test::MakeTabControl({"A"});
    // The first half depends on this start: the colour the preset wants is already there through
    // the parent, so following can go on. The second control starts from another colour and ends
    // with clBtnFace as its own.
    ASSERT_EQ(control->BackgroundColor(), clBtnFace);
    TStyle_pwKarty().ApplyStyle(control.get());
    EXPECT_TRUE(control->ParentBackgroundColor());
    auto other = test::MakeTabControl({"A"});
    other->SetBackgroundColor(RGBColor(10, 20, 30));
    TStyle_pwKarty().ApplyStyle(other.get());
    EXPECT_FALSE(other->ParentBackgroundColor());
    EXPECT_EQ(other->BackgroundColor(), clBtnFace);
    // The flat-button presets turn following the parent off themselves.
    TStyle_pwTlacitka().ApplyStyle(control.get());
    EXPECT_FALSE(control->ParentBackgroundColor());
}

TEST(TabStylePresets, AnotherKindOfComponentIsAClearError) {
    QLabel label;
    // Applying a preset doesn't alter it, so a const one will do.
    const TStyle_pwKarty style;
    EXPECT_FALSE(style.SupportsComponent(&label));
    try {
        style.ApplyStyle(&label);
        ADD_FAILURE();
    } catch (const EComponentStyleError& e) {
        // The message has to name the class it was given, so that the wrong component can be found
        // from the error alone.
        EXPECT_NE(std::string(e.what()).find("QLabel"), std::string::npos) << e.what();
    }
    // Null raises the same error type as a component of the wrong kind.
    EXPECT_THROW(style.ApplyStyle(nullptr), EComponentStyleError);
}

}  // namespace
}  // namespace kx
