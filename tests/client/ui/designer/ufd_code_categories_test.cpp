// The code tree's categories: captions and order.
#include <gtest/gtest.h>

#include "client/ui/designer/ufd_code_categories.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

// Checks the caption of seven category kinds and of one number without a caption of its own, then
// the list of categories the code tree shows.
TEST(FormDesignerCodeCategories, EachKindHasItsCaptionAndOthersTheirNumber) {
    struct TCase {
        int Kind;
        const char* Key;
        std::string Default;
    };
    // The expected text goes through LangConst with the same key and default, so the check does
    // not depend on which language texts are loaded.
    for (const TCase& c : {TCase{cckSelects, "STR_SQLSELECT", "SQL selekty"},
                           TCase{cckUpdates, "STR_SQLUPDATE", "SQL updaty"},
                           TCase{cckHintScripts, "STR_SCRIPT", "Skripty PAS v Hint"},
                           TCase{cckPasScripts, "STR_PASSCRIPT", "PAS skripty"},
                           TCase{cckSimpleScripts, "STR_SIMPLESCRIPT", "Jednoduché skripty"},
                           TCase{cckEventScripts, "STR_EVENTSCRIPT", "Skripty událostí"},
                           TCase{cckOtherScripts, "STR_OTHER", "Ostatní - j.skripty a Hint"}})
        EXPECT_EQ(CodeCategoryCaption(c.Kind), LangConst(c.Key, c.Default)) << c.Kind;
    EXPECT_EQ(CodeCategoryCaption(9), LangConst("STR_CATHEGORY", "Kategorie") + " 9");
    // Five of the seven kinds are listed. Hint scripts and other scripts have captions but no
    // place here, and the vector comparison fixes the order too.
    EXPECT_EQ(CodeTreeCategories(), (std::vector<int>{cckSelects, cckUpdates, cckEventScripts, cckPasScripts,
                                                      cckSimpleScripts}));
}

}  // namespace
}  // namespace kx
