// Record keys, parameter values, vocabularies, the internal clipboard and
// the stream text helpers.
#include <gtest/gtest.h>

#include <sstream>

#include "client/core/options/internal_clipboard.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_vocabularies.h"
#include "client/core/net/stream_text.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// A DbID of 0 on either side matches any other, while the ID must be equal. The relation is
// therefore not transitive: {0,5} matches both {3,5} and {7,5}, which do not match each other.
TEST(RecordKeysTest, SameKey) {
    struct Case {
        TRPL_KEY a, b;
        bool same;
    };
    for (const Case& c : {Case{{0, 5}, {7, 5}, true}, Case{{3, 5}, {7, 5}, false}, Case{{7, 5}, {0, 5}, true},
                          Case{{7, 5}, {7, 6}, false}, Case{{0, 0}, {0, 0}, true}})
        EXPECT_EQ(SameKey(c.a, c.b), c.same) << c.a.DbID << "," << c.a.ID << " / " << c.b.DbID << "," << c.b.ID;
    int connection = 0;
    // Only the address is used, as a distinct connection. No TConnectionData lies behind it, so
    // nothing may read through this pointer.
    auto* one = reinterpret_cast<TConnectionData*>(&connection);
    EXPECT_TRUE(SameConnKey(MakeRplConnKey(0, 5, one), MakeRplConnKey(7, 5, one)));
    // The connection has no such wildcard: null differs from a given connection even when both
    // keys are equal.
    EXPECT_FALSE(SameConnKey(MakeRplConnKey(0, 5, one), MakeRplConnKey(0, 5, nullptr)));
}

TEST(RecordKeysTest, KeysFromTexts) {
    struct Case {
        const char* text;
        TRPL_KEY key;
    };
    // A single number is the ID, with DbID 0. The halves are read separately, so "3,y" keeps the 3
    // and only the ID becomes 0.
    for (const Case& c : {Case{"15", {0, 15}}, Case{"12,34", {12, 34}}, Case{"x", {0, 0}}, Case{"3,y", {3, 0}},
                          Case{"", {0, 0}}, Case{"-1,-40", {-1, -40}}})
        EXPECT_EQ(StrToKey(c.text), c.key) << c.text;

    // The whole name has to match: in "parentkey=5,key=6" the first parameter is passed over and
    // the ID is 6. The key is found both with and without quotes.
    for (const Case& c : {Case{"\"key=12,34\",sol=3,\"name=a\"", {12, 34}}, Case{"sol=3,key=12,34", {12, 34}},
                          Case{"mode=1", {0, 0}}, Case{"parentkey=5,key=6", {0, 6}}, Case{"\"key=7\"", {0, 7}}})
        EXPECT_EQ(KeyFromParams(c.text), c.key) << c.text;
    EXPECT_EQ(ExtractKeyParam("key=1,2"), (TRPL_KEY{1, 2}));

    // The name is matched without regard to case, but the parameter must be in quotes, since its
    // value contains the separating comma.
    EXPECT_EQ(KeyFromNamedParam("OWNER", "a=1,\"owner=3,4\",b=2"), (TRPL_KEY{3, 4}));
    EXPECT_EQ(KeyFromNamedParam("owner", "owner=3,4"), (TRPL_KEY{0, 0}));  // not the quoted form
    EXPECT_EQ(KeyFromUnderscoredText("form_12_34"), (TRPL_KEY{12, 34}));
    EXPECT_EQ(KeyFromUnderscoredText("form_34"), (TRPL_KEY{0, 34}));
    EXPECT_EQ(KeyFromUnderscoredText("form"), (TRPL_KEY{0, 0}));

    // Missing numbers count as 0, so three numbers give a full first point and a second one with
    // only its first coordinate.
    const auto [p1, p2] = StrToPoints("1,2,3");
    EXPECT_EQ(p1, (TKeyPoint{1, 2}));
    EXPECT_EQ(p2, (TKeyPoint{3, 0}));
}

