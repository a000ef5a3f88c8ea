// The design buffer frame's code tree over a real stored form: the pictures
// of its nodes by what they hold and whether they are modified, and the
// selects renamed in place through the tree's own editor.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <Qsci/qsciscintilla.h>

#include "client/ui/connections/client_data_module.h"
#include "client/ui/designer/buffer/buffer_frame.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "client/ui/designer/ufd_code_categories.h"
#include "common/templates/forms/form_template.h"
#include "common/ui/virtual_tree/vt_edit_links.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

// Builds one stored form and checks the code tree against it from the outside: through the model's
// pictures, through real key presses and through the template written back. Nodes are found by
// their shown text, so a renamed entry has to be looked up under its new name. Each test, and each
// rename case, works on a frame of its own, because edits change the buffer behind the tree.
std::string CodeTreeStoredForm() {
    // The mappings point at different selects: EDTA at "two" and EDTB at "one". A rename of "two"
    // can therefore be seen to change its own mapping and leave the other alone.
    return StoredFormOf("object Card: TForm\r\n"
                        "  object edtA: TEdit\r\n    Left = 8\r\n  end\r\n"
                        "  object edtB: TEdit\r\n    Top = 40\r\n  end\r\n"
                        "  object btnGo: TButton\r\n    Top = 72\r\n    OnClick = btnGoClick\r\n  end\r\n"
                        "end\r\n",
                        "<SELECT_SQL name=\"one\"><![CDATA[select 1]]></SELECT_SQL>"
                        "<SELECT_SQL name=\"two\"><![CDATA[select 2]]></SELECT_SQL>"
                        "<UPDATE_SQL><![CDATA[update A set X = 1]]></UPDATE_SQL>"
                        "<SCRIPTS><PASS name=\"Script 1\" order=\"1\"><![CDATA[begin end.]]></PASS>"
                        "<SIMPLE name=\"EDTB\" kind=\"txt\"><![CDATA[$EDTA]]></SIMPLE></SCRIPTS>"
                        "<MAPPING><EDTA kind=\"sql\" source=\"two.NAME\" src-kind=\"sql\" src-name=\"two\"/>"
                        "<EDTB kind=\"sql\" source=\"one.X\"/></MAPPING>"
                        "<EVENTS><BTNGO event=\"onclick\" command=\"PascalScript\" alias=\"\"><![CDATA[begin end.]]>"
                        "</BTNGO></EVENTS>");
}

struct TCodeTreeFrame : TBufferFrame {
    TCodeTreeFrame() : TBufferFrame(CodeTreeStoredForm()) {}
    TVirtualStringTree& Codes() const { return *Frame->vstCodes; }
    // Walks the whole tree, categories included, and returns the first node with exactly this
    // text, or null when none has it.
    PVirtualNode Node(const std::string& text) const {
        for (PVirtualNode n = Codes().GetFirst(); n; n = Codes().GetNext(n))
            if (Codes().Text(n, -1) == text) return n;
        return nullptr;
    }
    // Asks the model for the decoration instead of painting the tree. If the model gives no
    // pixmap, the image is null and has width 0.
    QImage Picture(PVirtualNode node) const {
        return Codes().model()->data(NodeIndex(node), Qt::DecorationRole).value<QPixmap>().toImage();
    }
    // Climbs from the node to the root, putting each row in front, then walks the same path down
    // through the model. The second child of the first category gives the rows 0, 1. The hidden
    // root is left out because an invalid index stands for it, and a null node gives an invalid
    // index too.
    QModelIndex NodeIndex(PVirtualNode node) const {
        std::vector<int> rows;
        for (PVirtualNode n = node; n && n != Codes().RootNode(); n = n->Parent) rows.insert(rows.begin(), n->Index);
        QModelIndex index;
        for (int row : rows) index = Codes().model()->index(row, 0, index);
        return index;
    }
    // Edits the node as a person does: F2, the text typed over, Enter.
    bool Rename(const std::string& from, const std::string& to) {
        PVirtualNode node = Node(from);
        if (!node) return false;
        // F2 edits the focused node, so the node must be focused before the key is sent.
        Codes().SetFocusedNode(node);
        Codes().setFocus();
        QTest::keyClick(&Codes(), Qt::Key_F2);
        if (!Codes().IsEditing()) return false;
        // A missing link, or one whose editor is not a line edit, ends as a null editor, and the
        // rename reports failure.
        const auto link = std::dynamic_pointer_cast<TVTEditLinkBase>(Codes().EditLink());
        auto* editor = link ? qobject_cast<QLineEdit*>(link->Editor()) : nullptr;
        if (!editor) return false;
        editor->selectAll();
        // Typing an empty string sends no keys and would leave the selected old name in place, so
        // Delete clears it.
        if (to.empty()) QTest::keyClick(editor, Qt::Key_Delete);
        else QTest::keyClicks(editor, QString::fromStdString(to));
        QTest::keyClick(editor, Qt::Key_Return);
        // True means only that the editor has closed. A refused name closes it as well, so callers
        // check the resulting name themselves.
        return !Codes().IsEditing();
    }
};

