// The design buffer frame's surface actions over a real stored form: the
// clipboard with the controls' data mappings, pasting onto a page control,
// the grid step, the searches and the modified caption.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollArea>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/client_component_classes.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "client/ui/designer/buffer/buffer_frame.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/designer/design_geometry.h"
#include "common/ui/designer/design_values.h"
#include "common/ui/designer/form_designer.h"

namespace kx {
namespace {

// The searches, paste and tag tests depend on these values: edtPrice has no Tag while edtNote has
// its own Tag of 7, edtPrice is stored before edtNote, and ActivePage names the second sheet, so a
// paste that simply took the first sheet would be noticed.
const char* kBufferDefinition =
    "object Card: TForm\r\n"
    "  Caption = 'Karta'\r\n"
    "  ClientHeight = 300\r\n"
    "  ClientWidth = 400\r\n"
    "  object edtPrice: TEdit\r\n"
    "    Left = 8\r\n    Top = 8\r\n    Width = 100\r\n    Height = 21\r\n"
    "  end\r\n"
    "  object edtNote: TEdit\r\n"
    "    Left = 8\r\n    Top = 40\r\n    Width = 100\r\n    Height = 21\r\n    Tag = 7\r\n"
    "  end\r\n"
    "  object pcMain: TPageControl\r\n"
    "    Left = 150\r\n    Top = 8\r\n    Width = 200\r\n    Height = 150\r\n    ActivePage = tsSecond\r\n"
    "    object tsFirst: TTabSheet\r\n      Caption = 'First'\r\n    end\r\n"
    "    object tsSecond: TTabSheet\r\n      Caption = 'Second'\r\n    end\r\n"
    "  end\r\n"
    "end\r\n";

// The one mapping belongs to edtPrice, under the upper-case element name EDTPRICE. Of the three
// selects, "orders" and "more" contain ORDERS in their text and "items" does not, which gives the
// code search two hits with a miss between them.
std::string BufferStoredForm() {
    return std::string("<FORM name=\"Card\"><MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[") + kBufferDefinition +
           "]]></MAIN>"
           "<MAPPING><EDTPRICE kind=\"specific\" source=\"PROPERTY.VALUE\" key_db=\"1\" key_id=\"2\"/></MAPPING>"
           "<SELECT_SQL name=\"orders\"><![CDATA[select * from ORDERS]]></SELECT_SQL>"
           "<SELECT_SQL name=\"items\"><![CDATA[select * from ITEMS]]></SELECT_SQL>"
           "<SELECT_SQL name=\"more\"><![CDATA[select * from ORDERS where 1=1]]></SELECT_SQL>"
           "</FORM>";
}

// The frame over the surface tests' form, with the tags and edits it has.
struct TSurfaceFrame : TBufferFrame {
    TSurfaceFrame() : TBufferFrame(BufferStoredForm()) {}
    // The tags of every component of the design form but the ones named.
    std::vector<std::string> Tags() const {
        std::vector<std::string> tags;
        for (QObject* c : DesignedComponents(Frame->DesignForm()))
            tags.push_back(c->objectName().toStdString() + "=" + DesignValueText(c, "Tag").value_or("0"));
        return tags;
    }
    // Picks by stored class instead of by name, so pasted copies are found without the test
    // knowing what names they were given.
    std::vector<QObject*> Edits() const {
        std::vector<QObject*> edits;
        for (QObject* c : DesignedComponents(Frame->DesignForm()))
            if (StoredClassName(c) == "TEdit") edits.push_back(c);
        return edits;
    }
};

// Two edits are copied, one with a mapping and one with a tag of its own. After the paste there
// are four edits, two of them mapped (edtPrice and its copy) and two with tag 7 (edtNote and its
// copy).
TEST(FormDesignerBuffer, CopyAndPasteKeepTheMappingsAndLeaveNoTagSet) {
    TSurfaceFrame f;
    f.Frame->Designer()->Select(f.Find("edtPrice"));
    // The false keeps edtPrice selected beside edtNote; the four edits expected below need both in
    // the copy.
    f.Frame->Designer()->Select(f.Find("edtNote"), false);
    f.Frame->CopySelection();
    EXPECT_NE(f.MappingOf("edtPrice"), nullptr);  // a copy keeps the original's mapping
    // What is selected decides where a paste lands, as the page control test shows, so the copied
    // edits must not stay selected here.
    f.Frame->Designer()->ClearSelection();
    f.Frame->PasteClipboard();
    const std::vector<QObject*> edits = f.Edits();
    ASSERT_EQ(edits.size(), 4u);
    int mapped = 0;
    for (QObject* edit : edits) {
        TMapping* mapping = nullptr;
        // Mappings are looked up by the stored component, not by the designed control, hence the
        // step through StoredComponent. The two edits that come from edtNote have none and are
        // skipped.
        if (!f.Buffer().FindMapping(f.Frame->StoredComponent(edit), mapping)) continue;
        ++mapped;
        EXPECT_EQ(mapping->FSourceObject, "PROPERTY");
        EXPECT_EQ(mapping->FSourceField, "VALUE");
        // The key is key_db 1 and key_id 2 of the stored element; the copy has to carry the same
        // pair as the original.
        EXPECT_EQ(mapping->FKey, (TRPL_KEY{1, 2}));
    }
    EXPECT_EQ(mapped, 2);
    // No tag of the copy is left; a control's own tag comes back with it.
    int sevens = 0;
    for (QObject* edit : edits) {
        const std::string tag = DesignValueText(edit, "Tag").value_or("0");
        EXPECT_TRUE(tag == "0" || tag == "7") << edit->objectName().toStdString() << " " << tag;
        sevens += tag == "7";
    }
    EXPECT_EQ(sevens, 2);
    // A control that took no part in the copy must come out of it without a tag too.
    EXPECT_EQ(DesignValueText(f.Find("pcMain"), "Tag").value_or("0"), "0");
    // Both mappings are written.
    const std::string saved = f.Frame->SaveTemplate();
    // Counted after SaveTemplate, so saving must keep the copy's mapping as well as the
    // original's.
    EXPECT_EQ(f.Buffer().MappingCount(), 2);
    EXPECT_NE(saved.find("<EDTPRICE"), std::string::npos);
}

// Cutting frees the name edtPrice, so the pasted control can be looked up under its old name. The
// mapping has to survive in between although the buffer no longer holds it.
TEST(FormDesignerBuffer, CutRemovesTheMappingAndPasteRestoresIt) {
    TSurfaceFrame f;
    f.Frame->Designer()->Select(f.Find("edtPrice"));
    f.Frame->CutSelection();
    EXPECT_EQ(f.Find("edtPrice"), nullptr);
    // The form has a single mapping, so zero means that it went away with its control.
    EXPECT_EQ(f.Buffer().MappingCount(), 0);
    EXPECT_TRUE(f.Frame->IsModified());
    f.Frame->Designer()->ClearSelection();
    f.Frame->PasteClipboard();
    ASSERT_NE(f.Find("edtPrice"), nullptr);
    TMapping* mapping = f.MappingOf("edtPrice");
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->FSourceField, "VALUE");
    EXPECT_EQ(DesignValueText(f.Find("edtPrice"), "Tag").value_or("0"), "0");
    EXPECT_NE(f.Frame->SaveTemplate().find("<EDTPRICE"), std::string::npos);
}

// The frame copies edtPrice first, so data about a mapped control exists when the paste comes. The
// clipboard text is then replaced, and the mapping of the earlier copy must not end up on
// edtOther.
TEST(FormDesignerBuffer, APasteOfAnotherProgramsTextCarriesNoMappings) {
    TSurfaceFrame f;
    f.Frame->Designer()->Select(f.Find("edtPrice"));
    f.Frame->CopySelection();
    // The text brings Tag = 1 on purpose: the pasted control must have neither a mapping nor that
    // tag, unlike edtNote's 7, which survives a copy made by the frame itself.
    QApplication::clipboard()->setText(
        "object edtOther: TEdit\r\n  Left = 8\r\n  Top = 200\r\n  Tag = 1\r\nend\r\n");
    f.Frame->Designer()->ClearSelection();
    f.Frame->PasteClipboard();
    ASSERT_NE(f.Find("edtOther"), nullptr);
    EXPECT_EQ(f.MappingOf("edtOther"), nullptr);
    EXPECT_EQ(DesignValueText(f.Find("edtOther"), "Tag").value_or("0"), "0");
}

TEST(FormDesignerBuffer, APasteOnAPageControlLandsOnItsActiveSheet) {
    TSurfaceFrame f;
    f.Frame->Designer()->Select(f.Find("edtNote"));
    f.Frame->CopySelection();
    // Selecting the page control makes it the paste target, but the edit has to become a child of
    // the sheet in front, which ActivePage sets to tsSecond.
    f.Frame->Designer()->Select(f.Find("pcMain"));
    f.Frame->PasteClipboard();
    QObject* sheet = f.Find("tsSecond");
    // Checked first, because the rest proves nothing unless tsSecond really is the current tab.
    ASSERT_EQ(qobject_cast<QTabWidget*>(f.Find("pcMain"))->currentWidget(), sheet);
    const std::vector<QObject*> onSheet = StoredChildren(sheet);
    ASSERT_EQ(onSheet.size(), 1u);
    EXPECT_EQ(StoredClassName(onSheet.front()), "TEdit");
    EXPECT_TRUE(StoredChildren(f.Find("tsFirst")).empty());
}

TEST(FormDesignerBuffer, TheGridSizeTakesANumberElseFour) {
    TSurfaceFrame f;
    struct TCase {
        const char* Text;
        int Step;
    };
    // The whole text must be a number above zero: "12x" gives 4 and not 12, and "0" and "-3" give
    // 4 as well.
    for (const TCase& c : {TCase{"8", 8}, TCase{"abc", 4}, TCase{"", 4}, TCase{"0", 4}, TCase{"12x", 4},
                           TCase{"-3", 4}, TCase{"16", 16}}) {
        // 9 is not an expected result, so a 4 or an 8 read back must have been set by this call
        // and cannot be left over from the case before.
        f.Frame->Designer()->SetGridStep(9, 9);
        f.Frame->ApplyGridSize(c.Text);
        EXPECT_EQ(f.Frame->Designer()->GridX(), c.Step) << c.Text;
        EXPECT_EQ(f.Frame->Designer()->GridY(), c.Step) << c.Text;
    }
}

// A search shows its hit by moving the tree's focus, so the focused node's text tells what was
// found.
std::string BufferFocusedText(TVirtualStringTree* tree) { return tree->Text(tree->FocusedNode(), -1); }

// Repeating the same text continues behind the last hit: "orders", then "more" (whose name does
// not match, but whose SQL does), then round to "orders" again. "items" is passed over, and the
// case of the letters does not matter.
TEST(FormDesignerBuffer, ACodeSearchGoesOnAndWrapsAround) {
    TSurfaceFrame f;
    f.Frame->SearchCodes("or");  // two characters: nothing
    EXPECT_EQ(f.Frame->CurrentCodeNode(), nullptr);
    const std::vector<std::string> expected = {"orders", "more", "orders", "more"};
    for (const std::string& name : expected) {
        f.Frame->SearchCodes("orders");
        EXPECT_EQ(BufferFocusedText(f.Frame->vstCodes), name);
    }
    // The fourth search stopped at "more", so the current node and the editor must both have
    // followed the focus there.
    EXPECT_EQ(f.Frame->CurrentCodeNode(), f.Frame->vstCodes->FocusedNode());
    EXPECT_EQ(f.Frame->seEditor->text().toStdString(), "select * from ORDERS where 1=1");
}

TEST(FormDesignerBuffer, AComponentSearchGoesOnAndWrapsAround) {
    TSurfaceFrame f;
    // The tree shows the components by name.
    const std::vector<std::string> expected = {"edtNote", "edtPrice", "edtNote"};
    for (const std::string& name : expected) {
        // Upper-case EDT finds the lower-case names. edtNote comes first although the form stores
        // edtPrice before it, since the hits follow the tree's order and not the form's.
        f.Frame->SearchComponents("EDT");
        EXPECT_EQ(BufferFocusedText(f.Frame->vstComponents), name);
    }
    // The focused node's control is the designer's selection.
    ASSERT_EQ(f.Frame->Designer()->Selection().size(), 1u);
    // The third search wrapped round, so the selection is edtNote again.
    EXPECT_EQ(f.Frame->Designer()->Selection().front(), f.Find("edtNote"));
}

TEST(FormDesignerBuffer, AnEditedCodeEntryMarksTheCaptionUntilSaved) {
    TSurfaceFrame f;
    EXPECT_EQ(f.Frame->Caption(), "Card");
    // Finding the entry also loads it into the editor, which the next line relies on.
    f.Frame->SearchCodes("ITEMS");
    f.Frame->seEditor->setText("select * from ITEMS order by 1");
    // Releases the editor from the entry before the checks; from here the edit must show in the
    // modified flag, the caption and the saved text.
    f.Frame->ClearCodeBinding();
    EXPECT_TRUE(f.Frame->IsModified());
    EXPECT_EQ(f.Frame->Caption(), "Card*");
    EXPECT_NE(f.Frame->SaveTemplate().find("order by 1"), std::string::npos);
    // The star is expected to be gone once SaveDone has followed SaveTemplate, so a caller that
    // writes the template confirms it with this call.
    f.Frame->SaveDone();
    EXPECT_EQ(f.Frame->Caption(), "Card");
}

TEST(FormDesignerBuffer, TheSavedFormKeepsItsNameAndClass) {
    TSurfaceFrame f;
    EXPECT_EQ(f.Frame->vstComponents->Text(f.Frame->FormNode(), -1), "Card");
    const std::string saved = f.Frame->SaveTemplate();
    EXPECT_NE(saved.find("object Card: TForm"), std::string::npos) << saved;
    // A new template has a form of its own.
    QWidget page;
    TTemplateHeader header;
    header.Name = "Nový";
    // The page is declared before the frame and locals are destroyed in reverse order, so the
    // frame goes first and the page never deletes it a second time.
    std::unique_ptr<TfrmBuffer> fresh(TfrmBuffer::CreateForNew(nullptr, &page, header, {}));
    // The header's name goes to the caption, while the form object inside the template is called
    // UserForm.
    EXPECT_NE(fresh->SaveTemplate().find("object UserForm: TForm"), std::string::npos);
    EXPECT_EQ(fresh->Caption(), "Nový");
}

TEST(FormDesignerBuffer, ASmallFormStillHasRoomToScroll) {
    TSurfaceFrame f;
    const QSize canvas = f.Frame->scbForm->widget()->size();
    // The form's client area is just 400 by 300, so this size does not come from the form.
    EXPECT_EQ(canvas, QSize(1536, 2048));
}

TEST(FormDesignerBuffer, AStoredFormWithoutScriptItemsHasTheFiveCategories) {
    TSurfaceFrame f;
    // The stored form has no SCRIPTS part, which is what this flag reflects.
    EXPECT_FALSE(f.Frame->FScriptsInTemplate);
    std::vector<std::string> captions;
    // GetNextSibling stays on the top level, so the three stored selects below their category do
    // not appear in the list.
    for (PVirtualNode n = f.Frame->vstCodes->GetFirst(); n; n = f.Frame->vstCodes->GetNextSibling(n))
        captions.push_back(f.Frame->vstCodes->Text(n, -1));
    EXPECT_EQ(captions, (std::vector<std::string>{"SQL selekty", "SQL updaty", "Skripty událostí", "PAS skripty",
                                                  "Jednoduché skripty"}));
}

}  // namespace
}  // namespace kx
