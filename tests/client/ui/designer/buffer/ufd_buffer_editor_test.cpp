// The design buffer frame's code editor over a real stored form: typing,
// committing and reverting an entry, its language, the caret in the status
// bar and which save Ctrl+S belongs to.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <Qsci/qsciscintilla.h>

#include "client/ui/designer/buffer/buffer_frame.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "common/language/language_manager.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {
namespace {

// Opens entries by focusing their nodes in the code tree, changes the text in the editor and
// checks what reaches the buffer, the status texts and the save callback. The frame hands a
// finished form to the callback, which here only counts the calls and keeps the last stream. Text
// stays in the editor until it is committed or reverted, so a test opens an entry first, edits it
// and then picks one of the two.
const char* kEditorDefinition =
    "object Card: TForm\r\n"
    "  object edtA: TEdit\r\n    Left = 8\r\n    Top = 8\r\n  end\r\n"
    "  object edtB: TEdit\r\n    Left = 8\r\n    Top = 40\r\n  end\r\n"
    "end\r\n";

// One select and two scripts, one simple and one pass. The counts checked after a commit start
// from these.
std::string EditorStoredForm() {
    return StoredFormOf(kEditorDefinition,
                        "<SELECT_SQL name=\"orders\"><![CDATA[select 1 from ORDERS]]></SELECT_SQL>"
                        "<SCRIPTS><SIMPLE name=\"EDTA\" kind=\"txt\"><![CDATA[$EDTB]]></SIMPLE>"
                        "<PASS name=\"Script 1\"><![CDATA[begin end.]]></PASS></SCRIPTS>");
}

struct TEditorFrame : TBufferFrame {
    int saves = 0;
    std::string saved;
    TEditorFrame() : TBufferFrame(EditorStoredForm()) {
        // Stands in for the owner that stores the form: a count of 0 proves that nothing asked for
        // a save.
        Frame->FOnSaveForm = [this](TfrmBuffer&, const std::string& stream) {
            ++saves;
            saved = stream;
        };
        // Leaves the proposed name as it is.
        Frame->FOnMakeUniqueName = [](TfrmBuffer&, std::string&) {};
        // Widgets get the keyboard focus only in an active window, and the Ctrl+S test depends on
        // the focus.
        page.activateWindow();
    }
    PVirtualNode Node(const std::string& text) const {
        for (PVirtualNode n = Frame->vstCodes->GetFirst(); n; n = Frame->vstCodes->GetNext(n))
            if (Frame->vstCodes->Text(n, 0) == text) return n;
        return nullptr;
    }
    void Open(const std::string& text) const {
        PVirtualNode node = Node(text);
        ASSERT_NE(node, nullptr) << text;
        Frame->vstCodes->SetFocusedNode(node);
        // Focusing the node must also make it the current entry. Otherwise the edits that follow
        // would go to another one.
        ASSERT_EQ(Frame->CurrentCodeNode(), node);
    }
    std::string EditorText() const { return Frame->seEditor->text().toStdString(); }
    std::string Status() const { return Frame->stModified->text().toStdString(); }
};

TEST(FormDesignerCodeEditor, TypingMarksTheEntryModifiedOnce) {
    TEditorFrame f;
    f.Open("orders");
    EXPECT_EQ(f.Status(), "");
    EXPECT_FALSE(f.Frame->acSaveCode->isEnabled());
    f.Frame->seEditor->append(" where 1=1");
    EXPECT_EQ(f.Status(), LangConst("STR_MODIFIED", "Změněno"));
    EXPECT_TRUE(f.Frame->acSaveCode->isEnabled());
    EXPECT_TRUE(f.Frame->acCancel->isEnabled());
    // The star at the end of the caption marks a modified form.
    EXPECT_EQ(f.Frame->Caption().back(), '*');
    f.Frame->seEditor->append(" and 2=2");
    EXPECT_TRUE(f.Frame->IsModified());
}

TEST(FormDesignerCodeEditor, CommittingAnEmptiedEntryRemovesOnlyScriptEntries) {
    struct TCase {
        const char* node;
        bool gone;
    };
    // Emptying a simple item or a pass removes it, so one of the two scripts is left. An emptied
    // select stays, and both scripts remain.
    for (const TCase& c : {TCase{"EDTA", true}, TCase{"Script 1", true}, TCase{"orders", false}}) {
        TEditorFrame f;
        f.Open(c.node);
        f.Frame->seEditor->setText("");
        // Called with false, the commit takes the text into the buffer but does not ask the owner
        // to save, so the form stays modified and the count stays 0.
        f.Frame->CommitCode(false);
        EXPECT_EQ(f.Node(c.node) == nullptr, c.gone) << c.node;
        EXPECT_EQ(f.Buffer().ScriptCount(), c.gone ? 1 : 2) << c.node;
        EXPECT_EQ(f.Buffer().SelectCount(), 1) << c.node;
        EXPECT_TRUE(f.Frame->IsModified()) << c.node;
        EXPECT_EQ(f.saves, 0) << c.node;
    }
}

TEST(FormDesignerCodeEditor, TheUsersCommitSavesTheFormAnotherDoesNot) {
    TEditorFrame f;
    f.Open("orders");
    f.Frame->seEditor->setText("select 2 from ORDERS");
    f.Frame->CommitCode(false);
    EXPECT_EQ(f.saves, 0);
    f.Frame->seEditor->setText("select 3 from ORDERS");
    // The action is the user's own commit. It takes in the text and also saves the form, once.
    f.Frame->acSaveCode->trigger();
    ASSERT_EQ(f.saves, 1);
    EXPECT_NE(f.saved.find("select 3 from ORDERS"), std::string::npos);
    EXPECT_FALSE(f.Frame->acSaveCode->isEnabled());
}

TEST(FormDesignerCodeEditor, RevertPutsTheStoredTextBack) {
    TEditorFrame f;
    f.Open("orders");
    f.Frame->seEditor->setText("select nothing");
    // Before any commit the stored text is still in the buffer, so reverting brings it back and
    // leaves the form unmodified.
    f.Frame->acCancel->trigger();
    EXPECT_EQ(f.EditorText(), "select 1 from ORDERS");
    EXPECT_FALSE(f.Frame->acCancel->isEnabled());
    EXPECT_FALSE(f.Frame->IsModified());
}

TEST(FormDesignerCodeEditor, ALanguageOfTheMenuSetsTheScriptItemsKind) {
    struct TCase {
        int language, kind;
    };
    // The script's kind is one above the menu position: entry 1 gives kind 2, entry 3 gives kind
    // 4.
    for (const TCase& c : {TCase{1, 2}, TCase{2, 3}, TCase{3, 4}}) {
        TEditorFrame f;
        f.Open("EDTA");
        // A simple item offers the three expression languages only.
        EXPECT_FALSE(f.Frame->LanguageItems[4]->isVisible());
        f.Frame->LanguageItems[size_t(c.language)]->trigger();
        TScript* script = nullptr;
        ASSERT_TRUE(f.Buffer().FindScript("EDTA", script));
        EXPECT_EQ(script->FKind, c.kind) << c.language;
        EXPECT_TRUE(f.Frame->LanguageItems[size_t(c.language)]->isChecked());
        EXPECT_EQ(f.Frame->btnLanguage->text(), f.Frame->LanguageItems[size_t(c.language)]->text());
    }
}

TEST(FormDesignerCodeEditor, TheCaretShowsAsLineAndColumn) {
    TEditorFrame f;
    f.Open("orders");
    f.Frame->seEditor->setText("select\nfrom ORDERS");
    // The editor counts lines and columns from 0 and the status bar from 1, so (1, 3) shows as "2
    // : 4".
    f.Frame->seEditor->setCursorPosition(1, 3);
    QApplication::processEvents();
    EXPECT_EQ(f.Frame->stCaret->text().toStdString(), "2 : 4");
}

TEST(FormDesignerCodeEditor, CtrlSCommitsTheEntryOnlyWhileTheCodeIsInUse) {
    TEditorFrame f;
    const QKeySequence save(Qt::CTRL | Qt::Key_S);
    // With no code entry in use, the key belongs to saving the form.
    EXPECT_EQ(f.Frame->acSaveForm->shortcut(), save);
    f.Open("orders");
    f.Frame->seEditor->append(" where 1=1");
    EXPECT_TRUE(f.Frame->CodeOwnsSaveKey());
    EXPECT_EQ(f.Frame->acSaveCode->shortcut(), save);
    // Qt triggers neither of two enabled actions that share a key in one window, so the shortcut
    // is taken from one when the other gets it.
    EXPECT_TRUE(f.Frame->acSaveForm->shortcut().isEmpty());
    // The designer page shown, the focus on the surface: Ctrl+S saves the form.
    f.Frame->Pager2->setCurrentWidget(f.Frame->aopDesigner);
    f.Frame->DesignForm()->setFocus();
    QApplication::processEvents();
    // Some displays give no window the focus. The rest would then prove nothing, so the test is
    // skipped.
    if (QApplication::focusWidget() != f.Frame->DesignForm()) GTEST_SKIP() << "no focus on this display";
    EXPECT_FALSE(f.Frame->CodeOwnsSaveKey());
    EXPECT_EQ(f.Frame->acSaveForm->shortcut(), save);
    EXPECT_TRUE(f.Frame->acSaveCode->shortcut().isEmpty());
}

}  // namespace
}  // namespace kx
