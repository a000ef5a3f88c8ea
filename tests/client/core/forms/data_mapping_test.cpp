// The data mapping of a filled user form: reading the MAPPING part into
// property and relation mappings, refreshing it, and validating the values
// into check messages.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "client/core/forms/data_mapping.h"
#include "client/core/forms/data_mapping_rules.h"
#include "common/xml/xml_utils.h"

namespace kx {
namespace {

// One MAPPING entry of a filled form.
std::string Entry(const std::string& control, const std::string& source, const std::string& attrs,
                  const std::string& children) {
    // The control's name becomes the element's name. Attributes and children are put in as they
    // are, so they must already be valid XML.
    return "<" + control + " source=\"" + source + "\" " + attrs + ">" + children + "</" + control + ">";
}

XmlDocument Form(const std::string& entries) {
    return LoadXMLDocumentFromText("<FORM><MAPPING>" + entries + "</MAPPING></FORM>");
}

// Six entries give three mappings. EDIT1 and EDIT2 are two parts of one property, EDIT4 is marked
// not-exists, and EDIT5 has an OBJECT source, which is neither a property nor a relation.
TEST(DataMapping, ReadsPropertiesAndRelations) {
    const XmlDocument doc = Form(
        Entry("EDIT1", "PROPERTY.DATA", "key_id=\"5\" title=\"Od\"",
              "<VALUE_KIND>3</VALUE_KIND><VALUE_SPECIAL_KIND>2</VALUE_SPECIAL_KIND><OPROP_ID>9</OPROP_ID>"
              "<DATA>2024-01-01</DATA>") +
        Entry("EDIT2", "PROPERTY.DATA_TO", "key_id=\"5\"", "<OPROP_ID>9</OPROP_ID><DATA_TO>2024-02-01</DATA_TO>") +
        Entry("EDIT3", "PROPERTY.VALUE", "key_id=\"6\" index=\"2\"", "<VALUE_DATA>x</VALUE_DATA>") +
        Entry("EDIT4", "PROPERTY.DATA", "key_id=\"7\" not-exists=\"1\"", "") +
        Entry("EDIT5", "OBJECT.NAME", "", "") +
        Entry("COMBO1", "RELATION.TARGET", "key_id=\"8\" title=\"Firma\"",
              "<TARGET_ID>0</TARGET_ID><FLAG_EMPTY>1</FLAG_EMPTY><OREL_ID>4</OREL_ID>"));
    TMappingList list;
    list.LoadFromXML(&doc, false);
    ASSERT_EQ(list.Count(), 3);
    // The key is built from the kind, key_id, index and OPROP_ID. EDIT1 has no index, which counts
    // as 0, so the result is P_5_0_9.
    auto* interval = dynamic_cast<TPropertyMapping*>(list.ItemByKey("P_5_0_9"));
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->Part(dpData)->Value, "2024-01-01");
    EXPECT_EQ(interval->Part(dpDataTo)->Value, "2024-02-01");
    EXPECT_EQ(interval->Part(dpDataTo)->ControlName, "EDIT2");
    // The control's name is found whatever its case, but only through the data part. EDIT2 fills
    // the data_to part and is not found this way, though ControlNames lists it.
    EXPECT_EQ(list.ItemByControl("edit1"), interval);
    EXPECT_EQ(list.ItemByControl("EDIT2"), nullptr);
    EXPECT_EQ(interval->ControlNames(), (std::vector<std::string>{"EDIT1", "EDIT2"}));
    auto* value = list.Props(6, 2);
    ASSERT_NE(value, nullptr);
    // The source PROPERTY.VALUE stands for three parts at once, data, data_to and extension, but
    // not for display.
    EXPECT_TRUE(value->Part(dpData) && value->Part(dpDataTo) && value->Part(dpExtension));
    EXPECT_EQ(value->Part(dpDisplay), nullptr);
    EXPECT_EQ(list.Props(7, 0), nullptr);
    ASSERT_NE(list.Rels(8, 0), nullptr);
    EXPECT_EQ(list.Rels(8, 0)->Key(), "R_8_0_4");

