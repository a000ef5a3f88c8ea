#pragma once
// The names the activity page shows for log entry types, journal subtypes
// and database entries (taken from the language each time), and the item
// data its filters read.
#include <QIcon>
#include <Qt>
#include <string>

namespace kx::mngr {

// JOURNAL_MK_0..4; a type outside them shows its number.
std::string LogTypeName(int type);
// JOURNAL_MID_1..9.
std::string JournalSubTypeName(int subType);
// The icon of an entry type, from the style's standard pictures (none for
// a type outside 0..4).
QIcon LogTypeIcon(int type);
// STR_DATABASE: a scheduler, full-text or update line about one database.
std::string DatabaseEntryName();

// Item data of the log lists (column 0).
inline constexpr int kTypeRole = Qt::UserRole;
inline constexpr int kSubTypeRole = Qt::UserRole + 1;
inline constexpr int kUserRole = Qt::UserRole + 2;  // lower case
inline constexpr int kDatabaseRole = Qt::UserRole + 3;  // a line about one database

// Filter item data: what a menu item shows.
inline constexpr int kAllTypes = -1;

}  // namespace kx::mngr
