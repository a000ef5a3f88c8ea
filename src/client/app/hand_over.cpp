/*
 * Decides at program start whether this process hands its work to a running client, and wires the
 * receiving end in the client that stays. HandOverToRunningClient returns no value when the start
 * should go on; ServeHandOver fills the channel's callbacks, which use the main window and tray by
 * reference, so both must outlive their use.
 */
#include "hand_over.h"

#include <iostream>

#include "client/core/net/command_channel.h"
#include "start_args.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/main/commands/command_executor.h"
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
    // closeToTray is a reference into KartexConf, so the value read here also becomes the setting
    // of the whole process.
    closeToTray = IniReadBool(GetProductIniFileName(), "Client", "CloseToTray", closeToTray);
    if (!ShouldSearchRunningClient(args, closeToTray)) return std::nullopt;
    const std::string path = TCommandChannel::SocketPath();
    if (!TCommandChannel::FindRunningClient(path)) return std::nullopt;
    // Without a command the running client is only brought back, and this start ends with 0.
    if (!CarriesCommand(args)) {
        TCommandChannel::SendRestore(path);
        return 0;
    }
    // With CloseToTray the running client may sit in the tray, so its window is asked back before
    // the command arrives.
    if (closeToTray) TCommandChannel::SendRestore(path);
    if (TCommandChannel::HandOverCommand(HandOverText(args), path)) return 0;
    return ReportHandOverFailure();
}

void ServeHandOver(TCommandChannel& channel, TfrmMain& main, TMainTray& tray) {
    channel.Refusing = [&main] { return main.Stopping(); };
    channel.OnRestore = [&tray] { tray.WMRestoreFromTray(); };
    // A handed-over command runs as one of the user's own: its errors are shown.
    channel.OnCommand = [&main](const std::string& text) {
        const TRemoteCommand remote = SplitRemoteCommand(text);
        // A text without a command name is dropped silently.
        if (remote.Command.empty()) return;
        try {
            std::string errMess;
            main.ExecuteCommand(&main, remote.Command, SemicolonListToCommaText(remote.Params), {}, {}, errMess, true);
        } catch (const std::exception& e) {
            ShowExceptionDlg(e, &main, {});
        }
    };
}

}  // namespace kx
