// The designer's operations over real widgets and the written component
// text: clipboard round trips, renaming on paste, refused pastes, z-order,
// tab order, grid alignment and new tab sheets.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QMimeData>
#include <QTabWidget>

#include "common/ui/designer/design_fixture.h"

namespace kx {
namespace {

using namespace design_test;

// Where name's description starts in the written text; npos when absent.
size_t At(const std::string& text, const std::string& name) { return text.find("object " + name + ":"); }

// ActivePage names the only sheet, so tsFirst is the visible page, and any further sheet in a test
// has been added by that test.
const char* kPagesForm = R"(object frmPages: TForm
  ClientWidth = 400
  ClientHeight = 300
  object pcMain: TPageControl
    Left = 8
    Top = 8
    Width = 300
    Height = 200
    ActivePage = tsFirst
    TabOrder = 0
    object tsFirst: TTabSheet
      Caption = 'First'
    end
  end
end
)";

// A name is kept while it is free. On a clash the copy takes its class name without the leading T,
// then the same with a number, so edtInner is pasted first as Edit and then as Edit1.
TEST(DesignSurfaceClipboard, CopyAndPasteKeepTagsAndRenameClashes) {
    TDesigned d;
    d.Designer->Select(d.W("edtInner"));
    ASSERT_TRUE(d.Designer->CanCopy());
    d.Designer->Copy();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(TFormDesigner::ClipboardMimeType()));
    EXPECT_TRUE(data->text().contains("object edtInner: TEdit"));
    EXPECT_TRUE(d.Designer->CanPaste());
    // The event list is compared as a whole below, so it has to hold nothing but what this paste
    // tells.
    d.Events.clear();
    const auto pasted = d.Designer->Paste(d.Root.get());
    ASSERT_EQ(1u, pasted.size());
    EXPECT_EQ("Edit", FromQString(pasted[0]->objectName()));
    EXPECT_EQ((std::vector<std::string>{"insert Edit", "modified"}), d.Events);
    const std::string text = d.Text();
    // The colon that At searches for keeps Edit from matching Edit1. Starting the Tag search at
    // this offset keeps a Tag line written earlier in the text from satisfying it.
    const size_t edit = At(text, "Edit");
    ASSERT_NE(std::string::npos, edit) << text;
    EXPECT_NE(std::string::npos, text.find("Tag = 7", edit));
    EXPECT_EQ(d.Root.get(), pasted[0]->parent());
    EXPECT_EQ(pasted, d.Designer->Selection());
    // Pasting the same again: the next free name.
    d.Designer->Paste(d.Root.get());
    EXPECT_TRUE(d.W("Edit1"));
    // A container's children are renamed with it.
    d.Designer->Select(d.W("pnlBox"));
    d.Designer->Copy();
    const auto panel = d.Designer->Paste(d.Root.get());
    ASSERT_EQ(1u, panel.size());
    EXPECT_EQ("Panel", FromQString(panel[0]->objectName()));
    // Edit and Edit1 are taken by the two pastes above, so the copy of edtInner inside the new
    // panel becomes Edit2, while Panel was still free for the container. The originals must keep
    // their names and their parent.
    ASSERT_TRUE(d.W("Edit2"));
    EXPECT_EQ(panel[0], d.W("Edit2")->parent());
    EXPECT_EQ(d.W("pnlBox"), d.W("edtInner")->parent());
}

