#pragma once
// The embedded Firebird engine of our processes.
//
// Debian's Firebird runs the embedded engine in ServerMode=Super, which locks a
// database file for one process: the server, the setup program and gbak/isql
// could not open one database at the same time ("Database already opened with
// engine instance, incompatible with current"). Our processes therefore use a
// Firebird root folder of their own whose firebird.conf is the system's with
// ServerMode = SuperClassic, a small page cache per attachment (each
// attachment has its own in that mode) and a security database of its own
// kept with the programs' data;
// everything else (plugins, messages) points back to the system's
// installation. The system's
// configuration is left untouched.
#include <string>
#include <string_view>

namespace kx {

// Pages of database cache per attachment (the engine's default is 256).
inline constexpr int kAttachmentCachePages = 64;

// Prepares the root folder once per process (in XDG_RUNTIME_DIR or the
// temporary folder, never in a folder that another user owns or can write)
// and points the environment variable FIREBIRD at it, so that the Firebird
// client of this process and of every child process (gbak, isql-fb) uses it.
// Must run before the first call into the Firebird client. Returns the
// folder; raises EKxError when the system's Firebird installation cannot be
// found or the folder not written.
// KX_FIREBIRD_ROOT names a prepared root folder to use as it is;
// KX_FIREBIRD_SYSTEM_ROOT the system installation (found by itself otherwise).
std::string PrepareEmbeddedFirebird();

// The security database (accounts) that the root's firebird.conf names:
// Firebird/security3.fdb of the all-users data folder (of the user's local
// data folder where that cannot be written), so that it outlives the root.
// The Firebird provider creates it on first use; the engine's user manager
// adds its tables with the first account. Databases on a server (host:path)
// use their server's security database.
std::string EmbeddedSecurityDatabase();

// The security database that an earlier version kept in its root in the
// runtime or temporary folder (the newest of them), empty when there is
// none: its accounts are taken over where none are kept yet.
std::string EarlierEmbeddedSecurityDatabase();

// Whether a database path opens the embedded engine: no host part (a drive
// letter aside). The embedded engine takes any password.
bool IsEmbeddedDatabase(std::string_view database);

}  // namespace kx
