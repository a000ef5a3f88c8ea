/*
 * Maps the server's INI settings to a TServerIniSettings and back. Reading starts from a
 * default-constructed record and offers its values as the defaults, so a missing key keeps the
 * built-in value. Writing sets keys in an existing document and covers fewer keys than reading:
 * Addr, LogPath and the size and time limits, for example, are read but not written, so changing
 * them in the record does not reach the file through WriteServerIni. Both passwords stay in stored
 * form in the record and in the file.
 */
#include "common/protocol/server_ini.h"

#include <charconv>

#include "common/files/password_form.h"
#include "common/files/private_file.h"

namespace kx {
namespace {

constexpr std::string_view kServer = "Server";
constexpr std::string_view kSmtp = "SMTP";
constexpr std::string_view kManager = "Server Manager";
constexpr std::string_view kMisc = "Misc";

// Keeps a missing key apart from a stored 0. WriteServerIni depends on this to write Left and Top
// just when they are known.
std::optional<int32_t> ReadOptionalInt(const TIniDocument& ini, std::string_view section, std::string_view key) {
    if (!ini.ValueExists(section, key)) return std::nullopt;
    return ini.ReadInteger(section, key, 0);
}

// A positive count (bytes, seconds); def when missing, not a number or not positive.
int64_t ReadByteCount(const TIniDocument& ini, std::string_view key, int64_t def) {
    const std::string text = ini.ReadString(kServer, key, "");
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be the number: "4096" is accepted, while "4096 KB" stops at the blank
    // and gives def. Empty text, a leading "+" and a value beyond 64 bits give def as well.
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0) return def;
    return value;
}

// A count of seconds where 0 switches the limit off; def when missing, not
// a number or negative.
int64_t ReadSeconds(const TIniDocument& ini, std::string_view key, int64_t def) {
    const std::string text = ini.ReadString(kServer, key, "");
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Differs from ReadByteCount in letting 0 through: "0" gives 0 here, "-1" gives def.
    if (ec != std::errc() || end != text.data() + text.size() || value < 0) return def;
    return value;
}

void ReadServerSection(const TIniDocument& ini, TServerIniSettings& s) {
    s.AdminPass = ini.ReadString(kServer, "AdminPass", s.AdminPass);
    s.Encoding = ini.ReadString(kServer, "Encoding", s.Encoding);
    s.Port = ini.ReadString(kServer, "Port", s.Port);
    s.Addr = ini.ReadString(kServer, "Addr", s.Addr);
    s.Service = ini.ReadBool(kServer, "Service", s.Service);
    s.Startup = ini.ReadBool(kServer, "Startup", s.Startup);
    s.LogClientActions = ini.ReadBool(kServer, "LogClientActions", s.LogClientActions);
    s.DisconnectInactive = ini.ReadInteger(kServer, "DisconnectInactive", s.DisconnectInactive);
    s.ASyncMode = ini.ReadBool(kServer, "ASyncMode", s.ASyncMode);
    s.CheckODS = ini.ReadBool(kServer, "CheckODS", s.CheckODS);
    s.LogPath = ini.ReadString(kServer, "LogPath", s.LogPath);
    // A key that is present but empty sets an empty Library, while a missing key leaves the
    // default untouched.
    if (ini.ValueExists(kServer, "Library")) s.Library = ini.ReadString(kServer, "Library", "");
    s.MaxLineLength = ReadByteCount(ini, "MaxLineLength", s.MaxLineLength);
    s.MaxStreamSize = ReadByteCount(ini, "MaxStreamSize", s.MaxStreamSize);
    s.MaxQueuedOutput = ReadByteCount(ini, "MaxQueuedOutput", s.MaxQueuedOutput);
    // Read with the rule for positive counts, so 0 falls back to the default; LoginTimeout below
    // accepts 0.
    s.QueuedOutputTimeout = ReadByteCount(ini, "QueuedOutputTimeout", s.QueuedOutputTimeout);
    s.LoginTimeout = ReadSeconds(ini, "LoginTimeout", s.LoginTimeout);
}

void ReadOtherSections(const TIniDocument& ini, TServerIniSettings& s) {
    s.SmtpServer = ini.ReadString(kSmtp, "Server", s.SmtpServer);
    s.SmtpPort = ini.ReadString(kSmtp, "Port", s.SmtpPort);
    s.MailFrom = ini.ReadString(kSmtp, "MailFrom", s.MailFrom);
    s.SmtpUserName = ini.ReadString(kSmtp, "UserName", s.SmtpUserName);
    s.SmtpPassword = ini.ReadString(kSmtp, "Password", s.SmtpPassword);
    s.ShowConsole = ini.ReadBool(kManager, "ShowConsole", s.ShowConsole);
    s.Left = ReadOptionalInt(ini, kManager, "Left");
    s.Top = ReadOptionalInt(ini, kManager, "Top");
    s.State = ini.ReadInteger(kManager, "State", s.State);
    s.DBListStyle = ini.ReadInteger(kManager, "DBListStyle", s.DBListStyle);
    s.DBBackUp = ini.ReadString(kManager, "DBBackUp", s.DBBackUp);
    s.Language = ini.ReadString(kMisc, "Language", s.Language);
}

}  // namespace

