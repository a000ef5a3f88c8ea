// The design surface of the buffer frame beyond its clipboard: the hint of
// a control, the double click, the context menu, the keys F11 and F12
// between the panes and which keys are the frame's shortcuts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>

#include "client/ui/designer/buffer/buffer_frame.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "common/language/language_manager.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/designer/property_inspector.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {
namespace {

// Works on a form whose controls each stand for one case: a mapped property with a title, a mapped
// object with a script, a mapped SQL column, a control with nothing and a button with a direct
// script. The tests select a control or set the focus, call the frame or trigger its action, and
// check the hint, the current code node, the menu or the focused pane. Focus decides much of the
// behaviour, so the window is activated and events are processed before it is relied on.
const char* kPanesDefinition =
    "object Card: TForm\r\n"
    "  object edtPrice: TEdit\r\n    Left = 8\r\n    Top = 8\r\n  end\r\n"
    "  object edtName: TEdit\r\n    Left = 8\r\n    Top = 40\r\n  end\r\n"
    "  object edtSql: TEdit\r\n    Left = 8\r\n    Top = 72\r\n  end\r\n"
    "  object lblNone: TLabel\r\n    Left = 8\r\n    Top = 104\r\n  end\r\n"
    "  object Button1: TButton\r\n    Left = 8\r\n    Top = 136\r\n    OnClick = DirectScript\r\n  end\r\n"
    "end\r\n";

// EDTNAME alone has a simple script, while EDTSQL has a mapping and no script. The double click
// test needs both: one script to open and one to be made.
std::string PanesStoredForm() {
    return StoredFormOf(
        kPanesDefinition,
        "<SCRIPTS><SIMPLE name=\"EDTNAME\" kind=\"txt\"><![CDATA[$EDTPRICE]]></SIMPLE></SCRIPTS>"
        "<MAPPING><EDTPRICE kind=\"specific\" source=\"PROPERTY.VALUE\" key_db=\"1\" key_id=\"2\" title=\"Cena\" "
        "data_part=\"data\"/><EDTNAME kind=\"specific\" source=\"OBJECT.NAME\"/>"
        "<EDTSQL kind=\"sql\" source=\"ORDERS.NAME\"/></MAPPING>"
        "<EVENTS><BUTTON1 event=\"onclick\" command=\"PascalScript\" alias=\"\"><![CDATA[ShowMessage('x');]]>"
        "</BUTTON1></EVENTS>");
}

class FormDesignerPanes : public ::testing::Test {
protected:
    // Hints contain translated words, so the Czech texts are loaded once, before the first frame
    // is built.
    static void SetUpTestSuite() {
        const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
        LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
        ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
    }
    // Each test gets a new frame, as selecting, double clicking and moving change its state.
    void SetUp() override {
        f = std::make_unique<TBufferFrame>(PanesStoredForm());
        f->page.activateWindow();
        QApplication::processEvents();
    }
    TfrmBuffer& Frame() const { return *f->Frame; }
    QWidget* Control(const char* name) const { return qobject_cast<QWidget*>(f->Find(name)); }
    // Takes the caption from the tab itself, so the expected hint uses the same text as the page.
    std::string PageCaption(QWidget* page) const {
        return Frame().PagerVCL->tabText(Frame().PagerVCL->indexOf(page)).toStdString();
    }
    std::unique_ptr<TBufferFrame> f;
};

TEST_F(FormDesignerPanes, AControlsHintTellsItsMappingAndClick) {
    const std::string mapping = "\n\n" + PageCaption(Frame().aopMapping) + ":\n    ";
    struct TCase {
        const char* control;
        std::string hint;
    };
    // A mapping or a click adds a section headed by its page's caption, and a control with neither
    // shows only its name and class. For edtPrice the title "Cena" and the part "data" from the
    // mapping both appear in the line.
    const TCase cases[] = {
        {"edtPrice", "edtPrice: TEdit" + mapping + "Vlastnost Cena: Hodnota/data"},
        {"edtName", "edtName: TEdit" + mapping + "Objekt: Název"},
        {"edtSql", "edtSql: TEdit" + mapping + "ORDERS.NAME"},
        {"lblNone", "lblNone: TLabel"},
        {"Button1", "Button1: TButton\n\n" + PageCaption(Frame().aopEvents) +
                        ":\n    Při kliknutí: \n    PascalScript:\n    ShowMessage('x');"},
    };
    for (const TCase& c : cases) EXPECT_EQ(Frame().SurfaceHintOf(f->Find(c.control)), c.hint) << c.control;
}

TEST_F(FormDesignerPanes, ADoubleClickOpensTheControlsCalculationOrItsClickScript) {
    // A calculable edit with its simple script: that script opens.
    Frame().Designer()->Select(f->Find("edtName"));
    // Called directly, without a mouse event. It acts on the control selected just before.
    Frame().SurfaceDoubleClicked();
    ASSERT_NE(Frame().CurrentCodeNode(), nullptr);
    EXPECT_EQ(Frame().vstCodes->Text(Frame().CurrentCodeNode(), 0), "EDTNAME");
    EXPECT_EQ(Frame().seEditor->text().toStdString(), "$EDTPRICE");
    // One without a script gets a new simple script item.
    Frame().Designer()->Select(f->Find("edtSql"));
    Frame().SurfaceDoubleClicked();
    TScript* made = nullptr;
    // The stored form has no script for EDTSQL, so finding one proves that the double click made
    // it.
    EXPECT_TRUE(f->Buffer().FindScript("EDTSQL", made));
    ASSERT_NE(Frame().CurrentCodeNode(), nullptr);
    EXPECT_EQ(Frame().vstCodes->Text(Frame().CurrentCodeNode(), 0), "EDTSQL");
    // A button's direct script opens from the event scripts.
    Frame().Designer()->Select(f->Find("Button1"));
    Frame().SurfaceDoubleClicked();
    ASSERT_NE(Frame().CurrentCodeNode(), nullptr);
    // The parent shows that the node comes from the event scripts and not from the form's other
    // scripts.
    EXPECT_EQ(Frame().CurrentCodeNode()->Parent, Frame().CategoryNode(5));
    EXPECT_EQ(Frame().seEditor->text().toStdString(), "ShowMessage('x');");
}

TEST_F(FormDesignerPanes, TheSurfacesContextMenuIsTheDesignMenu) {
    QWidget* edit = Control("edtPrice");
    // The event goes to the edit and not to the form, since a right click lands on the control
    // under the mouse.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(edit, &event);
    EXPECT_TRUE(Frame().pumDesign->isVisible());
    std::vector<std::string> names;
    // A submenu is named by its menu, any other entry by its action. Separators are left out, and
    // the order of the rest is part of the check.
    for (QAction* a : Frame().pumDesign->actions())
        if (!a->isSeparator()) names.push_back(a->menu() ? a->menu()->objectName().toStdString() : a->objectName().toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"acNewTabSheet", "acCut", "acCopy", "acPaste", "acDelete", "acSelectAll",
                                               "acBringToFront", "acSendToBack", "acAlignToGrid", "acSetTabOrder",
                                               "acExpression", "miOptions", "acSaveForm"}));
    // Hidden first, or the menu left from the first event would make the last check fail.
    Frame().pumDesign->hide();
    // Elsewhere the widgets keep their own menus.
    QContextMenuEvent outside(QContextMenuEvent::Mouse, QPoint(2, 2), Frame().vstCodes->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(Frame().vstCodes, &outside);
    EXPECT_FALSE(Frame().pumDesign->isVisible());
}

