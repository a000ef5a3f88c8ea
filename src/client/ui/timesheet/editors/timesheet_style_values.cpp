/*
 * Converts style values between their stored form and the text shown in the user's language, in
 * both directions and without keeping any state. The way back searches the same text lists that
 * fill the drop-downs and uses the position found as the number of the view or macro. Those lists
 * must therefore keep the order of the name functions. A view or date text that cannot be matched
 * or read becomes an empty value.
 */
#include "client/ui/timesheet/editors/timesheet_style_values.h"

#include <algorithm>

#include "client/core/records/display_texts.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/editors/timesheet_texts.h"
#include "common/templates/schedules/timesheet_template.h"
#include "common/text/date_format.h"
#include "common/text/str_utils.h"
#include "common/text/time_utils.h"

namespace kx {

namespace {

int IndexIn(const std::vector<std::string>& texts, const std::string& text) {
    const auto at = std::find(texts.begin(), texts.end(), text);
    return at == texts.end() ? -1 : static_cast<int>(at - texts.begin());
}

std::string InitDateDisplay(const std::string& value) {
    if (value.empty()) return {};
    // A leading "$" marks a macro; anything else is read as a date. An unknown macro shows as
    // empty and not by its raw name.
    if (value[0] == '$') {
        const int macro = IndexOfDateMacro(value);
        return macro < 0 ? std::string() : DateMacroText(macro);
    }
    const TDateTime date = DEF_DateTimeFormatToDateTime(value);
    // Zero stands for an unreadable date and shows as an empty cell.
    return date == 0 ? std::string() : FormatDateTime(RegionalSettings()->shortDateFormat, date, *RegionalSettings());
}

// Macro texts are tried before dates: with the Czech texts "Dnes" is found at index 0 and stored
// as macro 0. Other text is parsed as a date and stored in the default format, or as "" when
// parsing gives 0.
std::string InitDateValue(const std::string& text) {
    if (text.empty()) return {};
    const int macro = IndexIn(ListDateMacroTexts(), text);
    if (macro >= 0) return std::string(TimeSheetDateMacro(macro));
    const TDateTime date = StrToDateTimeLoose(text, 0);
    return date == 0 ? std::string() : DateTimeToIsoStr(kDefDateTimeFormat, date);
}

}  // namespace

std::string StyleDisplayText(int kind, const std::string& value) {
    switch (kind) {
    case tsspView: return ViewText(ViewFromText(value));
    case tsspInitDate: return InitDateDisplay(value);
    case tsspHint: return ReplaceAll(ReplaceAll(value, "\r\n", " "), "\n", " ");
    // Only "1" shows as yes; an empty value shows as no.
    case tsspRangeMode: return value == "1" ? DisplayTexts().Yes : DisplayTexts().No;
    default: return value;
    }
}

std::vector<std::string> StyleChoices(int kind) {
    switch (kind) {
    case tsspView: return ListViewTexts();
    case tsspInitDate: {
        // The leading empty entry lets the user clear the date, since InitDateValue turns an empty
        // text into an empty value.
        std::vector<std::string> texts{std::string()};
        for (std::string& text : ListDateMacroTexts()) texts.push_back(std::move(text));
        return texts;
    }
    case tsspRangeMode: return {DisplayTexts().No, DisplayTexts().Yes};
    default: return {};
    }
}

std::string StyleValueFromText(int kind, const std::string& text) {
    switch (kind) {
    case tsspView: {
        // The list runs from view 0 upwards, so position equals view number: "Týden" is found at 2
        // and stored as the name of view 2.
        const int view = IndexIn(ListViewTexts(), text);
        return view < 0 ? std::string() : std::string(TimeSheetViewName(view));
    }
    case tsspInitDate: return InitDateValue(text);
    case tsspRangeMode: return text == DisplayTexts().Yes ? "1" : "0";
    default: return text;
    }
}

// These are stored forms, not display texts. The hint has two lines, which its cell shows as
// "$DATETIME $TITLE".
std::string DefaultStyleValue(int kind) {
    switch (kind) {
    case tsspView: return "week";
    case tsspInitDate: return "$TODAY";
    case tsspHint: return "$DATETIME\r\n$TITLE";
    case tsspRangeMode: return "0";
    default: return {};
    }
}

}  // namespace kx