TEST(RecordKeysTest, ScriptDoneAnswers) {
    struct Case {
        const char* text;
        int result;
        bool hasKey;
        TRPL_KEY key;
    };
    // The result and the key are read independently: "x,1,2" gives result 0 and still the key
    // {1,2}. A number too large for an int also gives 0 and not a wrapped value.
    for (const Case& c : {Case{"1,3,17", 1, true, {3, 17}}, Case{"1", 1, false, {}}, Case{"0,3,17", 0, true, {3, 17}},
                          Case{"", 0, false, {}}, Case{"x,1,2", 0, true, {1, 2}}, Case{"99999999999,1,2", 0, true, {1, 2}}}) {
        const TScriptDoneAnswer done = ReadScriptDoneAnswer(c.text);
        EXPECT_EQ(done.Result, c.result) << c.text;
        EXPECT_EQ(done.HasKey, c.hasKey) << c.text;
        EXPECT_EQ(done.Key, c.key) << c.text;
    }
}

TEST(RecordKeysTest, ParamValues) {
    struct Case {
        const char *text, *name, *value;
    };
    // Only a closed pair of quotes protects a comma: without the closing quote "x,y" ends at x. A
    // comma just before the closing quote is dropped. An empty value and an absent name both give
    // "", so callers cannot tell them apart.
    for (const Case& c : {Case{"sol=,key=1", "sol", ""}, Case{"a=1,SOL=7,b=2", "sol", "7"},
                          Case{"a=1,\"name=x,y\",b=2", "NAME", "x,y"}, Case{"\"name=x,y", "name", "x"},
                          Case{"\"name=x,\"", "name", "x"}, Case{"a=1", "sol", ""}, Case{"xsol=3,sol=4", "sol", "4"},
                          Case{"sol=5", "sol", "5"}})
        EXPECT_EQ(ExtractParamValue(c.text, c.name), c.value) << c.text;
}

TEST(RecordKeysTest, KeyTextsAndKeyLists) {
    EXPECT_EQ(KeyToStr({12, 34}, ','), "12,34");
    EXPECT_EQ(KeyToStr({0, 5}, '_'), "0_5");
    EXPECT_EQ(KeyPairToStr(1, 2, ';'), "1;2");
    EXPECT_EQ(PairToStrPrefixed(1, 2, '_'), "_1_2");
    TRPL_KEYS keys;
    EXPECT_EQ(AddKey(keys, {7, 5}), 0);
    EXPECT_EQ(AddKey(keys, {0, 6}), 1);
    // The search uses the same wildcard as SameKey, not plain equality: {0,5} finds the stored
    // {7,5}, and {3,6} finds {0,6}, but {3,5} finds nothing.
    EXPECT_EQ(IndexOfKey(keys, {0, 5}), 0);
    EXPECT_EQ(IndexOfKey(keys, {3, 6}), 1);
    EXPECT_EQ(IndexOfKey(keys, {3, 5}), -1);
    TRPL_KEY key{1, 2};
    ClearKey(key);
    EXPECT_TRUE(IsEmptyKey(key));
    EXPECT_TRUE(IsEmptyKey(EmptyKey()));
    EXPECT_EQ(MakeKeyRec(3, 4), (TRPL_KEY{3, 4}));
}

TEST(RecordKeysTest, Vocabularies) {
    struct Case {
        const char* text;
        int kind;
    };
    // 16 is the last valid kind. Numbers outside the range and texts that are not numbers all fall
    // back to 0.
    for (const Case& c : {Case{"0", 0}, Case{"16", 16}, Case{"17", 0}, Case{"x", 0}, Case{"-1", 0}})
        EXPECT_EQ(StrToValueKind(c.text), c.kind) << c.text;
    EXPECT_EQ(ValueKindNames[15], "3DDoc");
    EXPECT_EQ(StrToArrayFlag("2"), 2);
    EXPECT_EQ(StrToArrayFlag("4"), 0);
    EXPECT_EQ(StrToSpecialKind("4"), 4);
    EXPECT_EQ(StrToSpecialKind("5"), 0);
    EXPECT_EQ(StrToValuePart("display"), 0);
    EXPECT_EQ(StrToValuePart("data_to"), 2);
    EXPECT_EQ(StrToValuePart("extension"), 3);
    EXPECT_EQ(StrToValuePart("data"), 1);
    EXPECT_EQ(StrToDataKind("26", -1), 26);
    // Here the caller chooses the fallback. -1 is no valid kind, so it tells an unknown input from
    // kind 0.
    EXPECT_EQ(StrToDataKind("27", -1), -1);
    EXPECT_EQ(DataKindFromName("Icon", -1), 19);
    EXPECT_EQ(DataKindFromName("icon", -1), -1);
    // The empty text is itself the name of kind 0, so the fallback is not used.
    EXPECT_EQ(DataKindFromName("", -1), 0);

    EXPECT_EQ(SecureGroupFromStr("POWER"), 1);
    EXPECT_EQ(SecureGroupFromStr(""), 0);
    // Caught by hand because the message is checked too, which EXPECT_THROW alone would not do.
    // FAIL is reached only if nothing was thrown.
    try {
        SecureGroupFromStr("power");
        FAIL() << "codes are compared exactly";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "SecureGroupFromStr - unknown input power");
    }
    EXPECT_EQ(SecureGroupFromNameStr("Správce"), 3);
    EXPECT_THROW(SecureGroupFromNameStr("správce"), EConvertError);
}

