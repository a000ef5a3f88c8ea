// The icon and theme pickers over a session's caches, offscreen: what they
// offer, which row the initial value makes current, what a pick returns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/pickers/cache_pickers.h"
#include "client/ui/pickers/picker_hooks.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// Runs check on the modal window once it shows, then presses a key in it.
template <class Window>
void WhenShown(const std::function<void(Window&)>& check, int key) {
    // The timer has no delay but fires only once an event loop runs, so this must be queued before
    // the blocking Select call, whose modal loop then runs it. check and key are captured by value
    // because WhenShown has returned by then.
    QTimer::singleShot(0, [check, key] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // A fatal assertion inside check returns from check alone, so the key below is still sent
        // and the modal loop can end.
        check(*window);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(window, &press);
    });
}

class CachePickersTest : public ::testing::Test {
protected:
    CachePickersTest() : session(&rec) {}
    void AddIcon(int64_t id, const std::string& name, TDateTime stamp) {
        TParsedIconData icon;
        icon.Key = MakeRplConnKey(0, id, rec.Socket.get());
        icon.Name = name;
        icon.LastUpdate = stamp;
        session.Icons.AddParsed(icon);
    }
    void AddThemes() {
        // The three rows share database 2. Keys 7 and 8 have names that differ only in case, so a
        // name cannot tell them apart, and "Archiv" comes last although it sorts first.
        const XmlDocument doc = XmlDocument::LoadMemory(
            "<DATASET><R><RPL_GUID_DB>2</RPL_GUID_DB><RPL_GUID_ID>7</RPL_GUID_ID><NAME>Finance</NAME></R>"
            "<R><RPL_GUID_DB>2</RPL_GUID_DB><RPL_GUID_ID>8</RPL_GUID_ID><NAME>finance</NAME></R>"
            "<R><RPL_GUID_DB>2</RPL_GUID_DB><RPL_GUID_ID>9</RPL_GUID_ID><NAME>Archiv</NAME></R></DATASET>");
        session.Themes.ReadThemesAnswer(doc.root(), 3);
    }
    // Declared before session, which holds its address: rec is built first and destroyed last.
    TConnectionRec rec;
    TKartexOpenDatabase session;
    const TPickerRect rect{100, 100, 0, 0};
};

class IconPickerTest : public CachePickersTest {};
class ThemePickerTest : public CachePickersTest {};

TEST_F(IconPickerTest, SkipsIconsStamped1AndReturnsThePick) {
    AddIcon(1, "Auto", 45000.0);
    // The stamp 1.0 keeps this icon out of the list, so three icons added give two rows.
    AddIcon(2, "Unused", 1.0);
    AddIcon(3, "Dům", 45001.0);
    TIconData initial;
    // Only the name is set, in the opposite case and with a non-ASCII letter, so the match has to
    // fold "Ů" as well as plain letters.
    initial.Name = "dŮM";
    WhenShown<TfrmIconPopup>(
        [](TfrmIconPopup& w) {
            ASSERT_EQ(w.List()->count(), 2);
            EXPECT_EQ(w.List()->item(0)->text(), "Auto");
            ASSERT_NE(w.List()->currentItem(), nullptr);
            EXPECT_EQ(w.List()->currentItem()->text(), "Dům");
        },
        Qt::Key_Return);
    TIconData icon;
    ASSERT_TRUE(SelectIcon(&session, rect, &initial, icon));
    // Key and spelling come from the listed icon, not from the initial value, which had neither.
    EXPECT_EQ(icon.Key.ID, 3);
    EXPECT_EQ(icon.Name, "Dům");
}

TEST_F(IconPickerTest, EscapeLeavesTheResultZeroed) {
    AddIcon(1, "Auto", 45000.0);
    TIconData initial;
    initial.Name = "not listed";
    // A name that matches no row leaves the list without a current row instead of falling back to
    // the first.
    WhenShown<TfrmIconPopup>([](TfrmIconPopup& w) { EXPECT_EQ(w.List()->currentItem(), nullptr); }, Qt::Key_Escape);
    TIconData icon;
    // Filled beforehand so that the empty name below proves a cancelled pick clears the result.
    icon.Name = "old";
    EXPECT_FALSE(SelectIcon(&session, rect, &initial, icon));
    EXPECT_EQ(icon.Name, "");
    EXPECT_TRUE(IsEmptyKey(icon.Key));
}

TEST_F(ThemePickerTest, FocusesTheInitialKeyAmongEqualNames) {
    AddThemes();
    const TRPL_KEY initial{2, 8};
    WhenShown<TfrmThemePopup>(
        [](TfrmThemePopup& w) {
            ASSERT_EQ(w.Tree()->topLevelItemCount(), 3);
            EXPECT_EQ(w.Tree()->topLevelItem(0)->text(0), "Archiv");
            ASSERT_NE(w.Tree()->currentItem(), nullptr);
            EXPECT_EQ(w.Tree()->currentItem()->text(0), "finance");
        },
        Qt::Key_Return);
    TThemeData theme;
    ASSERT_TRUE(SelectTheme(&session, rect, &initial, theme));
    EXPECT_EQ(theme.Key.ID, 8);
    EXPECT_EQ(theme.Name, "finance");
}

TEST_F(ThemePickerTest, WithoutSessionOrWithEscapeGivesAnEmptyKey) {
    TThemeData theme;
    theme.Key = {2, 7};
    // No key press is queued here, so the call has to return without opening a modal window.
    EXPECT_FALSE(SelectTheme(nullptr, rect, nullptr, theme));
    EXPECT_TRUE(IsEmptyKey(theme.Key));
    AddThemes();
    WhenShown<TfrmThemePopup>([](TfrmThemePopup&) {}, Qt::Key_Escape);
    // Set again because the call above has already emptied the key.
    theme.Key = {2, 7};
    EXPECT_FALSE(SelectTheme(&session, rect, nullptr, theme));
    EXPECT_TRUE(IsEmptyKey(theme.Key));
}

TEST_F(IconPickerTest, PlugInHooksSeeEveryCachePickerWindow) {
    int inits = 0, deinits = 0;
    SetPlugInFormHooks([&](QWidget*) { ++inits; }, [&](QWidget*) { ++deinits; });
    { TfrmThemePopup window(session); }
    { TfrmIconPopup window(session); }
    // The hooks hold references to the two local counters, so they are removed before the test
    // returns.
    SetPlugInFormHooks(nullptr, nullptr);
    EXPECT_EQ(inits, 2);
    EXPECT_EQ(deinits, 2);
}

}  // namespace
}  // namespace kx
