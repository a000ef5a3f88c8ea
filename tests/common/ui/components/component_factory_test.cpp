/*
 * Loads stored form texts into live Qt widgets and checks geometry, values, event bindings, notes
 * and the text written back. Most tests build a LoadedForm, which owns a host window together with
 * the notes its loading returned, then look components up by stored name. Larger forms are read
 * from fixture files below KX_SOURCE_DIR; short ones are raw strings in the test itself. Saving is
 * mostly checked by comparing whole texts, so the loader has to keep even the values it could not
 * apply. The moc include at the end is needed because a Q_OBJECT class is declared in this source
 * file.
 */
#include "common/ui/components/component_factory.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <fstream>
#include <memory>
#include <sstream>

#include "common/files/component_text.h"
#include "common/ui/model/component_model.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/components/component_placeholders.h"
#include "common/ui/components/component_registry.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

// The runtime window stand-in: the handler names stored forms use.
class TTestFormHost : public QWidget {
    Q_OBJECT
public:
    // Raised by the slots below and never lowered, so a test can tell which handler ran and how
    // often.
    int Posted = 0, Closed = 0, Recalculated = 0;
    // Set by PostChanges alone; comparing it with the clicked button proves that the sender is
    // passed on.
    QObject* LastSender = nullptr;
public slots:
    // Takes the sender while the other two slots take nothing. The fixture form binds btnOK to
    // this one and btnClose to CloseWindow, so event binding has to cope with both signatures.
    void PostChanges(QObject* sender) {
        ++Posted;
        LastSender = sender;
    }
    void CloseWindow() { ++Closed; }
    void RecalcComponents() { ++Recalculated; }
};

