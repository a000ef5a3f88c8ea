/*
 * Composes the sentences that describe an operation between objects, with Czech defaults.
 * BObjInfoTexts looks the operation up in a table and splits each language text into lines;
 * BObjSummarise then picks lines by operation, by one or several source objects and by drop
 * position, and sets the quoted names and amounts between them. The place of a line inside its
 * text carries its meaning, so the table, its translations and the indexes used in BObjSummarise
 * and BObjCopyText have to change together.
 */
#include "client/ui/admin/classes/bobj_wizard_texts.h"

#include "common/language/language_manager.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

// The language texts of one operation with their Czech defaults; an empty
// key is a text the operation's summary does not use.
struct TBObjInfoKeys {
    int Operation;
    const char* Info1;
    const char* Default1;
    const char* Info2;
    const char* Default2;
    const char* Info3;
    const char* Default3;
};

constexpr const char* kUnderBeforeAfter = "pod cílový objekt.\r\npřed cílový objekt.\r\nza cílový objekt.";
constexpr const char* kIntoNewObject =
    "do nového objektu\r\npod cílovým objektem.\r\npřed cílovým objektem.\r\nza cílovým objektem.";
constexpr const char* kFromSource = "ze zdrojového objektu";
constexpr const char* kIntoTarget = "do cílového objektu.";

const TBObjInfoKeys kBObjInfoKeys[] = {
    {1, "STR_BOA_1_INFO_1", "Objekt bude v pořadí přesunut\r\nObjekty budou v pořadí přesunuty", "", "",
     "STR_BOA_1_INFO_3", "před cílový objekt.\r\nza cílový objekt."},
    {2, "STR_BOA_2_INFO_1", "Objekt bude přesunut\r\nObjekty budou přesunuty", "", "", "STR_BOA_2_INFO_3",
     kUnderBeforeAfter},
    {3, "STR_BOA_3_INFO_1", "Bude vytvořena vazba", "STR_BOA_3_INFO_2",
     "mezi zdrojovým objektem\r\nmezi zdrojovými objekty", "STR_BOA_3_INFO_3", "a cílovým objektem."},
    {5, "STR_BOA_5_INFO_1", "Objekt bude zkopírován\r\nObjekty budou zkopírovány", "STR_BOA_5_INFO_2",
     "bez vlastností a vazeb\r\nse všemi vlastnostmi, vazbami a potomky\r\nvlastnostmi\r\nvazbami\r\n"
     "vlastnostmi vazeb\r\npotomky",
     "STR_BOA_5_INFO_3", kUnderBeforeAfter},
    {7, "STR_BOA_7_INFO_1", "Bude převedeno množství", "STR_BOA_7_INFO_2", kFromSource, "STR_BOA_7_INFO_3",
     kIntoTarget},
    {8, "STR_BOA_8_INFO_1", "Zdrojový objekt bude přijat do vlastnosti\r\nZdrojové objekty budou přijaty do vlastnosti",
     "STR_BOA_8_INFO_2", "jako příjem na sklad.", "STR_BOA_8_INFO_3", "cílového objektu"},
    {9, "STR_BOA_9_INFO_1", "Bude vydáno množství", "STR_BOA_9_INFO_2", kFromSource, "STR_BOA_9_INFO_3",
     kUnderBeforeAfter},
    {10, "STR_BOA_10_INFO_1", "Bude odděleno množství", "STR_BOA_10_INFO_2", kFromSource, "STR_BOA_10_INFO_3",
     kIntoNewObject},
    {11, "STR_BOA_11_INFO_1", "Bude převeden interval\r\nod\r\ndo", "STR_BOA_11_INFO_2", kFromSource,
     "STR_BOA_11_INFO_3", kIntoTarget},
    {12, "STR_BOA_12_INFO_1", "Bude oddělen interval\r\nod\r\ndo", "STR_BOA_12_INFO_2", kFromSource,
     "STR_BOA_12_INFO_3", kIntoNewObject},
};

// An empty key gives no lines and does not reach LangConst.
StringList BObjTextLines(const char* key, const char* def) {
    return *key ? TextLines(LangConst(key, def)) : StringList{};
}

// Line n of a text; empty when the text has fewer lines.
const std::string& BObjLine(const StringList& lines, size_t n) {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string empty;
    return n < lines.size() ? lines[n] : empty;
}

// 1 above the target, 2 below it, else 0.
size_t BObjDropLine(uint8_t dropMode) { return dropMode == 1 ? 1 : dropMode == 3 ? 2 : 0; }

std::string BObjQuoted(const std::string& text) { return "\"" + TrimWhiteSpace(text) + "\""; }

// Puts a blank only between two non-empty parts, so a missing value or extension leaves no stray
// blank.
std::string BObjJoinBlank(const std::string& a, const std::string& b) {
    return a.empty() ? b : b.empty() ? a : a + " " + b;
}

// Bounds 5 and 9 give "5 - 9"; a lower bound alone gives "od 5" and an upper one alone "do 9".
std::string BObjRange(const TBObjSummaryInput& input, const TBObjInfoTexts& t) {
    if (!input.Value.empty() && !input.ValueTo.empty()) return input.Value + " - " + input.ValueTo;
    if (!input.Value.empty()) return BObjLine(t.I1, 1) + " " + input.Value;
    return BObjLine(t.I1, 2) + " " + input.ValueTo;
}

}  // namespace

