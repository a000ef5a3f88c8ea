#pragma once
// The registry of the system: a small key/value store of our own, one file per
// root. The current-user root lives in the per-user data folder, every other
// root (local machine and the rest) in the all-users data folder, each as the
// file "Registry.ini":
//
//   [Software\Microsoft\Windows\CurrentVersion\Run]
//   KxServer4=s:/opt/kartex/Bin/KxSrv4
//   Count=d:12
//
// A section is a key path (backslash-separated, compared without regard to
// ASCII case, like value names); a value is "s:" text or "d:" 32-bit number.
// '%', control characters and the characters the INI form reserves are
// written as %XX. Writes are atomic and locked like INI writes.
//
// As on Windows, none of these routines raises: readers give the default,
// writers false. Reading a number from a text value (or the reverse) gives
// the default.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

enum class TRegRoot { CurrentUser, LocalMachine, ClassesRoot, Users, CurrentConfig };

// The file behind a root.
std::string RegistryFileName(TRegRoot root);

// Always true here: the system keeps the NT family's behaviour.
bool IsWindowsNT();

std::string RegReadStringEx(TRegRoot root, std::string_view key, std::string_view name, std::string_view def);
int32_t RegReadIntegerEx(TRegRoot root, std::string_view key, std::string_view name, int32_t def);
// Create the key when missing and write the value.
bool RegWriteStringEx(TRegRoot root, std::string_view key, std::string_view name, std::string_view value);
bool RegWriteIntegerEx(TRegRoot root, std::string_view key, std::string_view name, int32_t value);
// Creates the key when missing and deletes the value; false when there was no
// such value.
bool RegDeleteValueEx(TRegRoot root, std::string_view key, std::string_view name);
// The key exists, directly or as the parent of an existing key. One leading
// backslash is ignored.
bool RegKeyExistsEx(TRegRoot root, std::string_view key);
// Names of the key's direct subkeys (sorted without regard to case) or of its
// values (in stored order), appended to list; list stays as it is when the key
// does not exist.
void RegGetKeyNames(TRegRoot root, std::string_view key, std::vector<std::string>& list);
void RegGetValueNames(TRegRoot root, std::string_view key, std::vector<std::string>& list);

// "RegisteredOwner" and "RegisteredOrganization" of the local-machine key
// "Software\Microsoft\Windows NT\CurrentVersion"; empty when missing.
std::string GetRegisteredOwner();
std::string GetRegisteredOrganization();

}  // namespace kx
