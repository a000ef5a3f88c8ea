// The code editor's tools on a real buffer frame: the names, targets and
// dependencies of script items taken in on commit, the check and its
// messages, the help panel, formatting and the delimiter, and what the
// inspector leaves out.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>

#include "client/ui/designer/buffer/buffer_frame.h"
#include "client/ui/designer/ufd_inspector_rules.h"
#include "client/ui/scripting/script_catalogue_help.h"
#include "common/language/language_manager.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/designer/property_inspector.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {
namespace {

// Exercises the tools around the code editor on a form with one SIMPLE and one PASS script.
// Opening an item by its tree caption decides which name controls and actions are offered; changes
// made through them reach the buffer's script when CommitCode runs. The remaining tests cover the
// check and its messages, the help panel, Pascal formatting and delimiter search, and the rows the
// inspector hides.
const char* kToolsDefinition =
    "object Card: TForm\r\n"
    "  object edtA: TEdit\r\n    Left = 8\r\n    Top = 8\r\n  end\r\n"
    "  object edtB: TEdit\r\n    Left = 8\r\n    Top = 40\r\n  end\r\n"
    "  object btnGo: TButton\r\n    Left = 8\r\n    Top = 72\r\n  end\r\n"
    "  object lvRows: TListView\r\n    Left = 8\r\n    Top = 104\r\n  end\r\n"
    "end\r\n";

// EDTA is a SIMPLE script aimed at the control edtA. Script1 is a PASS script that already depends
// on EDTB, so its menu has one checked entry from the start.
std::string ToolsStoredForm() {
    return StoredFormOf(kToolsDefinition,
                        "<SCRIPTS><SIMPLE name=\"EDTA\" kind=\"txt\"><![CDATA[$EDTB]]></SIMPLE>"
                        "<PASS name=\"Script1\"><![CDATA[begin end.]]><DEPENCY><DEPEND>EDTB</DEPEND></DEPENCY></PASS>"
                        "</SCRIPTS>");
}

struct TToolsFrame : TBufferFrame {
    TToolsFrame() : TBufferFrame(ToolsStoredForm()) { page.activateWindow(); }
    // Focusing the node is what opens the item. When no caption matches, the failure is not fatal
    // and the test goes on with whatever was open.
    void Open(const std::string& text) const {
        for (PVirtualNode n = Frame->vstCodes->GetFirst(); n; n = Frame->vstCodes->GetNext(n))
            if (Frame->vstCodes->Text(n, 0) == text) return Frame->vstCodes->SetFocusedNode(n);
        ADD_FAILURE() << text;
    }
    TScript* Script(const std::string& name) const {
        TScript* script = nullptr;
        Buffer().FindScript(name, script);
        return script;
    }
    static std::vector<std::string> Captions(const QMenu& menu) {
        std::vector<std::string> captions;
        // Separators are kept: they show up as "-" in the expected lists, so the grouping of the
        // menu is checked too.
        for (const QAction* a : menu.actions()) captions.push_back(a->text().toStdString());
        return captions;
    }
    QAction* Item(const QMenu& menu, const char* caption) const {
        for (QAction* a : menu.actions())
            if (a->text() == caption) return a;
        return nullptr;
    }
};

TEST(FormDesignerCodeTools, APassItemTakesItsNameAndDependenciesOnCommit) {
    TToolsFrame f;
    f.Open("Script1");
    // isVisibleTo asks whether the widget would show if the frame did, so the answer does not
    // depend on the window's state on the screen.
    ASSERT_TRUE(f.Frame->edNamePassScr->isVisibleTo(f.Frame));
    EXPECT_TRUE(f.Frame->tbSelDepency->isVisibleTo(f.Frame));
    EXPECT_FALSE(f.Frame->tbSelNameSimpleScr->isVisibleTo(f.Frame));
    EXPECT_EQ(f.Frame->edNamePassScr->text().toStdString(), "Script1");
    // The dependency first and checked, then the other calculable controls.
    EXPECT_EQ(TToolsFrame::Captions(*f.Frame->mDepency), (std::vector<std::string>{"EDTB", "-", "EDTA", "LVROWS"}));
    // Ticks a second dependency beside EDTB. The button btnGo is not offered, as it is no
    // calculable control.
    f.Item(*f.Frame->mDepency, "EDTA")->trigger();
    EXPECT_TRUE(f.Frame->IsModified());
    f.Frame->edNamePassScr->setText("Totals");
    // The new name and dependencies are written to the script here, so it can be found as Totals
    // only afterwards. EDTA comes first in the result although it was ticked last.
    f.Frame->CommitCode(false);
    TScript* script = f.Script("Totals");
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->FDependencies, (std::vector<std::string>{"EDTA", "EDTB"}));
}

