/*
 * Sets up, copies, names and frees connection records. InitConnectionRec gives a record its
 * defaults and its own socket, with pointers in both directions, and FreeConnectionRec takes the
 * socket away again. The naming functions read the login state or database version, so their
 * results can change during a session.
 */
#include "client/core/connections/connection_rec.h"

#include "client/core/connections/connection_data.h"
#include "common/text/text_case.h"

namespace kx {

// Defined here because the header merely declares TConnectionData, and unique_ptr needs the full
// type to delete it.
TConnectionRec::TConnectionRec() = default;
TConnectionRec::~TConnectionRec() = default;

void InitConnectionRec(TConnectionRec& rec, void* node, TSendCommandProc onSendCommand,
                       TSendStreamProc onSendStream) {
    rec.Options = 0;
    rec.Encoding = "windows-1250";
    rec.UseProxy = false;
    rec.SocksLevel = "4";
    rec.ProxyPort = "3123";
    rec.ProxyAuthentication = false;
    rec.LoginState = lsNotLoggedIn;
    rec.Charset = "WIN1250";
    rec.Node = node;
    // Replaces and destroys a socket the record already has. The new one keeps a plain pointer to
    // the record, which must therefore stay at its address while the socket lives.
    rec.Socket = std::make_unique<TConnectionData>();
    rec.Socket->ConnectionRec = &rec;
    rec.Socket->Node = node;
    rec.OnSendCommand = std::move(onSendCommand);
    rec.OnSendStream = std::move(onSendStream);
}

void FreeConnectionRec(TConnectionRec& rec) {
    rec.Socket.reset();
    rec.Encoding.clear();
}

// The socket, callbacks, node and database fields of the target stay as they are.
void CopyServerPart(const TConnectionRec& from, TConnectionRec& to) {
    to.Server = from.Server;
    to.Port = from.Port;
    to.Description = from.Description;
    to.Options = from.Options;
    to.Encoding = from.Encoding;
    to.UseProxy = from.UseProxy;
    to.ProxyServer = from.ProxyServer;
    to.ProxyPort = from.ProxyPort;
    to.SocksLevel = from.SocksLevel;
    to.ProxyAuthentication = from.ProxyAuthentication;
    to.ProxyUserCode = from.ProxyUserCode;
    to.ProxyPassword = from.ProxyPassword;
    to.ServerProduct = from.ServerProduct;
    to.ServerVersion = from.ServerVersion;
    to.ServerPlatform = from.ServerPlatform;
}

std::string ConnectionFileName(const TConnectionRec* rec, int number) {
    if (!rec) return {};
    static constexpr std::string_view kRemoved = "\\/:*?\"<>|;,";
    std::string name;
    // Characters are removed, not replaced: "Srv" with alias "A/B" gives "srv_ab", the same as
    // alias "AB".
    for (char c : AsciiLowerCase(rec->Server.str() + "_" + rec->Alias.str()))
        if (kRemoved.find(c) == std::string_view::npos) name += c;
    // Until the database version is known its first part is 0, and the number is left out.
    if (number != 0 && rec->DbVersion.a == 4) name += " " + std::to_string(number);
    return name;
}

std::string ConnectionDisplayName(const TConnectionRec* rec, std::string_view localName, bool withAlias) {
    if (!rec) return {};
    std::string name = SameTextAscii(rec->Server.str(), kLocalServerName) ? std::string(localName) : rec->Server.str();
    if (withAlias || rec->LoginState == lsLoggedIn) name += "\\" + rec->Alias.str();
    return name;
}

std::string ConnectionCaptionSuffix(const TConnectionRec* rec, std::string_view localName) {
    if (!rec) return {};
    // False does not suppress the alias: a logged-in database still gives " - [srv\DB1]".
    return " - [" + ConnectionDisplayName(rec, localName, false) + "]";
}

bool DatabaseVersionAtLeast(const TConnectionRec& rec, unsigned a, unsigned b, unsigned c, unsigned d) {
    return VersionAtLeast(rec.DbVersion.a, rec.DbVersion.b, rec.DbVersion.c, rec.DbVersion.d, a, b, c, d);
}

}  // namespace kx