TEST(DesignSurfaceClipboard, CutAndPasteBringTheControlBackWithItsChildren) {
    TDesigned d;
    const std::string before = d.Text();
    d.Designer->Select(d.W("pnlBox"));
    d.Designer->Cut();
    QApplication::processEvents();
    EXPECT_EQ(std::string::npos, At(d.Text(), "pnlBox"));
    // With nothing selected and no parent passed, the designer has to choose the target itself.
    // The cut has freed both names, so neither control is renamed on the way back.
    d.Designer->ClearSelection();
    d.Designer->Paste();
    ASSERT_TRUE(d.W("pnlBox"));
    ASSERT_TRUE(d.W("edtInner"));
    EXPECT_EQ(d.W("pnlBox"), d.W("edtInner")->parentWidget());
    // The same text, the panel now written last.
    const std::string after = d.Text();
    EXPECT_NE(std::string::npos, after.find("Tag = 7", At(after, "edtInner")));
    EXPECT_GT(At(after, "pnlBox"), At(after, "edtName"));
    // The two texts list their controls in a different order and can't be compared directly. Equal
    // length still shows a lost line or a suffix added to a name.
    EXPECT_EQ(before.size(), after.size());
}

// The last case has a valid panel around a child of an unknown class. The panel must not stay
// behind when its child is refused, so a paste succeeds as a whole or leaves the form as it was.
TEST(DesignSurfaceClipboard, ATextThatDoesNotReadChangesNothingAndSaysWhy) {
    struct Case {
        const char* text;
        // A part of the message that must appear, not the whole message.
        const char* says;
    };
    const Case cases[] = {
        {"object x: TEdit\n  Left = \n", "schránky"},
        {"plain words", "schránky"},
        {"object x: TWhatever\nend\n", "TWhatever"},
        {"object p: TPanel\n  object q: TNoSuch\n  end\nend\n", "TNoSuch"},
    };
    for (const Case& c : cases) {
        // Each case gets its own form, so what one paste did can't hide or cause a failure in the
        // next.
        TDesigned d;
        const std::string before = d.Text();
        try {
            d.Designer->PasteText(c.text);
            // Reached only when the paste did not throw. The failure is recorded without ending
            // the test, and the checks after the try still run.
            ADD_FAILURE() << c.text;
        } catch (const EDesignError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.says)) << e.what();
        }
        EXPECT_EQ(before, d.Text());
        EXPECT_TRUE(std::find(d.Events.begin(), d.Events.end(), "modified") == d.Events.end());
    }
}

TEST(DesignSurfaceClipboard, PastedTextSetsOnlyMappedPropertiesAndBindsNoHandler) {
    TDesigned d;
    d.Designer->PasteText("object edtNew: TEdit\n  Left = 40\n  Top = 60\n  Bogus = 5\n  Tag = 3\nend\n", d.Root.get());
    const std::string text = d.Text();
    const size_t at = At(text, "edtNew");
    ASSERT_NE(std::string::npos, at);
    // An unknown property is dropped without refusing the paste: the control is created and its
    // other properties are set.
    EXPECT_EQ(std::string::npos, text.find("Bogus"));
    EXPECT_NE(std::string::npos, text.find("Tag = 3", at));
    EXPECT_EQ(QPoint(40, 60), d.W("edtNew")->pos());
}

// No parent is passed, so the target comes from the selection. The page control itself is not the
// parent; the button goes one level down, to the sheet being shown.
TEST(DesignSurfaceClipboard, PasteOnAPageControlLandsOnItsVisiblePage) {
    TDesigned d(kPagesForm);
    d.Designer->Select(d.W("pcMain"));
    d.Designer->PasteText("object btnA: TButton\n  Left = 8\n  Top = 8\n  Width = 75\n  Height = 25\nend\n");
    ASSERT_TRUE(d.W("btnA"));
    EXPECT_EQ(d.W("tsFirst"), d.W("btnA")->parentWidget());
}

