// The design surface with real widgets: inserting, selecting, moving and
// resizing by mouse and keys, locks and handle colours, deleting, and that
// the designed controls never react.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "common/ui/components/component_factory.h"
#include "common/ui/designer/design_fixture.h"

namespace kx {

// A runtime window stand-in whose handler counts, to see that designing
// never runs it even where the handler would do something.
class TCountingDesignHost : public QWidget {
    Q_OBJECT
public:
    int Posted = 0;
public slots:
    // The slot has the name that OnClick gives in kPlainForm, which is how a form loaded into this
    // host gets a handler to run. Q_OBJECT in a source file needs the moc include at the end of
    // the file.
    void PostChanges() { ++Posted; }
};

namespace {

using namespace design_test;

QRect Geo(QWidget* w) { return w->geometry(); }

TEST(DesignSurfaceInsert, DraggedRectangleLandsOnTheGridWithAUniqueNameAndEventsInOrder) {
    TDesigned d;
    d.InsertClass = "TButton";
    Drag(d.Root.get(), {13, 13}, {90, 40});
    QWidget* b = d.W("Button");
    ASSERT_TRUE(b);
    EXPECT_EQ(QPoint(12, 12), b->pos());
    EXPECT_EQ(0, b->width() % 4);
    EXPECT_EQ(0, b->height() % 4);
    // The corners snap, not the size. With a step of 4, 13,13 goes to 12,12 and 90,40 goes to
    // 92,40, which makes 80 by 28 from a drag of 77 by 27.
    EXPECT_EQ(QSize(80, 28), b->size());
    // The class is asked for first, and modified comes last, when the control already exists and
    // has its name.
    EXPECT_EQ((std::vector<std::string>{"inserting", "insert Button", "inserted Button", "modified"}), d.Events);
    EXPECT_EQ(std::vector<QObject*>{b}, d.Designer->Selection());
    // A second one gets the next free name; the written text holds both.
    Drag(d.Root.get(), {13, 100}, {90, 130});
    ASSERT_TRUE(d.W("Button1"));
    const std::string text = d.Text();
    EXPECT_NE(std::string::npos, text.find("object Button: TButton\n    Left = 12\n    Top = 12\n    Width = 80\n    Height = 28"))
        << text;
    EXPECT_NE(std::string::npos, text.find("object Button1: TButton"));
    // Into a container: it lands on the panel, in the panel's coordinates.
    d.InsertClass = "TLabel";
    // The press lies below edtInner, which ends at y 45 on the form, so it reaches the panel
    // itself. The panel stands at 200,16, so 221,61 is 21,45 inside it and snaps to 20,44.
    Drag(d.Root.get(), {221, 61}, {261, 81});
    QWidget* label = d.W("Label");
    ASSERT_TRUE(label);
    EXPECT_EQ(d.W("pnlBox"), label->parentWidget());
    EXPECT_EQ(QPoint(20, 44), label->pos());
}

TEST(DesignSurfaceInsert, NamingHookAndUnregisteredClass) {
    TDesigned d;
    d.Designer->NameHook = [](const std::string& cls) { return "my" + cls; };
    d.InsertClass = "TEdit";
    // A press and release at one point spans no rectangle, so the control takes a default size.
    // The point 40,120 is already on the grid and stays.
    Click(d.Root.get(), {40, 120});
    ASSERT_TRUE(d.W("myTEdit"));
    EXPECT_EQ(QRect(40, 120, 76, 24), Geo(d.W("myTEdit")));
    EXPECT_THROW(d.Designer->InsertControl("TNoSuchThing", d.Root.get(), {0, 0, 10, 10}), EDesignError);
    // The hook's name taken already: the designer's own rule.
    Click(d.Root.get(), {40, 160});
    // The hook returns myTEdit again, so the name falls back to the class name without its T. The
    // first edit ends at y 144, so the click at 160 still meets the bare form.
    EXPECT_TRUE(d.W("Edit"));
}

TEST(DesignSurfaceSelect, ClickShiftClickAndRubberBand) {
    TDesigned d;
    QWidget* ok = d.W("btnOK");
    QWidget* name = d.W("edtName");
    Click(ok, {5, 5});
    EXPECT_EQ(std::vector<QObject*>{ok}, d.Designer->Selection());
    // Shift toggles one control and leaves the others selected: this click adds edtName, and the
    // next one takes btnOK out.
    Click(name, {5, 5}, Qt::ShiftModifier);
    EXPECT_EQ((std::vector<QObject*>{ok, name}), d.Designer->Selection());
    Click(ok, {5, 5}, Qt::ShiftModifier);
    EXPECT_EQ(std::vector<QObject*>{name}, d.Designer->Selection());
    // A band over the form picks the form's controls it touches, not the
    // panel's: the band selects within one parent.
    Drag(d.Root.get(), {4, 4}, {230, 40});
    // Touching is enough: the band ends at x 230 while the panel runs from 200 to 360. It also
    // crosses edtInner, which is left out because its parent is the panel.
    EXPECT_EQ((std::vector<QObject*>{d.W("edtName"), d.W("pnlBox")}), d.Designer->Selection());
    // With Ctrl a band on the panel selects inside it.
    Drag(d.W("pnlBox"), {4, 20}, {50, 50}, Qt::ControlModifier);
    // A plain drag on a control moves it, so Ctrl is what turns the drag into a band here. The
    // press at x 4 is left of edtInner, which starts at 8, and so lands on the panel.
    EXPECT_EQ(std::vector<QObject*>{d.W("edtInner")}, d.Designer->Selection());
    // A click on the form selects the form.
    Click(d.Root.get(), {300, 250});
    // The point 300,250 is below the panel and right of the button, so no control takes the click.
    EXPECT_EQ(std::vector<QObject*>{d.Root.get()}, d.Designer->Selection());
}

TEST(DesignSurfaceMove, DragAndKeysMoveAndResize) {
    TDesigned d;
    QWidget* ok = d.W("btnOK");
    Drag(ok, {10, 10}, {31, 18});  // by 21,8 -> snapped 36,208
    EXPECT_EQ(QRect(36, 208, 75, 25), Geo(ok));
    // The drag above has told modified too, and the count below is for the key presses alone.
    d.Events.clear();
    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        QRect want;
    };
    // The steps build on each other, starting from 36,208. An arrow moves by the grid step of 4,
    // Ctrl makes it one pixel, and Shift changes the size instead of the place. The size grows by
    // the step and is not rounded to the grid: 75 becomes 79.
    const Step steps[] = {
        {Qt::Key_Right, {}, {40, 208, 75, 25}},
        {Qt::Key_Down, {}, {40, 212, 75, 25}},
        {Qt::Key_Left, Qt::ControlModifier, {39, 212, 75, 25}},
        {Qt::Key_Up, Qt::ControlModifier, {39, 211, 75, 25}},
        {Qt::Key_Right, Qt::ShiftModifier, {39, 211, 79, 25}},
        {Qt::Key_Down, Qt::ShiftModifier | Qt::ControlModifier, {39, 211, 79, 26}},
    };
    for (const Step& s : steps) {
        QTest::keyClick(ok, static_cast<Qt::Key>(s.key), s.mods);
        EXPECT_EQ(s.want, Geo(ok)) << s.key;
    }
    EXPECT_EQ(6u, std::count(d.Events.begin(), d.Events.end(), "modified"));
    // The written text takes the new place.
    EXPECT_NE(std::string::npos, d.Text().find("Left = 39\n    Top = 211\n    Width = 79\n    Height = 26"));
}

// Handles are numbered clockwise from the top left corner, so even numbers are corners and odd
// ones are sides. The edges a handle does not touch stay put: with handle 0 the right edge remains
// at 360 and the bottom at 136.
TEST(DesignSurfaceMove, EachOfTheEightHandlesResizes) {
    struct Case {
        int handle;
        QRect want;
    };
    // The panel at 200,16 160x120; each handle dragged by +8,+8.
    const Case cases[] = {
        {0, {208, 24, 152, 112}}, {1, {200, 24, 160, 112}}, {2, {200, 24, 168, 112}}, {3, {200, 16, 168, 120}},
        {4, {200, 16, 168, 128}}, {5, {200, 16, 160, 128}}, {6, {208, 16, 152, 128}}, {7, {208, 16, 152, 120}},
    };
    for (const Case& c : cases) {
        TDesigned d;
        QWidget* panel = d.W("pnlBox");
        d.Designer->Select(panel);
        // HandleRect answers in the form's coordinates, so the drag is given on the form and not
        // on the panel.
        const QPoint at = d.Designer->HandleRect(panel, c.handle).center();
        Drag(d.Root.get(), at, at + QPoint(8, 8));
        EXPECT_EQ(c.want, Geo(panel)) << "handle " << c.handle;
    }
}

// A locked control can still be selected, but dragging, arrow keys, its handles and deletion must
// all leave it alone.
TEST(DesignSurfaceLock, LockedControlStaysAndItsHandlesAreMaroon) {
    TDesigned d;
    QWidget* ok = d.W("btnOK");
    d.Designer->SetLocked(ok, true);
    Click(ok, {5, 5});
    const QRect before = Geo(ok);
    Drag(ok, {10, 10}, {40, 40});
    QTest::keyClick(ok, Qt::Key_Right);
    const QPoint handle = d.Designer->HandleRect(ok, 4).center();
    Drag(d.Root.get(), handle, handle + QPoint(20, 20));
    d.Designer->DeleteSelection();
    EXPECT_EQ(before, Geo(ok));
    EXPECT_TRUE(d.W("btnOK"));
    const auto pixel = [&](int h) {
        // Pending events run first so that the picture shows the current state. The whole form is
        // grabbed because the handle positions are in its coordinates.
        QApplication::processEvents();
        return d.Root->grab().toImage().pixelColor(d.Designer->HandleRect(ok, h).center());
    };
    EXPECT_EQ(QColor(0x80, 0, 0), pixel(0));
    // Unlocked: the caller's handle colour shows.
    d.Designer->SetLocked(ok, false);
    d.Designer->SetHandleColours(QColor(0, 0x80, 0), QColor(0, 0x80, 0), QColor(0, 0x80, 0));
    EXPECT_EQ(QColor(0, 0x80, 0), pixel(2));
    d.Designer->SetHandleColours(Qt::black, Qt::black, Qt::gray);
    EXPECT_EQ(QColor(Qt::black), pixel(2));
}

TEST(DesignSurfaceDelete, DeleteKeyRemovesWithOneNotificationEach) {
    TDesigned d;
    // The point 100,100 is outside edtInner, which ends at 88,29 in the panel, so the panel gets
    // selected and not its child.
    Click(d.W("pnlBox"), {100, 100});
    d.Events.clear();
    QTest::keyClick(d.W("pnlBox"), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_FALSE(d.W("pnlBox"));
    EXPECT_FALSE(d.W("edtInner"));
    // Only the deleted container is told. Its child goes with it without a notification of its
    // own, and a listener that tracks children has to take that into account.
    EXPECT_EQ((std::vector<std::string>{"remove pnlBox", "modified"}), d.Events);
    EXPECT_EQ(std::string::npos, d.Text().find("pnlBox"));
    EXPECT_TRUE(d.Designer->Selection().empty());
}

TEST(DesignSurfaceInert, DesignedButtonAndBrowserDoNothing) {
    // The last "end" in the text closes the form, so inserting before it makes the browser the
    // form's last child.
    const std::string text = std::string(kPlainForm).insert(std::string(kPlainForm).rfind("end"),
                                                            "  object wbView: TWebBrowser\n    Left = 8\n    Top = 60\n"
                                                            "    Width = 100\n    Height = 80\n  end\n");
    // The fixture takes ownership of the host; the raw pointer is good for as long as d lives.
    auto* host = new TCountingDesignHost;
    TDesigned d(text, host);
    // Without a bound handler the count of zero below would prove nothing.
    ASSERT_EQ("PostChanges", BoundHandler(d.W("btnOK"), "OnClick"));
    QTest::mouseClick(d.W("btnOK"), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::keyClick(d.W("btnOK"), Qt::Key_Space);
    EXPECT_EQ(0, host->Posted);
    QWidget* browser = d.W("wbView");
    ASSERT_TRUE(browser);
    QTest::mouseDClick(browser, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(browser->findChildren<QWidget*>().empty());
    // Without the designer the same button runs its handler.
    d.Designer.reset();
    // The handler was bound all along; the designer kept it from running, and once the designer is
    // gone a click counts.
    qobject_cast<QPushButton*>(d.W("btnOK"))->click();
    EXPECT_EQ(1, host->Posted);
}

TEST(DesignSurfaceInert, TheFormsCloseRequestIsRefused) {
    TDesigned d;
    // QWidget::close returns false when the close event is refused.
    EXPECT_FALSE(d.Root->close());
    EXPECT_TRUE(d.Root->isVisible());
}

TEST(DesignSurfaceKeys, TheWindowsShortcutsStillRunAndTheSurfaceKeepsItsOwn) {
    QWidget window;  // outlives the designed form inside it
    TDesigned d;
    d.Root->setParent(&window);
    int saves = 0, copies = 0;
    QAction save(&window), copy(&window);
    save.setShortcut(QKeySequence("Ctrl+S"));
    copy.setShortcut(QKeySequence("Ctrl+C"));
    window.addAction(&save);
    window.addAction(&copy);
    QObject::connect(&save, &QAction::triggered, [&] { ++saves; });
    QObject::connect(&copy, &QAction::triggered, [&] { ++copies; });
    window.resize(420, 320);
    window.show();
    window.activateWindow();
    // Window shortcuts fire only in the active window, so the key checks below would mean nothing
    // without this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QWidget* edit = d.W("edtInner");
    edit->setFocus();
    Click(edit, {5, 5});
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    // Ctrl+S is not one of the surface's own keys, so it passes on to the window's action. Ctrl+C
    // is, so the designer copies the selected edit and the window's copy action does not run.
    EXPECT_EQ(1, saves);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(0, copies);
    EXPECT_TRUE(QApplication::clipboard()->text().contains("edtInner"));
    // Esc goes up to the container; a double click is told.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(std::vector<QObject*>{d.W("pnlBox")}, d.Designer->Selection());
    QObject* doubled = nullptr;
    QObject::connect(d.Designer.get(), &TFormDesigner::DoubleClicked, [&](QObject* c) { doubled = c; });
    QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(edit, doubled);
    // edtInner starts without text, so a key that reached the edit as typing would show here.
    EXPECT_TRUE(qobject_cast<QLineEdit*>(edit)->text().isEmpty());
}

TEST(DesignSurfaceGrid, StepAndSnapSettable) {
    TDesigned d;
    d.Designer->SetGridStep(8, 8);
    Drag(d.W("btnOK"), {10, 10}, {13, 13});  // 19,203 -> 16,200... by 3,3 snapped to 8
    EXPECT_EQ(QPoint(16, 200), d.W("btnOK")->pos());
    d.Designer->SetSnapToGrid(false);
    Drag(d.W("btnOK"), {10, 10}, {13, 15});
    // Without snapping the drag by 3,5 is taken as it is: 16,200 becomes 19,205.
    EXPECT_EQ(QPoint(19, 205), d.W("btnOK")->pos());
    // The grid shows on the form between the controls, and goes when told.
    const auto at = [&](QPoint p) {
        QApplication::processEvents();
        return d.Root->grab().toImage().pixelColor(p);
    };
    const QColor dot = d.Root->palette().color(QPalette::WindowText);
    // Dots stand at multiples of the step, here 8. No control covers 8,8, as edtName starts at
    // 16,16, and 9,9 falls between the dots.
    EXPECT_EQ(dot, at({8, 8}));
    EXPECT_NE(dot, at({9, 9}));
    d.Designer->SetShowGrid(false);
    EXPECT_NE(dot, at({8, 8}));
    d.Designer->SetGridStep(0, -3);
    // A step below 1 is raised to 1 on either axis, whether it was zero or negative.
    EXPECT_EQ(1, d.Designer->GridX());
    EXPECT_EQ(1, d.Designer->GridY());
}

}  // namespace
}  // namespace kx

#include "design_surface_test.moc"
