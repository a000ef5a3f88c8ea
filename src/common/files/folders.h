#pragma once
// Where the deliverables keep their files.
//
// The product's folders, as the Windows layout has them, map to Linux folders:
//   program folder   the folder of the running module (the shared library's own
//                    folder inside a library, else the program's); the
//                    installation root is its parent
//   per-user data    $XDG_CONFIG_HOME/Nordwell systems/Brandel4/ (roaming) and
//                    $XDG_DATA_HOME/Nordwell systems/Brandel4/ (local)
//   all-users data   the key CommonData of section [Folders] of Folders.ini in
//                    the program folder, else /var/lib/kartex4/ of an installed
//                    system, else /var/lib/Nordwell systems/Brandel4/
// An installed program (install_layout.h) takes its program folder, its root
// and its all-users folder from the installed layout.
// Each root can be moved with an environment variable, so tests and several
// instances run in their own folders:
//   KX_PROGRAM_DIR   replaces the program folder (ProductSrv.ini, conn_srv.xml);
//                    the installation root is then its parent, so a test sets it
//                    to <temp>/Bin and finds the root at <temp>
//   KX_USER_DIR      the per-user product data folder (roaming and local alike)
//   KX_COMMON_DIR    the all-users product data folder
// Every folder text returned here ends with '/'.
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

enum class TSpecialFolder {
    AppData,        // per-user roaming application data
    LocalAppData,   // per-user local application data
    CommonAppData,  // application data of all users
    Personal,       // the user's documents
    Desktop,
};

// The folder of that kind with a trailing '/'; empty when it cannot be found.
std::string GetSpecialFolderPath(TSpecialFolder kind);
// The product's data folder under that special folder (not created here).
std::string GetUserDataFolder(TSpecialFolder kind);
// The per-user roaming application-data folder, without the product part.
std::string GetAppDataFolder();

// Full file name of the running module: the shared library's own file when
// this code runs inside one, else the program file. Always the real file
// (KX_PROGRAM_DIR does not change it), so its version can be read.
std::string GetModulePath();
// The program folder: KX_PROGRAM_DIR, else the settings folder of an
// installed system (install_layout.h), else the folder of GetModulePath().
std::string GetModuleFolder();
// The installation root: the parent of KX_PROGRAM_DIR when that is set, else
// the data folder of an installed system, else the parent of the program folder.
std::string GetAppRootFolder();
// The folder of the system's programs (KxSrv4, KxMngr4, schemer, ...): the
// installed programs' folder, else the program folder.
std::string GetProgramsFolder();
// The folder of the database providers: the installed libraries' folder,
// else the folder of the running module.
std::string GetLibraryFolder();
// The folder that the installation's client plug-ins (and VX) lie in.
std::string GetInstallPlugInsFolder();
// The log base folder (logs go to its Logs/) when LogPath is empty: the
// installed system's log folder, else the all-users data folder
// (KX_COMMON_DIR always wins).
std::string GetDefaultLogBaseFolder();
// The folder of the running server's own files (its pid file): the run
// folder of an installed system, whose settings folder is not the
// service's to write, else the program folder (KX_PROGRAM_DIR always wins).
std::string GetRuntimeFolder();
// GetModuleFolder() + name.
std::string GetModuleRelativeFileName(std::string_view name);
// The server's settings file: ProductSrv.ini in the program folder.
std::string GetServerIniFileName();
// The per-user product settings file <per-user data>/Bin/Product.ini. When it
// does not exist, the all-users copy of the same name is copied there first
// (never overwriting). The path is returned whether or not the file exists.
std::string GetProductIniFileName();

// h := h * 31 + byte, over the bytes of text, wrapping at 32 bits.
int32_t HashPathText(std::string_view text);

// The client's working folders, set once by InitClientFolders.
struct TClientFolders {
    std::string InstallKey;  // decimal HashPathText of the program path + "/"
    std::string DesktopsFolder;
    std::string CacheFolder;
    std::string ReportsFolder;
    std::string TemplatesFolder;
    std::string LogsFolder;
    std::string InstallTemplatesFolder;
    std::string TempFolder;
    std::string UserPlugInsFolder;
    std::string CommonPlugInsFolder;
    std::string UserScriptsFolder;
    std::string CommonScriptsFolder;
};
// Computes the installation key and the working folders and creates them
// (InstallTemplatesFolder excepted). Never fails: a folder that cannot be
// created is still set.
void InitClientFolders();
// Sets the same folders and creates none: for the server, which reads the
// installation's templates through them. The all-users folders (PlugIns,
// Temp, the scripts) are the client package's to make, and the server
// uses no per-user folder of a client.
void NameClientFolders();
// The folders of the last InitClientFolders (all empty before it).
const TClientFolders& ClientFolders();

// The folder (environment expanded, trailing '/' ignored) exists or was
// created with all its missing parents.
bool ForceFolder(std::string_view folder);
// $TMPDIR (or /tmp) with a trailing '/'; TempFolder of the client folders
// when that is not a usable folder.
std::string GetTempFolder();
// Expands %NAME% (the stored Windows form) and ${NAME} from the environment;
// unknown names stay as written.
std::string ExpandEnvStr(std::string_view text);

// The newest (newFile false) or the next (newFile true) numbered log file
// <log folder>/<prefix><n>.log of the server. The log folder is the key
// LogPath of section Server of ProductSrv.ini, else the all-users data folder,
// followed by "Logs/"; it is created when missing. False (and an empty name)
// when the folder cannot be created.
bool GetLogFileName(bool newFile, std::string_view prefix, std::string& fileName);

// The path without trailing '/' ("/" itself stays). IncludeTrailingSlash is
// in common/str_utils.h.
std::string ExcludeTrailingSlash(std::string_view path);

// True for folders that the deletion helpers must never delete or empty: the
// file-system root, the home folder, the product's root folders (program
// folder, installation root, the per-user and all-users data folders) and
// every folder that contains one of them.
bool IsProtectedFolder(std::string_view folder);

}  // namespace kx
