#pragma once
// Stateless file operations used all over the client and by user scripts.
// None of them shows a message or raises: failure is the result (false, -1,
// 0 or an empty text). Paths use '/'; folder arguments may omit the trailing
// '/'. Masks use the Windows wildcards '*' and '?', compared without regard
// to ASCII case ("*.XML" finds "a.xml"), and "*.*" or an empty mask match
// every name. Folders are listed in name order, as Windows lists them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// Days since 1899-12-30 with the time of day as the fraction, local time.
using TDateTime = double;
using TFileList = std::vector<std::string>;

bool MatchesFileMask(std::string_view name, std::string_view mask);

// Full paths of the files of dir matching mask, appended to list; not recursive.
void GetFilesByMask(std::string_view dir, TFileList& list, std::string_view mask);
// The same for dir and all its subfolders: each subfolder first, depth first,
// then the folder's own files. Symbolic links to folders are not followed.
void GetFilesByMaskTree(std::string_view dir, TFileList& list, std::string_view mask);
// Files of dir matching mask whose last-write time, in two-second steps as the
// file-date form keeps it, lies between timeFrom and timeTo inclusive.
void GetFilesByMaskAndTime(std::string_view dir, TFileList& list, std::string_view mask, TDateTime timeFrom,
                           TDateTime timeTo);
// Full paths of the subfolders of dir matching mask.
void GetSubDirsByMask(std::string_view dir, TFileList& list, std::string_view mask);
// dir + the name of the first file matching fileName (wildcards allowed); with
// recurse, else the first hit in the subfolders, depth first; else empty.
std::string FindFileInTree(std::string_view dir, std::string_view fileName, bool recurse);

// A file (not a folder) matches path, whose name part may hold wildcards.
bool FileExistsEx(std::string_view path);
// Any entry, folder or file, matches path.
bool DirectoryExistsEx(std::string_view path);
// Size in bytes, -1 when the file does not exist or is a folder.
int64_t GetFileSize(std::string_view fileName);
// Last-write time, 0 when the file cannot be examined.
TDateTime GetFileDateTime(std::string_view fileName);
// Local creation, last-access and last-write times of a file; each output may
// be null. The requested outputs are 0 when the file is missing or a folder
// (result false). With roundToSecond the time of day is rounded to whole
// seconds, carrying into the next day. Where the file system keeps no creation
// time, the last-write time stands in for it.
bool GetFileTimes(std::string_view fileName, TDateTime* creation, TDateTime* lastAccess, TDateTime* lastWrite,
                  bool roundToSecond);
bool GetAllFileTimes(std::string_view fileName, TDateTime& creation, TDateTime& lastAccess, TDateTime& lastWrite);
// Sets the last-access and last-write times of an existing, writable file.
bool SetFileTime(std::string_view fileName, TDateTime dateTime);

// Copies a file with its mode and last-write time.
bool CopyFileAs(std::string_view source, std::string_view target, bool failIfExists);
// Copies the files of GetFilesByMask(sourceDir, mask) into destDir (created);
// single failures are ignored.
void CopyFiles(std::string_view sourceDir, std::string_view mask, std::string_view destDir, bool failIfExists);
// Copies the files of GetFilesByMaskTree, keeping their folders below sourceDir.
void CopyFilesTree(std::string_view sourceDir, std::string_view mask, std::string_view destDir, bool failIfExists);
// The same for a list of full paths below rootSourceDir; others are skipped.
void CopyFilesList(std::string_view rootSourceDir, std::string_view destDir, const TFileList& list,
                   bool failIfExists);
// As CopyFilesTree, skipping files whose target is not older than the source.
void CopyFilesTreeNewer(std::string_view sourceDir, std::string_view mask, std::string_view destDir,
                        bool failIfExists);

