// The design buffer's code list over a real code generation buffer: new
// script items, numbering the calculated hint scripts, converting hint
// scripts into template scripts and the update conditions.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/code/ufd_cnv_hint_dialog.h"
#include "client/ui/designer/code/ufd_code_list.h"
#include "common/templates/forms/form_template.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

// The controls go inside the form object, while the parts stand beside MAIN in the XML.
std::string CodeListStored(const std::string& controls, const std::string& parts = {}) {
    return "<FORM name=\"Card\"><MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[object Card: TForm\r\n" + controls +
           "end\r\n]]></MAIN>" + parts + "</FORM>";
}

// The hint is written out as it is, so the caller passes a complete component text literal with
// its own quotes and #13#10 breaks. A null hint leaves the property out.
std::string CodeListControl(const char* name, const char* cls, const char* hint) {
    return std::string("  object ") + name + ": " + cls + "\r\n" + (hint ? std::string("    Hint = ") + hint + "\r\n" : "") +
           "  end\r\n";
}

// Looks at direct children only and gives a pointer into form.Children, which holds as long as
// that vector is not changed; null when no child has the name.
TComponentText* CodeListChild(TComponentText& form, const char* name) {
    for (TComponentText& c : form.Children)
        if (c.Name == name) return &c;
    return nullptr;
}

// A missing Hint and an empty one both read as "", so the checks after a conversion accept either.
std::string CodeListHint(const TComponentText& control) {
    const TComponentProperty* hint = control.FindProperty("Hint");
    return hint ? hint->Value.text : std::string();
}

// The number follows the count of all script items, not of the PASS ones: with two simple scripts
// stored, the first new PASS item is "Script 3".
TEST(FormDesignerCodeList, NewPassItemsAreNumberedAfterEveryScriptItem) {
    struct TCase {
        const char* Scripts;
        std::vector<std::string> Names;
    };
    const char* twoSimple =
        "<SCRIPTS><SIMPLE name=\"EDIT1\" kind=\"txt\"><![CDATA[$A]]></SIMPLE>"
        "<SIMPLE name=\"EDIT2\" kind=\"num\"><![CDATA[$B]]></SIMPLE></SCRIPTS>";
    for (const TCase& c : {TCase{"", {"Script 1", "Script 2"}}, TCase{twoSimple, {"Script 3", "Script 4"}}}) {
        TComponentText form;
        auto buffer = TBuffer::CreateFromStream({}, &form, CodeListStored(CodeListControl("Edit1", "TEdit", nullptr), c.Scripts));
        std::vector<std::string> names;
        for (size_t i = 0; i < c.Names.size(); ++i) {
            TScript* item = AddPassScript(*buffer);
            EXPECT_EQ(item->FKind, 1);
            names.push_back(item->FName);
        }
        EXPECT_EQ(names, c.Names) << c.Scripts;
    }
}