// The focus may sit on an inner widget of a pane, such as an editor inside the inspector, so
// descendants count too. The area is compared separately because Qt does not treat a widget as its
// own ancestor. With no focus the result is false.
bool Within(const QWidget* area) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == area || area->isAncestorOf(focus));
}

TEST_F(FormDesignerPanes, F11GoesRoundTheComponentSidesPanesAndF12BetweenDesignAndCode) {
    Frame().vstComponents->setFocus();
    QApplication::processEvents();
    if (!Within(Frame().vstComponents)) GTEST_SKIP() << "no focus on this display";
    struct TStep {
        QAction* action;
        QWidget* focused;
        QWidget* page;  // of the pager that shows it
    };
    // The steps form a chain: each starts from the pane that the one before has focused, so their
    // order matters. Four steps of F11 lead from the component tree back to it, then two of F12 go
    // to the code tree and on to the design form.
    const TStep steps[] = {
        {Frame().acSelectNextInspector, Frame().aopMapping, Frame().aopMapping},
        {Frame().acSelectNextInspector, Frame().elInspector, Frame().aopProperties},
        {Frame().acSelectNextInspector, Frame().aopEvents, Frame().aopEvents},
        {Frame().acSelectNextInspector, Frame().vstComponents, Frame().aopProperties},
        {Frame().acSelectNextCodeEditor, Frame().vstCodes, Frame().aopCodes},
        {Frame().acSelectNextCodeEditor, Frame().DesignForm(), Frame().aopDesigner},
    };
    int at = 0;
    for (const TStep& s : steps) {
        s.action->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(Within(s.focused)) << "step " << at;
        // QTabWidget keeps its pages in an inner stacked widget, so the pager is the page's
        // grandparent and not its parent.
        const auto* pager = qobject_cast<QTabWidget*>(s.page->parentWidget()->parentWidget());
        ASSERT_NE(pager, nullptr);
        EXPECT_EQ(pager->currentWidget(), s.page) << "step " << at;
        ++at;
    }
    // The steps trigger the actions directly, so the keys bound to them are checked here on their
    // own.
    EXPECT_EQ(Frame().acSelectNextInspector->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_EQ(Frame().acSelectNextCodeEditor->shortcut(), QKeySequence(Qt::Key_F12));
}

TEST_F(FormDesignerPanes, TheClipboardKeysAreTheFramesOnlyOnTheDesignForm) {
    Frame().Designer()->Select(f->Find("edtPrice"));
    // Starts outside the design form, where Ctrl+C must be left to the focused widget while F11
    // still belongs to the frame.
    Frame().vstComponents->setFocus();
    QApplication::processEvents();
    if (!Within(Frame().vstComponents)) GTEST_SKIP() << "no focus on this display";
    const QKeySequence copy(Qt::CTRL | Qt::Key_C), f11(Qt::Key_F11), save(Qt::CTRL | Qt::Key_S);
    EXPECT_FALSE(Frame().IsShortCutFor(copy));
    EXPECT_TRUE(Frame().IsShortCutFor(f11));
    EXPECT_FALSE(Frame().IsShortCutFor(save));  // nothing to save yet
    EXPECT_FALSE(Frame().IsShortCutFor(QKeySequence(Qt::CTRL | Qt::Key_Q)));
    // Only the focus changes here. The selection was made at the start, and copy now becomes the
    // frame's key.
    Frame().DesignForm()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(Frame().IsShortCutFor(copy));
    // Moving the control by 4 pixels gives the form something to save, and with that Ctrl+S
    // becomes the frame's key.
    Frame().Designer()->MoveSelection(4, 0);
    EXPECT_TRUE(Frame().IsShortCutFor(save));
}

}  // namespace
}  // namespace kx
