// The designer's script check: an empty script, a script naming the design
// form's controls, a misspelled name with its place, and a compile that
// fails without saying why.
#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

#include "client/ui/userforms/calc/ufd_syntax_check.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/ui/components/component_factory.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// If SetUp stops at its assert, the test body does not run, so the tests below can use edit
// without checking it again.
class ScriptCheck : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        InitClientFolders();
        edit = CreateFormComponent("TEdit", &design, "EDNAME");
        ASSERT_NE(edit, nullptr);
    }
    test::TestFolderRoots roots;
    QWidget design;
    QObject* edit = nullptr;
    std::vector<std::string> messages;
};

// The header line counts as a message, so a clean compile leaves a size of 1 and the first real
// message stands at index 1. The other tests count from there.
TEST_F(ScriptCheck, AnEmptyScriptIsFineWithTheHeaderLineOnly) {
    EXPECT_TRUE(CheckPascalScript({}, {}, messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], LangConst("STR_COMPILER_MESSAGES", "Zprávy kompilátoru:"));
}

TEST_F(ScriptCheck, AControlOfTheDesignFormIsKnownByItsName) {
    // The pair gives the script the name EDNAME for the object edit. The messages are printed on
    // failure, since they hold the compiler's reason.
    EXPECT_TRUE(CheckPascalScript({"begin", "  EDNAME.Text := 'Jan';", "end."}, {{"EDNAME", edit}}, messages))
        << ::testing::PrintToString(messages);
    EXPECT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
}

TEST_F(ScriptCheck, AMisspelledNameIsAnErrorAtItsPlace) {
    EXPECT_FALSE(CheckPascalScript({"begin", "  EDNAMX.Text := 'Jan';", "end."}, {{"EDNAME", edit}}, messages));
    ASSERT_GE(messages.size(), 2u);
    // rfind with position 0 tests the start of the text. The misspelled name is in the second
    // script line; the column after the colon is left open.
    EXPECT_EQ(messages[1].rfind("[Error] (2:", 0), 0u) << messages[1];
    EXPECT_NE(messages[1].find("): "), std::string::npos) << messages[1];
}

TEST_F(ScriptCheck, FormFunctionsAreKnown) {
    // No controls are passed, so sqlExec, Modified and log must be known to the checker itself.
    EXPECT_TRUE(CheckPascalScript({"var R: Integer; E: string;", "begin", "  sqlExec('x', R, E);",
                                   "  if Modified then log('m');", "end."},
                                  {}, messages))
        << ::testing::PrintToString(messages);
}

}  // namespace
}  // namespace kx
