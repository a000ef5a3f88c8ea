#include "common/files/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>

#include "common/text/date_time.h"
#include "common/text/str_utils.h"
#include "common/text/whole_number.h"
#include "common/files/folders.h"

namespace kx {

namespace fs = std::filesystem;

namespace {

enum class TRound { None, ToSecond, ToTwoSeconds };

TDateTime LocalValue(int64_t seconds, int64_t nanoseconds, TRound round) {
    time_t t = static_cast<time_t>(seconds);
    tm local{};
    if (!localtime_r(&t, &local)) return 0;
    int64_t days = DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                 static_cast<unsigned>(local.tm_mday)) +
                   kUnixDateDelta;
    int64_t ms = ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1000 + nanoseconds / 1000000;
    if (round == TRound::ToSecond) {
        ms = (ms + 500) / 1000 * 1000;
        if (ms >= kMSecsPerDay) {
            ms -= kMSecsPerDay;
            ++days;
        }
    } else if (round == TRound::ToTwoSeconds) {
        ms = ms / 2000 * 2000;
    }
    return static_cast<TDateTime>(days) + static_cast<double>(ms) / kMSecsPerDay;
}

std::string Str(std::string_view text) { return std::string(text); }

struct TEntry {
    std::string name;
    bool isDir = false;   // a folder, reached through a link or not
    bool isLink = false;  // the entry itself is a symbolic link
    bool isFile = false;  // anything that is not a folder
};

// The entries of a folder in name order, without "." and "..".
bool ListFolder(std::string_view dir, std::vector<TEntry>& entries) {
    std::error_code ec;
    fs::directory_iterator it(Str(dir), ec);
    if (ec) return false;
    for (const fs::directory_entry& e : it) {
        TEntry entry;
        entry.name = e.path().filename().string();
        entry.isLink = e.is_symlink(ec);
        entry.isDir = e.is_directory(ec);
        entry.isFile = !entry.isDir;
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.name < b.name; });
    return true;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

bool IsRealFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(fs::symlink_status(path, ec));
}

void SplitMaskPath(std::string_view path, std::string& dir, std::string& mask) {
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        dir = "./";
        mask = Str(path);
    } else {
        dir = Str(path.substr(0, slash + 1));
        mask = Str(path.substr(slash + 1));
    }
}

void CopyEach(const TFileList& files, std::string_view root, std::string_view destDir, bool failIfExists,
              bool onlyNewer) {
    const fs::path base = fs::path(ExcludeTrailingSlash(root)).lexically_normal();
    for (const std::string& file : files) {
        fs::path rel = fs::path(file).lexically_normal().lexically_relative(base);
        if (rel.empty() || *rel.begin() == "..") continue;  // never write outside destDir
        fs::path target = fs::path(IncludeTrailingSlash(destDir)) / rel;
        std::error_code ec;
        if (onlyNewer && fs::exists(target, ec) &&
            fs::last_write_time(target, ec) >= fs::last_write_time(file, ec)) {
            continue;
        }
        ForceFolder(target.parent_path().string());
        CopyFileAs(file, target.string(), failIfExists);
    }
}

// Removes a file or link; refuses a read-only file when asked (the Windows
// read-only attribute corresponds to a missing owner write permission).
bool RemoveEntry(const std::string& path, bool refuseReadOnly) {
    struct stat st {};
    if (refuseReadOnly && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) {
        return false;
    }
    return ::unlink(path.c_str()) == 0;
}

bool RefusedRoot(std::string_view folder) {
    if (IsProtectedFolder(folder)) return true;
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(ExcludeTrailingSlash(folder), ec));
}

}  // namespace

TDateTime UnixTimeToLocalDateTime(int64_t seconds, int32_t nanoseconds) {
    return LocalValue(seconds, nanoseconds, TRound::None);
}

int64_t LocalDateTimeToUnixTime(TDateTime value, int32_t* milliseconds) {
    int64_t totalMs = static_cast<int64_t>(std::llround(value * kMSecsPerDay));
    int64_t days = totalMs >= 0 ? totalMs / kMSecsPerDay : -((-totalMs + kMSecsPerDay - 1) / kMSecsPerDay);
    int64_t ms = totalMs - days * kMSecsPerDay;
    int y = 0, m = 0, d = 0;
    CivilFromDays(days - kUnixDateDelta, y, m, d);
    tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = m - 1;
    local.tm_mday = d;
    local.tm_hour = static_cast<int>(ms / 3600000);
    local.tm_min = static_cast<int>(ms / 60000 % 60);
    local.tm_sec = static_cast<int>(ms / 1000 % 60);
    local.tm_isdst = -1;
    if (milliseconds) *milliseconds = static_cast<int32_t>(ms % 1000);
    return static_cast<int64_t>(mktime(&local));
}

