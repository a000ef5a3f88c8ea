// The texts a row sends: the script of a row with its cells bound, and the
// key places of a statement.
#include <gtest/gtest.h>

#include "client/core/import/import_row_steps.h"
#include "common/records/dataset_writer.h"

namespace kx {
namespace {

// The longest number that still names a column wins. In a row of twelve cells "$C12" is column 12,
// not "$C1" followed by 2, while "$C13" lies one past the row and so falls back to "$C1" with a
// plain 3 after it.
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
    // Escaping depends on where the placeholder stands. In plain text the markup characters become
    // entities. Inside CDATA an entity would arrive as literal text, so the value goes raw and
    // just "]]>" is cut, with "]]" ending one section and ">" opening the next.
    for (const auto& c : cases) EXPECT_EQ(BindImportScriptRow(c.script, row, {}), c.bound) << c.script;
    // A value that itself reads like a placeholder stays as it is.
    row[1] = "$C3";
    // Bound text is not scanned again; a second pass would turn "$C2" into "$C3" and then into
    // "v3".
    EXPECT_EQ(BindImportScriptRow("$C2", row, {}), "$C3");
}

TEST(ImportRunScript, BlobColumnsGoAsBase64) {
    TImportRow row = {"\x01\x02<", "t"};
    // The flags in the last argument go by column, 1 for a blob. Bytes 01 02 3C encode to AQI8, so
    // the "<" needs no escape of its own.
    EXPECT_EQ(BindImportScriptRow("<![CDATA[$C1]]> $C2", row, {1, 0}), "<![CDATA[AQI8]]> t");
}

TEST(ImportRunSteps, KeysFillTheirPlacesAndNoParentGoesToTheTop) {
    TImportRowKeys keys;
    keys.Class = {1, 100};
    keys.Found = {1, 7};
    const std::string sql = "make_new_object(1,{PARENT},{CLASS_DB},{CLASS_ID},:C,null) where object_id={FOUND_ID}";
    // A key left unset becomes the SQL word null, which is how an object without a parent goes to
    // the top. ":C" is a bound parameter, not a key place, and has to come through untouched.
    EXPECT_EQ(FillImportStepKeys(sql, keys), "make_new_object(1,null,1,100,:C,null) where object_id=7");
    keys.Parent = {1, 42};
    EXPECT_EQ(FillImportStepKeys("{PARENT}", keys), "42");
}

TEST(ImportRunValues, PropertyValuesGoInTheStoredFormOfTheirKindAndDatesAsIsoText) {
    TImportColumn value;
    value.Option = ioPropValue;
    TImportColumn date;
    date.Option = ioSysAttr;
    date.AddOpt = iaLastUpdate;
    TImportColumn text;
    text.Option = ioPropText;
    text.OptPropKind = 1;
    struct {
        TImportColumn item;
        int16_t kind;
        const char* given;
        const char* sent;
    } cases[] = {
        {value, 1, " 42 ", "42"},
        {value, 1, "x", "0"},
        {value, 2, "2.5", "2.5"},
        {value, 3, "2025-12-24", "2025-12-24"},
        {value, 6, "1", "1"},
        {value, 0, "a<b", "a<b"},
        {value, 1, "", ""},                        // empty stays null
        {text, 1, " 42 ", " 42 "},                 // as given: unchanged
        {date, 0, "2025-12-24 10:11:12", "2025-12-24 10:11:12"},
        {date, 0, "2025-12-24", "2025-12-24"},
        {date, 0, "no date", ""},
    };
    for (auto& c : cases) {
        c.item.OptPropKind = c.item.Option == ioPropValue ? c.kind : c.item.OptPropKind;
        // For kind 1, " 42 " is trimmed to 42 and "x" becomes 0. A date column treats bad text
        // differently: "no date" is sent as empty text, not as some default date.
        EXPECT_EQ(ImportSendValue(c.item, c.given), c.sent) << c.given << " kind " << c.kind;
    }
}

TEST(ImportRunValues, TheValueUpdateAndTheSearchesSendTheConvertedValue) {
    TImportRunSetup setup;
    setup.sol = 1;
    TImportColumn count;
    count.Option = ioPropValue;
    count.OptKey = {0, -2};
    count.OptPropKind = 1;
    count.UpdOpt = iuOverwrite;
    count.Ident = 1;
    TImportColumn stamp;
    stamp.Option = ioSysAttr;
    stamp.AddOpt = iaLocated;
    setup.items = {count, stamp};
    TImportRowKeys keys;
    // A filled Found key makes the row an update of object 7. Left empty, it would make the row
    // create a new object, as in ANewRowsWritesMakeItsObjectOrLinkWithItsValues.
    keys.Found = {1, 7};
    const std::vector<TImportStep> steps = QueueImportRowSteps(setup, {" 0042 ", "no date"}, keys);
    // One list of writes for the found object.
    ASSERT_EQ(steps.size(), 1u);
    ASSERT_EQ(steps[0].Kind, skWrites);
    const std::string writes = steps[0].Writes(keys);
    // The located column of a text that is no date goes as null.
    EXPECT_NE(writes.find("<SET_OBJECT object=\"7\"><LOCATED null=\"1\"/></SET_OBJECT>"), std::string::npos) << writes;
    EXPECT_NE(writes.find("<SET_VALUE object=\"7\" property=\"-2\" insert=\"1\"><DATA>42</DATA></SET_VALUE>"),
              std::string::npos)
        << writes;
    // The raw text must appear nowhere: ImportItemParam turns the same cell into 42, and a stored
    // 0042 would not match it.
    EXPECT_EQ(writes.find("0042"), std::string::npos);
    EXPECT_EQ(ImportItemParam(count, "C_0", " 0042 ").value, "42");

    // A found record with nothing to write sends nothing.
    setup.items = {count};
    setup.items[0].UpdOpt = iuNone;
    const std::vector<TImportStep> idle = QueueImportRowSteps(setup, {"42"}, keys);
    // A step is still queued when the column is not to be updated, so callers have to accept an
    // empty text from Writes.
    ASSERT_EQ(idle.size(), 1u);
    EXPECT_EQ(idle[0].Writes(keys), "");
    setup.items = {count, stamp};

    // A 3.x database keeps its statements: the value row by its keys.
    setup.generation = 3;
    const std::vector<TImportStep> steps3 = QueueImportRowSteps(setup, {" 0042 ", "no date"}, keys);
    ASSERT_FALSE(steps3.empty());
    EXPECT_NE(steps3[0].Params.find("<LOCATED type=\"datetime\" isNull=\"1\""), std::string::npos) << steps3[0].Params;
    EXPECT_NE(steps3.back().Params.find(">42<"), std::string::npos) << steps3.back().Params;
    EXPECT_EQ(steps3.back().Params.find("0042"), std::string::npos);
}

// On an older database the note goes in the parameter document, a binary
// column: Base64 of its windows-1250 bytes.
TEST(ImportRunValues, AnOlderDatabasesNoteTravelsAsItsWindows1250Bytes) {
    TImportColumn note;
    note.Option = ioNote;
    const TImportParam param = ImportItemParam(note, "C_1", "žluťoučký");
    EXPECT_EQ(param.name, "C_1");
    EXPECT_EQ(param.type, int(TDataSetFieldType::Binary));
    const std::string doc = ImportParamDocument({param}, "");
    // The nine letters are nine bytes in windows-1250 (9E 6C 75 9D 6F 75 E8 6B FD), which give
    // these twelve Base64 characters without padding. In UTF-8 they would be thirteen bytes and a
    // different text.
    EXPECT_NE(doc.find("<![CDATA[nmx1nW916Gv9]]>"), std::string::npos) << doc;
    EXPECT_TRUE(ImportItemParam(note, "C_1", "").isNull);
}

// New objects and links: made in the list with their values, the name,
// note and binary values as element text or Base64, never in SQL.
TEST(ImportRunValues, ANewRowsWritesMakeItsObjectOrLinkWithItsValues) {
    TImportRunSetup setup;
    setup.sol = 1;
    TImportColumn name;
    name.Option = ioName;
    TImportColumn note;
    note.Option = ioNote;
    TImportColumn phone;
    phone.Option = ioPropValue;
    phone.OptKey = {0, -1};
    phone.UpdOpt = iuFillEmpty;
    TImportColumn photo;
    photo.Option = ioPropBinary;
    // This is the same property key as the phone's, so the text and the binary value have to meet
    // in one SET_VALUE, as DATA and DATA_BINARY.
    photo.OptKey = {0, -1};
    TImportColumn parent;
    // A constant item takes its key from ConstKey, yet it still has a cell in the row, because
    // cells and items are matched by position.
    parent.Kind = ikConstant;
    parent.Option = ioParent;
    parent.ConstKey = {1, 40};
    TImportColumn type;
    type.Kind = ikConstant;
    type.Option = ioClass;
    type.ConstKey = {1, 100};
    setup.items = {name, note, phone, photo, parent, type};
    TImportRowKeys keys;
    const TImportRow row = {"O'Brien <x> & {FOUND_ID}", "a\r\nb", "+420 1", "\x01\x02", "", ""};
    std::vector<TImportStep> steps = QueueImportRowSteps(setup, row, keys);
    ASSERT_EQ(steps.size(), 1u);
    // With no Found key, NEW_OBJECT names its result FOUND and the later elements refer to it as
    // $FOUND. The "{FOUND_ID}" in the name is data and is not filled in. CR is written as a
    // character reference because an XML parser would otherwise fold CR LF into LF.
    EXPECT_EQ(steps[0].Writes(keys),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><OBJECT_WRITES sol=\"1\">"
              "<NEW_OBJECT var=\"FOUND\" parent=\"40\" class=\"1,100\"><NAME>O'Brien &lt;x&gt; &amp; {FOUND_ID}</NAME>"
              "</NEW_OBJECT><SET_OBJECT object=\"$FOUND\"><NOTE>a&#13;\nb</NOTE></SET_OBJECT>"
              "<SET_VALUE object=\"$FOUND\" property=\"-1\" insert=\"1\" onlyEmpty=\"1\"><DATA>+420 1</DATA>"
              "<DATA_BINARY encoded=\"1\">AQI=</DATA_BINARY></SET_VALUE></OBJECT_WRITES>");

    setup.rowKind = rkRelations;
    TImportColumn since;
    since.Option = ioRelPropValue;
    since.OptKey = {0, -3};
    since.UpdOpt = iuOverwrite;
    TImportColumn relation;
    relation.Kind = ikConstant;
    relation.Option = ioRelation;
    relation.ConstKey = {0, -1};
    TImportColumn from, to;
    from.Option = to.Option = ioSysAttr;
    from.AddOpt = to.AddOpt = iaId;
    from.RelOpt = irFrom;
    to.RelOpt = irTo;
    setup.items = {since, relation, from, to};
    // The keys are cleared so that the link, too, is made new and named FOUND.
    keys = {};
    steps = QueueImportRowSteps(setup, {"2024", "", "5", "6"}, keys);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_NE(steps[0].Writes(keys).find("<LINK var=\"FOUND\" from=\"5\" to=\"6\" relation=\"-1\"/>"
                                         "<SET_VALUE link=\"$FOUND\" property=\"-3\" insert=\"1\"><DATA>2024</DATA>"),
              std::string::npos)
        << steps[0].Writes(keys);
}

}  // namespace
}  // namespace kx
