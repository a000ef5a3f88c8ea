#include "hand_over.h"

#include <iostream>

#include "command_channel.h"
#include "start_args.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/main_form_tray.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/ui/close_signals.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

int ReportHandOverFailure() {
    // A signal dismisses the box and the program still ends.
    TCloseOnSignals closeOnSignals(nullptr);
    // Also on the terminal, for a start from a script.
    std::cerr << kHandOverFailed << std::endl;
    MsgBox(kHandOverFailed, LangConst("MT_WARNING", "Upozornění"), MB_ICONWARNING | MB_OK);
    return 1;
}

}  // namespace

std::optional<int> HandOverToRunningClient(const std::vector<std::string>& args) {
    bool& closeToTray = KartexConf().CloseToTray;
    closeToTray = IniReadBool(GetProductIniFileName(), "Client", "CloseToTray", closeToTray);
    if (!ShouldSearchRunningClient(args, closeToTray)) return std::nullopt;
    const std::string path = TCommandChannel::SocketPath();
    if (!TCommandChannel::FindRunningClient(path)) return std::nullopt;
    if (!CarriesCommand(args)) {
        TCommandChannel::SendRestore(path);
        return 0;
    }
    if (closeToTray) TCommandChannel::SendRestore(path);
    if (TCommandChannel::HandOverCommand(HandOverText(args), path)) return 0;
    return ReportHandOverFailure();
}

void ServeHandOver(TCommandChannel& channel, TfrmMain& main, TMainTray& tray) {
    channel.Refusing = [&main] { return main.Stopping(); };
    channel.OnRestore = [&tray] { tray.WMRestoreFromTray(); };
    // The text goes on as the command line "/C command parameters", which
    // the start command reads as it reads the program's own.
    channel.OnCommand = [&main](const std::string& text) {
        const TRemoteCommand remote = SplitRemoteCommand(text);
        if (remote.Command.empty() || !main.Hooks.RunStartCommand) return;
        std::vector<std::string> args = {"/C", remote.Command};
        if (!remote.Params.empty()) args.push_back(remote.Params);
        try {
            main.Hooks.RunStartCommand(args);
        } catch (const std::exception& e) {
            ShowExceptionDlg(e, &main, {});
        }
    };
}

}  // namespace kx
