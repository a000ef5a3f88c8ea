// The template header grid's rows over a real code generation buffer.
#include <gtest/gtest.h>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/ufd_header_rows.h"
#include "common/files/component_text.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

// Builds a code generation buffer with a known header, storage, class key and title, and reads and
// writes it through the header grid's row functions. A row number selects the part of the header,
// and the language list turns codes such as CZ into the names shown and back again. Tests write
// with SetHeaderRowText and then look both at the shown value and at the header record, since the
// two may differ.
class FormDesignerHeaderRows : public ::testing::Test {
protected:
    void SetUp() override {
        form = ParseComponentText("object F: TForm\r\nend\r\n");
        TTemplateHeader header;
        header.Name = "Faktura";
        header.Cathegory = "Obchod";
        header.Version = "1.0";
        header.LangID = "CZ";
        // The special text starts with the key 0_0. The class key 3, 4 set further down is what
        // the language test later finds in OBJFORM_EN_3_4.
        header.Special = "OBJFORM_CZ_0_0";
        TTemplateStorage storage;
        storage.Location = "faktura";
        buffer = TBuffer::CreateNew(header, &form, storage);
        buffer->Header().SetSpecialKind("OBJFORM");
        buffer->SetClassKey({3, 4});
        buffer->SetSpecialTitle("Doklady\\Faktura");
    }
    std::string Value(int row) { return HeaderRowValue(*buffer, row, languages); }

    // Declared before the buffer, which is created with its address, so the form is destroyed
    // after the buffer.
    TComponentText form;
    std::unique_ptr<TBuffer> buffer;
    const TLanguageNames languages = {{"CZ", "Čeština"}, {"EN", "English"}};
};

TEST_F(FormDesignerHeaderRows, EachRowShowsItsPartOfTheHeader) {
    struct TCase {
        int Row;
        std::string Value;
        THeaderEditor Editor;
    };
    // Two rows do not show the stored text as it is: the special row gives just the kind OBJFORM,
    // and the location faktura is shown with its extension as faktura.ifm.
    for (const TCase& c : {TCase{hrClass, "Doklady\\Faktura", THeaderEditor::ClassButton},
                           TCase{hrName, "Faktura", THeaderEditor::Text},
                           TCase{hrCathegory, "Obchod", THeaderEditor::Text},
                           TCase{hrDescription, "", THeaderEditor::Text},
                           TCase{hrLanguage, "Čeština", THeaderEditor::LanguageList},
                           TCase{hrVersion, "1.0", THeaderEditor::Text},
                           TCase{hrSpecial, "OBJFORM", THeaderEditor::SpecialList},
                           TCase{hrLocation, "faktura.ifm", THeaderEditor::None}}) {
        EXPECT_EQ(Value(c.Row), c.Value) << c.Row;
        EXPECT_EQ(HeaderRowEditor(c.Row), c.Editor) << c.Row;
        EXPECT_FALSE(HeaderRowCaption(c.Row).empty()) << c.Row;
    }
    EXPECT_EQ(HeaderRowCaption(hrSpecial), "Special");
    EXPECT_EQ(HeaderRowCaption(hrClass), LangConst("STR_UFD_CLASS", "Třída"));
    EXPECT_TRUE(HeaderRowIsEmphasised(hrClass));
    EXPECT_TRUE(HeaderRowIsEmphasised(hrName));
    EXPECT_FALSE(HeaderRowIsEmphasised(hrCathegory));
    EXPECT_EQ(HeaderRowChoices(hrSpecial, languages), (std::vector<std::string>{"OBJFORM", "OBJACT"}));
    EXPECT_EQ(HeaderRowChoices(hrLanguage, languages), (std::vector<std::string>{"Čeština", "English"}));
    EXPECT_TRUE(HeaderRowChoices(hrName, languages).empty());
}

TEST_F(FormDesignerHeaderRows, AnotherLanguageGoesIntoTheHeaderAndItsSpecial) {
    // The row takes the language's shown name, but the record keeps its code, and the special text
    // is rebuilt from kind, code and class key.
    EXPECT_TRUE(SetHeaderRowText(*buffer, hrLanguage, "English", languages));
    EXPECT_EQ(buffer->Header().Record().LangID, "EN");
    EXPECT_EQ(buffer->Header().Record().Special, "OBJFORM_EN_3_4");
    EXPECT_EQ(Value(hrLanguage), "English");
    // A name not listed gives the current language.
    EXPECT_TRUE(SetHeaderRowText(*buffer, hrLanguage, "Klingon", languages));
    EXPECT_EQ(buffer->Header().Record().LangID, LanguageManager().GetLangID());
    EXPECT_TRUE(SetHeaderRowText(*buffer, hrSpecial, "OBJACT", languages));
    // A match at position 0 makes this a prefix check. The rest holds the current language's code,
    // which the test does not fix.
    EXPECT_EQ(buffer->Header().Record().Special.rfind("OBJACT_", 0), 0u);
}

TEST_F(FormDesignerHeaderRows, TheClassRowOnlyClearsAndTheTextRowsSetTheirPart) {
    // A class cannot be typed in: any text but the empty one is refused and the old title stays.
    // Empty text clears the key, the title and the special text together.
    EXPECT_FALSE(SetHeaderRowText(*buffer, hrClass, "Jiná třída", languages));
    EXPECT_EQ(Value(hrClass), "Doklady\\Faktura");
    EXPECT_TRUE(SetHeaderRowText(*buffer, hrClass, "", languages));
    EXPECT_TRUE(buffer->GetClassKey().IsEmpty());
    EXPECT_EQ(Value(hrClass), "");
    EXPECT_EQ(buffer->Header().Record().Special, "");
    struct TCase {
        int Row;
        std::string Text, Shown;
    };
    // The name loses its dot and slash, so Faktura.v2/a is shown as Fakturav2a, while the other
    // three rows keep their text unchanged.
    for (const TCase& c : {TCase{hrName, "Faktura.v2/a", "Fakturav2a"}, TCase{hrCathegory, "Sklad", "Sklad"},
                           TCase{hrDescription, "Vydaná faktura", "Vydaná faktura"}, TCase{hrVersion, "2", "2"}}) {
        EXPECT_TRUE(SetHeaderRowText(*buffer, c.Row, c.Text, languages)) << c.Row;
        EXPECT_EQ(Value(c.Row), c.Shown) << c.Row;
    }
    EXPECT_FALSE(SetHeaderRowText(*buffer, hrLocation, "jinam", languages));
    EXPECT_EQ(Value(hrLocation), "faktura.ifm");
}

}  // namespace
}  // namespace kx