namespace {

// Binary mode keeps the line ends as the file has them, which the text-identical round trip
// depends on. A file that cannot be opened yields an empty string, and LoadComponentText then
// throws EComponentTextError on it.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(KX_SOURCE_DIR) + "/tests/common/ui/component_forms/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A missing Caption property and an empty caption both give the empty string, and Dump prints
// nothing for either.
std::string Caption(QObject* o) {
    const auto p = FindProperty(o, "Caption");
    return p ? FromQString(p->Read().toString()) : std::string();
}

// One line per component: name, stored class, geometry, caption, font.
void Dump(QObject* o, int depth, std::string& out) {
    // Two spaces for each level, so a component at depth 2 starts after four spaces.
    out += std::string(static_cast<size_t>(depth) * 2, ' ') + FromQString(o->objectName()) + ": " + StoredClassName(o);
    // QMenu is a QWidget too, but Qt sizes a popup when it is shown, so its line gets neither
    // geometry nor font.
    if (auto* w = qobject_cast<QWidget*>(o); w && !qobject_cast<QMenu*>(o)) {
        // The root's position on the desktop is up to the window system, so the root is written at
        // 0,0 with just its size; the others have their position inside the parent.
        const QRect g = depth ? w->geometry() : QRect(QPoint(0, 0), w->size());
        out += " [" + std::to_string(g.x()) + "," + std::to_string(g.y()) + " " + std::to_string(g.width()) + "x" +
               std::to_string(g.height()) + "]";
        const QFont f = w->font();
        // QFont::pointSize() is -1 when the size was set in pixels, and the dump then shows -1.
        out += " font=" + FromQString(f.family()) + "/" + std::to_string(f.pointSize()) + (f.bold() ? "b" : "");
    }
    const std::string caption = Caption(o);
    if (!caption.empty()) out += " '" + caption + "'";
    out += "\n";
    // Parents come before their children, in the order StoredChildren returns them. A change in
    // that order alters the golden dump even when no component differs.
    for (QObject* child : StoredChildren(o)) Dump(child, depth + 1, out);
}

std::string DumpTree(QObject* root) {
    std::string out;
    Dump(root, 0, out);
    return out;
}

// One host window with a form text loaded into it. Root is built by its member initializer before
// the constructor body loads into it. A text that does not parse makes the constructor throw, so
// the tests for such texts call LoadComponentText on a host of their own.
struct LoadedForm {
    std::unique_ptr<TTestFormHost> Root = std::make_unique<TTestFormHost>();
    TComponentNotes Notes;
    explicit LoadedForm(const std::string& text) { Notes = LoadComponentText(Root.get(), text); }
    // Also null when the component exists but is not a T, so an ASSERT on the result checks the
    // widget type as well as the name. The default T accepts whatever kind of component has the
    // name.
    template <class T = QObject>
    T* Find(const char* name) const {
        return qobject_cast<T*>(FindComponent(Root.get(), name));
    }
    void Show() {
        // Layout and geometry settle while the show events are handled, so the queue is worked off
        // before a test reads positions.
        Root->show();
        QApplication::processEvents();
    }
};

// Matches a part of a note, which leaves the tests independent of the full wording.
bool HasNote(const TComponentNotes& notes, const std::string& part) {
    for (const auto& n : notes)
        if (n.find(part) != std::string::npos) return true;
    return false;
}

TEST(ComponentWidgetsLoad, FixtureFormMatchesGoldenDump) {
    LoadedForm form(ReadFixture("order_form.txt"));
    form.Show();
    // Every page once on top, so Qt lays out what it places (tool bars).
    auto* pages = form.Find<QTabWidget>("pcMain");
    // Runs backwards so that the first page ends on top: with three pages the order is 2, 1, 0.
    // The golden dump describes the form in that state.
    for (int i = pages->count() - 1; i >= 0; --i) {
        pages->setCurrentIndex(i);
        QApplication::processEvents();
    }
    const std::string dump = DumpTree(form.Root.get());
    const std::string goldenPath = std::string(KX_SOURCE_DIR) + "/tests/common/ui/component_forms/order_form.dump";
    // With KX_WRITE_GOLDEN set, the dump overwrites the golden file and is then compared with
    // itself, so such a run passes whatever the dump holds. The temporary stream closes at the end
    // of this statement, so the text is on disk before it is read back.
    if (std::getenv("KX_WRITE_GOLDEN")) std::ofstream(goldenPath, std::ios::binary) << dump;
    std::ifstream in(goldenPath, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(golden.str(), dump);
    EXPECT_EQ("Objednávka zboží", FromQString(form.Root->windowTitle()));
    // The stored class comes from the text; the C++ object is a TTestFormHost all the same.
    EXPECT_EQ("TfrmUFDForm", StoredClassName(form.Root.get()));
}

TEST(ComponentWidgetsLoad, ResizingMovesRightAnchoredAndAlignedControls) {
    LoadedForm form(ReadFixture("order_form.txt"));
    form.Show();
    auto* ok = form.Find<QWidget>("btnOK");
    auto* name = form.Find<QWidget>("edtName");
    auto* right = form.Find<QWidget>("pnlRight");
    auto* close = form.Find<QWidget>("btnClose");
    auto* status = form.Find<QWidget>("sbStatus");
    ASSERT_TRUE(ok && name && right && close && status);
    // These three fix the starting state. The status bar at 400 with height 20 and width 600 puts
    // the window at 600x420, and the right panel fills the 359 pixels between 41 and 400.
    EXPECT_EQ(QRect(512, 8, 75, 25), ok->geometry());
    EXPECT_EQ(QRect(480, 41, 120, 359), right->geometry());
    EXPECT_EQ(QRect(0, 400, 600, 20), status->geometry());
    // Taken before the resize because the expected values for these two are offsets from where
    // they started.
    const QRect nameBefore = name->geometry(), closeBefore = close->geometry();

    // Adds 100 to the width and 50 to the height. btnOK keeps its 13 pixels to the right edge (600
    // - 587, then 700 - 687), and the right panel grows to 409 since the status bar now starts at
    // 450.
    form.Root->resize(700, 470);
    QApplication::processEvents();
    // Asserted, since the numbers below hold only if the platform granted exactly this size.
    ASSERT_EQ(QSize(700, 470), form.Root->size());
    EXPECT_EQ(QRect(612, 8, 75, 25), ok->geometry());                       // akRight: moves
    EXPECT_EQ(nameBefore.adjusted(0, 0, 100, 0), name->geometry());        // akLeft+akRight: stretches
    EXPECT_EQ(QRect(580, 41, 120, 409), right->geometry());                // alRight
    EXPECT_EQ(QRect(0, 450, 700, 20), status->geometry());                 // alBottom
    EXPECT_EQ(closeBefore.translated(0, 50), close->geometry());           // akBottom
}

TEST(ComponentWidgetsLoad, EventsBindToTheRootsMethodsAndLoadingRunsNone) {
    LoadedForm form(ReadFixture("order_form.txt"));
    // The counters cannot go below zero, so a zero sum means that none of the three handlers ran
    // while the values were being set.
    EXPECT_EQ(0, form.Root->Posted + form.Root->Closed + form.Root->Recalculated);
    auto* ok = form.Find<QAbstractButton>("btnOK");
    ASSERT_TRUE(ok);
    // BoundHandler gives the name of the bound method, or an empty string for an event without
    // one.
    EXPECT_EQ("PostChanges", BoundHandler(ok, "OnClick"));
    ok->click();
    EXPECT_EQ(1, form.Root->Posted);
    EXPECT_EQ(ok, form.Root->LastSender);
    form.Find<QAbstractButton>("btnClose")->click();
    EXPECT_EQ(1, form.Root->Closed);
    // The root has no ScriptFunction: the menu item stays unassigned.
    auto* add = form.Find<QAction>("miAdd");
    ASSERT_TRUE(add);
    EXPECT_EQ("", BoundHandler(add, "OnClick"));
    EXPECT_TRUE(HasNote(form.Notes, "handler 'ScriptFunction'"));
    // Triggering the unassigned item runs nothing: Posted is still 1 from the click on btnOK.
    add->trigger();
    EXPECT_EQ(1, form.Root->Posted);
}

TEST(ComponentWidgetsLoad, FocusEventsRunFromTheEventLoopAndNotOnceTheWindowIsGone) {
    const char* text = R"(object frmX: TForm
  object edtA: TEdit
    OnExit = RecalcComponents
    OnEnter = CloseWindow
  end
  object edtB: TEdit
    Top = 30
  end
end
)";
    {
        // The inner scope destroys this window before the second one is built, so the two never
        // compete for the focus.
        LoadedForm form(text);
        form.Show();
        // Qt delivers focus events to the widgets of the active window, so setFocus alone would
        // not be enough.
        form.Root->activateWindow();
        // Entering edtA is counted in Closed and leaving it in Recalculated, because the text
        // binds those two handlers to OnEnter and OnExit. The counts are read after processEvents,
        // as the handlers run from the event loop.
        form.Find<QWidget>("edtA")->setFocus();
        form.Find<QWidget>("edtB")->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(1, form.Root->Closed);
        EXPECT_EQ(1, form.Root->Recalculated);
    }
    // Destroying a window with a bound control in focus runs no handler on it.
    auto form = std::make_unique<LoadedForm>(text);
    form->Show();
    form->Root->activateWindow();
    form->Find<QWidget>("edtA")->setFocus();
    // The window goes away while edtA has the focus and its OnEnter call may still be queued. The
    // processEvents after it would run a leftover call on the destroyed host. Nothing can be
    // counted any more, so the check is that this does not crash.
    form.reset();
    QApplication::processEvents();
}

TEST(ComponentWidgetsLoad, ValuesReachTheWidgets) {
    LoadedForm form(ReadFixture("order_form.txt"));
    EXPECT_EQ("Nová objednávka", FromQString(form.Find<QLineEdit>("edtName")->text()));
    EXPECT_EQ(40, form.Find<QLineEdit>("edtName")->maxLength());
    EXPECT_TRUE(form.Find<QCheckBox>("chkPaid")->isChecked());
    // The memo's stored lines reach the editor joined by a line feed.
    EXPECT_EQ("Dlouhá 12\nPraha 1", FromQString(form.Find<QPlainTextEdit>("memAddress")->toPlainText()));
    auto* combo = form.Find<QComboBox>("cbState");
    EXPECT_EQ(2, combo->count());
    EXPECT_EQ(0, combo->currentIndex());
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(form.Find<QWidget>("edtName"), form.Find<QLabel>("lblName")->buddy());
    // The current page is compared by widget, not by index, so adding a page to the fixture before
    // it does not break this line.
    EXPECT_EQ(form.Find<QWidget>("tsItems"), form.Find<QTabWidget>("pcMain")->currentWidget());
    EXPECT_EQ(Qt::CustomContextMenu, form.Find<QWidget>("lvItems")->contextMenuPolicy());
    EXPECT_EQ(QKeySequence("Ctrl+A"), form.Find<QAction>("miAdd")->shortcut());
    EXPECT_TRUE(form.Find<QAction>("miSort")->isChecked());
    EXPECT_TRUE(form.Find<QPushButton>("btnOK")->isDefault());
    EXPECT_DOUBLE_EQ(46000.0, form.Find<TDateTimePickerEx>("dtpDue")->DateTime());
    auto* tree = form.Find<TVirtualStringTree>("vstTree");
    // Asserted because the model is read through this pointer next; the stored column arrives as a
    // model column and its caption as the horizontal header.
    ASSERT_TRUE(tree);
    EXPECT_EQ(1, tree->model()->columnCount());
    EXPECT_EQ("Název", FromQString(tree->model()->headerData(0, Qt::Horizontal).toString()));
}

TEST(ComponentWidgetsLoad, HintsShowOnlyWhereShowHintHoldsAndTabOrderFollowsTheStoredOne) {
    // ShowHint passes from parent to child. edtShown takes True from pnlA. edtScript has
    // ParentShowHint = False and no ShowHint of its own, so its hint stays off, and edtPlain sits
    // on a form that sets none. In the captions #237 is the character with that code, so
    // 'Vid'#237'te' reads "Vidíte".
    LoadedForm form(R"(object frmX: TForm
  object pnlA: TPanel
    ShowHint = True
    object edtScript: TEdit
      Hint = 'PascalScript: x := 1'
      ParentShowHint = False
      TabOrder = 1
    end
    object edtShown: TEdit
      Hint = 'Vid'#237'te'
      TabOrder = 0
    end
  end
  object edtPlain: TEdit
    Hint = 'nic'
  end
end
)");
    EXPECT_EQ("", FromQString(form.Find<QWidget>("edtScript")->toolTip()));
    EXPECT_EQ("Vidíte", FromQString(form.Find<QWidget>("edtShown")->toolTip()));
    EXPECT_EQ("", FromQString(form.Find<QWidget>("edtPlain")->toolTip()));
    // edtScript comes first in the text but has TabOrder 1, so the focus goes from edtShown (0) to
    // it.
    EXPECT_EQ(form.Find<QWidget>("edtScript"), form.Find<QWidget>("edtShown")->nextInFocusChain());
}

TEST(ComponentWidgetsLoad, LabelsWithoutAStoredSizeSizeToTheirText) {
    // The same long caption three times: with no size stored, with a size of 20x13 stored, and
    // with AutoSize = False and no size. Only the first may grow to its text.
    LoadedForm form(R"(object frmX: TForm
  object lblAuto: TLabel
    Left = 8
    Top = 12
    Caption = 'P'#345#237'jmen'#237' a jm'#233'no majitele st'#225'je:'
  end
  object lblSized: TLabel
    Left = 8
    Top = 40
    Width = 20
    Height = 13
    Caption = 'P'#345#237'jmen'#237' a jm'#233'no majitele st'#225'je:'
  end
  object lblFixed: TLabel
    Left = 8
    Top = 60
    AutoSize = False
    Caption = 'P'#345#237'jmen'#237' a jm'#233'no majitele st'#225'je:'
  end
end
)");
    auto* automatic = form.Find<QLabel>("lblAuto");
    ASSERT_TRUE(automatic);
    // The label's own size hint is the yardstick, since the pixel width of the text depends on the
    // font in use.
    const QSize text = automatic->sizeHint();
    // A lower bound that keeps the comparisons meaningful: the text has to be clearly wider than
    // the 20 pixels stored for lblSized.
    EXPECT_GT(text.width(), 120);
    EXPECT_EQ(QRect(QPoint(8, 12), text), automatic->geometry());
    // A stored size wins over the text, even though the caption does not fit into it.
    EXPECT_EQ(QRect(8, 40, 20, 13), form.Find<QLabel>("lblSized")->geometry());
    EXPECT_LT(form.Find<QLabel>("lblFixed")->width(), text.width());
}

TEST(ComponentWidgetsLoad, UnknownClassBecomesAPlaceholderWithANote) {
    LoadedForm form(ReadFixture("order_form.txt"));
    auto* viewer = form.Find<TComponentPlaceholder>("wbPreview");
    ASSERT_TRUE(viewer);
    // The placeholder reports the class named in the text instead of its own, which is what lets
    // it be saved under that name again.
    EXPECT_EQ("TFancyViewer", StoredClassName(viewer));
    EXPECT_TRUE(HasNote(form.Notes, "unknown class TFancyViewer"));
    // A known placeholder keeps its own properties without a note.
    EXPECT_TRUE(form.Find<TComponentPlaceholder>("soeCustomer"));
    EXPECT_FALSE(HasNote(form.Notes, "ClassKeyDB"));
    // Saving must not lose what no widget could show: the unknown class and the property values
    // are looked for in the written text.
    const std::string text = SaveComponentText(form.Root.get());
    EXPECT_NE(std::string::npos, text.find("object wbPreview: TFancyViewer"));
    EXPECT_NE(std::string::npos, text.find("Url = 'http://example.org/'"));
    EXPECT_NE(std::string::npos, text.find("ClassKeyID = 42"));
}


// ---- round trips ----

std::string Canonical(const std::string& text) { return WriteComponentText(ParseComponentText(text)); }

// The parameter is the name of a fixture file.
class ComponentWidgetsRoundTrip : public testing::TestWithParam<const char*> {};

TEST_P(ComponentWidgetsRoundTrip, UnchangedFormWritesBackTextIdentical) {
    // The stored notation as it is: #nnn codes, pieces joined by "+" over
    // lines, binary blocks.
    const std::string text = ReadFixture(GetParam());
    LoadedForm form(text);
    EXPECT_EQ(text, SaveComponentText(form.Root.get()));
    // Shown and laid out at the size it was stored at, it still is.
    form.Show();
    EXPECT_EQ(text, SaveComponentText(form.Root.get()));
}

// A file listed here must already be in the exact notation the writer produces, because the
// comparison allows no difference.
INSTANTIATE_TEST_SUITE_P(Fixtures, ComponentWidgetsRoundTrip,
                         testing::Values("order_form.txt", "frame_form.txt", "wrapped_form.txt"));

TEST(ComponentWidgetsRoundTripChanged, ReadWriteReadKeepsTheTreeAndEveryValue) {
    LoadedForm form(ReadFixture("order_form.txt"));
    // The edits go through the Qt widgets, not through stored properties, so saving has to pick up
    // the live values.
    form.Find<QLineEdit>("edtName")->setText("Jiná");
    form.Find<QCheckBox>("chkPaid")->setChecked(false);
    form.Find<QComboBox>("cbState")->setCurrentIndex(1);
    form.Find<QPlainTextEdit>("memAddress")->setPlainText("Krátká 1");
    form.Find<QWidget>("btnOK")->move(500, 6);
    // A component created after loading has no stored text behind it; its class, caption and
    // geometry have to be written from the live button.
    QObject* added = CreateFormComponent("TButton", form.Find("pnlRight"), "btnExtra");
    ASSERT_TRUE(added);
    SetPropertyFromText(added, "Caption", "Další");
    static_cast<QWidget*>(added)->setGeometry(8, 170, 90, 25);
    const std::string first = SaveComponentText(form.Root.get());
    // Changed texts in the stored notation; the unchanged ones as stored.
    EXPECT_NE(first.find(" Text = 'Jin'#225\n"), std::string::npos) << first;
    EXPECT_NE(first.find(" Caption = 'Dal'#353#237\n"), std::string::npos) << first;
    // These are the UTF-8 lead bytes for the codes 192 to 383, which cover the accented Czech
    // letters; á, for one, is C3 A1. Finding none shows that such letters were all written as #
    // codes.
    EXPECT_EQ(first.find_first_of("\xC3\xC4\xC5"), std::string::npos) << first;

    LoadedForm again(first);
    // What the first load complained about is still in the written text, so the second load has to
    // report the same number of notes.
    EXPECT_TRUE(again.Notes.size() == form.Notes.size()) << first;
    EXPECT_EQ("Jiná", FromQString(again.Find<QLineEdit>("edtName")->text()));
    EXPECT_FALSE(again.Find<QCheckBox>("chkPaid")->isChecked());
    EXPECT_EQ(1, again.Find<QComboBox>("cbState")->currentIndex());
    EXPECT_EQ("Krátká 1", FromQString(again.Find<QPlainTextEdit>("memAddress")->toPlainText()));
    EXPECT_EQ(QRect(500, 6, 75, 25), again.Find<QWidget>("btnOK")->geometry());
    auto* extra = again.Find<QPushButton>("btnExtra");
    ASSERT_TRUE(extra);
    EXPECT_EQ("Další", FromQString(extra->text()));
    EXPECT_EQ(QRect(8, 170, 90, 25), extra->geometry());
    // A second save changes nothing more, so the written form is stable.
    EXPECT_EQ(first, SaveComponentText(again.Root.get()));
}

TEST(ComponentWidgetsLoadPictures, PicturesShowAndBrokenOnesShowNothingWithANote) {
    LoadedForm form(ReadFixture("frame_form.txt"));
    auto* photo = form.Find<TVclImage>("imgPhoto");
    ASSERT_TRUE(photo);
    EXPECT_EQ(QSize(1, 1), photo->Picture().size());
    // The glyph {0A0B0C} is no bitmap: the button shows none, says so, and
    // keeps the bytes.
    EXPECT_TRUE(form.Find<QAbstractButton>("jxbGo")->icon().isNull());
    EXPECT_TRUE(HasNote(form.Notes, "jxbGo: glyph not shown"));
    // The closing brace in the search pins the three bytes to the end of their binary block.
    EXPECT_NE(std::string::npos, SaveComponentText(form.Root.get()).find("0A0B0C}"));
}

// ---- bad input ----

struct BadValue {
    const char* line;      // one property of a button
    const char* property;  // named in the note
};

class ComponentWidgetsBadInput : public testing::TestWithParam<BadValue> {};

TEST_P(ComponentWidgetsBadInput, BadValueIsSkippedWithANoteAndKeptForWriting) {
    // The faulty line stands before Caption, so a caption of "A" later shows that loading went on
    // past it.
    const std::string text = Canonical(std::string("object frmX: TForm\n  ClientWidth = 200\n  object btnA: TButton\n    ") +
                                       GetParam().line + "\n    Caption = 'A'\n  end\nend\n");
    LoadedForm form(text);
    EXPECT_TRUE(HasNote(form.Notes, std::string("btnA: ")));
    EXPECT_TRUE(HasNote(form.Notes, GetParam().property)) << testing::PrintToString(form.Notes);
    EXPECT_EQ("A", FromQString(form.Find<QPushButton>("btnA")->text()));
    // The rejected value must come back as it was read, for example Width = 'wide', although the
    // button never took it.
    EXPECT_EQ(text, SaveComponentText(form.Root.get()));
}

// All of these are well-formed as text and turn out wrong only when they are applied: a string for
// a number, an unknown set member, a component or handler that does not exist.
INSTANTIATE_TEST_SUITE_P(Values, ComponentWidgetsBadInput,
                         testing::Values(BadValue{"Width = 'wide'", "'Width'"},
                                         BadValue{"Anchors = [akSideways]", "'Anchors'"},
                                         BadValue{"Align = alMiddle", "'Align'"},
                                         BadValue{"Font.Height = 0", "'Font.Height'"},
                                         BadValue{"Color = clNoSuchColour", "'Color'"},
                                         BadValue{"Enabled = 3", "'Enabled'"},
                                         BadValue{"PopupMenu = pmNowhere", "'PopupMenu'"},
                                         BadValue{"Foo.Bar = 1", "'Foo.Bar'"},
                                         BadValue{"OnClick = NoSuchHandler", "'NoSuchHandler'"},
                                         // Qt's own properties are not stored names.
                                         BadValue{"styleSheet = 'QWidget {}'", "'styleSheet'"},
                                         BadValue{"objectName = 'other'", "'objectName'"}));

TEST(ComponentWidgetsBadInputText, TextThatDoesNotParseRaisesAndLeavesTheRootUntouched) {
    // Opens 401 objects inside one another and closes none.
    std::string deep = "object a: TForm\n";
    for (int i = 0; i < 400; ++i) deep += "object p" + std::to_string(i) + ": TPanel\n";
    for (const std::string& text : {std::string("object frmX: TForm\n  Caption = 'open\nend\n"), std::string("garbage"),
                                    deep, std::string()}) {
        TTestFormHost root;
        root.setWindowTitle("kept");
        // Parsing has to fail before the first change to the root: title, children and stored
        // class are all checked to be as they were.
        EXPECT_THROW(LoadComponentText(&root, text), EComponentTextError);
        EXPECT_EQ("kept", FromQString(root.windowTitle()));
        EXPECT_TRUE(StoredChildren(&root).empty());
        EXPECT_EQ("", StoredClassName(&root));
    }
}

TEST(ComponentWidgetsBadInputText, DescriptionsNestedDeeperThanTheLimitStopWithANote) {
    // The tree is built directly, without the parser, so that the loader's own depth limit is what
    // stops it.
    TComponentText text;
    text.ClassName = "TForm";
    TComponentText* at = &text;
    for (int i = 0; i < 300; ++i) {
        at->Children.push_back({"object", "p" + std::to_string(i), "TPanel", std::nullopt, {}, {}});
        // The pointer stays valid because each Children list gets a single element and does not
        // grow after its address is taken.
        at = &at->Children.back();
    }
    TTestFormHost root;
    // Unlike a text that does not parse, too deep a tree does not throw: loading stops and says so
    // in a note.
    const TComponentNotes notes = LoadComponentText(&root, text);
    EXPECT_TRUE(HasNote(notes, "nested too deeply"));
}

// ---- reading a block into a loaded form ----

TEST(ComponentWidgetsReadInto, BlockUpdatesAPanelAndCreatesAButton) {
    LoadedForm form(ReadFixture("order_form.txt"));
    QObject* panel = form.Find("pnlRight");
    // The call returns notes of its own, so the unknown handler is looked for there and not in
    // form.Notes. The block gives btnClose just a caption; whatever it leaves out has to stay as
    // loaded.
    const TComponentNotes notes = ReadComponentInto(form.Root.get(), panel, ParseComponentText(R"(object pnlRight: TPanel
  Caption = 'Nov'#253' titulek'
  object btnMerged: TButton
    Left = 8
    Top = 200
    Width = 100
    Height = 25
    Caption = 'P'#345'idan'#233
    OnClick = NoSuchHandler
  end
  object btnClose: TJvXPButton
    Caption = 'Konec'
  end
end
)"));
    EXPECT_EQ("Nový titulek", Caption(panel));
    auto* merged = form.Find<QPushButton>("btnMerged");
    ASSERT_TRUE(merged);
    EXPECT_EQ(panel, merged->parent());
    EXPECT_EQ(QRect(8, 200, 100, 25), merged->geometry());
    EXPECT_EQ("", BoundHandler(merged, "OnClick"));
    EXPECT_TRUE(HasNote(notes, "'NoSuchHandler'"));
    // An existing child is updated, not doubled, and keeps its binding.
    EXPECT_EQ("Konec", Caption(form.Find("btnClose")));
    EXPECT_EQ(1u, panel->findChildren<QObject*>("btnClose").size());
    EXPECT_EQ("CloseWindow", BoundHandler(form.Find("btnClose"), "OnClick"));
}

TEST(ComponentWidgetsRegistry, EveryListedClassIsRegistered) {
    for (const char* name :
         {"TForm", "TFrame", "TPanel", "TGroupBox", "TScrollBox", "TBevel", "TPageControl", "TTabSheet", "TLabel",
          "TButton", "TJvXPButton", "TJvXPContainer", "TEdit", "TMemo", "TRichEdit30", "TComboBox", "TListBox",
          "TCheckListBox", "TCheckBox", "TRadioButton", "TRadioGroup", "TMonthCalendar", "TImage", "TListView",
          "TTreeView", "TAdvStringGrid", "TToolBar", "TToolButton", "TMainMenu", "TPopupMenu", "TMenuItem",
          "TImageList", "TSplitter", "TProgressBar", "TDateTimePickerEx", "TVirtualStringTree", "TSelectObjectEdit",
          "TBarcode", "TMediaPlayer2", "TfrmSecurityRights4", "TfrmPreviewFrame", "TfrmDocRtf"}) {
        QWidget parent;
        QObject* created = CreateFormComponent(name, &parent, "x");
        // Asserted, since the stored class of the created object is read next.
        ASSERT_TRUE(created) << name;
        EXPECT_EQ(name, StoredClassName(created));
    }
    QWidget parent;
    // Creating an unknown class directly gives null, whereas loading a text that names one puts a
    // placeholder in its place.
    EXPECT_EQ(nullptr, CreateFormComponent("TNoSuchClass", &parent));
}

}  // namespace
}  // namespace kx

#include "component_factory_test.moc"
