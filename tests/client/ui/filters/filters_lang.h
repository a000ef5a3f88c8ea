#pragma once
// The Czech language file of the client, loaded for the filter tests, and
// a filter document made of condition items.
#include <gtest/gtest.h>

#include <string>

#include "common/language/language_manager.h"
#include "common/templates/filters/filter_template.h"
#include "support/qt/qt_wait.h"
#include "support/test_paths.h"

namespace kx::test {

inline void LoadCzechTexts() {
    QtApp();
    const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
    LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
    ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
}

inline TConditionItemField Field(uint8_t kind, const std::string& tag, const std::string& text = {},
                                 const std::string& key = {}, uint8_t storedAs = 0) {
    TConditionItemField f;
    f.Kind = kind;
    f.Tag = tag;
    f.Text = text;
    f.Key = key;
    f.StoredAs = storedAs;
    return f;
}

// A name condition with the operator code and input values.
inline TConditionItem NameCondition(const std::string& op, std::initializer_list<std::string> inputs) {
    TConditionItem item;
    item.Kind = cikCondition;
    item.Tag = "OBJECT_NAME";
    item.Fields.push_back(Field(cfkOperator, "OPERATOR", "", op));
    for (const std::string& v : inputs) item.Fields.push_back(Field(cfkInput, "INPUT", v));
    return item;
}

inline TConditionItem Connective(uint8_t kind) {
    TConditionItem item;
    item.Kind = kind;
    return item;
}

}  // namespace kx::test
