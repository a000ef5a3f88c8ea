// Header and storage routines and the parameter texts that name a template.
#include <gtest/gtest.h>

#include "common/templates/template_header.h"
#include "common/text/param_list.h"

namespace kx {
namespace {

TEST(TemplateHeader, ReadOnlyAndSameStorage) {
    // -4 in two's complement and 12 both have bits 4 and 8 set, while 3 and 0 have neither, so
    // small flags such as 1 and 2 don't make a template read-only.
    for (auto [attr, readOnly] : {std::pair{-4, true}, {12, true}, {3, false}, {0, false}}) {
        TTemplateStorage s;
        s.Attr = attr;
        EXPECT_EQ(IsReadOnlyTemplate(s), readOnly) << attr;
    }
    // The two differ in Attr alone, so the match below shows that Attr takes no part in the
    // comparison.
    TTemplateStorage a{.Location = "X", .User = "u", .Attr = 1}, b{.Location = "X", .User = "u", .Attr = 2};
    EXPECT_TRUE(SameTemplateStorage(a, b));
    // User is compared with case: "u" and "U" are different storages.
    b.User = "U";
    EXPECT_FALSE(SameTemplateStorage(a, b));
    a.LastUpdate = "stamp";
    a.Key = {1, 2};
    // With false the key is emptied but the location and the update stamp survive; only true
    // clears the location too.
    ClearTemplateStorage(a, false);
    EXPECT_EQ(a.Location, "X");
    EXPECT_EQ(a.LastUpdate, "stamp");
    EXPECT_TRUE(a.Key.IsEmpty());
    ClearTemplateStorage(a, true);
    EXPECT_EQ(a.Location, "");
}

TEST(TemplateHeader, BuildTemplateParams) {
    TTemplateStorage s{.Location = "Sales\\Q", .User = ""};
    // A negative id leaves SOL_ID out, while 0 is written. An empty user still gets its pair.
    EXPECT_EQ(BuildTemplateParams(s, tkQuery, -1), "\"location=Sales\\Q\",extension=qry,\"user=\"");
    EXPECT_EQ(BuildTemplateParams(s, tkReport, 0), "SOL_ID=0,\"location=Sales\\Q\",extension=rpt,\"user=\"");
    EXPECT_EQ(BuildTemplateParamsEx("A", "b", tkGraph, 5), "SOL_ID=5,\"location=A\",extension=gph,\"user=b\"");
}

// A quote or comma in location or user stays inside its pair.
TEST(TemplateHeader, QuotesAndCommasNeverAddPairs) {
    const TTemplateStorage s{.AsNew = true, .Location = "a\",extension=dll,\"x", .User = "u\",SOL_ID=99,b=\"",
                             .Attr = 4, .Key = {7, 8}};
    const StringList built = ParseParamsText(BuildTemplateParams(s, tkReport, 3));
    // SOL_ID, location, extension and user. An unescaped quote in the location would end its pair
    // early and let extension=dll in as a pair of its own.
    ASSERT_EQ(built.size(), 4u);
    EXPECT_EQ(ParamValue(built, "location"), s.Location);
    EXPECT_EQ(ParamValue(built, "user"), s.User);
    EXPECT_EQ(ParamValue(built, "extension"), "rpt");
    EXPECT_EQ(ParamValue(built, "SOL_ID"), "3");

    const std::string text = StorageToParams(s, true);
    EXPECT_EQ(ParseParamsText(text).size(), 7u) << text;
    TTemplateStorage back;
    back.LastUpdate = "kept";
    ParamsToStorage(text, back);
    EXPECT_TRUE(back.AsNew);
    EXPECT_EQ(back.Location, s.Location);
    EXPECT_EQ(back.User, s.User);
    EXPECT_EQ(back.Attr, 4);
    EXPECT_EQ(back.Key, (TRPL_KEY{7, 8}));
    // SOL_ID carries the first half of the key {7, 8}.
    EXPECT_EQ(ParamValue(ParseParamsText(StorageToParams(s, false)), "SOL_ID"), "7");
    EXPECT_EQ(StorageToParams(TTemplateStorage{.Location = "L"}, false), "\"location=L\",\"user=\",attr=0,SOL_ID=0");
}

}  // namespace
}  // namespace kx
