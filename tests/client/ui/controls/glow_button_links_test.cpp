// The glow button's links offscreen: the action it follows, its context
// menu, its hint and the key tip shown while Alt is held.
#include <QAction>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QToolTip>

#include <functional>
#include <memory>

#include "client/ui/connections/image_list.h"
#include "client/ui/controls/glow_button_fixture.h"

namespace kx {
namespace {

TEST_F(GlowButtonFixture, GlowButtonFollowsItsAction) {
    TX2_GlowButton* button = Add(0);
    QAction action("&Řešení");
    action.setEnabled(false);
    // The image number travels in a dynamic property of the action, and the button has to notice
    // when that property changes too.
    action.setProperty("imageIndex", 2);
    button->SetAction(&action);
    EXPECT_EQ(button->Caption(), "&Řešení");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->ImageIndex(), 2);

    struct Case {
        const char* what;
        std::function<void(QAction&)> change;
        std::function<bool(const TX2_GlowButton&)> holds;
    };
    const Case cases[] = {
        {"caption", [](QAction& a) { a.setText("Jiné"); },
         [](const TX2_GlowButton& b) { return b.Caption() == "Jiné"; }},
        {"enabled", [](QAction& a) { a.setEnabled(true); }, [](const TX2_GlowButton& b) { return b.isEnabled(); }},
        {"hidden", [](QAction& a) { a.setVisible(false); }, [](const TX2_GlowButton& b) { return b.isHidden(); }},
        {"shown", [](QAction& a) { a.setVisible(true); }, [](const TX2_GlowButton& b) { return b.isVisible(); }},
        {"image", [](QAction& a) { a.setProperty("imageIndex", 1); },
         [](const TX2_GlowButton& b) { return b.ImageIndex() == 1; }},
    };
    // The cases share one button and one action and build on each other: "enabled" starts from the
    // disabled action above, and "shown" undoes "hidden". Their order matters.
    for (const Case& c : cases) {
        c.change(action);
        EXPECT_TRUE(c.holds(*button)) << c.what;
    }

