#pragma once
// ProductSrv.ini, the settings file of the application server KxSrv4 in the
// program folder. The server reads it at start-up; the server manager edits
// it (and keeps its own window settings in it). Both use this one
// definition of the sections, keys and defaults.
//
// Passwords (AdminPass of [Server], Password of [SMTP]) stay in their
// stored form (common/password_form.h) in memory as well; whoever needs the
// plain text unscrambles it at the moment of use. The file is written for
// its owner only (mode 0600).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/files/ini_file.h"

namespace kx {

inline constexpr std::string_view kServerIniName = "ProductSrv.ini";
inline constexpr std::string_view kDefaultMailFrom = "kxsrv4@localhost";
inline constexpr int64_t kDefaultMaxLineLength = 8 * 1024 * 1024;
inline constexpr int64_t kDefaultMaxDataStreamSize = 256 * 1024 * 1024;
inline constexpr int64_t kDefaultMaxQueuedOutput = 256 * 1024;
inline constexpr int64_t kDefaultQueuedOutputTimeout = 60;
inline constexpr int64_t kDefaultLoginTimeout = 30;

struct TServerIniSettings {
    // [Server]
    std::string AdminPass;  // stored form
    std::string Encoding = "windows-1250";
    std::string Port = "4050";
    std::string Addr = "0.0.0.0";
    bool Service = false;
    bool Startup = true;
    bool LogClientActions = true;
    int32_t DisconnectInactive = 30;  // minutes, 0 = never
    bool ASyncMode = true;
    bool CheckODS = true;
    std::string LogPath;                 // empty: the all-users data folder
    std::optional<std::string> Library;  // only when the key exists
    // Protocol limits of the server: the longest command line and the
    // largest announced data stream it accepts, in bytes.
    int64_t MaxLineLength = kDefaultMaxLineLength;
    int64_t MaxStreamSize = kDefaultMaxDataStreamSize;
    // Replies a client has not read yet, per session, in bytes: above it the
    // server reads no more of that client's commands until it has read; a
    // client that stays above it and reads nothing for QueuedOutputTimeout
    // seconds is disconnected.
    int64_t MaxQueuedOutput = kDefaultMaxQueuedOutput;
    int64_t QueuedOutputTimeout = kDefaultQueuedOutputTimeout;
    // Seconds a connection may stay without logging in, from its greeting;
    // then it is closed (0: never), so that idle sockets of anyone who
    // reaches the port do not pile up.
    int64_t LoginTimeout = kDefaultLoginTimeout;

    // [SMTP]
    std::string SmtpServer;
    std::string SmtpPort = "25";
    std::string MailFrom = std::string(kDefaultMailFrom);
    std::string SmtpUserName;
    std::string SmtpPassword;  // stored form

    // [Server Manager]
    bool ShowConsole = false;
    std::optional<int32_t> Left;  // missing: the manager centres its window
    std::optional<int32_t> Top;
    int32_t State = 0;        // written only
    int32_t DBListStyle = 0;  // 0..3
    std::string DBBackUp;

    // [Misc] (the manager's own language)
    std::string Language = "czech.xml";

    // The passwords as typed, scrambled into their stored form.
    void SetAdminPassword(std::string_view plain);
    void SetSmtpPassword(std::string_view plain);
    std::string AdminPassword() const;  // unscrambled
    std::string SmtpPasswordPlain() const;
    // DisconnectInactive in milliseconds (0 = never).
    int64_t InactivityLimitMs() const;
};

// Every key from a document; missing keys keep the defaults.
TServerIniSettings ReadServerIni(const TIniDocument& ini);
// From a file; a missing or unreadable file gives every default.
TServerIniSettings ReadServerIniFile(const std::string& fileName);
// The same; error says why a file that exists could not be read (empty when
// it was read or is missing).
TServerIniSettings ReadServerIniFile(const std::string& fileName, std::string& error);

// The keys that the manager writes when its window closes, in its order:
// [Misc] Language; [Server] AdminPass, Encoding, Port, Service, StartUp,
// LogClientActions, DisconnectInactive, AsyncMode; [SMTP] Server, Port,
// MailFrom, UserName, Password; [Server Manager] State, Left, Top,
// DBListStyle, ShowConsole. Other keys and lines stay as they are.
void WriteServerIni(TIniDocument& ini, const TServerIniSettings& settings);
// The same into a file (created when missing), for its owner only.
void WriteServerIniFile(const std::string& fileName, const TServerIniSettings& settings);
// One key into the file, for its owner only (the manager's immediate writes).
void WriteServerIniValue(const std::string& fileName, std::string_view section, std::string_view key,
                         std::string_view value);

}  // namespace kx
