// The class, property and relation editors show the texts of the language
// file from their creation on, the record fields' labels among them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>

#include <memory>
#include <string>

#include "client/ui/admin/schema/class_editor.h"
#include "client/ui/admin/schema/property_editor.h"
#include "client/ui/admin/schema/relation_editor.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

class SchemaEditorTexts : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
        UseCompiledFiles = false;
        LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
        ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
    }
    void TearDown() override { LanguageManager().ClearTexts(); }
};

// The labels as a new editor shows them.
struct TShownLabels {
    std::string Id, LastUpdate, Database, State;
};

template <class T>
TShownLabels LabelsOfNew() {
    auto editor = std::make_unique<T>();
    return {editor->lbRecGUIDCap->text().toStdString(), editor->lbLastUpdateCap->text().toStdString(),
            editor->lbDBGUIDCap->text().toStdString(), editor->cbStateFlag->text().toStdString()};
}

TEST_F(SchemaEditorTexts, NewEditorsShowTheLanguageFilesLabels) {
    const struct {
        const char* editor;
        TShownLabels shown;
    } editors[] = {{"class", LabelsOfNew<TfrmClass>()},
                   {"property", LabelsOfNew<TfrmProperty>()},
                   {"relation", LabelsOfNew<TfrmRelation>()}};
    for (const auto& e : editors) {
        SCOPED_TRACE(e.editor);
        EXPECT_EQ(e.shown.Id, "Identifikátor");
        EXPECT_EQ(e.shown.LastUpdate, "Poslední replikace");
        EXPECT_EQ(e.shown.Database, LangConst("STR_RPL_GUID_DB"));
        EXPECT_EQ(e.shown.State, LangConst("STR_STATE_FLAG"));
    }
}

// A refused save as the user reads it: the engine's message without the
// statement and its error code, or the sentence for an empty name.
TEST(SchemaSaveFailure, ReadsWithoutTheStatement) {
    const std::string refused =
        "rowsAffected 0/1, SQL error: INSERT INTO CLASSES(CLASS_ID,NAME) VALUES(101,:NAME)\\nvalidation error for "
        "column \"CLASSES\".\"NAME\", value \"*** null ***\"\\nError Code: 27";
    const struct {
        std::string text, column, sentence, readable;
    } cases[] = {
        {refused, "\"CLASSES\".\"NAME\"", "Název třídy nesmí být prázdný.", "Název třídy nesmí být prázdný."},
        {refused, "\"PROPERTIES\".\"NAME\"", "x", "validation error for column \"CLASSES\".\"NAME\", value \"*** null ***\""},
        {refused, "", "", "validation error for column \"CLASSES\".\"NAME\", value \"*** null ***\""},
        {"SQL error: UPDATE X\\nlock conflict\\ndeadlock\\nError Code: 5", "", "", "lock conflict\ndeadlock"},
        {"Access denied", "", "", "Access denied"},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadableSaveFailure(c.text, c.column, c.sentence), c.readable) << c.text;
}

}  // namespace
}  // namespace kx