TEST(RecordKeysTest, InternalClipboard) {
    TInternalClipboard clipboard;
    EXPECT_TRUE(clipboard.IsEmpty());
    clipboard.SetFilled(nullptr, true);
    const TRPL_KEY parent{1, 2};
    EXPECT_EQ(clipboard.Add({1, 5}), 0);
    EXPECT_EQ(clipboard.Add({1, 6}, &parent, 7, "šest"), 1);
    EXPECT_FALSE(clipboard.IsEmpty());
    EXPECT_TRUE(clipboard.IsCut());
    EXPECT_EQ(clipboard.GetCount(), 2);
    // The first entry was added with a key only: its parent reads as the empty key and its label
    // as "", without shifting the data of the second entry.
    EXPECT_EQ(clipboard.ParentKey(0), (TRPL_KEY{0, 0}));
    EXPECT_EQ(clipboard.Label(0), "");
    EXPECT_EQ(clipboard.ParentKey(1), parent);
    EXPECT_EQ(clipboard.Value(1), 7);
    EXPECT_EQ(clipboard.Label(1), "šest");
    clipboard.Clear();
    EXPECT_TRUE(clipboard.IsEmpty());
    // Clearing also resets the cut mark. If it stayed, a later copy could be taken for a cut.
    EXPECT_FALSE(clipboard.IsCut());
    EXPECT_EQ(clipboard.GetCount(), 0);
    // Each call returns the same shared object. The checks above use a local clipboard and leave
    // the shared one untouched.
    EXPECT_EQ(&InternalClipboard(), &InternalClipboard());
}

TEST(RecordKeysTest, StreamTexts) {
    // Each text has a two-byte length in front, low byte first. The second one announces 5 bytes
    // but only 2 follow. The size 9 is passed because the data contains zeros.
    std::stringstream stream(std::string("\x03\x00" "abc" "\x05\x00" "ab", 9));
    std::string text;
    EXPECT_TRUE(ReadWordString(stream, text));
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(ReadWordString(stream, text));  // the length runs past the end
    // A failed read empties the text, so the "abc" of the read before cannot be taken for a
    // result.
    EXPECT_EQ(text, "");

    test::TempDir dir;
    test::WriteFile(dir / "w.bin", std::string("\x02\x00" "hi", 4));
    EXPECT_TRUE(ReadWordStringFromFile(dir / "w.bin", text));
    EXPECT_EQ(text, "hi");
    EXPECT_FALSE(ReadWordStringFromFile(dir / "missing.bin", text));

    std::stringstream hay("one Two one TWO");
    // With the last argument true, case is ignored and "two" is found in "Two" at 4. The stream is
    // left at the start of the match.
    EXPECT_EQ(FindTextInStream(hay, "two", 0, true), 4);
    EXPECT_EQ(hay.tellg(), 4);
    // Starting at 5, inside "Two", skips that match and finds "TWO" at 12. The exact search below
    // finds nothing, as no lower-case "two" occurs.
    EXPECT_EQ(FindTextInStream(hay, "two", 5, true), 12);
    EXPECT_EQ(FindTextInStream(hay, "two", 0, false), -1);
    EXPECT_EQ(FindTextInStream(hay, "one", 99, false), 0);  // a start outside means 0
}

}  // namespace
}  // namespace kx
