// The tsItemUpdate documents without a window: only the values a statement
// names travel, typed; an insertion carries its range and its pairs (NULL
// as null); the group's fields under GROUP; the MARK as the stored code;
// form parameters stay one pair each whatever their values hold.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "client/ui/timesheet/data/timesheet_records.h"
#include "client/ui/timesheet/data/timesheet_replies.h"
#include "client/ui/timesheet/items/timesheet_item_request.h"
#include "common/text/date_time.h"
#include "common/text/param_list.h"
#include "common/ui/planners/sp_resources.h"
#include "common/ui/planners/sp_source.h"

namespace kx {
namespace {

// "NAME type isNull" of every field under element, in order.
std::vector<std::string> Fields(const std::string& document, const std::string& element) {
    std::vector<std::string> fields;
    const size_t from = document.find("<" + element + ">"), to = document.find("</" + element + ">");
    // A missing element gives an empty list, the same as an element without fields, so a size of 0
    // does not prove that the element exists.
    if (from == std::string::npos || to == std::string::npos) return fields;
    // The cut begins at the element's own opening tag, which does no harm: that tag has no type
    // attribute and the expression skips it.
    const std::string inner = document.substr(from, to - from);
    // Expects the type attribute directly after the name and isNull directly after the type. The
    // third group is optional, and whether it matched decides on the " null" suffix.
    const std::regex field("<([A-Z_$]+) type=\"([a-z]+)\"( isNull=\"1\")?");
    for (auto it = std::sregex_iterator(inner.begin(), inner.end(), field); it != std::sregex_iterator(); ++it)
        fields.push_back((*it)[1].str() + " " + (*it)[2].str() + ((*it)[3].matched ? " null" : ""));
    return fields;
}

// KIND is an ordinary integer, while P is marked by its Special. In the update below KIND stays
// one field and P becomes two, P_DB and P_ID.
TQueryParamList ItemParams() {
    TQueryParamList params(2);
    params[0].Name = "KIND";
    params[0].Type = qptInteger;
    params[0].Value = "3";
    params[1].Name = "P";
    params[1].Special = "OBJECT";
    params[1].Value = "5,17";
    return params;
}

class TimeSheetItemRequest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory must be set before AddItem: the static_cast below is valid only because the
        // source creates its items as TTSPlanItem.
        source.ItemClass = [] { return new TTSPlanItem; };
        TSPPlannerResource& room = resources.Add("Sál");
        // The two flags differ on purpose, so that a request carrying the wrong one can be told
        // apart.
        group.ReadOnly = 1;
        group.SystemFlag = 0;
        group.ObjectId = 11;
        room.Data = &group;
        // Start and end are the same instant, 0.375 of a day or 09:00. Together with NoEnd this
        // makes TIME_TO travel as null in an update.
        item = static_cast<TTSPlanItem*>(source.AddItem("Sál", "Porada", EncodeDate(2024, 3, 4) + 0.375,
                                                          EncodeDate(2024, 3, 4) + 0.375));
        item->SetResourceItem(&room);
        item->Key = {1, 21};
        item->IconKey = {0, 7};
        item->Note = "poznámka";
        item->NoEnd = 1;
        item->SetBarStyle(4);
        // Further values that a statement can name, as NAME=value pairs. The empty value after
        // "EMPTY=" is sent as null.
        item->Extra = {"ROOM=12", "EMPTY="};
    }
    // The room points to a group it does not own. Clearing the pointer here, before the members
    // are destroyed, keeps resources from holding the address of a group that is already gone.
    void TearDown() override { resources.Items(0).Data = nullptr; }

    TSPPlannerResources resources;
    TTimeSheetGroup group;
    TSPCustomSource source;
    TTSPlanItem* item = nullptr;
    TQueryParamList params = ItemParams();
};