bool MatchesFileMask(std::string_view name, std::string_view mask) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (mask.empty() || mask == "*.*" || mask == "*") return true;
    size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

void GetFilesByMask(std::string_view dir, TFileList& list, std::string_view mask) {
    std::vector<TEntry> entries;
    if (!ListFolder(dir, entries)) return;
    const std::string folder = IncludeTrailingSlash(dir);
    for (const TEntry& e : entries) {
        if (e.isFile && MatchesFileMask(e.name, mask)) list.push_back(folder + e.name);
    }
}

void GetFilesByMaskTree(std::string_view dir, TFileList& list, std::string_view mask) {
    std::vector<TEntry> entries;
    if (!ListFolder(dir, entries)) return;
    const std::string folder = IncludeTrailingSlash(dir);
    for (const TEntry& e : entries) {
        if (e.isDir && !e.isLink) GetFilesByMaskTree(folder + e.name, list, mask);
    }
    GetFilesByMask(dir, list, mask);
}

void GetFilesByMaskAndTime(std::string_view dir, TFileList& list, std::string_view mask, TDateTime timeFrom,
                           TDateTime timeTo) {
    TFileList files;
    GetFilesByMask(dir, files, mask);
    for (const std::string& file : files) {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) continue;
        TDateTime stamp = LocalValue(st.st_mtim.tv_sec, 0, TRound::ToTwoSeconds);
        if (stamp >= timeFrom && stamp <= timeTo) list.push_back(file);
    }
}

void GetSubDirsByMask(std::string_view dir, TFileList& list, std::string_view mask) {
    std::vector<TEntry> entries;
    if (!ListFolder(dir, entries)) return;
    const std::string folder = IncludeTrailingSlash(dir);
    for (const TEntry& e : entries) {
        if (e.isDir && MatchesFileMask(e.name, mask)) list.push_back(folder + e.name);
    }
}

std::string FindFileInTree(std::string_view dir, std::string_view fileName, bool recurse) {
    std::vector<TEntry> entries;
    if (!ListFolder(dir, entries)) return {};
    const std::string folder = IncludeTrailingSlash(dir);
    for (const TEntry& e : entries) {
        if (e.isFile && MatchesFileMask(e.name, fileName)) return folder + e.name;
    }
    if (!recurse) return {};
    for (const TEntry& e : entries) {
        if (!e.isDir || e.isLink) continue;
        std::string hit = FindFileInTree(folder + e.name, fileName, true);
        if (!hit.empty()) return hit;
    }
    return {};
}

bool FileExistsEx(std::string_view path) {
    std::string dir, mask;
    SplitMaskPath(path, dir, mask);
    if (mask.empty()) return false;
    std::vector<TEntry> entries;
    if (!ListFolder(dir, entries)) return false;
    for (const TEntry& e : entries) {
        if (e.isFile && MatchesFileMask(e.name, mask)) return true;
    }
    return false;
}

bool DirectoryExistsEx(std::string_view path) {
    std::string dir, mask;
    SplitMaskPath(ExcludeTrailingSlash(path), dir, mask);
    if (mask.empty()) return IsRealFolder("/");
    std::vector<TEntry> entries;
    if (!ListFolder(dir, entries)) return false;
    for (const TEntry& e : entries) {
        if (MatchesFileMask(e.name, mask)) return true;
    }
    return false;
}

