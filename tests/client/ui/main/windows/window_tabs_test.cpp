// The main window's window bar built without the main window: its look by
// tab style and position, its place in the window's column, showing and
// hiding with the bound action, the tabs of a window list, drags over the
// tabs, the double click and the progress indicator.
#include <gtest/gtest.h>

#include <QAction>
#include <QDragMoveEvent>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

#include <memory>
#include <set>
#include <vector>

#include "client/ui/framework/qvc_form.h"
#include "client/ui/framework/window_list.h"
#include "client/ui/main/windows/window_tabs.h"
#include "common/logging/errors.h"
#include "common/ui/tabs/pw_tab_control.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Builds the window bar over a bare owner widget and a hand-made column, so that each case drives
// it directly. The fixture's members are set up in the order they are declared, and that order
// makes the column the cases start from; a new set is built for each case. Windows put into the
// list are looked for as tabs after its update, and drag events go straight to the tab control.
// What comes back is read from the widgets, WindowAt, the two callbacks and the bound action.
class TTabbedForm : public TQVC_Form {
public:
    TTabbedForm(QWidget* owner, const std::string& caption) : TQVC_Form(owner) {
        setWindowFlag(Qt::Window);
        setWindowTitle(QString::fromStdString(caption));
        resize(200, 150);
    }
    std::string ClassName() const override { return "TfrmObjects4"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
};

struct WindowTabsTest : ::testing::Test {
    QWidget owner;
    // Given the owner, the layout installs itself on it and is freed with it. It has to stand
    // before the members below, whose initialisers already call Add.
    QVBoxLayout* column = new QVBoxLayout(&owner);
    QWidget* tools = Add("tools");
    QWidget* work = Add("work");
    TWindowList list;
    // Declared after the owner, the column and the list it is built over, so it is also destroyed
    // before them. At this moment the column holds just tools and work.
    std::unique_ptr<TWindowTabs> tabs = std::make_unique<TWindowTabs>(owner, *column, list);
    // Added after the bar, so it ends up below it, as the first test expects.
    QWidget* status = Add("status");