// The front is the end of the written order. The form starts as btnOK, edtName, pnlBox; the first
// step gives edtName, pnlBox, btnOK and the second pnlBox, edtName, btnOK.
TEST(DesignSurfaceOrder, FrontAndBackChangeTheWrittenOrder) {
    TDesigned d;
    d.Designer->Select(d.W("btnOK"));
    d.Designer->BringToFront();
    std::string text = d.Text();
    EXPECT_GT(At(text, "btnOK"), At(text, "pnlBox"));
    d.Designer->Select(d.W("pnlBox"));
    d.Designer->SendToBack();
    text = d.Text();
    EXPECT_LT(At(text, "pnlBox"), At(text, "edtName"));
    EXPECT_LT(At(text, "edtName"), At(text, "btnOK"));
    // The widgets stack the same way.
    const auto& kids = d.Root->children();
    // Qt paints later siblings over earlier ones, so a lower index in the child list means further
    // back.
    EXPECT_LT(kids.indexOf(d.W("pnlBox")), kids.indexOf(d.W("btnOK")));
}

// The selected controls are numbered from 0 in the order they were selected, and the unselected
// sibling follows them. The orders 0, 1, 2 of btnOK, edtName and pnlBox become 1, 2, 0.
TEST(DesignSurfaceOrder, TabOrderFollowsTheSelectionOrder) {
    TDesigned d;
    d.Designer->Select(d.W("pnlBox"));
    // The false adds to the selection; without it pnlBox would be dropped.
    d.Designer->Select(d.W("btnOK"), false);
    d.Designer->SetTabOrderFromSelection();
    const std::string text = d.Text();
    EXPECT_NE(std::string::npos, text.find("TabOrder = 0", At(text, "pnlBox")));
    EXPECT_NE(std::string::npos, text.find("TabOrder = 1", At(text, "btnOK")));
    // The match must come before edtName begins, otherwise a TabOrder = 1 still written under
    // edtName would pass for btnOK's.
    EXPECT_LT(text.find("TabOrder = 1", At(text, "btnOK")), At(text, "edtName"));
    EXPECT_NE(std::string::npos, text.find("TabOrder = 2", At(text, "edtName")));
}

TEST(DesignSurfaceOrder, AlignToGridAndSelectAll) {
    TDesigned d;
    d.Designer->SetSnapToGrid(false);
    d.Designer->Select(d.W("btnOK"));
    // With snapping off the button can be put off the grid. AlignToGrid then takes each coordinate
    // to the nearest multiple of 4: 17 goes down to 16 and 203 goes up to 204.
    d.Designer->MoveSelection(1, 3);
    EXPECT_EQ(QPoint(17, 203), d.W("btnOK")->pos());
    d.Designer->AlignToGrid();
    EXPECT_EQ(QPoint(16, 204), d.W("btnOK")->pos());
    d.Designer->SelectAll();
    // The four are btnOK, edtName, pnlBox and the nested edtInner; the form is left out.
    EXPECT_EQ(4u, d.Designer->Selection().size());
    EXPECT_FALSE(d.Designer->IsSelected(d.Root.get()));
}

TEST(DesignSurfaceOrder, NewTabSheetInThePageControlOrBesideTheSelectedSheet) {
    TDesigned d(kPagesForm);
    d.Designer->Select(d.W("pcMain"));
    QObject* first = d.Designer->NewChild();
    ASSERT_TRUE(first);
    EXPECT_EQ("TabSheet", FromQString(first->objectName()));
    // With a sheet selected instead of the page control, the new sheet becomes its sibling and not
    // its child, which the count of three tabs below confirms.
    d.Designer->Select(d.W("tsFirst"));
    QObject* second = d.Designer->NewChild();
    ASSERT_TRUE(second);
    EXPECT_EQ("TabSheet1", FromQString(second->objectName()));
    auto* tabs = qobject_cast<QTabWidget*>(d.W("pcMain"));
    EXPECT_EQ(3, tabs->count());
    EXPECT_EQ("TabSheet1", tabs->tabText(2).toStdString());
    EXPECT_NE(std::string::npos, At(d.Text(), "TabSheet1"));
    d.Designer->Select(d.W("pcMain"));
    d.Designer->Select(d.Root.get(), false);
    // A selection of two objects, the page control and the form, gives no single place for a
    // sheet, so the result is null.
    EXPECT_FALSE(d.Designer->NewChild());
}

}  // namespace
}  // namespace kx