// QImage also compares the pixel format, so both sides are brought to one format before their
// pixels are compared.
bool SameImage(const QImage& a, const QImage& b) {
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

TEST(FormDesignerCodeTree, EachNodeShowsTheImageOfWhatItHolds) {
    TCodeTreeFrame f;
    struct TCase {
        PVirtualNode Node;
        int Image;
    };
    // The second number is the index in the action image list. Categories differ among themselves
    // (132, 78, 94), while a pass, a simple script and an event script share 125.
    const TCase cases[] = {
        {f.Frame->CategoryNode(0), 132}, {f.Frame->CategoryNode(1), 132}, {f.Frame->CategoryNode(5), 132},
        {f.Frame->CategoryNode(3), 78},  {f.Frame->CategoryNode(4), 94},  {f.Node("one"), 82},
        {f.Node("Update_0"), 49},        {f.Node("Script 1"), 125},       {f.Node("EDTB"), 125},
        {f.Node("btnGo"), 125},
    };
    const TImageList& images = frmDM().ilActions;
    for (const TCase& c : cases) {
        ASSERT_NE(c.Node, nullptr) << c.Image;
        const QImage picture = f.Picture(c.Node);
        // The picture is two list images wide: the state on the left, the kind on the right. With
        // 16 pixel images it would be 32 wide and the kind would start at x = 16.
        ASSERT_EQ(picture.width(), 2 * images.Size().width()) << f.Codes().Text(c.Node, -1);
        EXPECT_TRUE(SameImage(picture.copy(images.Size().width(), 0, images.Size().width(), images.Size().height()),
                              images.Pixmap(c.Image).toImage()))
            << f.Codes().Text(c.Node, -1);
        // Nothing has been edited yet, so each node must report -1, meaning no state image.
        EXPECT_EQ(CodeNodeStateImage(*f.Frame->NodeObject(c.Node)), -1) << f.Codes().Text(c.Node, -1);
    }
}

TEST(FormDesignerCodeTree, AModifiedEntryShowsTheStateImageUntilSaved) {
    TCodeTreeFrame f;
    const TImageList& images = frmDM().ilActions;
    // The left half of the picture, where the state image is drawn.
    const QRect statePlace(QPoint(0, 0), images.Size());
    PVirtualNode node = f.Node("one");
    // An unmodified entry keeps the state's place but leaves it transparent, so the kind image
    // does not shift when the mark appears.
    QImage empty(images.Size(), QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    EXPECT_TRUE(SameImage(f.Picture(node).copy(statePlace), empty));
    f.Codes().SetFocusedNode(node);
    // The keys go to the editor, which shows the entry of the node focused just before.
    QTest::keyClicks(f.Frame->seEditor, " where 1 = 1");
    EXPECT_TRUE(SameImage(f.Picture(node).copy(statePlace), images.Pixmap(kCodeModifiedStateImage).toImage()));
    // Tells the frame that the save is over. This alone clears the mark, without a template being
    // written here.
    f.Frame->SaveDone();
    EXPECT_EQ(CodeNodeStateImage(*f.Frame->NodeObject(node)), -1);
}

TEST(FormDesignerCodeTree, OnlySelectsAreEditedInPlace) {
    TCodeTreeFrame f;
    for (const char* text : {"Update_0", "Script 1", "EDTB", "btnGo"}) {
        // EditNode tells whether editing began, so a refusal shows as false and no editor has to
        // be closed.
        EXPECT_FALSE(f.Codes().EditNode(f.Node(text), -1)) << text;
    }
    EXPECT_FALSE(f.Codes().EditNode(f.Frame->CategoryNode(0), -1));
    EXPECT_TRUE(f.Codes().EditNode(f.Node("one"), -1));
    // The select's editor is still open at this point and is ended without a new name.
    f.Codes().CancelEditNode();
}

TEST(FormDesignerCodeTree, RenamingASelectChecksTheNewName) {
    struct TCase {
        const char* To;
        const char* Name;     // the select's name after the edit
        const char* Refusal;  // the message shown; none when accepted
        bool Modified;
    };
    // All cases rename "two". Spaces around the name are trimmed, so "  people " becomes "people".
    // Typing the same name again is accepted but modifies nothing. A dot is refused, as mapping
    // sources such as "two.NAME" use it to part the select from its column.
    const TCase cases[] = {
        {"people", "people", nullptr, true},
        {"  people ", "people", nullptr, true},
        {"two", "two", nullptr, false},
        {"", "two", "Název SQL selektu nesmí být prázdný.", false},
        {"a.b", "two", "Název SQL selektu \"a.b\" nesmí obsahovat tečku.", false},
        {"one", "two", "SQL selekt \"one\" ve formuláři již je.", false},
    };
    for (const TCase& c : cases) {
        TCodeTreeFrame f;
        std::string shown;
        if (c.Refusal)
            test::OnModal([&](QWidget* modal) {
                for (QLabel* label : modal->findChildren<QLabel*>())
                    if (label->text().toStdString() == c.Refusal) shown = c.Refusal;
                qobject_cast<QDialog*>(modal)->reject();
            });
        ASSERT_TRUE(f.Rename("two", c.To)) << c.To;
        // The select is read by position: it stays second in the buffer whatever it is called.
        EXPECT_EQ(f.Buffer().Selects(1)->FName, c.Name) << c.To;
        EXPECT_NE(f.Node(c.Name), nullptr) << c.To;
        EXPECT_EQ(shown, c.Refusal ? c.Refusal : "") << c.To;
        EXPECT_EQ(f.Buffer().Selects(1)->FModified, c.Modified) << c.To;
        EXPECT_EQ(f.Frame->IsModified(), c.Modified) << c.To;
        EXPECT_EQ(f.Frame->acSaveCode->isEnabled(), c.Modified) << c.To;
    }
}

TEST(FormDesignerCodeTree, ARenamedSelectIsStoredWithTheMappingsThatUseIt) {
    TCodeTreeFrame f;
    ASSERT_TRUE(f.Rename("two", "people"));
    TUserFormTemplate saved;
    // The template is saved and loaded again, so the checks below see what is stored and not what
    // the tree shows.
    saved.LoadFromStream(f.Frame->SaveTemplate());
    std::vector<std::string> selects;
    for (XmlNode select : saved.Root().children("SELECT_SQL")) selects.push_back(select.attr("name"));
    EXPECT_EQ(selects, (std::vector<std::string>{"one", "people"}));
    XmlNode mapping = saved.Root().child("MAPPING");
    // Only the part before the dot follows the rename: "two.NAME" becomes "people.NAME". The
    // separate src-name attribute has to change with it.
    EXPECT_EQ(mapping.child("EDTA").attr("source"), "people.NAME");
    EXPECT_EQ(mapping.child("EDTA").attr("src-name"), "people");
    EXPECT_EQ(mapping.child("EDTB").attr("source"), "one.X");
}

}  // namespace
}  // namespace kx
