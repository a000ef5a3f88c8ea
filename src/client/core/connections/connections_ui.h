#pragma once
// What the connections manager needs of the windows around it: the console
// of the connections window, the program's error box, the login dialog, the
// rewriting of server error texts and the connections tree. The windows
// come with the client's user interface; until one is attached the manager
// uses this base, which shows nothing and answers every dialog with Cancel.
#include <cstdint>
#include <string>

#include "client/core/connections/short_text.h"

namespace kx {

struct TConnectionRec;
class TConnectionData;

// Message-box flags of the error box.
inline constexpr int kMsgBoxError = 16;

// The login part of a record that the login works on and the login dialog edits.
struct TLoginPart {
    TShortText<255> DatabaseName;
    TShortText<50> Alias;
    uint8_t Platform = 0;
    TShortText<50> UserName;
    TShortText<50> Password;  // scrambled
    TShortText<100> Role;
    TShortText<50> Charset;
    bool IsCommon = false;
    bool AskLogin = false;
};
TLoginPart LoginPartOf(const TConnectionRec& rec);

class TConnectionsUi {
public:
    virtual ~TConnectionsUi() = default;

    // A line of the connections console (shown while activity logging is on,
    // always handed to the client log).
    virtual void AddConsoleLine(const std::string& line) {}
    // The program's error box.
    virtual void ErrorBox(const std::string& text, const std::string& caption, int flags,
                          const std::string& detail) {}
    // The login dialog for rec on login; true (login changed) on OK. detail:
    // the server's own text behind the message, shown on asking.
    virtual bool LoginDialog(const TConnectionRec& rec, TLoginPart& login, const std::string& caption,
                             const std::string& message, const std::string& detail) {
        return false;
    }
    // A server error text as the user's substitution file rewrites it.
    virtual std::string ApplyErrorSubst(const std::string& text) { return text; }
    // The status of a connection for the status line.
    virtual std::string ConnectionStatusText(const TConnectionData& socket);
    // The connections tree.
    virtual void RepaintNode(TConnectionRec& rec) {}
    virtual void ExpandNode(TConnectionRec& rec) {}
    virtual void FocusTree() {}
    virtual void FocusActiveDatabase() {}
    // The server's database list (a CONNECTIONS document) offered for registration.
    virtual void RegisterDatabasesFromList(TConnectionRec& rec, const std::string& document) {}
};

}  // namespace kx
