#pragma once
// The program's display formats of dates, times and numbers, taken from the
// user's options when the main window reads them and when the options
// dialog is confirmed.
namespace kx {

struct TKartexConf;

// The regional settings' date and time patterns (with the date and time
// together as their combination), the value texts of properties and the
// format options of reports follow the date, time and number formats.
void ApplyDisplayFormats(const TKartexConf& conf);

}  // namespace kx
