/*
 * Loads small window texts into plain QWidgets and checks the frame, the placing on first show and
 * the menu bar above the client area. WindowText puts the tested properties into a fixed form of
 * 300x200 stored at 30,40. Tables of cases then compare window flags, sizes and positions. Most
 * tests also save the window again, because neither the frame nor the menu bar may leak into the
 * stored values.
 */
#include "common/ui/components/component_window_frame.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>

#include "common/files/component_text.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_layout.h"

namespace kx {
namespace {

// Expects whole lines, each indented by two spaces and ended by a line feed, since "end" follows
// directly. The result is compared with saved text, so it has to follow the writer's layout.
std::string WindowText(const std::string& properties) {
    return "object frmWindow: TForm\n  Left = 30\n  Top = 40\n  ClientWidth = 300\n  ClientHeight = 200\n" +
           properties + "end\n";
}

// Fixed means that the limits leave no room for resizing and the window already has that size;
// equal limits at another size do not count.
bool Fixed(const QWidget& w) { return w.minimumSize() == w.maximumSize() && w.minimumSize() == w.size(); }

TEST(ComponentWidgetsWindowFrame, BorderStyleAndIconsGiveTheWindowsFlags) {
    // A mask for the title bar buttons, so that other flags Qt sets do not disturb the comparison.
    const Qt::WindowFlags buttons = Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                                    Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint;
    const struct {
        const char* properties;
        Qt::WindowType type;
        Qt::WindowFlags buttons;
        bool fixed;
        bool frameless;
    } cases[] = {
        // The default frame: sizeable, system menu, minimize, maximize.
        {"  BorderStyle = bsSizeable\n", Qt::Window,
         Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint, false, false},
        {"  BorderIcons = [biSystemMenu, biMinimize]\n  BorderStyle = bsSingle\n", Qt::Window,
         Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint, true, false},
        // Dialogs have no minimize or maximize buttons, whatever is stored.
        {"  BorderIcons = [biSystemMenu, biMaximize, biHelp]\n  BorderStyle = bsDialog\n", Qt::Dialog,
         Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint, true, false},
        // No system menu, no buttons at all.
        {"  BorderIcons = [biMinimize, biMaximize]\n", Qt::Window, {}, false, false},
        {"  BorderStyle = bsToolWindow\n", Qt::Tool, Qt::WindowCloseButtonHint, true, false},
        {"  BorderStyle = bsSizeToolWin\n", Qt::Tool, Qt::WindowCloseButtonHint, false, false},
        {"  BorderStyle = bsNone\n", Qt::Window, {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.properties);
        QWidget window;
        EXPECT_TRUE(LoadComponentText(&window, WindowText(c.properties)).empty());
        EXPECT_EQ(window.windowType(), c.type);
        EXPECT_EQ(window.windowFlags() & buttons, c.buttons);
        EXPECT_EQ(Fixed(window), c.fixed);
        EXPECT_EQ(window.windowFlags().testFlag(Qt::FramelessWindowHint), c.frameless);
        // QWidget::size() leaves the frame out, so the client size is 300x200 for every border
        // style.
        EXPECT_EQ(window.size(), QSize(300, 200));
        // The stored values write back as they were.
        EXPECT_EQ(SaveComponentText(&window), WindowText(c.properties));
        // A block merged later may still size it.
        ReadComponentInto(&window, &window, ParseComponentText("object frmWindow: TForm\n  ClientWidth = 320\nend\n"));
        // The merged block sets the width alone, so the height stays at 200.
        EXPECT_EQ(window.size(), QSize(320, 200));
        // A fixed window has to take its limits along to the new size; otherwise the old 300 would
        // hold the width back or the window would become resizable.
        EXPECT_EQ(Fixed(window), c.fixed);
    }
}

TEST(ComponentWidgetsWindowFrame, BadValuesAndEmbeddedRootsLeaveTheFrameAlone) {
    // An unknown style name, an unknown icon and a number where a name belongs.
    for (const char* properties : {"  BorderStyle = bsRound\n", "  BorderIcons = [biClose]\n", "  Position = 5\n"}) {
        SCOPED_TRACE(properties);
        QWidget window;
        const Qt::WindowFlags before = window.windowFlags();
        const TComponentNotes notes = LoadComponentText(&window, WindowText(properties));
        ASSERT_EQ(notes.size(), 1u);
        // Skips the indent and takes eight characters: "BorderSt", "BorderIc" and "Position". That
        // is enough to see that the note names the right property.
        EXPECT_NE(notes[0].find(std::string(properties).substr(2, 8)), std::string::npos) << notes[0];
        EXPECT_EQ(window.windowFlags(), before);
        EXPECT_FALSE(Fixed(window));
        EXPECT_EQ(SaveComponentText(&window), WindowText(properties));
    }
    // A form read into a widget inside another window stays inside it.
    QWidget outer;
    // With a parent and no window flag this is an embedded child. Applying the dialog style would
    // turn it into a window of its own or lock its size.
    auto* inner = new QWidget(&outer);
    LoadComponentText(inner, WindowText("  BorderStyle = bsDialog\n  Position = poScreenCenter\n"));
    EXPECT_FALSE(inner->isWindow());
    EXPECT_FALSE(Fixed(*inner));
}

TEST(ComponentWidgetsWindowFrame, PositionPlacesTheWindowWhenFirstShown) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(100, 50, 600, 400);
    // Shown first, so that frameGeometry() below describes a window that is really on screen.
    owner.show();
    const struct {
        const char* position;
        bool owned;
        QRect centredIn;  // empty: placed at the stored Left and Top
    } cases[] = {
        {"poDesigned", false, {}},
        {"poDefaultSizeOnly", false, {}},
        {"poScreenCenter", false, screen},
        {"poOwnerFormCenter", true, owner.frameGeometry()},
        // Without an owner a form centred on its owner is centred on the screen.
        {"poMainFormCenter", false, screen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // A QWidget with a parent is embedded in it unless Qt::Window is given, so the owned case
        // passes that flag.
        QWidget window(c.owned ? &owner : nullptr, c.owned ? Qt::Window : Qt::WindowFlags());
        LoadComponentText(&window, WindowText(std::string("  Position = ") + c.position + "\n"));
        // Loading does not move the window; the placing waits for the first show.
        EXPECT_EQ(window.pos(), QPoint(0, 0));
        window.show();
        // A default QRect is empty and marks the cases that go to the stored 30,40.
        if (c.centredIn.isEmpty()) {
            EXPECT_EQ(window.pos(), QPoint(30, 40));
        } else {
            // Compares the centres of the frames, not of the client areas. Halving whole pixel
            // sizes may round, so up to 2 pixels in total are allowed.
            const QPoint off = window.frameGeometry().center() - c.centredIn.center();
            EXPECT_LE(off.manhattanLength(), 2) << off.x() << "," << off.y();
        }
        // Only the first showing places it.
        window.hide();
        // Moves the hidden window away; a second placing would bring it back to its first spot.
        window.move(5, 6);
        window.show();
        EXPECT_EQ(window.pos(), QPoint(5, 6));
    }
}


TEST(ComponentWidgetsWindowMenu, AMainMenuOnAPlainWindowSitsAboveTheClientArea) {
    const std::string text = R"(object frmMenu: TForm
  ClientHeight = 200
  ClientWidth = 300
  Menu = mmMain
  object pnlTop: TPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 30
    Align = alTop
  end
  object btnGo: TButton
    Left = 10
    Top = 50
    Width = 75
    Height = 25
    Caption = 'Go'
  end
  object mmMain: TMainMenu
    Left = 100
    Top = 8
    object miFile: TMenuItem
      Caption = 'Soubor'
      object miEnd: TMenuItem
        Caption = 'Konec'
      end
    end
  end
end
)";
    QWidget window;
    EXPECT_TRUE(LoadComponentText(&window, text).empty());
    // The menu is stored as the non-visual mmMain; what is looked at here is the bar shown for it.
    QMenuBar* bar = ShownMenuBar(&window);
    ASSERT_TRUE(bar);
    // The height of the bar depends on style and font, so it is measured, and the expected
    // positions are offset by it.
    const int h = bar->height();
    ASSERT_GT(h, 0);
    EXPECT_EQ(bar->objectName(), "mmMain");
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), "Soubor");
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 300, h));
    // The client area keeps its stored size below the bar.
    EXPECT_EQ(window.size(), QSize(300, 200 + h));
    EXPECT_EQ(window.findChild<QWidget*>("pnlTop")->geometry(), QRect(0, h, 300, 30));
    // Stored at Top = 50, the button sits at 50 + h in the window. The saved text checked next
    // must have 50 again, without the bar's share.
    EXPECT_EQ(window.findChild<QPushButton*>("btnGo")->geometry(), QRect(10, 50 + h, 75, 25));
    EXPECT_EQ(SaveComponentText(&window), text);
    // The bar follows the window's width.
    window.show();
    window.resize(400, 300 + h);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 400, h));
    EXPECT_EQ(window.findChild<QWidget*>("pnlTop")->geometry(), QRect(0, h, 400, 30));
    // The window is 300 + h high and the stored client height is 300, so the bar's height is taken
    // off again when saving.
    EXPECT_NE(SaveComponentText(&window).find("  ClientHeight = 300\n"), std::string::npos);
}

}  // namespace
}  // namespace kx
