#pragma once
// Helpers of the client connection tests: the connections manager's windows
// and dialogs recorded, and a requester that records its answers.
#include <functional>
#include <string>
#include <vector>

#include "client/core/session/base_data_cmm.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/connections/connections_ui.h"
#include "common/files/password_form.h"
#include "support/qt/qt_wait.h"

namespace kx::test {

// The windows and dialogs of the connections manager, recorded.
struct RecordingUi : TConnectionsUi {
    std::vector<std::string> console, errors, loginMessages, lists;
    std::function<bool(TLoginPart&)> answerLogin;  // unset: Cancel
    // Called as each line is recorded: for a sent command, while its answer
    // is still awaited.
    std::function<void(const std::string& line)> onConsoleLine;
    void AddConsoleLine(const std::string& line) override {
        console.push_back(line);
        if (onConsoleLine) onConsoleLine(line);
    }
    void ErrorBox(const std::string& text, const std::string&, int, const std::string& detail) override {
        errors.push_back(text + "|" + detail);
    }
    bool LoginDialog(const TConnectionRec&, TLoginPart& login, const std::string&, const std::string& message,
                     const std::string&) override {
        loginMessages.push_back(message);
        return answerLogin && answerLogin(login);
    }
    void RegisterDatabasesFromList(TConnectionRec&, const std::string& document) override {
        lists.push_back(document);
    }
    std::string AllConsole() const {
        std::string all;
        for (const auto& l : console) all += l + "\n";
        return all;
    }
};

// Connects rec to the server on the loopback port and logs in as the user
// (SYSDBA unless named) to the alias; true once logged in.
inline bool LoginOnLoopback(TConnectionsManager& manager, TConnectionRec& rec, int port, const std::string& alias,
                            const std::string& password, const std::string& user = "SYSDBA") {
    manager.CheckDBList = false;
    manager.InitRecord(rec);
    rec.Server = "127.0.0.1";
    rec.Port = std::to_string(port);
    if (manager.ConnectDatabase(rec) != 0 || !WaitUntil([&] { return IsConnected(rec.Socket.get()); })) return false;
    rec.Alias = alias;
    rec.UserName = user;
    rec.Password = ScrambleText(password);
    manager.Login(rec, false);
    return WaitUntil([&] { return rec.LoginState != lsLoggingIn; }) && rec.LoginState == lsLoggedIn;
}

class Recorder : public TBaseDataCMM {
public:
    std::string ClassName() const override { return "TRecorder"; }
    void ProcessCommand(TPrcResponse& r) override { commands.push_back(r.Event + "|" + r.Params); }
    void ProcessStream(TPrcResponse& r) override {
        streams.push_back(r.Stream);
        streamNames.push_back(r.StreamName);
    }
    std::vector<std::string> commands, streams, streamNames;
};

}  // namespace kx::test
