/*
 * Fetches, applies and saves five settings that a solution remembers, and builds the parameter
 * texts and the value decoding this needs. Reading goes from RequestOption to ReadOption; writing
 * starts in SaveOptions and goes through WriteOption to WriteCurrentOption. Both directions take
 * the option in hand from SubStep, so a reply is understood only while SubStep still holds the
 * index that was asked for. The read and write texts share one base, which keeps a saved value
 * findable under the same section and name.
 */
#include "plugins/stockpad/model/stockpad_options.h"

#include "common/language/language_manager.h"
#include "common/text/float_format.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/xml/xml_utils.h"
#include "plugins/stockpad/model/stockpad_dm.h"
#include "plugins/stockpad/model/stockpad_statements.h"
#include "plugins/support/server_commander.h"

namespace kx::stockpad {
namespace {

// location, report and generator are kept apart for each document kind.
bool OptionOfMode(uint8_t option) { return option <= kOptionGenerator; }

// Indices 0 to 2 get "Stockpad." and the mode's word; exprop and allowprice fall into plain
// "Stockpad", so one value of theirs serves every mode.
std::string OptionSection(uint8_t option, uint8_t mode) {
    return OptionOfMode(option) ? "Stockpad." + ModeWord(mode) : std::string("Stockpad");
}

std::string OptionBase(uint8_t option, uint8_t mode, int32_t solutionId) {
    // bin is 1 for location on reads as well as on writes; the two directions must agree on it.
    const char* bin = option == kOptionLocation ? "1" : "0";
    return "sol_id=" + std::to_string(solutionId) + ",cfg=sol,dataset=0,bin=" + bin +
           ",section=" + OptionSection(option, mode);
}

// The pair whole in double quotes, an inner quote doubled, so that a comma
// or quote of the value stays in it.
std::string QuotedPair(const std::string& pair) {
    std::string text = "\"";
    for (const char c : pair) {
        // The extra quote goes in front of the inner one: value=a"b leaves as "value=a""b".
        if (c == '"') text += '"';
        text += c;
    }
    return text + "\"";
}

// The text under which the chosen generator is stored and later found again: SolID 3 and ObjectID
// 15 give 3;15. ReadOption compares stored values with it, so a change of form would make earlier
// choices unrecognisable.
std::string GeneratorKey(const TGenerator& generator) {
    return std::to_string(generator.SolID) + ";" + std::to_string(generator.ObjectID);
}

}  // namespace

std::string OptionName(uint8_t option) {
    static const char* const kNames[kOptionCount] = {"location", "report", "generator", "exprop", "allowprice"};
    // The table must keep the order of the kOption constants. An index beyond it gives an empty
    // name.
    return option < kOptionCount ? kNames[option] : std::string();
}

std::string OptionReadParams(uint8_t option, uint8_t mode, int32_t solutionId) {
    return OptionBase(option, mode, solutionId) + ",name=" + OptionName(option);
}

std::string OptionWriteParams(uint8_t option, uint8_t mode, int32_t solutionId, const std::string& value) {
    std::string text = OptionBase(option, mode, solutionId);
    // For location the value argument is ignored; WriteCurrentOption passes an empty one and hands
    // the data over as the stream.
    if (option != kOptionLocation) text += "," + QuotedPair("value=" + value);
    return text + ",name=" + OptionName(option);
}

std::string OptionValueFromStream(std::string_view stream) {
    const XmlDocument doc = LoadXMLDocumentFromStream(stream);
    if (HasDocumentElement(doc)) return doc.root().text();
    return std::string(stream);
}

std::string NormalizeExPropIDs(std::string_view text) {
    std::string ids;
    size_t start = 0;
    // The loop ends because start moves one past text.size() once no comma is left; an empty text
    // makes a single pass that adds nothing. For " 7,x,12" the pieces are " 7", "x" and "12", and
    // the result is "7,12". Duplicates are kept.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        int id = 0;
        if (TryStrToInt(TrimWhiteSpaceView(text.substr(start, comma - start)), id))
            ids += (ids.empty() ? "" : ",") + std::to_string(id);
        start = comma + 1;
    }
    return ids;
}

