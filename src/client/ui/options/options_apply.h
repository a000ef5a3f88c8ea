#pragma once
// The effects of confirmed options on the running program, in the order the
// options dialog's OK takes them: start-up entry, crossroad, help, tray,
// encoding and language, the other values, window tabs, reminders; then
// Product.ini is written and the windows are told.
#include <string_view>

#include "client/core/options/kartex_conf.h"
#include "client/ui/options/options_dialog.h"

namespace kx {

class TfrmMain;

// The values as OK takes them: the tab settings within their ranges, the
// automatic refresh only with an interval, one connection always.
void NormaliseTakenOptions(TKartexConf& conf);
// conf is already the program's option set; before is what it was.
void ApplyOptions(TfrmMain& main, const TKartexConf& before, const TOptionsExtra& was, const TOptionsExtra& now);
// The copies of options that live outside the option set (formats, the
// writer's encoding, the refresh timer) follow the option set.
void ApplyOptionCopies(TfrmMain& main, const TKartexConf& conf);
// Of those, what start-up takes from the options read: the display and
// script formats and the writer's encoding.
void ApplyFormatCopies(const TKartexConf& conf);
// The client's formats follow its language, whatever the machine's locale:
// the language's locale (see ApplyLanguageLocale), and a date format left at
// the former locale's short date takes the new one's; then the format copies.
void ApplyLanguageFormats(TKartexConf& conf, std::string_view langID);
// Closes the reminder popup and the reminders windows of every session.
void CloseAllReminderWindows(TfrmMain& main);

}  // namespace kx
