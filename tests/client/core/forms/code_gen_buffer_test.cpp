// The designer's code generation buffer: opening a stored form into entries,
// editing them and saving every part back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/forms/code_gen_buffer.h"
#include "common/xml/xml_utils.h"

namespace kx {
namespace {

// Edit1's hint starts with a language line and an order comment, while Edit2's is a plain
// expression. Button1 has no hint, so only the two edits give control scripts.
const char* kDefinition =
    "object Card: TForm\r\n"
    "  Caption = 'Karta'\r\n"
    "  object Edit1: TEdit\r\n"
    "    Hint = 'PascalScript:'#13#10'// ORDER 2'#13#10'begin Result := $PRICE; end;'\r\n"
    "  end\r\n"
    "  object Edit2: TEdit\r\n"
    "    Hint = 'total $PRICE'\r\n"
    "  end\r\n"
    "  object Button1: TButton\r\n"
    "  end\r\n"
    "end\r\n";

// GONE and MISSING name controls that the definition does not have, to test that such entries are
// dropped on opening. MAIN comes first here although saving puts it last, and the select starts
// with two blanks that opening trims.
std::string StoredForm() {
    return std::string("<FORM name=\"Card\" special=\"OBJFORM_CZ_5_17\" special_title=\"Zakázka\">"
                       "<MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[") +
           kDefinition +
           "]]></MAIN>"
           "<SCRIPTS><PASS name=\"calc\" order=\"1\"><![CDATA[PascalScript:\r\n{ORDER 1} x\r\nbegin end;]]></PASS>"
           "<SIMPLE name=\"sum\" kind=\"num\"><![CDATA[$A+$B]]></SIMPLE></SCRIPTS>"
           "<EVENTS><BUTTON1 event=\"onclick\" command=\"PascalScript\" alias=\"\"><![CDATA[ShowMessage('x');]]>"
           "</BUTTON1><GONE event=\"onclick\" command=\"7\"/></EVENTS>"
           "<MAPPING><EDIT1 kind=\"specific\" source=\"PROPERTY.VALUE\" key_db=\"1\" key_id=\"2\" is_array=\"1\" "
           "custom=\"c\" not-exists=\"1\" def-null=\"1\" right=\"n-upd\" reg_type_id=\"4\"/>"
           "<MISSING source=\"OBJECT.NAME\"/></MAPPING>"
           "<SELECT_SQL name=\"list\"><![CDATA[  select 1 from RDB$DATABASE]]></SELECT_SQL>"
           "<UPDATE_SQL on=\"save\"><![CDATA[update A set B = 1]]></UPDATE_SQL>"
           "</FORM>";
}

TTemplateStorage Storage() {
    TTemplateStorage storage;
    storage.Location = "card.ifm";
    storage.User = "ADMIN";
    return storage;
}

// Gives the names of the root's children in document order, so a test can compare the order of the
// parts without their content.
std::vector<std::string> RootChildren(const std::string& document) {
    const XmlDocument doc = LoadXMLDocumentFromStream(document);
    std::vector<std::string> names;
    for (const XmlNode& child : doc.root().children()) names.push_back(child.name());
    return names;
}

TEST(CodeGenBuffer, OpensEveryPart) {
    TComponentText form;
    // The form is filled from the MAIN part, and the buffer goes on working with it. Declared
    // first, it outlives the buffer.
    auto buffer = TBuffer::CreateFromStream(Storage(), &form, StoredForm());
    EXPECT_EQ(form.Name, "Card");
    ASSERT_EQ(buffer->SelectCount(), 1);
    EXPECT_EQ(buffer->Selects(0)->FName, "list");
    EXPECT_EQ(buffer->Selects(0)->GetText(), "select 1 from RDB$DATABASE");
    ASSERT_EQ(buffer->UpdateCount(), 1);
    EXPECT_EQ(buffer->Updates(0)->FCondition, "save");
    // An index past the end gives null instead of raising.
    EXPECT_EQ(buffer->Selects(5), nullptr);
    // Two mappings and two events are stored, but MISSING and GONE have no control in the form, so
    // one of each remains.
    EXPECT_EQ(buffer->MappingCount(), 1);
    EXPECT_EQ(buffer->EventDataCount(), 1);
    ASSERT_EQ(buffer->ControlScriptCount(), 2);
    TControlScript* pascal = buffer->ControlScripts(0);
    EXPECT_EQ(pascal->FLanguage, kLanguagePascal);
    // The line with the language is taken off the hint and kept in FLanguage; saving puts it back.
    // The order comment stays in the text and is also read into FOrder.
    EXPECT_EQ(pascal->GetText(), "// ORDER 2\r\nbegin Result := $PRICE; end;");
    EXPECT_EQ(pascal->FOrder, 2);
    EXPECT_EQ(buffer->ControlScripts(1)->FLanguage, 0);
    EXPECT_TRUE(buffer->HasHintCalculations());
    TScript* script = nullptr;
    ASSERT_TRUE(buffer->FindScript("sum", script));
    // The attribute kind="num" is read as 2. A stored script without a language line gets language
    // 1, whereas the plain hint above has 0.
    EXPECT_EQ(script->FKind, 2);
    EXPECT_EQ(script->FLanguage, 1);
    TEventExtraData* event = buffer->EventData(0);
    EXPECT_EQ(event->FLanguage, kLanguagePascal);
    EXPECT_EQ(event->GetText(), "ShowMessage('x');");
    // OBJFORM_CZ_5_17 is split at the underscores into the kind OBJFORM, the language CZ and the
    // class key 5, 17.
    EXPECT_EQ(buffer->Header().GetSpecialKind(), "OBJFORM");
    EXPECT_EQ(buffer->Header().Record().LangID, "CZ");
    // The extra parentheses are needed: the preprocessor does not see braces as grouping and would
    // split the macro's arguments at the comma.
    EXPECT_EQ(buffer->GetClassKey(), (TRPL_KEY{5, 17}));
    EXPECT_EQ(buffer->GetSpecialTitle(), "Zakázka");
}

TEST(CodeGenBuffer, SavesEveryPartInOrder) {
    TComponentText form;
    auto buffer = TBuffer::CreateFromStream(Storage(), &form, StoredForm());
    buffer->Selects(0)->SetName("renamed");
    buffer->Selects(0)->SetText("select 2 from RDB$DATABASE");
    buffer->Updates(0)->SetCondition("");
    // Edit2 has no stored mapping, so asking for one creates it. With an object but no field it
    // must not reach the saved form.
    TMapping* empty = buffer->GetMapping(&form.Children[1]);
    empty->FSourceObject = "OBJECT";  // no field: not written
    const std::string saved = buffer->SaveToStream();
    // Saving writes the parts in its own fixed order, whatever their order was in the stored form.
    EXPECT_EQ(RootChildren(saved),
              (std::vector<std::string>{"SELECT_SQL", "UPDATE_SQL", "SCRIPTS", "MAPPING", "EVENTS", "MAIN"}));

    TUserFormTemplate tpl;
    tpl.LoadFromStream(saved);
    TUserFormSelectSQL select;
    tpl.FirstSelectSQL(select);
    EXPECT_EQ(select.Name, "renamed");
    EXPECT_EQ(select.SQL, "select 2 from RDB$DATABASE");
    // Setting the condition to an empty text removes the attribute instead of writing it empty.
    EXPECT_FALSE(tpl.Root().child("UPDATE_SQL").hasAttr("on"));
    const XmlNode edit1 = tpl.GetMappingElement("EDIT1");
    EXPECT_EQ(edit1.attr("is_array"), "1");
    EXPECT_EQ(edit1.attr("custom"), "c");
    // These attributes are in the stored form but are not written again, unlike is_array and
    // custom.
    for (const char* gone : {"not-exists", "def-null", "right", "reg_type_id"}) EXPECT_FALSE(edit1.hasAttr(gone)) << gone;
    EXPECT_FALSE(tpl.GetMappingElement("EDIT2"));
    EXPECT_EQ(tpl.Root().attr("special"), "OBJFORM_CZ_5_17");
    EXPECT_EQ(tpl.Root().attr("location"), "card.ifm");
    TUserFormEventExtraData event;
    tpl.FindEvent("Button1", "onclick", event);
    EXPECT_TRUE(event.ParamsInCDATA);
    // The language of an event's script goes back into the command, and the script's text into
    // CDATA.
    EXPECT_EQ(event.Command, "PascalScript");
    std::string definition;
    tpl.GetFormDefinition(definition);
    const TComponentText written = ParseComponentText(definition);
    // The stored definition does not set BorderIcons; saving adds it.
    EXPECT_EQ(written.FindProperty("BorderIcons")->Value.AsText(), "[biSystemMenu,biMinimize,biMaximize]");
    EXPECT_EQ(written.Children[0].FindProperty("Hint")->Value.text,
              "PascalScript:\r\n// ORDER 2\r\nbegin Result := $PRICE; end;");
    EXPECT_EQ(written.Children[1].FindProperty("Hint")->Value.text, "total $PRICE");
}

// The first save may differ from the stored form, since parts are reordered and orphans dropped.
// From then on the text must stay the same, so the first save is the measure for the later ones.
TEST(CodeGenBuffer, AnUnchangedFormSavesTheSame) {
    TComponentText form;
    const std::string first = TBuffer::CreateFromStream(Storage(), &form, StoredForm())->SaveToStream();
    std::string saved = first;
    // Each round opens the output of the round before, so a change that grows with every save,
    // such as an added line break, cannot go unnoticed.
    for (int round = 2; round <= 3; ++round) {
        TComponentText reopened;
        saved = TBuffer::CreateFromStream(Storage(), &reopened, saved)->SaveToStream();
        EXPECT_EQ(saved, first) << "save " << round;
    }
    // Indented throughout: every part on a line of its own, two blanks a
    // level, and no blank lines.
    EXPECT_EQ(saved.find("\n\n"), std::string::npos) << saved;
    for (const char* part : {"\n  <SELECT_SQL ", "\n  <UPDATE_SQL ", "\n  <SCRIPTS>\n    <PASS ",
                             "\n  <MAPPING>\n    <EDIT1 ", "\n  <EVENTS>\n    <BUTTON1 ", "\n  <MAIN "})
        EXPECT_NE(saved.find(part), std::string::npos) << part << saved;
}

TEST(CodeGenBuffer, ScriptOrderComments) {
    // Each case gives the text, the order it is loaded with, the new order and the text expected
    // after the change.
    struct Case {
        std::string text;
        int order, newOrder;
        std::string result;
    } cases[] = {
        {"$A+$B", -1, 3, "//ORDER 3\r\n$A+$B"},
        {"PascalScript:\r\n{ORDER 1} x\r\nbegin end;", 1, 7, "PascalScript:\r\n{ORDER 7} x\r\nbegin end;\r\n"},
        {"// ORDER 2 rest\r\nbegin // ORDER 9 x", 2, 4, "// ORDER 4 rest\r\nbegin // ORDER 9 x\r\n"},
    };
    // Without an order comment a new first line is added. With one, only the number changes:
    // {ORDER 1} x becomes {ORDER 7} x, still below the language line. Only the leading comment
    // counts, so the later ORDER 9 stays. The rewritten texts also gain a line break at the end.
    for (const Case& c : cases) {
        TScript script;
        script.Assign({XmlNode(), "s", 1, c.order, c.text, ""});
        script.SetOrder(c.newOrder);
        EXPECT_EQ(script.GetText(), c.result);
        EXPECT_EQ(script.FOrder, c.newOrder);
    }
}

TEST(CodeGenBuffer, NewFormsHeadersAndEntries) {
    TComponentText form = ParseComponentText("object F: TForm\r\n  object E: TEdit\r\n  end\r\nend\r\n");
    TTemplateHeader header;
    header.Name = "a.b/c\\d";
    header.Special = "OBJFORM_CZ_0_0";
    TTemplateStorage storage = Storage();
    storage.AsNew = true;
    auto buffer = TBuffer::CreateNew(header, &form, storage);
    EXPECT_TRUE(buffer->Template().Root().child("SCRIPTS"));
    buffer->Header().SetName("x.y/z\\w");
    // Dots, slashes and backslashes are removed from the name, not replaced, so x.y/z\w becomes
    // xyzw.
    EXPECT_EQ(buffer->Header().Record().Name, "xyzw");
    buffer->SetClassKey({3, 4});
    // Only the two numbers change; the kind and the language are kept from the header.
    EXPECT_EQ(buffer->Header().Record().Special, "OBJFORM_CZ_3_4");
    buffer->SetClassKey({0, 0});
    // The key 0, 0 clears the whole text instead of writing OBJFORM_CZ_0_0.
    EXPECT_EQ(buffer->Header().Record().Special, "");
    buffer->SetClassKey({3, 4});

    // This points into the form's own children and may be used only until they are cleared below.
    TComponentText* edit = &form.Children[0];
    TControlScript* hint = buffer->AddControlScript(edit);
    hint->SetLanguage(kLanguagePascal);
    hint->SetText("begin end;");
    TEventExtraData* click = buffer->GetEventData(edit);
    click->FCommand = "12";
    // Two lines, to show that the line break between parameters survives saving and loading.
    click->FParams = "a=1\r\nb=2";
    TMapping* map = buffer->GetMapping(edit);
    map->FSourceObject = "OBJECT";
    map->FSourceField = "NAME";
    buffer->AddScript("calc", 3)->SetText("$E*2");
    buffer->AddSelect()->SetName("s1");
    buffer->AddSelect()->SetName("s2");
    // A shift of -1 moves the entry one place towards the start, so s2 now comes before s1.
    buffer->MoveSelectBy(buffer->Selects(1), -1);
    EXPECT_EQ(buffer->Selects(0)->FName, "s2");
    const std::string saved = buffer->SaveToStream();
    // Saving also changes the caller's form: the script is written into the control's hint with
    // its language line in front.
    EXPECT_EQ(edit->FindProperty("Hint")->Value.text, "PascalScript:\r\nbegin end;");
    TUserFormTemplate tpl;
    tpl.LoadFromStream(saved);
    TUserFormEventExtraData event;
    tpl.FindEvent("E", "onclick", event);
    EXPECT_EQ(event.Params, "a=1\r\nb=2");
    TScriptData data;
    ASSERT_TRUE(tpl.FirstScript(data));
    // Nobody set this. It comes from the script's text, where $E*2 refers to the control E.
    EXPECT_EQ(data.Depends, "E");

    // Without its control, everything that hangs on E is an orphan, so DropOrphans must remove the
    // script, the mapping and the event together.
    form.Children.clear();
    buffer->DropOrphans();
    EXPECT_EQ(buffer->ControlScriptCount(), 0);
    EXPECT_EQ(buffer->MappingCount(), 0);
    EXPECT_EQ(buffer->EventDataCount(), 0);
}

TEST(CodeGenBuffer, EditorStateAndBadStreams) {
    struct Editor : ICodeEditor {
        std::string text = "edited";
        int start = 2, end = 4;
        std::string GetText() const override { return text; }
        void SetText(const std::string& t) override { text = t; }
        int SelStart() const override { return start; }
        int SelEnd() const override { return end; }
        void SetSelection(int s, int e) override { start = s, end = e; }
    } editor;
    TSQLSelect select;
    select.StoreEditorState(editor);
    // The select was empty before, and taking over the editor's text marks it as modified.
    EXPECT_TRUE(select.FModified);
    EXPECT_EQ(select.FSelEnd, 4);
    Editor other;
    // Cleared so that the text found below can only have come from the select.
    other.text.clear();
    select.RestoreEditorState(other);
    EXPECT_EQ(other.text, "edited");
    EXPECT_EQ(other.start, 2);

    TComponentText form;
    // The message is checked as well as the type, hence try and catch. ADD_FAILURE is reached only
    // if nothing was raised.
    try {
        TBuffer::CreateFromStream(Storage(), &form, "<FORM/>");
        ADD_FAILURE();
    } catch (const ETemplateError& e) {
        EXPECT_STREQ(e.what(), "Main part of template is not defined.");
    }
    // XML that cannot be read must surface as the same template error, so callers have one type to
    // catch.
    EXPECT_THROW(TBuffer::CreateFromStream(Storage(), &form, "<FORM><MAIN>"), ETemplateError);
}

}  // namespace
}  // namespace kx