// Deletes the files of path matching mask; true when all deletions succeeded,
// false when path does not exist.
bool DeleteFilesByMask(std::string_view path, std::string_view mask);
// Deletes the content of folder (entries whose names begin with '.' are kept),
// then, with removeRoot, the folder itself. True only when all of it is gone.
// Refuses protected folders (IsProtectedFolder) and symbolic links: false,
// nothing deleted. Links inside are removed, never followed.
bool DeleteDirectory(std::string_view folder, bool removeRoot);
// Deletes everything below dir (dir stays). Stops with false at the first
// entry that cannot be deleted, a read-only file (no owner write permission)
// included. Refuses protected folders and symbolic links. True for an empty
// dir text and for a folder that does not exist.
bool DeleteTree(std::string_view dir);
// The folder lists no entry; also true when it cannot be listed.
bool IsFolderEmpty(std::string_view folder);

// dir + name + ext when free, else dir + name + n + ext for the first free
// n = 1, 2, ...; empty when dir cannot be created.
std::string GetUniqueFileName(std::string_view dir, std::string_view name, std::string_view ext);
// dir + prefix + n + ext for the first free n from 1, n with leading zeros to
// digits digits; empty when dir cannot be created.
std::string GetNumberedFileName(std::string_view dir, std::string_view prefix, std::string_view ext, int digits);
// dir + prefix + n + suffix for the first n from 1 that names no folder.
std::string GetNumberedFolderName(std::string_view dir, std::string_view prefix, std::string_view suffix);
// The next free numbered name next to baseName: "report.txt" with separator
// "_" and report_1.txt, report_4.txt present gives report_5.txt; report_1.txt
// when none is present. The folder is created; false when that fails.
bool GetNextFileName(std::string_view baseName, std::string_view separator, std::string& fileName);

// The file name without folder and without its last extension.
std::string ExtractFileNameNoExt(std::string_view fileName);
std::string SlashToBackslash(std::string_view text);
std::string BackslashToSlash(std::string_view text);
// Every "%20" replaced by a blank.
std::string UnescapeSpaces(std::string_view text);
// text without any of \ / : * ? " < > | ; ,
std::string RemoveInvalidFileNameChars(std::string_view text);
// "0 b" for negative sizes, "%.0f b" below 1024, "%.1f KB" below 1 MiB,
// else "%.2f MB" (decimal separator of the C locale in effect).
std::string FileSizeToStr(double size);

// Whole-file reads and writes of bytes (a "stream" is a byte string here).
bool LoadFileToString(std::string& text, std::string_view fileName);
bool SaveStringToFile(std::string_view text, std::string_view fileName);
bool LoadStreamFromFile(std::string& stream, std::string_view fileName);
bool SaveStreamToFile(std::string_view stream, std::string_view fileName);
// The file's bytes as 16-bit characters (size / 2 of them), little-endian, or
// with swapBytes the other byte order.
bool LoadFileToWideString(std::u16string& text, std::string_view fileName, bool swapBytes);
// Exchanges the bytes of each full pair.
void SwapByteOrder(char* buffer, size_t length);

// Names the same routines have elsewhere in the system.
inline void FindFiles(std::string_view dir, TFileList& list, std::string_view mask) {
    GetFilesByMask(dir, list, mask);
}
inline void FindFilesRecursive(std::string_view dir, TFileList& list, std::string_view mask) {
    GetFilesByMaskTree(dir, list, mask);
}
inline void CopyFolderTree(std::string_view sourceDir, std::string_view mask, std::string_view destDir,
                           bool failIfExists) {
    CopyFilesTree(sourceDir, mask, destDir, failIfExists);
}
inline int64_t GetFileSizeByName(std::string_view fileName) { return GetFileSize(fileName); }

// Conversions between Unix times and local date-time values.
TDateTime UnixTimeToLocalDateTime(int64_t seconds, int32_t nanoseconds = 0);
// The Unix time (whole seconds) and the milliseconds of a local date-time.
int64_t LocalDateTimeToUnixTime(TDateTime value, int32_t* milliseconds = nullptr);

}  // namespace kx