TEST(FormDesignerCodeTools, ASimpleItemTakesTheTargetChosen) {
    TToolsFrame f;
    f.Open("EDTA");
    ASSERT_TRUE(f.Frame->tbSelNameSimpleScr->isVisibleTo(f.Frame));
    EXPECT_FALSE(f.Frame->edNamePassScr->isVisibleTo(f.Frame));
    EXPECT_EQ(f.Frame->tbSelNameSimpleScr->text().toStdString(), "EDTA");
    EXPECT_EQ(TToolsFrame::Captions(*f.Frame->mSelNameSimpleScr), (std::vector<std::string>{"EDTA", "-", "EDTB", "LVROWS"}));
    // Choosing the target the script already has is no change and must not mark the form as
    // modified.
    f.Item(*f.Frame->mSelNameSimpleScr, "EDTA")->trigger();
    EXPECT_FALSE(f.Frame->IsModified());
    f.Item(*f.Frame->mSelNameSimpleScr, "EDTB")->trigger();
    EXPECT_TRUE(f.Frame->IsModified());
    f.Frame->CommitCode(false);
    // The script is given the new target, not copied: nothing is left under the old name.
    EXPECT_EQ(f.Script("EDTA"), nullptr);
    ASSERT_NE(f.Script("EDTB"), nullptr);
}

TEST(FormDesignerCodeTools, TheCheckWritesItsMessagesAndAClickOnOneFindsThePlace) {
    TToolsFrame f;
    f.Open("Script1");
    // The fault is on the second line, where x is assigned without being declared.
    f.Frame->seEditor->setText("begin\n  x := 1;\nend.");
    f.Frame->ShowCompilerMessages(false);
    ASSERT_TRUE(f.Frame->acPSCheck->isEnabled());
    f.Frame->acPSCheck->trigger();
    EXPECT_TRUE(f.Frame->cpm->isVisibleTo(f.Frame));
    EXPECT_FALSE(f.Frame->wb->isVisibleTo(f.Frame));
    const QStringList lines = f.Frame->cpm->toPlainText().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.front().toStdString(), LangConst("STR_COMPILER_MESSAGES", "Zprávy kompilátoru:"));
    EXPECT_TRUE(lines[1].startsWith("[Error] (2:")) << lines[1].toStdString();
    f.Frame->seEditor->setCursorPosition(0, 0);
    // The argument is the row in the message panel. Row 0 is the header, so the first message is
    // row 1.
    f.Frame->MessageClicked(1);
    int line = 0, index = 0;
    f.Frame->seEditor->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 1);
    // The header line leads nowhere.
    f.Frame->seEditor->setCursorPosition(0, 0);
    f.Frame->MessageClicked(0);
    f.Frame->seEditor->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 0);
    // A SQL entry has nothing to check.
    f.Open("EDTA");
    EXPECT_FALSE(f.Frame->acPSCheck->isEnabled());
}