    // The collected values come back with update: old texts stay.
    const XmlDocument collected = Form(Entry("EDIT1", "PROPERTY.DATA", "key_id=\"5\"",
                                             "<OPROP_ID>9</OPROP_ID><DATA>2024-03-01</DATA>") +
                                       Entry("EDIT3", "PROPERTY.VALUE", "key_id=\"6\" index=\"2\" data_part=\"data_to\"",
                                             "<VALUE_DATA_TO>y</VALUE_DATA_TO>"));
    list.LoadFromXML(&collected, true);
    // The pointers taken before are used again below, so an update has to change the mappings in
    // place and not build new ones.
    EXPECT_EQ(list.Count(), 3);
    // An update moves the former value to OldValue before the new one is stored.
    EXPECT_EQ(interval->Part(dpData)->OldValue, "2024-01-01");
    EXPECT_EQ(interval->Part(dpData)->Value, "2024-03-01");
    EXPECT_EQ(value->Part(dpDataTo)->Value, "y");
    // Only the part named by data_part changes; the data part keeps its x.
    EXPECT_EQ(value->Part(dpData)->Value, "x");
}

TEST(DataMapping, BadDocumentsRaise) {
    TMappingList list;
    try {
        list.LoadFromXML(nullptr, false);
        ADD_FAILURE();
    } catch (const EMappingError& e) {
        EXPECT_STREQ(e.what(), "Invalid XMLDoc");
    }
    // A document without any content gets another message than a null pointer, so the two can be
    // told apart.
    const XmlDocument empty;
    try {
        list.LoadFromXML(&empty, false);
        ADD_FAILURE();
    } catch (const EMappingError& e) {
        EXPECT_STREQ(e.what(), "Invalid xmlForm");
    }
    const XmlDocument bad = Form(Entry("E", "PROPERTY.DATA", "key_id=\"x1\"", ""));
    // A key that is not a number raises the conversion error, not the mapping error of the two
    // cases above.
    EXPECT_THROW(list.LoadFromXML(&bad, false), EConvertError);
}

// The messages are the complete expected list in order, so one message too many fails a case just
// like a missing one.
struct CheckCase {
    const char* name;
    std::string entries;
    bool ok;
    std::vector<std::string> messages;
};

TEST(DataMapping, ChecksValues) {
    const std::string longText(300, 'x');
    // With (a+)+$ a run of 40 letters can be split into groups in 2 to the power of 39 ways, and
    // the b added after them makes each attempt fail. A matcher that tried them all would not
    // finish.
    const std::string redos(40, 'a');
    // Several cases come in pairs that mark a border. A date interval needs its data_to part, an
    // integer interval only if that part has a rule. In array mode 2, index 1 passes and index 2
    // fails. A rule that does not match, cannot be read or is given up reports the same MSG_DATA
    // text.
    const CheckCase cases[] = {
        {"required empty integer",
         Entry("E", "PROPERTY.DATA", "key_id=\"1\" title=\"Počet\"", "<VALUE_KIND>1</VALUE_KIND><FLAG_EMPTY>1</FLAG_EMPTY>"),
         false, {"Hodnota sloupce 'Počet' musí být vyplněná."}},
        {"integer with a letter", Entry("E", "PROPERTY.DATA", "key_id=\"1\" title=\"Počet\"",
                                        "<VALUE_KIND>1</VALUE_KIND><DATA>12a</DATA>"),
         false, {"Hodnota '12a' sloupce 'Počet' není celé číslo."}},
        {"long string", Entry("E", "PROPERTY.DATA", "key_id=\"1\" title=\"Popis\"",
                              "<VALUE_KIND>16</VALUE_KIND><DATA>" + longText + "</DATA>"),
         false, {"Délka řetězce '" + longText + "' sloupce 'Popis' příliš velká."}},
        {"date interval without data_to", Entry("E", "PROPERTY.DATA", "key_id=\"1\" title=\"Období\"",
                                                "<VALUE_KIND>3</VALUE_KIND><VALUE_SPECIAL_KIND>2</VALUE_SPECIAL_KIND>"
                                                "<DATA>2024-01-01</DATA>"),
         false, {"Není definována část data_to sloupce 'Období'."}},
        {"integer interval without data_to", Entry("E", "PROPERTY.DATA", "key_id=\"1\" title=\"Rozsah\"",
                                                   "<VALUE_KIND>1</VALUE_KIND><VALUE_SPECIAL_KIND>2</VALUE_SPECIAL_KIND>"
                                                   "<DATA>5</DATA>"),
         true, {}},
        {"integer interval, data_to rule without data_to",
         Entry("E", "PROPERTY.DATA", "key_id=\"1\" title=\"Rozsah\"",
               "<VALUE_KIND>1</VALUE_KIND><VALUE_SPECIAL_KIND>2</VALUE_SPECIAL_KIND><EXPR_DATA_TO>.</EXPR_DATA_TO>"
               "<DATA>5</DATA>"),
         false, {"Není definována část data_to sloupce 'Rozsah'."}},
        {"integer interval out of order",
         Entry("E", "PROPERTY.DATA", "key_id=\"1\" title=\"Rozsah\"",
               "<VALUE_KIND>1</VALUE_KIND><VALUE_SPECIAL_KIND>2</VALUE_SPECIAL_KIND><DATA>9</DATA>") +
             Entry("F", "PROPERTY.DATA_TO", "key_id=\"1\"", "<DATA_TO>5</DATA_TO>"),
         false, {"Rozsah: 9 - 5"}},
        {"array mode 2, index 2", Entry("E", "PROPERTY.DATA", "key_id=\"1\" index=\"2\" title=\"Kód\"",
                                        "<FLAG_ARRAY>2</FLAG_ARRAY><DATA>A</DATA>"),
         false, {"Sloupec 'Kód' je zadán opakovaně (pole), ačkoliv by měl být zadán maximálně jednou."}},
        {"array mode 2, index 1", Entry("E", "PROPERTY.DATA", "key_id=\"1\" index=\"1\" title=\"Kód\"",
                                        "<FLAG_ARRAY>2</FLAG_ARRAY><DATA>A</DATA>"),
         true, {}},
        {"required relation", Entry("C", "RELATION.TARGET", "key_id=\"2\" title=\"Firma\"", "<FLAG_EMPTY>1</FLAG_EMPTY>"),
         false, {"Vazba 'Firma' musí být vyplněná."}},
        {"rule matches", Entry("E", "PROPERTY.DATA", "key_id=\"1\"",
                               "<EXPR_DATA>^[0-9]{3}$</EXPR_DATA><MSG_DATA>Tři číslice</MSG_DATA><DATA>123</DATA>"),
         true, {}},
        {"rule fails", Entry("E", "PROPERTY.DATA", "key_id=\"1\"",
                             "<EXPR_DATA>^[0-9]{3}$</EXPR_DATA><MSG_DATA>Tři číslice</MSG_DATA><DATA>12</DATA>"),
         false, {"Tři číslice"}},
        {"broken rule", Entry("E", "PROPERTY.DATA", "key_id=\"1\"",
                              "<EXPR_DATA>([a-</EXPR_DATA><MSG_DATA>Chybný vzor</MSG_DATA><DATA>a</DATA>"),
         false, {"Chybný vzor"}},
        {"hostile rule", Entry("E", "PROPERTY.DATA", "key_id=\"1\"",
                               "<EXPR_DATA>(a+)+$</EXPR_DATA><MSG_DATA>Vzor</MSG_DATA><DATA>" + redos + "b</DATA>"),
         false, {"Vzor"}},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlDocument doc = Form(c.entries);
        TMappingList list;
        list.LoadFromXML(&doc, false);
        TCheckMsgs msgs(&list);
        // Only the check is timed, not the reading of the form. The limit of one second is there
        // for the pattern that backtracks without end.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(list.CheckValues(msgs), c.ok);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        std::vector<std::string> texts;
        for (int i = 0; i < msgs.Count(); ++i) texts.push_back(msgs.Items(i).SourceMsg);
        EXPECT_EQ(texts, c.messages);
    }
}

TEST(DataMapping, HostilePatternEndsWithAnError) {
    const TRuleMatch match = MatchValueRule("(a+)+$", std::string(40, 'a') + "b");
    EXPECT_FALSE(match.matched);
    // The error separates a pattern that was given up from a value that simply does not match.
    EXPECT_FALSE(match.error.empty());
    // An empty rule accepts any value.
    EXPECT_TRUE(MatchValueRule("", "anything").matched);
    // A rule may match anywhere in the value unless it is anchored, and letters outside ASCII work
    // too.
    EXPECT_TRUE(MatchValueRule("č", "páč").matched);
    // A pattern that cannot be read is reported in the result and not raised.
    EXPECT_FALSE(MatchValueRule("(", "x").error.empty());
}

TEST(DataMapping, CheckMessagesByControl) {
    // Three controls fill the parts of one property, so its single message must be found through
    // each of them.
    const XmlDocument doc = Form(
        Entry("EDIT1", "PROPERTY.DATA", "key_id=\"5\" title=\"A\"", "<FLAG_EMPTY>1</FLAG_EMPTY>") +
        Entry("EDIT2", "PROPERTY.DATA_TO", "key_id=\"5\"", "") + Entry("EDIT3", "PROPERTY.EXTENSION", "key_id=\"5\"", ""));
    TMappingList list;
    list.LoadFromXML(&doc, false);
    TCheckMsgs msgs(&list);
    EXPECT_FALSE(list.CheckValues(msgs));
    // A message without a mapping belongs to no control; it is found below under the empty name.
    msgs.AddWarning(nullptr, "general");
    EXPECT_EQ(msgs.GetText(), "Hodnota sloupce 'A' musí být vyplněná.\r\ngeneral\r\n");
    const TCheckMsg* msg = nullptr;
    // The pointer goes both in and out. Null starts the search at the first message, otherwise it
    // goes on after the one given. So the second call finds nothing more and sets the pointer back
    // to null.
    EXPECT_TRUE(msgs.FindMsgByComponentName("edit2", msg));
    EXPECT_EQ(msg, &msgs.Items(0));
    EXPECT_FALSE(msgs.FindMsgByComponentName("edit2", msg));
    EXPECT_EQ(msg, nullptr);
    // Deleting the message must remove it for all three controls, not only for EDIT1.
    msgs.Delete(0);
    for (const char* control : {"EDIT1", "EDIT2", "EDIT3"}) {
        // Set back to null so that each search starts from the first message.
        msg = nullptr;
        EXPECT_FALSE(msgs.FindMsgByComponentName(control, msg)) << control;
    }
    msg = nullptr;
    EXPECT_TRUE(msgs.FindMsgByComponentName("", msg));
    EXPECT_EQ(msg->SourceMsg, "general");
}

}  // namespace
}  // namespace kx