// The setters scramble and the getters unscramble, so the fields must hold the scrambled form.
// Plain text assigned to AdminPass directly would be unscrambled by AdminPassword and come out
// wrong.
void TServerIniSettings::SetAdminPassword(std::string_view plain) { AdminPass = ScrambleText(plain); }
void TServerIniSettings::SetSmtpPassword(std::string_view plain) { SmtpPassword = ScrambleText(plain); }
std::string TServerIniSettings::AdminPassword() const { return UnscrambleText(AdminPass); }
std::string TServerIniSettings::SmtpPasswordPlain() const { return UnscrambleText(SmtpPassword); }
int64_t TServerIniSettings::InactivityLimitMs() const {
    // Turns minutes into milliseconds: 15 gives 900000, and zero or a negative value gives 0. The
    // value is widened before multiplying because a signed 32-bit product would overflow from
    // 35792 minutes on.
    return DisconnectInactive > 0 ? int64_t{DisconnectInactive} * 60000 : 0;
}

TServerIniSettings ReadServerIni(const TIniDocument& ini) {
    TServerIniSettings s;
    ReadServerSection(ini, s);
    ReadOtherSections(ini, s);
    return s;
}

// Drops the error text, so a caller cannot tell a failed load from a file that holds just
// defaults; the overload below can.
TServerIniSettings ReadServerIniFile(const std::string& fileName) {
    std::string error;
    return ReadServerIniFile(fileName, error);
}

TServerIniSettings ReadServerIniFile(const std::string& fileName, std::string& error) {
    error.clear();
    try {
        return ReadServerIni(TIniDocument::Load(fileName));
    } catch (const EKxError& e) {
        error = e.what();
        // A failure gives a fresh set of defaults, never a partly filled record, and error is then
        // the sign that the values did not come from the file.
        return TServerIniSettings{};
    }
}

void WriteServerIni(TIniDocument& ini, const TServerIniSettings& s) {
    ini.WriteString(kMisc, "Language", s.Language);
    ini.WriteString(kServer, "AdminPass", s.AdminPass);
    ini.WriteString(kServer, "Encoding", s.Encoding);
    ini.WriteString(kServer, "Port", s.Port);
    ini.WriteBool(kServer, "Service", s.Service);
    ini.WriteBool(kServer, "StartUp", s.Startup);
    ini.WriteBool(kServer, "LogClientActions", s.LogClientActions);
    ini.WriteInteger(kServer, "DisconnectInactive", s.DisconnectInactive);
    ini.WriteBool(kServer, "AsyncMode", s.ASyncMode);
    ini.WriteString(kSmtp, "Server", s.SmtpServer);
    ini.WriteString(kSmtp, "Port", s.SmtpPort);
    ini.WriteString(kSmtp, "MailFrom", s.MailFrom);
    ini.WriteString(kSmtp, "UserName", s.SmtpUserName);
    ini.WriteString(kSmtp, "Password", s.SmtpPassword);
    ini.WriteInteger(kManager, "State", s.State);
    // An unset position is skipped, so a Left or Top already in the document stays as it is and is
    // not replaced by 0.
    if (s.Left) ini.WriteInteger(kManager, "Left", *s.Left);
    if (s.Top) ini.WriteInteger(kManager, "Top", *s.Top);
    ini.WriteInteger(kManager, "DBListStyle", s.DBListStyle);
    ini.WriteBool(kManager, "ShowConsole", s.ShowConsole);
}

void WriteServerIniFile(const std::string& fileName, const TServerIniSettings& settings) {
    // The file carries both passwords, so access is narrowed before the new values are written,
    // not afterwards.
    RestrictToOwnerAndGroup(fileName);
    IniUpdate(fileName, [&](TIniDocument& ini) { WriteServerIni(ini, settings); }, TFileAccess::Private);
}

void WriteServerIniValue(const std::string& fileName, std::string_view section, std::string_view key,
                         std::string_view value) {
    // Applies whichever key is written, because the file as a whole may hold passwords. The value
    // is stored as given: for AdminPass or the SMTP Password the caller has to pass the scrambled
    // form, since reading expects it.
    RestrictToOwnerAndGroup(fileName);
    IniWriteString(fileName, section, key, value, TFileAccess::Private);
}

}  // namespace kx
