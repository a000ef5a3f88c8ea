/*
 * Spreads the date, time and number formats of the options to the places that format values: the
 * regional settings, the value texts and the reports.
 */
#include "client/core/options/display_formats.h"

#include "client/core/options/kartex_conf.h"
#include "client/core/records/typed_values.h"
#include "common/templates/reports/report_template.h"
#include "common/text/format_settings.h"

namespace kx {

void ApplyDisplayFormats(const TKartexConf& conf) {
    // From the program's locale settings, so that an emptied format returns to them.
    SetRegionalSettings(WithDisplayFormats(LocaleSettings(), conf.DateFormat, conf.TimeFormat));
    TValueFormatOptions& values = ValueFormatOptions();
    values.DateFormat = conf.DateFormat;
    values.TimeFormat = conf.TimeFormat;
    values.FloatFormat = conf.FloatFormat;
    // The lambda holds copies of the formats, so it does not depend on conf living on; a later
    // change of the options reaches the reports only through another call.
    SetReportFormatProvider([floatFormat = conf.FloatFormat, dateFormat = conf.DateFormat,
                             timeFormat = conf.TimeFormat](std::string& f, std::string& d, std::string& t) {
        f = floatFormat;
        d = dateFormat;
        t = timeFormat;
    });
}

}  // namespace kx