// The item is named after the control in upper case. A second request for the same control and a
// request for a button both give null and add nothing, so the count stays at 1.
TEST(FormDesignerCodeList, ASimpleScriptIsMadeOnceForACalculableControl) {
    TComponentText form;
    auto buffer = TBuffer::CreateFromStream(
        {}, &form, CodeListStored(CodeListControl("Edit1", "TEdit", nullptr) + CodeListControl("Button1", "TButton", nullptr)));
    TScript* item = AddSimpleScriptFor(*buffer, CodeListChild(form, "Edit1"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->FName, "EDIT1");
    EXPECT_EQ(item->FKind, 4);
    EXPECT_EQ(AddSimpleScriptFor(*buffer, CodeListChild(form, "Edit1")), nullptr);
    EXPECT_EQ(AddSimpleScriptFor(*buffer, CodeListChild(form, "Button1")), nullptr);
    EXPECT_EQ(buffer->ScriptCount(), 1);
}

// A comes first in the form but uses $B, so B has to run before it. Numbering turns B's 5 into 1
// and gives A 2.
TEST(FormDesignerCodeList, NumberingPutsEachScriptBehindWhatItNeeds) {
    TComponentText form;
    auto buffer = TBuffer::CreateFromStream(
        {}, &form,
        CodeListStored(CodeListControl("A", "TEdit", "'PascalScript:'#13#10'// uses $B'#13#10'begin end;'") +
               CodeListControl("B", "TEdit", "'PascalScript:'#13#10'//ORDER 5'#13#10'begin end;'")));
    ASSERT_EQ(buffer->ControlScriptCount(), 2);
    TControlScript* a = buffer->ControlScripts(0);
    TControlScript* b = buffer->ControlScripts(1);
    // The starting point is asserted, because without the dependency read from the hint, the order
    // expected below would mean nothing.
    ASSERT_EQ(a->FDependencies, std::vector<std::string>{"B"});
    ASSERT_EQ(b->FOrder, 5);
    const auto renumbered = NumberCalculatedScripts(PascalControlScripts(*buffer));
    EXPECT_EQ(renumbered.size(), 2u);
    EXPECT_EQ(b->FOrder, 1);
    EXPECT_EQ(a->FOrder, 2);
    // The hints carry the new numbers: a fresh read finds them.
    for (auto [control, order] : {std::pair{"A", 2}, std::pair{"B", 1}}) {
        // The number must be in the hint text as well as in FOrder, since a new TControlScript
        // knows nothing but the control.
        TControlScript reread(CodeListChild(form, control));
        reread.Load();
        EXPECT_EQ(reread.FOrder, order) << control << ": " << CodeListHint(*CodeListChild(form, control));
    }
    // The result lists the scripts whose number changed, so a second run over numbers that already
    // fit returns none.
    EXPECT_TRUE(NumberCalculatedScripts(PascalControlScripts(*buffer)).empty());
}

// Three hints of different kinds: a script, an expression and plain text. The first two can be
// converted; the third must be left as it is.
class FormDesignerHintConversion : public ::testing::Test {
protected:
    void SetUp() override {
        buffer = TBuffer::CreateFromStream(
            {}, &form,
            CodeListStored(CodeListControl("Edit1", "TEdit", "'PascalScript:'#13#10'begin Result := 1; end;'") +
                   CodeListControl("Edit2", "TEdit", "'$EDIT1 * 2'") + CodeListControl("Label1", "TLabel", "'Jen n'#225'pov'#283'da'")));
    }
    // The buffer works on this form through a pointer. Members are destroyed in reverse order, so
    // declaring the form first keeps it alive until the buffer is gone.
    TComponentText form;
    std::unique_ptr<TBuffer> buffer;
};

TEST_F(FormDesignerHintConversion, OneScriptOneExpressionAndAPlainHintGiveTwoItems) {
    std::vector<THintConversion> entries = HintConversions(*buffer);
    ASSERT_EQ(entries.size(), 2u);
    // The mark chooses the kind of the new item and not whether the hint is converted: the checked
    // entry becomes a PAS script and the unchecked one a simple script, as the message below
    // counts them.
    EXPECT_TRUE(entries[0].Checked);
    EXPECT_FALSE(entries[1].Checked);
    // Set up before the dialog is opened, because AskHintConversion does not return until the
    // dialog is closed.
    test::OnModal([](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("clb");
        ASSERT_TRUE(list);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    ASSERT_TRUE(AskHintConversion(nullptr, entries));
    const TConversionCount count = ConvertHintScripts(*buffer, entries);
    EXPECT_EQ(ConversionMessage(count), "Bylo převedeno 1 PAS a 1 jednoduchých skriptů, proveďte kontrolu.");
    ASSERT_EQ(buffer->ScriptCount(), 2);
    // The PAS item keeps the control's spelling, "Edit1", while the simple one is named in upper
    // case, "EDIT2".
    EXPECT_EQ(buffer->Scripts(0)->FName, "Edit1");
    EXPECT_EQ(buffer->Scripts(0)->FKind, 1);
    EXPECT_EQ(buffer->Scripts(1)->FName, "EDIT2");
    EXPECT_EQ(buffer->Scripts(1)->FKind, 4);
    // The dependency comes from $EDIT1 in the expression, so it is worked out for converted items
    // too.
    EXPECT_EQ(buffer->Scripts(1)->FDependencies, std::vector<std::string>{"EDIT1"});
    EXPECT_EQ(CodeListHint(*CodeListChild(form, "Edit1")), "");
    EXPECT_EQ(CodeListHint(*CodeListChild(form, "Edit2")), "");
    EXPECT_EQ(CodeListHint(*CodeListChild(form, "Label1")), "Jen nápověda");
    // The converted hints were emptied and no longer count; what remains is the plain hint of
    // Label1.
    EXPECT_EQ(buffer->ControlScriptCount(), 1);

    TUserFormTemplate saved;
    // Reading the saved stream into a new template shows that both items are really written under
    // SCRIPTS and do not just exist in the buffer.
    saved.LoadFromStream(buffer->SaveToStream());
    const XmlNode scripts = saved.Root().child("SCRIPTS");
    ASSERT_TRUE(scripts);
    EXPECT_EQ(scripts.children().size(), 2u);
}

TEST_F(FormDesignerHintConversion, CancellingChangesNothing) {
    std::vector<THintConversion> entries = HintConversions(*buffer);
    // Like OnModal, this has to come before the call that opens the dialog.
    test::ClickOnModal("btnCancel");
    EXPECT_FALSE(AskHintConversion(nullptr, entries));
    EXPECT_EQ(buffer->ScriptCount(), 0);
    // All three hints still count here, the plain one of Label1 included.
    EXPECT_EQ(buffer->ControlScriptCount(), 3);
}

TEST(FormDesignerCodeList, UpdateConditions) {
    TComponentText form = ParseComponentText(
        "object F: TForm\r\n  object Panel1: TPanel\r\n    object zEdit: TEdit\r\n    end\r\n  end\r\n"
        "  object Memo1: TMemo\r\n  end\r\n  object Label1: TLabel\r\n  end\r\nend\r\n");
    // zEdit is found although it lies inside a panel, while the panel and the label are left out.
    // The names are in upper case and sorted, so MEMO1 comes first although zEdit stands earlier
    // in the form.
    EXPECT_EQ(ModifiedConditionNames(form), (std::vector<std::string>{"MEMO1", "ZEDIT"}));
    EXPECT_EQ(ModifiedCondition("MEMO1"), "<MEMO1>");
    EXPECT_EQ(ExistsCondition("UPDATE_0"), "[UPDATE_0]");
    struct TCase {
        const char* Condition;
        const char* XPath;
    };
    // The opening quote is what marks an XPath: without the closing quote the path is still read,
    // and a condition of another form gives an empty text.
    for (const TCase& c : {TCase{"\"//A/B\"", "//A/B"}, TCase{"\"//A", "//A"}, TCase{"<MEMO1>", ""}, TCase{"", ""}})
        EXPECT_EQ(XPathOfCondition(c.Condition), c.XPath) << c.Condition;
    EXPECT_EQ(XPathCondition("//A"), "\"//A\"");
}

}  // namespace
}  // namespace kx
