#pragma once
// Settings of the setup library, in Schemer.ini next to the library
// (KX_PROGRAM_DIR moves it): section [Setup].
#include <string>

namespace kx::schemer {

// The password the wizard presets for the user SYSDBA: key AdminPassword,
// default "quillbark" (the value setup programs have always relied on).
std::string PresetAdminPassword();
std::string SetupSettingsFileName();

}  // namespace kx::schemer
