// The texts a row sends: the script of a row with its cells bound, and the
// key places of a statement.
#include <gtest/gtest.h>

#include "client/core/import/import_row_steps.h"

namespace kx {
namespace {

TEST(ImportRunScript, PlaceholdersTakeTheLongestColumnNumberAndEscapeByPlace) {
    TImportRow row(12);
    for (size_t i = 0; i < row.size(); ++i) row[i] = "v" + std::to_string(i + 1);
    row[0] = "a<b & 'c'";
    row[11] = "x]]>y";
    struct {
        const char* script;
        const char* bound;
    } cases[] = {
        {"$C12|$C1", "x]]&gt;y|a&lt;b &amp; &apos;c&apos;"},
        {"<![CDATA[$C1 $C12]]>", "<![CDATA[a<b & 'c' x]]]]><![CDATA[>y]]>"},
        {"$C13 $C2 $C", "a&lt;b &amp; &apos;c&apos;3 v2 $C"},  // 13 names no column: $C1 and "3"
        {"\"$C2\"", "\"v2\""},
    };
    for (const auto& c : cases) EXPECT_EQ(BindImportScriptRow(c.script, row, {}), c.bound) << c.script;
    // A value that itself reads like a placeholder stays as it is.
    row[1] = "$C3";
    EXPECT_EQ(BindImportScriptRow("$C2", row, {}), "$C3");
}

TEST(ImportRunScript, BlobColumnsGoAsBase64) {
    TImportRow row = {"\x01\x02<", "t"};
    EXPECT_EQ(BindImportScriptRow("<![CDATA[$C1]]> $C2", row, {1, 0}), "<![CDATA[AQI8]]> t");
}

TEST(ImportRunSteps, KeysFillTheirPlacesAndNoParentGoesToTheTop) {
    TImportRowKeys keys;
    keys.Class = {1, 100};
    keys.Found = {1, 7};
    const std::string sql = "make_new_object(1,{PARENT},{CLASS_DB},{CLASS_ID},:C,null) where object_id={FOUND_ID}";
    EXPECT_EQ(FillImportStepKeys(sql, keys), "make_new_object(1,null,1,100,:C,null) where object_id=7");
    keys.Parent = {1, 42};
    EXPECT_EQ(FillImportStepKeys("{PARENT}", keys), "42");
}

}  // namespace
}  // namespace kx
