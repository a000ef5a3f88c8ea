/*
 * Merges plug-in form texts into an open window and checks what was updated, what was created and
 * which errors came back. The text is cut into top-level blocks that are merged in order; a block
 * whose name matches a component, whatever the letter case, updates it, and other blocks create
 * something new. Most tests use MergeFixture, which loads a small host form and collects the error
 * strings the merge reports through its callback. Property problems inside a block come back as
 * notes instead. The moc include at the end serves the Q_OBJECT class declared here.
 */
#include "common/ui/components/component_merge.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <string>
#include <vector>

#include "common/ui/model/component_model.h"

namespace kx {

// A window with one handler that stored texts may name.
class TMergeHostWindow : public QWidget {
    Q_OBJECT
public:
    // Counts the runs of PostChanges, the one slot declared here that a merged OnClick can name.
    int posted = 0;
public slots:
    void PostChanges() { ++posted; }
};

namespace {

// The starting point of most tests: a window, a panel aligned to its top and one button in that
// panel. The expected values build on it, such as the panel height that goes from 40 to 48.
const char* kHost = R"(object frmHost: TfrmHost
  Caption = 'Hostitel'
  ClientWidth = 400
  ClientHeight = 300
  object pnlTools: TPanel
    Left = 0
    Top = 0
    Width = 400
    Height = 40
    Align = alTop
    Caption = 'Panel'
    object btnOld: TButton
      Left = 8
      Top = 8
      Width = 75
      Height = 25
      Caption = 'Star'#253
    end
  end
end
)";

// Raw strings hold bare line feeds, so this adds the carriage returns. Pass it text with plain LF:
// an existing CR LF would come out as CR CR LF.
std::string Crlf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string Text(QObject* object, const char* property) {
    auto found = FindProperty(object, property);
    return found ? PropertyText(*found) : "<none>";
}

struct MergeFixture {
    // The window is already constructed when this body runs, although it is declared further down.
    MergeFixture() { LoadComponentText(&window, kHost); }
    TComponentNotes Merge(std::string_view text) {
        // "Sklad" is the plug-in name that error texts quote. Errors add up over several calls on
        // one fixture, so an empty list after the second merge covers both.
        return MergeFormText(&window, text, "Sklad", [this](const std::string& e) { errors.push_back(e); });
    }
    TMergeHostWindow window;
    std::vector<std::string> errors;
};

TEST(ComponentWidgetsMerge, FormTextsAreCutAtUnindentedEndObjectLines) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> blocks;
    };
    // The inner "end" lines are indented and do not cut; the last one starts at the margin and
    // does.
    const std::string nested = "object a: TPanel\n  object b: TButton\n  end\n  object c: TButton\n  end\nend";
    const Case cases[] = {
        {"empty", "", {}},
        {"one", "object a: TButton\r\nend\r\n", {"object a: TButton\r\nend\r\n"}},
        {"three with CR LF", "object a: T\r\nend\r\nobject b: T\r\n  X = 1\r\nend\r\nobject c: T\r\nend",
         {"object a: T\r\nend", "object b: T\r\n  X = 1\r\nend", "object c: T\r\nend"}},
        {"two with LF", "object a: T\nend\nobject b: T\nend\n", {"object a: T\nend", "object b: T\nend\n"}},
        {"nested ends stay inside", nested + "\nobject d: T\nend", {nested, "object d: T\nend"}},
        {"no object after end", "object a: T\nend\nobjects\nend", {"object a: T\nend\nobjects\nend"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> blocks;
        // A cut needs "end" at the margin followed by a line that starts a new object, which is
        // why "objects" stays inside its block. The line break at a cut belongs to neither block,
        // while one after the last "end" is kept.
        for (auto block : SplitFormTextBlocks(c.text)) blocks.emplace_back(block);
        EXPECT_EQ(blocks, c.blocks);
    }
}

TEST(ComponentWidgetsMerge, ErrorTextNamesPlugInWindowAndException) {
    // The parts are joined by LF followed by CR, the reverse of the CR LF used in the form texts.
    EXPECT_EQ(FormMergeErrorText("Sklad", "frmHost", "EComponentTextError", "line 2: bad"),
              "Vyjímka při připojování pluginu \"Sklad\" na formulář frmHost.\n\rEComponentTextError\n\rline 2: bad");
}

// A panel, the window itself and a new button, with a broken block between:
// each merges in order; the broken one is reported and the rest still merge.
TEST(ComponentWidgetsMerge, BlocksUpdateThePanelTheWindowAndCreateAButton) {
    MergeFixture f;
    // FRMHOST differs from the window's name in letter case and must still reach it. In btnBroken
    // the last quote opens a string that never closes, so that block does not parse. btnLost does
    // parse and merely names a handler the window does not have.
    const std::string text = Crlf(R"(object pnlTools: TPanel
  Caption = 'N'#225'stroje'
  Height = 48
  object btnOld: TButton
    Caption = 'Zm'#283'n'#283'n'#253
  end
  object btnPlug: TButton
    Left = 90
    Top = 8
    Caption = 'Modul'
  end
end
object FRMHOST: TfrmHost
  Caption = 'Se z'#225'suvn'#253'm modulem'
end
object btnBroken: TButton
  Caption = 'neukon'#269'en'#253'
end
object btnNew: TButton
  Left = 8
  Top = 60
  Caption = 'Nov'#253
  OnClick = PostChanges
end
object btnLost: TButton
  OnClick = NoSuchHandler
end)");
    const TComponentNotes notes = f.Merge(text);

    QObject* panel = FindComponent(&f.window, "pnlTools");
    ASSERT_NE(panel, nullptr);
    // Merging leaves the component's own name and its spelling alone; the same goes for the
    // window, which the text calls FRMHOST.
    EXPECT_EQ(panel->objectName(), "pnlTools");
    EXPECT_EQ(Text(panel, "Caption"), "Nástroje");
    EXPECT_EQ(Text(panel, "Height"), "48");
    EXPECT_EQ(Text(FindComponent(&f.window, "btnOld"), "Caption"), "Změněný");
    QObject* plug = FindComponent(&f.window, "btnPlug");
    ASSERT_NE(plug, nullptr);
    // A new component nested in a block goes into the component that the block updates.
    EXPECT_EQ(plug->parent(), panel);

    EXPECT_EQ(f.window.objectName(), "frmHost");
    EXPECT_EQ(Text(&f.window, "Caption"), "Se zásuvným modulem");

    ASSERT_EQ(f.errors.size(), 1u);
    // rfind with position 0 tests for a prefix. The rest of the message is the parser's own
    // wording and is not compared.
    EXPECT_EQ(f.errors[0].rfind("Vyjímka při připojování pluginu \"Sklad\" na formulář frmHost.\n\r"
                                "EComponentTextError\n\r", 0), 0u) << f.errors[0];
    // A block that does not parse leaves nothing behind, not even an empty button.
    EXPECT_EQ(FindComponent(&f.window, "btnBroken"), nullptr);

    auto* added = qobject_cast<QPushButton*>(FindComponent(&f.window, "btnNew"));
    ASSERT_NE(added, nullptr);
    // A top-level block that matches no name is created directly on the window.
    EXPECT_EQ(added->parentWidget(), &f.window);
    EXPECT_EQ(added->text(), "Nový");
    EXPECT_EQ(added->pos(), QPoint(8, 60));
    EXPECT_EQ(BoundHandler(added, "OnClick"), "PostChanges");
    added->click();
    EXPECT_EQ(f.window.posted, 1);

    QObject* lost = FindComponent(&f.window, "btnLost");
    // An unknown handler is not an error: the button exists without a binding, the error count
    // above stays at one and the problem appears in the notes.
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(BoundHandler(lost, "OnClick"), "");
    bool noted = false;
    for (const auto& note : notes) noted |= note.find("NoSuchHandler") != std::string::npos;
    EXPECT_TRUE(noted);
}

// Plug-ins mostly take windows built in code, not read from stored texts.
TEST(ComponentWidgetsMerge, AWindowBuiltInCodeTakesBlocksToo) {
    TMergeHostWindow window;
    // No stored text was loaded here, so object names are all that a merge can match on.
    window.setObjectName("frmMain");
    auto* save = new QPushButton("Uložit", &window);
    save->setObjectName("btnSave");
    std::vector<std::string> errors;
    MergeFormText(&window,
                  "object btnSave: TButton\r\n  Caption = 'Ulo'#382'it v'#353'e'\r\nend\r\n"
                  "object btnPlug: TButton\r\n  Left = 20\r\n  Top = 30\r\n  Caption = 'Modul'\r\n"
                  "  OnClick = PostChanges\r\nend\r\n",
                  "Sklad", [&](const std::string& e) { errors.push_back(e); });
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Read through the pointer from before the merge, so this shows that the same button was
    // changed and not replaced.
    EXPECT_EQ(save->text(), "Uložit vše");
    EXPECT_EQ(window.objectName(), "frmMain");
    auto* plug = qobject_cast<QPushButton*>(FindComponent(&window, "btnPlug"));
    ASSERT_NE(plug, nullptr);
    EXPECT_EQ(plug->parentWidget(), &window);
    EXPECT_EQ(plug->pos(), QPoint(20, 30));
    plug->click();
    EXPECT_EQ(window.posted, 1);
}

TEST(ComponentWidgetsMerge, ANestedComponentIsFoundByItsNameAlone) {
    MergeFixture f;
    // btnOld sits inside pnlTools, yet the block names it at the top level and in capitals. It has
    // to be found at any depth instead of being created anew on the window.
    f.Merge("object BTNOLD: TButton\n  Caption = 'P'#345#237'mo'\nend\n");
    QObject* old = FindComponent(&f.window, "btnOld");
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->objectName(), "btnOld");
    EXPECT_EQ(Text(old, "Caption"), "Přímo");
    EXPECT_TRUE(f.errors.empty());
}