    // Once unlinked, the old action changes nothing.
    QAction other("Druhá");
    button->SetAction(&other);
    action.setText("Stará");
    action.setProperty("imageIndex", 0);
    EXPECT_EQ(button->Caption(), "Druhá");
    // The new action has no imageIndex property, which the button reads as -1, no image. It must
    // not keep the number from the old action.
    EXPECT_EQ(button->ImageIndex(), -1);
}

TEST_F(GlowButtonFixture, GlowButtonClickTriggersTheAction) {
    struct Case {
        bool onClick, enabled;
        int triggers, clicks;
    };
    // An OnClick handler takes the click and the action is then not triggered; without a handler
    // the action is triggered once. With a disabled action the button is disabled too, and neither
    // happens.
    for (const Case c : {Case{false, true, 1, 0}, Case{true, true, 0, 1}, Case{false, false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.onClick << c.enabled);
        // The host is the button's parent, yet the pointer may own it: a deleted widget leaves its
        // parent's list of children, so it is not deleted twice.
        std::unique_ptr<TX2_GlowButton> button(Add(0));
        QAction action("Akce");
        action.setEnabled(c.enabled);
        int triggers = 0, clicks = 0;
        QObject::connect(&action, &QAction::triggered, [&] { ++triggers; });
        if (c.onClick) button->OnClick = [&](TX2_GlowButton&) { ++clicks; };
        button->SetAction(&action);
        ClickAt(button.get());
        EXPECT_EQ(triggers, c.triggers);
        EXPECT_EQ(clicks, c.clicks);
    }
}

// A list of three images of one colour.
std::unique_ptr<TImageList> SolidImages(int size, Qt::GlobalColor colour) {
    auto images = std::make_unique<TImageList>(size);
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    // Three entries make index 1, which the image cases use, a valid one.
    for (int i = 0; i < 3; ++i) images->Add(QIcon(pixmap));
    return images;
}

TEST_F(GlowButtonFixture, GlowButtonActionImagesWinWhileTheActionHasAnImage) {
    const auto images = SolidImages(16, Qt::red);
    const auto actionImages = SolidImages(24, Qt::blue);
    struct Case {
        const char* what;
        bool linked, actionImagesSet;
        int actionImage;
        int expectedSize;
        QColor expectedColour;
    };
    // Size and colour tell which list was used: 16 and red is Images, 24 and blue is ActionImages.
    // The action's list counts only for a linked action. A linked action with image -1 shows
    // nothing, although the button has a list of its own.
    const Case cases[] = {
        {"action image", true, true, 1, 24, Qt::blue},
        {"action without its list", true, false, 1, 16, Qt::red},
        {"action without an image", true, true, -1, 0, {}},
        {"no action", false, true, 1, 16, Qt::red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TX2_GlowButton> button(Add(0));
        button->resize(120, 41);
        button->Images = images.get();
        if (c.actionImagesSet) button->ActionImages = actionImages.get();
        QAction action("Akce");
        action.setProperty("imageIndex", c.actionImage);
        if (c.linked)
            button->SetAction(&action);
        else
            button->SetImageIndex(c.actionImage);
        // The layout is asked first: the width of the image's place shows which list it was
        // measured from, or 0 when there is no image.
        const QRect place = button->Geometry().Image;
        EXPECT_EQ(place.width(), c.expectedSize);
        // Without an image there is no pixel to compare, and the expected colour of that case is
        // an invalid QColor.
        if (c.expectedSize == 0) continue;
        const QImage shot = button->grab().toImage();
        EXPECT_EQ(shot.pixelColor(place.center()), c.expectedColour);
    }
}

// Through the window, as the platform delivers it: the context-menu event
// comes from the window's handling of the right button.
void RightClick(TX2_GlowButton* button) {
    // The event goes to the window's handle, so the point 30, 20 inside the button has to be
    // converted to window coordinates.
    QTest::mouseClick(button->window()->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      button->mapTo(button->window(), QPoint(30, 20)));
}

TEST_F(GlowButtonFixture, GlowButtonPopupMenuOnRightClickOrMenuKey) {
    const std::pair<const char*, std::function<void(TX2_GlowButton*)>> cases[] = {
        {"right click", RightClick},
        {"menu key",
         [](TX2_GlowButton* b) {
             // The menu key is imitated by sending the button a context-menu event whose reason is
             // the keyboard.
             QContextMenuEvent e(QContextMenuEvent::Keyboard, {10, 10}, b->mapToGlobal(QPoint(10, 10)));
             QCoreApplication::sendEvent(b, &e);
         }},
    };
    for (const auto& [what, open] : cases) {
        SCOPED_TRACE(what);
        std::unique_ptr<TX2_GlowButton> button(Add(0));
        QMenu menu;
        menu.addAction("Položka");
        int shown = 0;
        QObject::connect(&menu, &QMenu::aboutToShow, [&] { ++shown; });
        int clicks = 0;
        button->OnClick = [&](TX2_GlowButton&) { ++clicks; };
        button->PopupMenu = &menu;
        open(button.get());
        EXPECT_EQ(shown, 1);
        // The menu is still open after the call that opened it has returned, so showing it must
        // not block until the user chooses.
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(clicks, 0);
        // The menu is closed here so that the next case does not start with a popup open.
        menu.close();
    }
}

TEST_F(GlowButtonFixture, GlowButtonForgetsADeletedActionOrMenu) {
    struct Case {
        const char* what;
        std::function<QObject*()> make;
        std::function<void(TX2_GlowButton&, QObject*)> link;
        std::function<QObject*(const TX2_GlowButton&)> linked;
    };
    // Each case creates an object, links it and reads the link back. The casts from QObject hold
    // because link is given only what make of the same case returned.
    const Case cases[] = {
        {"action", [] { return new QAction("Akce"); },
         [](TX2_GlowButton& b, QObject* o) { b.SetAction(static_cast<QAction*>(o)); },
         [](const TX2_GlowButton& b) -> QObject* { return b.Action(); }},
        {"popup menu", [] { return new QMenu; },
         [](TX2_GlowButton& b, QObject* o) { b.PopupMenu = static_cast<QMenu*>(o); },
         [](const TX2_GlowButton& b) -> QObject* { return b.PopupMenu; }},
        {"drop-down menu", [] { return new QMenu; },
         [](TX2_GlowButton& b, QObject* o) { b.DropDownMenu = static_cast<QMenu*>(o); },
         [](const TX2_GlowButton& b) -> QObject* { return b.DropDownMenu; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TX2_GlowButton> button(Add(0));
        QObject* linked = c.make();
        c.link(*button, linked);
        EXPECT_EQ(c.linked(*button), linked);
        // The object is deleted while still linked. The button must then report null and not keep
        // the old address, which the clicks below would otherwise follow.
        delete linked;
        EXPECT_EQ(c.linked(*button), nullptr);
        // Clicks and the context menu still work without it.
        ClickAt(button.get());
        RightClick(button.get());
        // After both clicks the button must be back in its normal state, not left pressed or hot.
        EXPECT_EQ(button->State(), kGlowNormal);
    }
}

TEST_F(GlowButtonFixture, GlowButtonOfficeHintIsItsTooltip) {
    struct Case {
        TAdvHintInfo hint;
        QString toolTip;
    };
    // The title is bold, each note starts on a line of its own, and characters special to rich
    // text are escaped, so "a < b" becomes "a &lt; b". A missing title leaves no empty bold part
    // or line break, and an empty hint gives an empty tooltip, not a bare <qt> pair.
    const Case cases[] = {
        {{"Řešení", {"Přepne řešení", "a < b"}}, "<qt><b>Řešení</b><br>Přepne řešení<br>a &lt; b</qt>"},
        {{"", {"Jen poznámka"}}, "<qt>Jen poznámka</qt>"},
        {{"Titulek", {}}, "<qt><b>Titulek</b></qt>"},
        {{}, ""},
    };
    TX2_GlowButton* button = Add(0);
    for (const Case& c : cases) {
        button->SetOfficeHint(c.hint);
        EXPECT_EQ(button->OfficeHint(), c.hint);
        EXPECT_EQ(button->toolTip(), c.toolTip);
    }
    button->SetOfficeHint(cases[0].hint);
    // The help event is sent directly, so the test need not rest the pointer and wait for the
    // tooltip's delay.
    QHelpEvent help(QEvent::ToolTip, {10, 10}, button->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(button, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), cases[0].toolTip);
    // Qt keeps one tooltip for the whole program, so it is hidden before other tests run.
    QToolTip::hideText();
}

// The key tip of the button, null before it was first shown.
QLabel* KeyTip(TX2_GlowButton* button) { return button->findChild<QLabel*>(); }

TEST_F(GlowButtonFixture, GlowButtonShortCutHintShowsBesideTheButtonWhileAltIsHeld) {
    EXPECT_EQ(TX2_GlowButton().ShortCutHintPos, shpTop);
    // Where the tip's centre lies, as a fraction of the button's width and height.
    struct Case {
        TShortCutHintPos pos;
        double fx, fy;
    };
    // The tip is centred on the middle of the chosen edge. For shpRight the fractions 1 and 0.5
    // give the button's left plus its full width, and its top plus half its height.
    for (const Case c :
         {Case{shpLeft, 0, 0.5}, Case{shpTop, 0.5, 0}, Case{shpRight, 1, 0.5}, Case{shpBottom, 0.5, 1}}) {
        SCOPED_TRACE(c.pos);
        std::unique_ptr<TX2_GlowButton> button(Add(100));
        button->move(100, 50);
        button->ShortCutHintPos = c.pos;
        button->SetShortCutHint("Ř");
        // Alt is pressed in the host window, not in the button, so the button has to watch the
        // keys of its window.
        QTest::keyPress(&host, Qt::Key_Alt, Qt::AltModifier);
        QLabel* tip = KeyTip(button.get());
        // The label exists only once a tip has been shown, so this check guards the uses of the
        // pointer below.
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(tip->text(), "Ř");
        const QPoint origin = button->mapToGlobal(QPoint(0, 0));
        const QPointF expected(origin.x() + c.fx * button->width(), origin.y() + c.fy * button->height());
        const QPointF centre = QRectF(tip->geometry()).center();
        // One pixel is allowed either way, since the tip sits on whole pixels while the expected
        // centre may fall on a half.
        EXPECT_LE(std::abs(centre.x() - expected.x()), 1.0);
        EXPECT_LE(std::abs(centre.y() - expected.y()), 1.0);
        QTest::keyRelease(&host, Qt::Key_Alt);
        // Releasing Alt hides the label but does not delete it, so the pointer is still valid.
        EXPECT_FALSE(tip->isVisible());
    }
}

TEST_F(GlowButtonFixture, GlowButtonShortCutHintIgnoresOtherKeysWindowsAndEmptyTips) {
    TX2_GlowButton* button = Add(0);
    QWidget otherWindow;
    otherWindow.show();
    struct Case {
        const char* what;
        std::string hint;
        QWidget* target;
        Qt::Key key;
    };
    // Each case breaks one condition: the key is not Alt, the key goes to a different window, or
    // the button has no tip text.
    const Case cases[] = {
        {"another key", "R", &host, Qt::Key_R},
        {"another window", "R", &otherWindow, Qt::Key_Alt},
        {"no tip", "", &host, Qt::Key_Alt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        button->SetShortCutHint(c.hint);
        QTest::keyPress(c.target, c.key);
        const QLabel* tip = KeyTip(button);
        // No label at all and a hidden label are equally good, as the label is made only when
        // first needed.
        EXPECT_TRUE(tip == nullptr || !tip->isVisible());
        QTest::keyRelease(c.target, c.key);
    }
}

}  // namespace
}  // namespace kx