TBObjInfoTexts BObjInfoTexts(int operation) {
    const int n = operation == 6 ? 5 : operation;
    TBObjInfoTexts texts;
    // Without a matching row the three lists stay empty, and BObjLine later turns each missing
    // line into an empty label.
    for (const TBObjInfoKeys& keys : kBObjInfoKeys)
        if (keys.Operation == n) {
            texts.I1 = BObjTextLines(keys.Info1, keys.Default1);
            texts.I2 = BObjTextLines(keys.Info2, keys.Default2);
            texts.I3 = BObjTextLines(keys.Info3, keys.Default3);
        }
    if (n == 5) texts.Info4 = LangConst("STR_BOA_5_INFO_4", "s");
    texts.And = LangConst("STR_AND", "a");
    return texts;
}

// Lists the chosen parts behind the lead-in: properties and children give "s vlastnostmi a
// potomky"; with relations as well it is "s vlastnostmi, vazbami a potomky".
std::string BObjCopyText(const TBObjSummaryInput& input, const TBObjInfoTexts& t) {
    const bool options[] = {input.PasteProps, input.PasteRels, input.PasteRelProps, input.PasteChildren};
    StringList taken;
    for (size_t i = 0; i < 4; ++i)
        if (options[i]) taken.push_back(BObjLine(t.I2, 2 + i));
    if (taken.size() == 4) return BObjLine(t.I2, 1);
    if (taken.empty()) return BObjLine(t.I2, 0);
    std::string list = taken.front();
    for (size_t i = 1; i < taken.size(); ++i)
        list += (i + 1 == taken.size() ? " " + t.And + " " : std::string(", ")) + taken[i];
    return BObjJoinBlank(t.Info4, list);
}

TBObjSummary BObjSummarise(const TBObjSummaryInput& in, const TBObjInfoTexts& t) {
    TBObjSummary s;
    // Both values serve directly as line numbers in the cases below.
    const size_t several = in.Several ? 1 : 0, drop = BObjDropLine(in.DropMode);
    const std::string amount = BObjQuoted(BObjJoinBlank(BObjJoinBlank(in.PropName, in.Value), in.Extension));
    // The range stands in angle brackets behind the property name, as in "Délka <5 - 9> m".
    const std::string interval =
        BObjQuoted(BObjJoinBlank(in.PropName + " <" + BObjRange(in, t) + ">", in.Extension));
    switch (in.Operation) {
    case 1:
        s.Info1 = BObjLine(t.I1, several);
        s.Info3 = BObjLine(t.I3, in.DropMode == 1 ? 0 : 1);
        break;
    case 2:
        s.Info1 = BObjLine(t.I1, several);
        s.Info3 = BObjLine(t.I3, drop);
        break;
    case 3:
        s.Info1 = BObjLine(t.I1, 0);
        s.Detail = BObjQuoted(in.RelationName);
        s.Info2 = BObjLine(t.I2, several);
        s.Info3 = BObjLine(t.I3, 0);
        break;
    case 5:
    case 6:
        s.Info1 = BObjLine(t.I1, several);
        // Info2 stays empty, as the copy text and the place share one label: three copies with no
        // option set read "bez vlastností a vazeb, 3x pod cílový objekt."
        s.Info3 = BObjCopyText(in, t) + ", " + (in.Operation == 6 ? std::to_string(in.Copies) + "x " : "") +
                  BObjLine(t.I3, drop);
        break;
    case 7:
    case 9:
    case 10:
        s.Info1 = BObjLine(t.I1, 0);
        s.Detail = amount;
        s.Info2 = BObjLine(t.I2, 0);
        s.Info3 = in.Operation == 7   ? BObjLine(t.I3, 0)
                  : in.Operation == 9 ? BObjLine(t.I3, drop)
                                      : BObjLine(t.I3, 0) + ", " + BObjLine(t.I3, 1 + drop);
        break;
    case 8:
        // The target's property stands between the two halves of the sentence.
        s.Info1 = BObjLine(t.I1, several);
        s.Detail = BObjQuoted(in.DestPropName);
        // The third text is read before the second here: "cílového objektu" completes the property
        // name and "jako příjem na sklad." ends the sentence.
        s.Info2 = BObjLine(t.I3, 0);
        s.Info3 = BObjLine(t.I2, 0);
        break;
    case 11:
    case 12:
        s.Info1 = BObjLine(t.I1, 0);
        s.Detail = interval;
        s.Info2 = BObjLine(t.I2, 0);
        s.Info3 = in.Operation == 11 ? BObjLine(t.I3, 0) : BObjLine(t.I3, 0) + ", " + BObjLine(t.I3, 1 + drop);
        break;
    default:
        break;
    }
    return s;
}

std::string BObjPropertiesHint(int operation) {
    // Keeps operation - 7 within 0 to 5, the six lines of the text below.
    if (operation < 7 || operation > 12) return {};
    const StringList lines = TextLines(LangConst(
        "STR_BOA_SC_INT",
        "Vyberte vlastnost zdroje, vlastnost cíle a převáděné množství.\r\n"
        "Vyberte vlastnost cíle, do které budou zdrojové objekty přijaty.\r\n"
        "Vyberte vlastnost zdroje a vydávané množství.\r\n"
        "Vyberte vlastnost zdroje a oddělované množství.\r\n"
        "Vyberte vlastnost zdroje, vlastnost cíle a převáděný interval.\r\n"
        "Vyberte vlastnost zdroje a oddělovaný interval."));
    return BObjLine(lines, static_cast<size_t>(operation - 7));
}

}  // namespace kx
