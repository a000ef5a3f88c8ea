// The open-with hint names the program of the first open-with entry.
#include <gtest/gtest.h>

#include "client/ui/documents/doc_frame_hint.h"

namespace kx {
namespace {

// Checks that OpenWithHintFor puts the program name in parentheses at the end of the first line:
// "Otevřít\r\nDruhý\nTřetí" keeps its whole "\r\n" after the name, while an empty program leaves
// the hint unchanged.
TEST(DocFrame, OpenWithHintNamesTheProgramBeforeTheFirstLineBreak) {
    struct Case {
        const char *hint, *program, *expected;
    };
    const Case cases[] = {
        {"Otevřít v programu", "Okular", "Otevřít v programu (Okular)"},
        {"Otevřít\nDruhý řádek", "Okular", "Otevřít (Okular)\nDruhý řádek"},
        {"Otevřít\r\nDruhý\nTřetí", "LibreOffice Writer", "Otevřít (LibreOffice Writer)\r\nDruhý\nTřetí"},
        {"Otevřít", "", "Otevřít"},
        {"", "Okular", " (Okular)"},
    };
    for (const Case& c : cases) EXPECT_EQ(OpenWithHintFor(c.hint, c.program), c.expected) << c.hint;
}

}  // namespace
}  // namespace kx