void TStockpadDM::RequestOption() { Send("getConf", OptionReadParams(SubStep, mode_, SolutionID)); }

// Returns an error text, or an empty string when loading may go on. An empty reply is an error,
// while a reply with an empty value leaves the current setting as it is.
std::string TStockpadDM::ReadOption(const TTCPCommand& command) {
    const std::string name = OptionName(SubStep);
    if (command.ReplyStream.empty())
        return LangConst("ERR_NOT_LOAD_OPTIONS_" + AsciiUpperCase(name), "Nebylo načteno nastavení: " + name);
    const std::string value = OptionValueFromStream(command.ReplyStream);
    if (value.empty()) return {};
    switch (SubStep) {
    case kOptionLocation: {
        auto location = std::make_unique<TObjectDB>();
        // The old location goes before the new one is known to load, so an unreadable value leaves
        // no location rather than the previous one.
        Location.reset();
        if (location->LoadFromText(value)) Location = std::move(location);
        break;
    }
    case kOptionReport:
        for (TReport* report : Reports)
            if (report->Storage.Location == value) {
                // The report is queued and not yet selected, because its template still has to be
                // fetched: step 4 of RunReader takes it from the stack and sets Report. Only the
                // first match is queued.
                WorkStack.push_back(report);
                break;
            }
        break;
    case kOptionGenerator:
        // A key that matches none of the loaded generators leaves the present selection alone.
        for (TGenerator* generator : Generators)
            if (SameTextAscii(GeneratorKey(*generator), value)) {
                SelectGenerator(generator);
                break;
            }
        break;
    case kOptionExProp: ExPropIDs = NormalizeExPropIDs(value); break;
    // Anything other than exactly "1" turns the option off.
    case kOptionAllowPrice: AllowPrice = value == "1"; break;
    default: break;
    }
    return {};
}

// Starts the writing at location. SubStep has to be set before WriteOption, which begins its
// search there.
void TStockpadDM::SaveOptions() {
    Operation = 2;
    Step = 19;
    SubStep = kOptionLocation;
    DoProgress(GetProgressText());
    WriteOption();
}

void TStockpadDM::WriteOption() {
    // An option with nothing to write is passed over; allowprice always is.
    while (SubStep < kOptionAllowPrice && !WriteCurrentOption()) ++SubStep;
    // Reached with allowprice when the call began there or when the loop passed over everything
    // before it. If the loop stopped at an option it sent, SubStep still holds that option and
    // nothing more goes out: without a Location but with a Report, SubStep ends at 1. It must be
    // raised before the next call, or the same option is sent again.
    if (SubStep == kOptionAllowPrice) WriteCurrentOption();
}

// Sends the option at SubStep and returns true, or returns false with nothing sent when there is
// no value for it.
bool TStockpadDM::WriteCurrentOption() {
    std::string value;
    switch (SubStep) {
    case kOptionLocation:
        if (!Location) return false;
        Send("setConfBin", OptionWriteParams(SubStep, mode_, SolutionID, {}), Location->SaveToText());
        return true;
    case kOptionReport:
        if (!Report) return false;
        value = Report->Storage.Location;
        break;
    case kOptionGenerator:
        if (!Generator) return false;
        value = GeneratorKey(*Generator);
        break;
    case kOptionExProp:
        // A list without a single integer comes out empty and counts as nothing to write.
        value = NormalizeExPropIDs(ExPropIDs);
        if (value.empty()) return false;
        break;
    default: value = AllowPrice ? "1" : "0"; break;
    }
    Send("setConfValue", OptionWriteParams(SubStep, mode_, SolutionID, value));
    return true;
}

}  // namespace kx::stockpad
