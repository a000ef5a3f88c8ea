#pragma once
// Display texts that several windows share and that follow the language:
// the names of the rights levels, the value kinds, the file formats and the
// system commands, the yes/no words, shared status texts and the column
// titles of template headers. They start with the built-in texts and are
// looked up again, table by table in a fixed order, after each language
// change (RefreshDisplayTexts).
#include <array>
#include <string>

#include "client/core/net/system_commands.h"
#include "common/files/file_formats.h"

namespace kx {

struct TDisplayTexts {
    // Rights levels 0..3; a missing translation keeps the current text.
    std::array<std::string, 4> SecurityLevels;
    // Value kinds 0..16.
    std::array<std::string, 17> PropertyKinds;
    std::string No, Yes, DataFrom, DataTo;
    // A missing translation keeps the current description.
    std::array<std::string, kFileFormatCount> FileFormatDescriptions;
    // "Searching" carries its trailing blank.
    std::string Searching, LoadingData, ViewsGroup, Reminder, ReminderHint, TargetNotAvailable, CreatingForm;
    // Kind, name, category, for application, special, description, language,
    // location, user, system, icon, version.
    std::array<std::string, 12> TemplateHeaders;
    // An empty translation gives the command's own name.
    std::array<std::string, kSystemCommandCount> SystemCommands;
};

// The process's texts (one GUI thread).
TDisplayTexts& DisplayTexts();
// Looks every table up again in the current language.
void RefreshDisplayTexts();
// The name of a rights level 0..3; empty for another number.
std::string SecurityLevelName(int level);

}  // namespace kx
