// What the answer of getClassFullName sets in a designed form.
#include <gtest/gtest.h>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/ufd_class_title.h"
#include "common/files/component_text.h"

namespace kx {
namespace {

// Runs ApplyClassFullName with three pairs of header name and caption, each on a buffer made
// afresh, and checks its returned flag, the special title, the header name and the caption it
// changes in place.
TEST(FormDesignerClassTitle, AFormWithoutANameTakesTheClassNameAndCaption) {
    struct TCase {
        std::string Name, Caption;
        bool NameSet;
        std::string NameAfter, CaptionAfter;
    };
    // The flag follows the name alone: Faktura with an empty caption gives false and the caption
    // stays empty, while an empty name is filled even beside the caption Moje okno.
    for (const TCase& c : {TCase{"", "", true, "Doklady Faktura", "Doklady Faktura"},
                           TCase{"", "Moje okno", true, "Doklady Faktura", "Moje okno"},
                           TCase{"Faktura", "", false, "Faktura", ""}}) {
        TComponentText form = ParseComponentText("object F: TForm\r\nend\r\n");
        TTemplateHeader header;
        header.Name = c.Name;
        auto buffer = TBuffer::CreateNew(header, &form, {});
        std::string caption = c.Caption;
        EXPECT_EQ(ApplyClassFullName(*buffer, "Doklady Faktura", caption), c.NameSet) << c.Name;
        EXPECT_EQ(buffer->GetSpecialTitle(), "Doklady Faktura");
        EXPECT_EQ(buffer->Header().Record().Name, c.NameAfter);
        EXPECT_EQ(caption, c.CaptionAfter);
    }
}

}  // namespace
}  // namespace kx