// Menu items captioned "-" are the menu's separator lines, as long as the
// caption stays "-".
TEST(ComponentWidgetsMerge, MenuItemsCaptionedWithADashAreSeparatorLines) {
    MergeFixture f;
    // The host form has no menu, so this block creates the whole menu tree.
    f.Merge(Crlf(R"(object MainMenu: TMainMenu
  object MNU_TOP: TMenuItem
    Caption = 'Modul'
    object MNU_FIRST: TMenuItem
      Caption = 'Prvn'#237
    end
    object MNU_SEPARATOR1: TMenuItem
      Caption = '-'
      Enabled = False
    end
    object MNU_LAST: TMenuItem
      Caption = 'Posledn'#237
    end
  end
end)"));
    ASSERT_TRUE(f.errors.empty()) << f.errors.front();
    // A TMenuItem is a QAction, and its nested items are in the menu attached to that action.
    auto* top = qobject_cast<QAction*>(FindComponent(&f.window, "MNU_TOP"));
    ASSERT_TRUE(top && top->menu());
    std::vector<std::string> shown;
    for (QAction* item : top->menu()->actions())
        shown.push_back(item->isSeparator() ? "<line>" : item->text().toStdString());
    // Checks the order too: the line has to stay between the two items, as in the text.
    EXPECT_EQ(shown, (std::vector<std::string>{"První", "<line>", "Poslední"}));
    EXPECT_FALSE(top->isSeparator());
    auto* separator = qobject_cast<QAction*>(FindComponent(&f.window, "MNU_SEPARATOR1"));
    ASSERT_NE(separator, nullptr);
    // Nothing is drawn beside the line; stored again, it is the dash.
    EXPECT_EQ(separator->text(), "");
    EXPECT_EQ(Text(separator, "Caption"), "-");

    // Another caption makes the line an item again; a dash makes an item a line.
    f.Merge(Crlf("object MNU_SEPARATOR1: TMenuItem\n  Caption = 'Zp'#283't'\nend\n"
                 "object MNU_LAST: TMenuItem\n  Caption = '-'\nend"));
    ASSERT_TRUE(f.errors.empty()) << f.errors.front();
    EXPECT_FALSE(separator->isSeparator());
    EXPECT_EQ(separator->text(), "Zpět");
    EXPECT_TRUE(qobject_cast<QAction*>(FindComponent(&f.window, "MNU_LAST"))->isSeparator());
}

TEST(ComponentWidgetsMerge, TextsThatAreNoFormTextsChangeNothing) {
    for (const char* text : {"hello", "object : \nend", "object x: TNoSuchClassAtAll\n  Left = \nend"}) {
        SCOPED_TRACE(text);
        // A fresh window for every text, so the error count starts at zero and nothing carries
        // over.
        MergeFixture f;
        // Comparing the saved text before and after catches changes anywhere in the form. The
        // third text has a name and a class but a property without a value, and it must not leave
        // a half-made component.
        const std::string before = SaveComponentText(&f.window);
        f.Merge(text);
        EXPECT_EQ(f.errors.size(), 1u);
        EXPECT_EQ(SaveComponentText(&f.window), before);
    }
}

}  // namespace
}  // namespace kx

#include "component_merge_test.moc"