TEST(FormDesignerCodeTools, TheHelpPanelSwitchesAndTheFunctionListOpensInTheBrowser) {
    TToolsFrame f;
    f.Open("Script1");
    f.Frame->acSwitch->trigger();
    EXPECT_TRUE(f.Frame->wb->isVisibleTo(f.Frame));
    EXPECT_FALSE(f.Frame->cpm->isVisibleTo(f.Frame));
    f.Frame->acSwitch->trigger();
    EXPECT_TRUE(f.Frame->cpm->isVisibleTo(f.Frame));
    EXPECT_FALSE(f.Frame->acHelp1->isVisible());
    std::string opened;
    // Replaces the call that would start a browser, so the test only catches the address.
    f.Frame->FOpenInBrowser = [&](const std::string& url) { opened = url; };
    f.Frame->acHelp2->trigger();
    EXPECT_EQ(opened, QUrl::fromLocalFile(QString::fromStdString(ScriptHelpFolder() + "_index.htm")).toString().toStdString());
    // The address has to be a file URL and not a bare path, which is checked apart from the
    // comparison above.
    EXPECT_EQ(opened.rfind("file:///", 0), 0u);
}

TEST(FormDesignerCodeTools, FormattingAndTheDelimiterWorkOnPascalOnly) {
    TToolsFrame f;
    f.Open("Script1");
    f.Frame->seEditor->setText("begin\nif x then\nbegin\ny;\nend;\nend.");
    ASSERT_TRUE(f.Frame->acFormatter->isEnabled());
    f.Frame->acFormatter->trigger();
    // Each block indents its content by two spaces, while the begin after "if x then" stays level
    // with the if, so y; ends up four spaces in.
    EXPECT_EQ(f.Frame->seEditor->text().toStdString(), "begin\n  if x then\n  begin\n    y;\n  end;\nend.");
    // A single undo has to bring the whole text back, so formatting must count as one step in the
    // editor's history.
    f.Frame->seEditor->undo();
    EXPECT_EQ(f.Frame->seEditor->text().toStdString(), "begin\nif x then\nbegin\ny;\nend;\nend.");
    f.Frame->seEditor->setCursorPosition(0, 1);
    f.Frame->acDelimiter->trigger();
    int line = 0, index = 0;
    f.Frame->seEditor->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 5);
    // No delimiter at the caret: the message, closed as a person does.
    f.Frame->seEditor->setCursorPosition(3, 1);
    bool shown = false;
    // The message blocks the trigger below until it is closed. The zero timer therefore has to be
    // started first; it fires inside the message's own event loop, and shown stays false if no box
    // came up.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shown = true;
            box->close();
        }
    });
    f.Frame->acDelimiter->trigger();
    EXPECT_TRUE(shown);
    f.Open("EDTA");
    EXPECT_FALSE(f.Frame->acFormatter->isEnabled());
    EXPECT_FALSE(f.Frame->acDelimiter->isEnabled());
}

TEST(FormDesignerCodeTools, TheInspectorLeavesOutWhatTheTreeOrTheRuntimeSets) {
    TToolsFrame f;
    TPropertyInspector& inspector = *f.Frame->elInspector;
    inspector.SetObjects({f.Find("lvRows")});
    // RowOf gives a negative number for a property without a row. Left is looked up as well, to
    // show that the list view itself does have rows.
    EXPECT_LT(inspector.RowOf("Columns"), 0);
    EXPECT_GE(inspector.RowOf("Left"), 0);
    inspector.SetObjects({f.Find("Card")});
    EXPECT_LT(inspector.RowOf("WindowState"), 0);
    inspector.SetObjects({f.Find("edtA")});
    const int hint = inspector.RowOf("Hint");
    ASSERT_GE(hint, 0);
    // Hints are plain hints in a form with script items.
    EXPECT_EQ(inspector.RowCaptionColour(hint), QColor(0, 0x80, 0));
    bool grid = false;
    for (const auto& [className, names] : InspectorHiddenProperties("TForm"))
        grid = grid || (className == "TAdvStringGrid" && names.size() == 27);
    EXPECT_TRUE(grid);
}

}  // namespace
}  // namespace kx