int64_t GetFileSize(std::string_view fileName) {
    struct stat st {};
    if (::stat(Str(fileName).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

TDateTime GetFileDateTime(std::string_view fileName) {
    struct stat st {};
    if (::stat(Str(fileName).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return 0;
    return LocalValue(st.st_mtim.tv_sec, st.st_mtim.tv_nsec, TRound::None);
}

bool GetFileTimes(std::string_view fileName, TDateTime* creation, TDateTime* lastAccess, TDateTime* lastWrite,
                  bool roundToSecond) {
    for (TDateTime* out : {creation, lastAccess, lastWrite}) {
        if (out) *out = 0;
    }
    struct statx stx {};
    if (::statx(AT_FDCWD, Str(fileName).c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0) return false;
    if (S_ISDIR(stx.stx_mode)) return false;
    const TRound round = roundToSecond ? TRound::ToSecond : TRound::None;
    auto value = [&](const statx_timestamp& ts) { return LocalValue(ts.tv_sec, ts.tv_nsec, round); };
    if (lastWrite) *lastWrite = value(stx.stx_mtime);
    if (lastAccess) *lastAccess = value(stx.stx_atime);
    if (creation) *creation = value((stx.stx_mask & STATX_BTIME) ? stx.stx_btime : stx.stx_mtime);
    return true;
}

bool GetAllFileTimes(std::string_view fileName, TDateTime& creation, TDateTime& lastAccess, TDateTime& lastWrite) {
    return GetFileTimes(fileName, &creation, &lastAccess, &lastWrite, true);
}

bool SetFileTime(std::string_view fileName, TDateTime dateTime) {
    int fd = ::open(Str(fileName).c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    int32_t ms = 0;
    int64_t seconds = LocalDateTimeToUnixTime(dateTime, &ms);
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(seconds);
    times[0].tv_nsec = times[1].tv_nsec = static_cast<long>(ms) * 1000000L;
    bool ok = ::futimens(fd, times) == 0;
    ::close(fd);
    return ok;
}

bool CopyFileAs(std::string_view source, std::string_view target, bool failIfExists) {
    std::error_code ec;
    const std::string src = Str(source), dst = Str(target);
    if (!fs::is_regular_file(src, ec)) return false;
    if (failIfExists && Exists(dst)) return false;
    if (fs::exists(dst, ec) && fs::equivalent(src, dst, ec)) return false;
    fs::copy_file(src, dst, failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    fs::last_write_time(dst, fs::last_write_time(src, ec), ec);
    return true;
}

void CopyFiles(std::string_view sourceDir, std::string_view mask, std::string_view destDir, bool failIfExists) {
    TFileList files;
    GetFilesByMask(sourceDir, files, mask);
    CopyEach(files, sourceDir, destDir, failIfExists, false);
}

void CopyFilesTree(std::string_view sourceDir, std::string_view mask, std::string_view destDir, bool failIfExists) {
    TFileList files;
    GetFilesByMaskTree(sourceDir, files, mask);
    CopyEach(files, sourceDir, destDir, failIfExists, false);
}

void CopyFilesList(std::string_view rootSourceDir, std::string_view destDir, const TFileList& list,
                   bool failIfExists) {
    CopyEach(list, rootSourceDir, destDir, failIfExists, false);
}

void CopyFilesTreeNewer(std::string_view sourceDir, std::string_view mask, std::string_view destDir,
                        bool failIfExists) {
    TFileList files;
    GetFilesByMaskTree(sourceDir, files, mask);
    CopyEach(files, sourceDir, destDir, failIfExists, true);
}

bool DeleteFilesByMask(std::string_view path, std::string_view mask) {
    if (!IsRealFolder(ExcludeTrailingSlash(path))) return false;
    TFileList files;
    GetFilesByMask(path, files, mask);
    bool ok = true;
    for (const std::string& file : files) ok = RemoveEntry(file, false) && ok;
    return ok;
}

bool DeleteDirectory(std::string_view folder, bool removeRoot) {
    const std::string root = ExcludeTrailingSlash(folder);
    if (root.find_first_not_of(" \t") == std::string::npos) return false;
    if (RefusedRoot(root) || !IsRealFolder(root)) return false;
    std::vector<TEntry> entries;
    bool ok = ListFolder(root, entries);
    const bool listed = ok;
    for (const TEntry& e : entries) {
        if (e.name[0] == '.') continue;
        const std::string path = root + "/" + e.name;
        if (e.isDir && !e.isLink) {
            ok = DeleteDirectory(path, true) && ok;
        } else {
            ok = RemoveEntry(path, false) && ok;
        }
    }
    if (removeRoot && ok && listed) ok = ::rmdir(root.c_str()) == 0;
    return ok;
}

bool DeleteTree(std::string_view dir) {
    if (dir.empty()) return true;
    const std::string root = ExcludeTrailingSlash(dir);
    if (RefusedRoot(root)) return false;
    std::vector<TEntry> entries;
    if (!ListFolder(root, entries)) return !Exists(root);
    for (const TEntry& e : entries) {
        const std::string path = root + "/" + e.name;
        if (e.isDir && !e.isLink) {
            if (::rmdir(path.c_str()) == 0) continue;
            if (errno != ENOTEMPTY && errno != EEXIST) return false;
            if (!DeleteTree(path)) return false;
            if (::rmdir(path.c_str()) != 0) return false;
        } else if (!RemoveEntry(path, true)) {
            return false;
        }
    }
    return true;
}

bool IsFolderEmpty(std::string_view folder) {
    std::vector<TEntry> entries;
    return !ListFolder(folder, entries) || entries.empty();
}

std::string GetUniqueFileName(std::string_view dir, std::string_view name, std::string_view ext) {
    if (!ForceFolder(dir)) return {};
    const std::string head = IncludeTrailingSlash(dir) + Str(name);
    if (!Exists(head + Str(ext))) return head + Str(ext);
    for (int n = 1; n < INT32_MAX; ++n) {
        std::string candidate = head + std::to_string(n) + Str(ext);
        if (!Exists(candidate)) return candidate;
    }
    return {};
}

std::string GetNumberedFileName(std::string_view dir, std::string_view prefix, std::string_view ext, int digits) {
    if (!ForceFolder(dir)) return {};
    const std::string head = IncludeTrailingSlash(dir) + Str(prefix);
    for (int n = 1; n < INT32_MAX; ++n) {
        std::string number = std::to_string(n);
        if (static_cast<int>(number.size()) < digits) number.insert(0, digits - number.size(), '0');
        std::string candidate = head + number + Str(ext);
        if (!Exists(candidate)) return candidate;
    }
    return {};
}

std::string GetNumberedFolderName(std::string_view dir, std::string_view prefix, std::string_view suffix) {
    if (!ForceFolder(dir)) return {};
    const std::string head = IncludeTrailingSlash(dir) + Str(prefix);
    for (int n = 1; n < INT32_MAX; ++n) {
        std::string candidate = head + std::to_string(n) + Str(suffix);
        std::error_code ec;
        if (!fs::is_directory(candidate, ec)) return candidate;
    }
    return {};
}

bool GetNextFileName(std::string_view baseName, std::string_view separator, std::string& fileName) {
    fileName.clear();
    const fs::path base{Str(baseName)};
    const std::string folder = base.has_parent_path() ? IncludeTrailingSlash(base.parent_path().string()) : "./";
    if (!ForceFolder(folder)) return false;
    const std::string ext = base.extension().string();
    const std::string stem = base.filename().string().substr(0, base.filename().string().size() - ext.size());
    const std::string head = stem + Str(separator);

    int32_t n = 1;
    TFileList existing;
    GetFilesByMask(folder, existing, head + "*" + ext);
    for (const std::string& file : existing) {
        std::string name = fs::path(file).filename().string();
        if (name.size() < head.size() + ext.size()) continue;
        int32_t number = 0;
        if (ParseWholeNumber(name.substr(head.size(), name.size() - head.size() - ext.size()), number) && number > n) {
            n = number;
        }
    }
    for (; n < 65535; ++n) {
        std::string candidate = folder + head + std::to_string(n) + ext;
        if (!Exists(candidate)) {
            fileName = candidate;
            return true;
        }
    }
    return false;
}

std::string ExtractFileNameNoExt(std::string_view fileName) {
    size_t slash = fileName.rfind('/');
    std::string_view name = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    size_t dot = name.rfind('.');
    return Str(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string SlashToBackslash(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

std::string BackslashToSlash(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string UnescapeSpaces(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "%20") == 0) {
            out += ' ';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string RemoveInvalidFileNameChars(std::string_view text) {
    constexpr std::string_view invalid = "\\/:*?\"<>|;,";
    std::string out;
    for (char c : text) {
        if (invalid.find(c) == std::string_view::npos) out += c;
    }
    return out;
}

std::string FileSizeToStr(double size) {
    char buf[64];
    if (size < 0) return "0 b";
    if (size < 1024) {
        std::snprintf(buf, sizeof buf, "%.0f b", size);
    } else if (size < 1048576) {
        std::snprintf(buf, sizeof buf, "%.1f KB", size / 1024);
    } else {
        std::snprintf(buf, sizeof buf, "%.2f MB", size / 1048576);
    }
    return buf;
}

bool LoadFileToString(std::string& text, std::string_view fileName) {
    text.clear();
    std::ifstream in(Str(fileName), std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    text = s.str();
    return true;
}

bool SaveStringToFile(std::string_view text, std::string_view fileName) {
    std::ofstream out(Str(fileName), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return !out.fail();
}

bool LoadStreamFromFile(std::string& stream, std::string_view fileName) { return LoadFileToString(stream, fileName); }

bool SaveStreamToFile(std::string_view stream, std::string_view fileName) { return SaveStringToFile(stream, fileName); }

bool LoadFileToWideString(std::u16string& text, std::string_view fileName, bool swapBytes) {
    text.clear();
    std::string bytes;
    if (!LoadFileToString(bytes, fileName)) return false;
    if (swapBytes) SwapByteOrder(bytes.data(), bytes.size());
    text.resize(bytes.size() / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return true;
}

void SwapByteOrder(char* buffer, size_t length) {
    for (size_t i = 0; i + 1 < length; i += 2) std::swap(buffer[i], buffer[i + 1]);
}

}  // namespace kx
