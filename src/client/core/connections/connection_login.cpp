// Connecting, the handshake, login and logout of the connections manager,
// and the socket events around them.
#include <QPointer>

#include "client/core/connections/connections_manager.h"
#include "client/core/connections/login_params.h"
#include "client/core/connections/login_refusal.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/text/tick_counter.h"
#include "common/text/time_utils.h"

namespace kx {
namespace {

constexpr std::string_view kDbVersionConflict = "Database version conflict";
constexpr std::string_view kLoginNotSent = "The login was not sent.";

std::string ErrorText() { return LangConst("STR_ERROR", "Chyba"); }
std::string ErrorCaption() { return LangConst("MT_ERROR", "Chyba"); }

// The server the last credentials were given for.
std::string CredentialsServer(const TConnectionRec& rec) {
    // Letter case and a missing port make no difference: "SRV" without a port and "srv" with port
    // 4050 both give "srv:4050". Login compares this key with LastServer.
    return AsciiLowerCase(rec.Server.str()) + ":" + (rec.Port.empty() ? std::string(kDefaultPort) : rec.Port.str());
}

// The refusal as the user reads it: the user's substitution table first,
// else the explanation of a known server text, else the text itself.
std::string RefusalMessage(TConnectionsUi& ui, const std::string& reason) {
    const std::string substituted = ui.ApplyErrorSubst(reason);
    if (substituted != reason) return substituted;
    const std::string known = LoginRefusalText(reason);
    return known.empty() ? reason : known;
}

std::string OneLine(std::string text) {
    // The search goes on from the blank just put in, so several line ends in a row become as many
    // blanks. A lone "\r" or "\n" stays.
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.replace(at, 2, " ");
    return text;
}

}  // namespace

// Ends a connect attempt, failed or not. After a good connect the commands go out in a fixed
// order: setCompressedStreams if the record asks for it, setGui, then either checkVersions or the
// next step in AfterHandshake.
void TConnectionsManager::SessionConnected(TConnectionData& socket, int error) {
    TConnectionRec* rec = socket.ConnectionRec;
    if (!rec) return;
    ui_->ExpandNode(*rec);
    ui_->RepaintNode(*rec);
    const std::string now = DateTimeToDEF_DateTimeFormat(Now());
    if (error != 0) {
        const std::string description = WSocketErrorText(error, socket.CurrentSocketError);
        Console(*rec, ErrorText() + " " + LangConst("STR_CANTCONNECT", "Nelze se připojit k serveru") + ", " +
                          OneLine(description));
        // Set before the error box and OnConnectionChange, so that code running during either one
        // already finds the failed state.
        rec->LoginState = lsLoginFailed;
        ui_->ErrorBox(LangConst("STR_CANTCONNECTDLG", "Nelze se připojit k serveru. Zkontrolujte, zda server běží a zda je zadán správný název serveru a port."), ErrorCaption(), kMsgBoxError,
                      "#" + std::to_string(error) + ": " + description);
        if (OnConnectionChange) OnConnectionChange(*rec);
        return;
    }
    Console(*rec, LangConst("STR_CLIENTCONNECTED", "Klient připojen") + " " + now);
    if (IsConnected(&socket)) {
        if (rec->Options & kOptionCompressedStreams) SendCommand(&socket, "setCompressedStreams", "active", {});
        SendCommand(&socket, "setGui", "active", {});
        // Versions are asked of a remote server, once per connect cycle, and when there is a
        // handler for the result. In that case AfterHandshake is not called here, so neither the
        // database list nor the login is requested by this method.
        if (!IsLocalServer(*rec) && CheckVersions && !socket.AskedVersions && OnVersionsChecked) {
            socket.AskedVersions = true;
            SendCommand(&socket, "checkVersions",
                        BuildCheckVersionsParams(LastCheck, ClientFileVersion, ClientFileDate), {});
        } else {
            AfterHandshake(socket);
        }
    }
    StartTimer();
}

// Takes one step per call: the database list if it is wanted and not yet asked for, otherwise the
// login. With AskedDBList set, a further call moves on to the login. A record without an alias has
// no database to log in to, and nothing is sent.
void TConnectionsManager::AfterHandshake(TConnectionData& socket) {
    TConnectionRec* rec = socket.ConnectionRec;
    if (!rec || !IsConnected(&socket)) return;
    if (CheckDBList && !socket.AskedDBList) {
        socket.AskedDBList = true;
        SendCommand(&socket, "getDBList", {}, {});
    } else if (!rec->Alias.empty()) {
        Login(*rec, false);
    }
}

// Settles the credentials, asking the user if needed, and sends the login. The caller must make
// sure the socket is connected, or this throws. With useTypedCredentials the last credentials are
// taken as they are and no dialog opens.
void TConnectionsManager::Login(TConnectionRec& rec, bool useTypedCredentials) {
    TConnectionData* socket = rec.Socket.get();
    if (!IsConnected(socket)) throw EConnectionError("Socket have to be connected for login");
    rec.LoginState = lsNotLoggedIn;
    TLoginPart login = LoginPartOf(rec);
    // The last credentials belong to the server they were given for; another
    // server never gets them.
    const bool sameServer = LastServer == CredentialsServer(rec);
    if (useTypedCredentials) {
        login.UserName = LastUser;
        login.Password = LastPassword;
        login.Role = LastRole;
    } else if (sameServer && (login.UserName.empty() || login.UserName == LastUser) && login.Password.empty()) {
        login.UserName = LastUser;
        login.Password = LastPassword;
        login.Role = LastRole;
    }
    if (!useTypedCredentials && (rec.AskLogin || login.UserName.empty() || login.Password.empty())) {
        // Events can run while the dialog is open and the socket may be destroyed. The record owns
        // the socket, so once the guard is null the record may be gone too, and neither may be
        // touched.
        const QPointer<TConnectionData> guard(socket);
        LoginDialogTicks[0] = GetTickCount32();
        const bool ok = ui_->LoginDialog(rec, login, {}, {}, {});
        LoginDialogTicks[1] = GetTickCount32();
        if (!guard) return;
        if (!ok) {
            // SessionClosed carries this state over the close that follows, so a cancelled login
            // still shows as failed afterwards.
            rec.LoginState = lsLoginFailed;
            ui_->FocusTree();
            socket->CloseDelayed();
            return;
        }
        // The server closes a connection that does not log in within its
        // login time: after a dialog open longer, the login goes out on a
        // new connection with what was typed.
        if (!IsConnected(socket)) {
            // The flag and the Last values carry the typed credentials over to the login on the
            // new connection. LastServer has to be set with them, or that login would not
            // recognise the server as the same one.
            UseTypedCredentials = true;
            LastUser = login.UserName.str();
            LastPassword = login.Password.str();
            LastRole = login.Role.str();
            LastServer = CredentialsServer(rec);
            PostReconnect(rec);
            return;
        }
    }
    // With the flag set, the Last values already hold what the user typed, and the values in
    // login, which may come from the record, must not replace them. The flag serves one login and
    // is then cleared.
    if (UseTypedCredentials) {
        UseTypedCredentials = false;
    } else {
        LastUser = login.UserName.str();
        LastPassword = login.Password.str();
        LastRole = login.Role.str();
        LastServer = CredentialsServer(rec);
    }
    // Built from the Last values, not from login, because after a reconnect the two can differ.
    const std::string params = BuildLoginParams(rec, LastUser, LastPassword, LastRole);
    rec.AskLogin = false;
    // The state changes before the command is handed over, so the send code already sees a login
    // under way. The texts of an earlier attempt are cleared as well, or HandleLoginFailure could
    // show an old reason.
    rec.LoginState = lsLoggingIn;
    socket->LoginFailText.clear();
    socket->LoginAnswer.clear();
    rec.LoginUser = LastUser;
    rec.LoginPassword = LastPassword;
    rec.LoginRole = LastRole;
    // Both srQueued and srHeld count as accepted. On a refusal LoginLineFault looks for the cause
    // in the login values, and the general text stands in when it finds none.
    if (SendCommand(socket, "login", params, {}) == srRefused) {
        const std::string fault = LoginLineFault(rec, LastUser, LastRole);
        RefuseLogin(*socket, rec, fault.empty() ? std::string(kLoginNotSent) : fault);
        return;
    }
    StatusText(*socket);
}

void TConnectionsManager::RefuseLogin(TConnectionData& socket, TConnectionRec& rec, const std::string& reason) {
    // The login never went out: nothing of this database may wait for it,
    // or the shared queue would stop behind it for every connection.
    rec.LoginState = lsLoginFailed;
    // The reason is stored and the requests are voided before the close is asked for. The error
    // box comes last, because the socket and the record may be gone by the time the user closes
    // it.
    socket.LoginFailText = reason;
    VoidRequests(socket);
    Console(rec, ErrorText() + " " + reason);
    StatusText(socket);
    socket.CloseDelayed();
    StartTimer();
    ui_->ErrorBox(LangConst("STR_LOGIN_ERROR", "Chyba přihlášení k databázi"), ErrorCaption(), kMsgBoxError, reason);
}

// A logged-in database is sent a logout and its socket is not closed here; in every other state
// the socket is closed directly. OnBeforeDisconnect can forbid both, and it must leave the record
// and its socket in place.
void TConnectionsManager::DisconnectServer(TConnectionRec* rec) {
    if (!rec || !rec->Socket) return;
    bool allow = true;
    if (OnBeforeDisconnect) OnBeforeDisconnect(*rec, allow);
    if (!allow) return;
    TConnectionData& socket = *rec->Socket;
    if (rec->LoginState == lsLoggedIn) {
        // Waiting requests and answers are voided before the logout is sent; in the opposite order
        // the logout could be voided with them.
        rec->LoginState = lsLoggingOut;
        VoidRequests(socket);
        VoidAnswers(socket);
        SendCommand(&socket, "logout", {}, {});
        StatusText(socket);
        return;
    }
    socket.CloseDelayed();
}

void TConnectionsManager::SessionClosed(TConnectionData& socket, int error) {
    TConnectionRec* rec = socket.ConnectionRec;
    // Saved first, because ResetReceiveState sets LoginState back to 0. A failed login is the one
    // state put back afterwards, so a database that was logged in ends as not logged in.
    const uint8_t oldState = rec ? rec->LoginState : uint8_t{lsNotLoggedIn};
    socket.ResetReceiveState();
    if (!rec) return;
    if (oldState == lsLoginFailed) rec->LoginState = lsLoginFailed;
    if (error != 0)
        Console(*rec, ErrorText() + " #" + std::to_string(error) + " " + WSocketErrorDesc(error));
    else
        Console(*rec, LangConst("STR_CLIENTEXIT", "Klient odpojen") + " " + DateTimeToDEF_DateTimeFormat(Now()));
    VoidRequests(socket);
    const QPointer<TConnectionData> guard(&socket);
    // If "loginFail" was the last event before the close, the server refused the login. Handling
    // it opens dialogs during which the socket can be destroyed, hence the guard here and again
    // before OnConnectionChange.
    if (!rec->IsServerEntry && SameTextAscii(socket.ReceivedLine, "loginFail")) {
        HandleLoginFailure(socket, *rec);
        if (!guard) return;
    }
    ui_->FocusActiveDatabase();
    StartTimer();
    if (guard && OnConnectionChange) OnConnectionChange(*rec);
}

// Tells the user why the login was refused and, where other credentials could help, lets them try
// again. A database version conflict just gets a message, since no user name or password would
// change it.
void TConnectionsManager::HandleLoginFailure(TConnectionData& socket, TConnectionRec& rec) {
    // Handled once: a later close of the same socket is no second failure.
    socket.ReceivedLine.clear();
    socket.LoginAnswer.clear();
    rec.LoginState = lsLoginFailed;
    const std::string reason = socket.LoginFailText;
    // Tests for the beginning of the text, so details the server adds after these words do not
    // matter.
    if (reason.rfind(kDbVersionConflict, 0) == 0) {
        ui_->ErrorBox(LangConst("STR_LOGINFAILEDDLG_DBV", "Přihlášení k databázi se nezdařilo: verze databáze neodpovídá verzi programu."),
                      ErrorCaption(), kMsgBoxError, reason);
        return;
    }
    TLoginPart login = LoginPartOf(rec);
    const QPointer<TConnectionData> guard(&socket);
    const std::string message = RefusalMessage(*ui_, reason);
    // The server's own text is passed along when the message differs from it, so the same text is
    // not given twice.
    if (!ui_->LoginDialog(rec, login, {}, message, message == reason ? std::string() : reason)) {
        // Forgotten on cancel, or the next login to this server could send the refused credentials
        // again without asking.
        LastUser.clear();
        LastPassword.clear();
        LastRole.clear();
        LastServer.clear();
        return;
    }
    if (!guard) return;
    // Set for both ways on: Login, now or after the reconnect, then keeps the typed values in
    // place of the record's stored ones. The reconnect is for a socket the server has already
    // closed.
    UseTypedCredentials = true;
    LastUser = login.UserName.str();
    LastPassword = login.Password.str();
    LastRole = login.Role.str();
    LastServer = CredentialsServer(rec);
    if (IsConnected(&socket))
        Login(rec, true);
    else
        PostReconnect(rec);
}

void TConnectionsManager::SocketError(TConnectionData& socket) {
    TConnectionRec* rec = socket.ConnectionRec;
    if (!rec) return;
    const int code = socket.LastError();
    const std::string text =
        ErrorText() + " #" + std::to_string(code) + " " + WSocketErrorText(code, socket.CurrentSocketError, " ");
    // Reported with the last command line, in which the password is masked. The error box below
    // appears just when activity is not being logged; the console gets the text either way.
    RaiseServerError(*rec, text, 2, {}, socket.LastCommandLine);
    Console(*rec, text);
    if (!LogActivity)
        ui_->ErrorBox(ErrorText() + " #" + std::to_string(code), ErrorCaption(), kMsgBoxError,
                      "#" + std::to_string(code) + ": " + WSocketErrorText(code, socket.CurrentSocketError, "\r\n"));
    StartTimer();
}

void TConnectionsManager::BgException(TConnectionData& socket, const std::exception& e) {
    // Cleared first, even without a record: a transfer left marked as under way would keep the
    // connection busy, and nothing more would be written on it.
    socket.TransferState = jsNone;
    if (TConnectionRec* rec = socket.ConnectionRec) {
        const std::string text = ErrorText() + " - " + e.what();
        RaiseServerError(*rec, text, 2, {}, socket.LastCommandLine);
        Console(*rec, text);
    }
    StartTimer();
}

void TConnectionsManager::ChangeState(TConnectionData& socket, TSocketState oldState, TSocketState newState) {
    // Applies to the loss of an open connection, not to a connect attempt that fails. What was
    // waiting can no longer be answered here, and a partly received stream is dropped.
    if (oldState == wsConnected && (newState == wsClosed || newState == wsInvalidState)) {
        VoidRequests(socket);
        socket.EndDataBlock();
    }
    if (newState == wsConnected || oldState == wsConnected) StartTimer();
}

void TConnectionsManager::SocksError(TConnectionData& socket, int code, const std::string& message) {
    TConnectionRec* rec = socket.ConnectionRec;
    if (!rec || code == 0) return;
    const std::string text =
        ErrorText() + " #" + std::to_string(code) + " Socks proxy server: " + SocksErrorDescription(code) + ", " + message;
    Console(*rec, text);
    RaiseServerError(*rec, text, 2, {}, socket.LastCommandLine);
}

// Reports the proxy's answer on the console and nothing more; the handshake with the server starts
// in SessionConnected.
void TConnectionsManager::SocksConnected(TConnectionData& socket, int code) {
    TConnectionRec* rec = socket.ConnectionRec;
    if (!rec) return;
    if (code != 0)
        Console(*rec, ErrorText() + " #" + std::to_string(code) + " Socks proxy server: " + SocksErrorDescription(code));
    else
        Console(*rec, LangConst("STR_SOCKSCONNECTED", "Připojeno přes proxy server Socks") + " " +
                          DateTimeToDEF_DateTimeFormat(Now()));
}

void TConnectionsManager::SocksAuthState(TConnectionData& socket, int state) {
    TConnectionRec* rec = socket.ConnectionRec;
    if (!rec) return;
    // Progress messages alone: no state changes here, and other values are ignored.
    switch (state) {
    case socksAuthStart: Console(*rec, "Socks authentication start."); break;
    case socksAuthSuccess: Console(*rec, "Socks authentication success."); break;
    case socksAuthFailure: Console(*rec, "Socks authentication failure."); break;
    case socksAuthNotRequired: Console(*rec, "Socks authentication not required."); break;
    default: break;
    }
}

}  // namespace kx
