// The inspector's texts from a language's file, and the palette's buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "client/ui/designer/ufd_inspector_texts.h"
#include "client/ui/designer/ufd_palette.h"
#include "client/ui/designer/ufd_type_codes.h"
#include "common/files/folders.h"

namespace kx {
namespace {

// Parses inspector texts from a string and from a file, and checks the palette's button table. A
// line's name before the equals sign becomes a property, or a value when it starts with a dot, and
// lookups ignore case. Unknown names give an empty text, so callers need no separate check.
TEST(FormDesignerInspectorTexts, NamesAndDottedValuesCompareInUpperCase) {
    const TInspectorTexts texts = ParseInspectorTexts(
        "; comment=skipped\r\nCaption=Popisek\n  Left = Vlevo\n=no name\n.TRUE=Ano\n.false=Ne\n.alClient=Vyplnit\n"
        ".=nothing\nWidth\nHint=a=b\n");
    struct TCase {
        std::string Name, Property, Value;
    };
    // Blanks around a name are dropped but those after the equals sign stay, so Left gives Vlevo
    // with a leading space. The text runs from the first equals sign, which is why Hint gives a=b.
    for (const TCase& c : {TCase{"caption", "Popisek", ""}, TCase{"LEFT", " Vlevo", ""}, TCase{"True", "", "Ano"},
                           TCase{"FALSE", "", "Ne"}, TCase{"ALCLIENT", "", "Vyplnit"}, TCase{"Width", "", ""},
                           TCase{"Hint", "a=b", ""}, TCase{"; comment", "", ""}, TCase{"Top", "", ""}}) {
        EXPECT_EQ(texts.PropertyText(c.Name), c.Property) << c.Name;
        EXPECT_EQ(texts.ValueText(c.Name), c.Value) << c.Name;
    }
    // Width has no equals sign and still counts as a property with an empty text. The lines
    // without a name, with or without a dot, are counted nowhere.
    EXPECT_EQ(texts.Properties.size(), 4u);  // Caption, Left, Width, Hint
    EXPECT_EQ(texts.Values.size(), 3u);
}

TEST(FormDesignerInspectorTexts, AFileOfTheLanguageIsReadAndAMissingOneGivesNone) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ufd_inspector_texts_test";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "UFDesign_CZ.cfg").string();
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before it is read. Byte E8 must come back as the UTF-8 letter č.
    std::ofstream(file, std::ios::binary) << "Caption=Popis\xe8\r\n.TRUE=Ano\r\n";  // windows-1250
    const TInspectorTexts texts = LoadInspectorTexts(file);
    EXPECT_EQ(texts.PropertyText("Caption"), "Popisč");
    EXPECT_EQ(texts.ValueText("true"), "Ano");
    EXPECT_TRUE(LoadInspectorTexts((dir / "none.cfg").string()).Properties.empty());
    std::filesystem::remove_all(dir);
    EXPECT_EQ(InspectorTextsFileName("EN"), GetAppRootFolder() + "Langs/UFDesign_EN.cfg");
    // The installed files of both languages read.
    for (const char* lang : {"CZ", "EN"})
        EXPECT_FALSE(LoadInspectorTexts(InspectorTextsFileName(lang)).Values.empty()) << lang;
}

TEST(FormDesignerPalette, EachButtonInsertsAClassOfItsTypeCodeOnce) {
    const std::vector<TDesignPaletteButton>& buttons = DesignPaletteButtons();
    ASSERT_EQ(buttons.size(), 31u);
    EXPECT_EQ(buttons.front().Name, "tbTLabel");
    EXPECT_EQ(buttons[4].TypeCode, 25);
    EXPECT_EQ(buttons.back().TypeCode, 34);
    std::set<int> codes;
    for (const TDesignPaletteButton& b : buttons) {
        // Insert reports false for a code already in the set, so two buttons with one type code
        // fail here.
        EXPECT_TRUE(codes.insert(b.TypeCode).second) << b.Name;
        EXPECT_GE(b.TypeCode, 1) << b.Name;
        EXPECT_LE(b.TypeCode, 34) << b.Name;
    }
}

}  // namespace
}  // namespace kx