    // Runs inside member initialisers, so it may use only the owner and the column. The owner
    // frees the widget, and the fixture keeps a plain pointer.
    QWidget* Add(const char* name) {
        auto* widget = new QWidget(&owner);
        widget->setObjectName(name);
        column->addWidget(widget);
        return widget;
    }
    // The names of the column's widgets from the top.
    std::vector<std::string> Column() const {
        std::vector<std::string> names;
        // Relies on the column holding widgets only: for a spacer or a nested layout, widget() is
        // null and this would crash.
        for (int i = 0; i < column->count(); ++i) names.push_back(column->itemAt(i)->widget()->objectName().toStdString());
        return names;
    }
};

TEST_F(WindowTabsTest, ThePanelCarriesTheWindowsNamesAndGoesLastIntoTheColumn) {
    EXPECT_EQ(Column(), (std::vector<std::string>{"tools", "work", "pMDITab", "status"}));
    EXPECT_EQ(owner.findChild<TPwTabControl*>("ptMDITabs"), &tabs->Tabs());
    EXPECT_EQ(owner.findChild<QFrame*>("bvlMDI"), &tabs->Bevel());
    EXPECT_EQ(owner.findChild<QLabel*>("anProgressView"), &tabs->Progress());
    // The owner is not shown here, so isVisible() would be false for any child. isVisibleTo tells
    // whether the label itself is hidden.
    EXPECT_FALSE(tabs->Progress().isVisibleTo(&owner));
}

TEST_F(WindowTabsTest, TheLookAndThePlaceFollowStyleAndPosition) {
    struct TCase {
        int Style, Pos, Width;
        int Height;
        bool OnTop, FaceTop, Bevel;
    };
    // One bar goes through the rows in turn, so a row also checks that the layout before it is
    // fully undone: from the first to the second the bar moves from above work to below it.
    // Position 1 puts it on top, but style 0 on top still keeps its tabs from facing up and is the
    // one row with the bevel. A width of 0 is read back as 0.
    const TCase cases[] = {
        {2, 1, 150, 24, true, true, false}, {2, 0, 150, 25, false, false, false}, {0, 1, 200, 28, true, false, true},
        {1, 0, 0, 28, false, false, false}, {3, 1, 400, 22, true, true, false},   {4, 0, 200, 25, false, false, false},
    };
    for (const TCase& c : cases) {
        const std::string label = std::to_string(c.Style) + "/" + std::to_string(c.Pos);
        tabs->ApplyLayout(c.Style, c.Pos, c.Width, tools, status);
        EXPECT_EQ(tabs->Panel().maximumHeight(), c.Height) << label;
        EXPECT_EQ(tabs->Tabs().TabOrientation() == TPwTabOrientation::toTop, c.FaceTop) << label;
        EXPECT_EQ(tabs->Bevel().isVisibleTo(&owner), c.Bevel) << label;
        EXPECT_EQ(tabs->Tabs().TabWidth(), c.Width) << label;
        EXPECT_EQ(Column(), c.OnTop ? (std::vector<std::string>{"tools", "pMDITab", "work", "status"})
                                    : (std::vector<std::string>{"tools", "work", "pMDITab", "status"}))
            << label;
    }
    // The table covers styles 0 to 4; the next number must raise an error instead of falling back
    // to some look.
    EXPECT_THROW(tabs->ApplyLayout(5, 1, 200, tools, status), EKxError);
}

TEST_F(WindowTabsTest, ShowingAndHidingTakeTheTabsAndTheBoundActionAlong) {
    QAction show("show");
    // An action that is not checkable never reports itself checked, so the last expectation could
    // not hold without this.
    show.setCheckable(true);
    tabs->BindShowAction(&show);
    EXPECT_TRUE(tabs->Shown());
    tabs->SetShown(false);
    EXPECT_FALSE(tabs->Shown());
    EXPECT_FALSE(tabs->Tabs().isVisibleTo(&owner));
    EXPECT_FALSE(show.isChecked());
    // A layout keeps the tabs as hidden as the panel.
    tabs->ApplyLayout(2, 0, 150, tools, status);
    EXPECT_FALSE(tabs->Tabs().isVisibleTo(&owner));
    tabs->SetShown(true);
    EXPECT_TRUE(tabs->Shown());
    EXPECT_TRUE(tabs->Tabs().isVisibleTo(&owner));
    EXPECT_TRUE(show.isChecked());
}

TEST_F(WindowTabsTest, TheListsWindowsHaveTabsThatNameThemUntilTheBarGoes) {
    owner.resize(800, 300);
    owner.show();
    // The list is given plain pointers. This vector owns the forms and frees them at the end of
    // the case, before the fixture's list and owner go.
    std::vector<std::unique_ptr<TTabbedForm>> forms;
    for (const char* caption : {"A", "B"}) {
        forms.push_back(std::make_unique<TTabbedForm>(&owner, caption));
        forms.back()->show();
        list.Add(forms.back().get());
    }
    list.Update(false);
    ASSERT_EQ(tabs->Tabs().Tabs().Count(), 2);
    // Showing and laying out leave events waiting; until they have run, the sizes and tab
    // positions read below may be stale.
    test::DrainEvents();
    // Across the bar each tab names its own window, and off the tabs none.
    std::set<TQVC_Form*> named;
    const int middle = tabs->Tabs().height() / 2;
    // Probes every fourth pixel along the middle of the bar. A tab wider than that is hit at least
    // once, and the set folds repeated hits into one entry.
    for (int x = 0; x < tabs->Tabs().width(); x += 4)
        if (TQVC_Form* form = tabs->WindowAt(QPoint(x, middle))) named.insert(form);
    EXPECT_EQ(named, (std::set<TQVC_Form*>{forms[0].get(), forms[1].get()}));
    EXPECT_EQ(tabs->WindowAt(QPoint(-10, -10)), nullptr);
    // Without the bar the list keeps its windows and rebuilds for no tabs.
    QPointer<TPwTabControl> control(&tabs->Tabs());
    // Destroying the bar has to take the tab control along too, although the owner lives on; the
    // QPointer turns null only when the control is really deleted.
    tabs.reset();
    EXPECT_TRUE(control.isNull());
    forms.push_back(std::make_unique<TTabbedForm>(&owner, "C"));
    forms.back()->show();
    list.Add(forms.back().get());
    list.Update(false);
    EXPECT_EQ(list.GetCount(), 3);
}

TEST_F(WindowTabsTest, DragsOverTheTabsAreHandedOnAndNothingIsDropped) {
    std::vector<QPoint> over;
    tabs->OnDragOver = [&](QPoint position) { over.push_back(position); };
    QMimeData data;
    data.setText("x");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&tabs->Tabs(), &enter);
    // Qt sends drag moves only to a widget that accepted the enter, so the bar must accept here
    // even though it takes no drop.
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(QPoint(12, 7), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&tabs->Tabs(), &move);
    EXPECT_FALSE(move.isAccepted());
    QDropEvent drop(QPointF(12, 7), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&tabs->Tabs(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    // Exactly one point: the enter at (5, 5) and the drop are not reported, only the move.
    EXPECT_EQ(over, std::vector<QPoint>{QPoint(12, 7)});

    int doubles = 0;
    tabs->OnDoubleClick = [&] { ++doubles; };
    // Calls the control's handler directly with the control as sender, so no mouse event or tab
    // position matters.
    tabs->Tabs().OnDblClick(&tabs->Tabs());
    EXPECT_EQ(doubles, 1);
}

TEST_F(WindowTabsTest, TheProgressIndicatorPlaysOnlyAnAnimation) {
    // The smallest GIF: one transparent pixel.
    static const unsigned char kGif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                                         0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00,
                                         0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02,
                                         0x44, 0x01, 0x00, 0x3B};
    test::TempDir dir;
    // Both names end in .gif, so the refusal of the second has to come from its content.
    const std::string gif = dir.path().string() + "/Spin.gif", text = dir.path().string() + "/Text.gif";
    // The length is passed because the bytes include zeros, at the first of which a string made
    // from the pointer alone would end.
    test::WriteFile(gif, std::string(reinterpret_cast<const char*>(kGif), sizeof kGif));
    test::WriteFile(text, "no picture at all");
    EXPECT_TRUE(tabs->LoadProgressIndicator(gif));
    EXPECT_TRUE(tabs->HasProgressIndicator());
    EXPECT_NE(tabs->Progress().movie(), nullptr);
    // The good picture is still loaded when this loop starts, so the first refusal also shows that
    // a failed load drops the indicator already there.
    for (const std::string& file : {text, dir.path().string() + "/Gone.gif", std::string()}) {
        EXPECT_FALSE(tabs->LoadProgressIndicator(file)) << file;
        EXPECT_FALSE(tabs->HasProgressIndicator()) << file;
    }
}

}  // namespace
}  // namespace kx