TEST_F(TimeSheetItemRequest, AnUpdateCarriesOnlyTheNamedValuesTyped) {
    // Names are matched without regard to case, so :object_id yields OBJECT_ID, and :ICONS_ID
    // travels as ICON_ID. The order of the statement does not matter: NOTE is named second but
    // comes after ICON_ID in the document, and the template's parameters lead.
    const std::string statement =
        "update X set A = :object_id, N = :NOTE, M = :MARK, I = :ICONS_ID, C = :COLOR, T = :TIME_TO, "
        "R = :ROOM, E = :EMPTY, K = :KIND, P = :P_ID";
    TItemRequest request{params, statement, true, &resources};
    request.Item = item;
    const std::string document = WriteItemRequest(request);
    EXPECT_NE(document.find("<TS_ITEM_UPDATE"), std::string::npos);
    EXPECT_EQ(Fields(document, "PARAMETERS"),
              (std::vector<std::string>{"KIND integer", "P_DB integer", "P_ID integer", "OBJECT_ID integer",
                                        "ICON_ID integer", "NOTE binary", "COLOR string null", "MARK integer",
                                        "TIME_TO datetime null", "ROOM string", "EMPTY string null"}));
    // Bar style 4, set in SetUp, is sent as code 1: the style's own number never appears in the
    // document.
    EXPECT_NE(document.find("<MARK type=\"integer\">1</MARK>"), std::string::npos) << document;
    EXPECT_NE(document.find("<NOTE type=\"binary\"><![CDATA[cG96buFta2E=]]></NOTE>"), std::string::npos) << document;
    EXPECT_NE(document.find("<UPDATE><![CDATA[" + statement + "]]></UPDATE>"), std::string::npos) << document;
    // The statement has no :GROUPS$ name, so the group is left out although the item belongs to
    // one.
    EXPECT_EQ(document.find("<GROUP>"), std::string::npos);
    // Without a colon nothing is a parameter; without a statement there is no document.
    EXPECT_EQ(Fields(WriteItemRequest({params, "delete from X", false, &resources, item}), "PARAMETERS").size(), 0u);
    // A statement made of blanks counts as none and gives an empty string.
    EXPECT_EQ(WriteItemRequest({params, "  ", false, &resources, item}), "");
}

TEST_F(TimeSheetItemRequest, AnInsertionCarriesItsRangeItsPairsAndItsGroup) {
    const std::string statement = "insert into X values (:TIME_FROM, :TIME_TO, :CLASS_ID, :PARENT_ID, :GROUPS$READ_ONLY, :GROUPS$OBJECT_ID)";
    TItemRequest request{params, statement, false, &resources};
    // Noon, as half a day is added to the date; 1 / 24.0 of a day then makes the range end an hour
    // later, at 13:00.
    request.Start = EncodeDate(2024, 3, 6) + 0.5;
    request.End = request.Start + 1 / 24.0;
    request.Group = &resources.Items(0);
    // CAPTION is not named in the statement and is therefore missing from the expected fields. The
    // word NULL in a pair is turned into a null field, not sent as text.
    request.Values = {"CAPTION=Nová", "CLASS_ID=51", "PARENT_ID=NULL"};
    const std::string document = WriteItemRequest(request);
    EXPECT_NE(document.find("<TS_ITEM_INSERT"), std::string::npos);
    // :PARENT_ID names no parameter P.
    EXPECT_EQ(Fields(document, "PARAMETERS"), (std::vector<std::string>{"TIME_FROM string", "TIME_TO string",
                                                                       "CLASS_ID string", "PARENT_ID string null"}));
    EXPECT_NE(document.find("<TIME_FROM type=\"string\">2024-03-06 12:00:00</TIME_FROM>"), std::string::npos);
    // The group's read-only flag, not its system flag.
    EXPECT_EQ(Fields(document, "GROUP"), (std::vector<std::string>{"READ_ONLY integer", "OBJECT_ID integer"}));
    EXPECT_NE(document.find("<READ_ONLY type=\"integer\">1</READ_ONLY>"), std::string::npos) << document;
    // A range of one instant has no end.
    request.End = request.Start;
    // TIME_TO disappears, leaving TIME_FROM, CLASS_ID and PARENT_ID. This differs from an update,
    // where a missing end is still sent as a null field.
    EXPECT_EQ(Fields(WriteItemRequest(request), "PARAMETERS").size(), 3u);
}

TEST(TimeSheetItemRequestMark, TheMarkIsTheStoredCodeOfTheBarStyle) {
    // Turning a code into a bar style and back must give the same code, otherwise saving an item
    // unchanged would alter its mark.
    for (const char* code : {"0", "1", "2", "3", "5"})
        EXPECT_EQ(std::to_string(MarkOfBarStyle(BarStyleOfMark(code))), code);
    // A mark that is not a number still gets a bar style, the one whose code is 4.
    EXPECT_EQ(MarkOfBarStyle(BarStyleOfMark("text")), 4);
}

TEST(TimeSheetItemRequestForm, FormParametersStayOnePairEachWhateverTheirValuesHold) {
    // Blanks around the names are dropped and the empty entry between the two commas is skipped.
    // The callback is asked for each name with a $ in front and returns an empty string for C.
    const std::string text = FormParamText(" A, B,,C", [](const std::string& macro) {
        return macro == "$A" ? std::string("x, \"y\"") : macro == "$B" ? std::string("b=1,c=2") : std::string();
    });
    const StringList pairs = ParseParamsText(text);
    // Commas, quotes and equals signs inside the values survive the way through text and back: B
    // is split at its first equals sign only, and C keeps its pair with an empty value.
    EXPECT_EQ(pairs, (StringList{"A=x, \"y\"", "B=b=1,c=2", "C="})) << text;
}

}  // namespace
}  // namespace kx
