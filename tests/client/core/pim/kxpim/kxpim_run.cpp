/*
 * Turns the command-line arguments into either one printed object script or a complete
 * synchronisation over a loopback login. Both entry points read their options through the same
 * name-to-text map and report failure by throwing std::runtime_error. The synchronisation works in
 * a fixed order: log in, pick a solution, load settings and range, answer the comparison's selects
 * until it is loaded, then feed the run with replies until it finishes. Every request of that path
 * shares one recorder, whose lists are emptied before each send so that an old answer can't pass
 * for the new one.
 */
#include "kxpim_run.h"

#include <QCoreApplication>

#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <stdexcept>

#include "client/core/client_test_helpers.h"
#include "client/core/outlook/outlook_sync_run.h"
#include "client/core/outlook/outlook_sync_script.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/pim/pim_folder_store.h"
#include "common/files/file_utils.h"
#include "common/text/date_time_utils.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

// --name value pairs from the index on.
std::map<std::string, std::string> KxpimOptions(const std::vector<std::string>& args, size_t from) {
    std::map<std::string, std::string> options;
    for (size_t i = from; i < args.size(); i += 2) {
        // Checking i + 1 here is what makes the read of the value below valid. A value may itself
        // begin with "--", and a repeated name keeps its last value.
        if (args[i].rfind("--", 0) != 0 || i + 1 >= args.size())
            throw std::runtime_error("bad option \"" + args[i] + "\"");
        options[args[i].substr(2)] = args[i + 1];
    }
    return options;
}

int OptionInt(const std::map<std::string, std::string>& options, const std::string& name, int def) {
    const auto it = options.find(name);
    if (it == options.end()) return def;
    try {
        // std::stoi throws both for text without a leading number and for a number outside int, so
        // the two cases end in the same message.
        return std::stoi(it->second);
    } catch (const std::exception&) {
        throw std::runtime_error("--" + name + " needs a number");
    }
}

std::string Required(const std::map<std::string, std::string>& options, const std::string& name) {
    const auto it = options.find(name);
    if (it == options.end()) throw std::runtime_error("--" + name + " is missing");
    return it->second;
}

std::unique_ptr<TClassDB> KxpimClass(const std::string& kind, int& syncKind) {
    // The comma operator sets syncKind before the object is made, so the kind and the class are
    // chosen together. An unknown kind leaves syncKind untouched.
    if (kind == "contacts") return syncKind = oskContact, std::make_unique<TClassContactDB>();
    if (kind == "tasks") return syncKind = oskTask, std::make_unique<TClassTaskDB>();
    if (kind == "appointments") return syncKind = oskAppointment, std::make_unique<TClassAppointmentDB>();
    throw std::runtime_error("unknown kind \"" + kind + "\"");
}

// Sends one command and waits for its answer: the stream, or "event|text".
struct TKxpimAsker {
    test::Recorder recorder;

    // Either list ends the wait, because a refused command answers with an event and no stream.
    // False means that neither came in time.
    bool Wait() {
        return test::WaitUntil([&] { return !recorder.streams.empty() || !recorder.commands.empty(); }, 60000);
    }
    std::string Stream(const std::string& command, const std::string& params) {
        recorder.streams.clear();
        recorder.commands.clear();
        recorder.SendCommand(command, params);
        if (!Wait()) throw std::runtime_error(command + " got no answer");
        // Wait has succeeded here, so with no stream there is at least one command entry and
        // commands[0] exists.
        if (recorder.streams.empty()) throw std::runtime_error(command + " failed: " + recorder.commands[0]);
        return recorder.streams[0];
    }
};

// The first value of the column in a DATASET answer, 0 when none.
int FirstColumnValue(const std::string& dataset, const std::string& column) {
    std::smatch m;
    // The column goes into the pattern unescaped, so it must be free of regex signs. Attributes
    // are skipped: <SOL_ID type="x"> 12 gives 12, while an empty element gives no match and so 0.
    const std::regex re("<" + column + "[^>]*>\\s*(\\d+)", std::regex::icase);
    if (!std::regex_search(dataset, m, re)) return 0;
    return std::stoi(m[1].str());
}

}  // namespace

int RunKxpimScript(const std::vector<std::string>& args, const TSyncItem& item,
                   const std::function<TDateTime(const std::string&)>& dateOf) {
    // Six arguments are the minimum, since args[5] is read below. args[4], the JSON, is not read
    // here because its content arrives as item.
    if (args.size() < 6 || (args[2] != "new" && args[2] != "update"))
        throw std::runtime_error("usage: kxpim DIR script new|update KIND JSON MAPPING [options]");
    const auto options = KxpimOptions(args, 6);
    TSyncScriptInput in;
    std::unique_ptr<TClassDB> cls = KxpimClass(args[3], in.Kind);
    std::string mapping;
    if (!LoadFileToString(mapping, args[5])) throw std::runtime_error("cannot read \"" + args[5] + "\"");
    cls->LoadFromStrings(TextLines(mapping));
    // This is a plain pointer into cls, which must live until the script is built.
    in.Class = cls.get();
    in.Item = item;
    in.NewObject = args[2] == "new";
    // SolId comes first because both the object key and the user key take it as their first half.
    in.SolId = OptionInt(options, "sol", 1);
    in.ObjectKey = {in.SolId, OptionInt(options, "rid", 0)};
    in.ClassKey = cls->GetKey();
    const int user = OptionInt(options, "user", 0);
    if (user != 0) in.UserKey = {in.SolId, user};
    // A given time makes the output repeatable; otherwise the current time is cut to whole
    // seconds.
    in.Stamp = options.count("time") ? dateOf(options.at("time")) : TruncMilliseconds(Now());
    std::cout << EncodeSyncScript(BuildObjectScript(in));
    return 0;
}

int RunKxpimSync(const std::vector<std::string>& args) {
    const auto options = KxpimOptions(args, 2);
    test::RecordingUi ui;
    TConnectionsManager manager(&ui);
    TConnectionRec rec;
    if (!test::LoginOnLoopback(manager, rec, OptionInt(options, "port", 0), Required(options, "alias"),
                               Required(options, "password"), Required(options, "user")))
        throw std::runtime_error("login failed: " + ui.AllConsole());
    TKxpimAsker asker;
    asker.recorder.SetConnection(&rec);
    const std::string solutions =
        asker.Stream("sqlSelect", "select min(sol_id) as SOL_ID from solutions where sol_id>0 and sol_id<>2");
    // An answer without a row gives 0, and the run goes on with that number.
    const int solId = FirstColumnValue(solutions, "SOL_ID");

    TOutlSyncSetting setting;
    TOutlookOLEApplication outlook(std::make_unique<TPimFolderStore>(args[0]));
    TOutlookSyncCompare compare(setting, outlook);
    compare.SolId = solId;
    setting.LoadFromStream(asker.Stream("getConf", OutlSyncGetConfParams(solId, kOutlSyncSettingSection)));
    compare.Range.LoadFromStream(asker.Stream("getConf", OutlSyncGetConfParams(solId, kOutlSyncRangeSection)));
    bool selectSent = false;
    // The callback just sends and raises the flag. The answer is collected by the loop below,
    // outside the call that asked for it.
    compare.SendSelect = [&](const std::string& sql) {
        asker.recorder.streams.clear();
        asker.recorder.commands.clear();
        asker.recorder.SendCommand("sqlSelect", sql);
        selectSent = true;
    };
    compare.StartLoadRange();
    while (!compare.Loaded) {
        if (!selectSent || !asker.Wait()) throw std::runtime_error("the range did not load: " + compare.Report);
        // Cleared before ReceiveStream, which may send the next select from inside; clearing
        // afterwards would lose that request and end the loop with an error.
        selectSent = false;
        compare.ReceiveStream(asker.recorder.streams.empty() ? std::string() : asker.recorder.streams[0]);
    }
    std::vector<std::string> pairs;
    // The lines are built before the run starts, so they show the actions as the comparison left
    // them.
    for (size_t i = 0; i < compare.DatabaseRows.size() && i < compare.OutlookRows.size(); ++i) {
        const TSyncRow& d = compare.DatabaseRows[i];
        const TSyncRow& o = compare.OutlookRows[i];
        const TSyncItem& shown = IsEmptyItemKey(SyncItemKey(d.Item)) ? o.Item : d.Item;
        pairs.push_back(SyncItemDisplayText(shown) + "|" + std::to_string(d.Action) + "|" + std::to_string(o.Action));
    }

    TOutlookSyncRun run(compare, setting, outlook);
    bool pending = false;
    // Setting a flag lets the loop call SynchroniseNextRow after the current step has returned,
    // not from within it.
    run.PostContinue = [&] { pending = true; };
    run.SendScript = [&](const std::string& script, const std::string& params) {
        asker.recorder.streams.clear();
        asker.recorder.commands.clear();
        asker.recorder.SendStream(script, std::string(kSyncWritesCommand), params);
    };
    if (run.StartSynchronisation() >= 0) throw std::runtime_error("a conflict stops the run");
    while (!run.Finished) {
        if (pending) {
            pending = false;
            run.SynchroniseNextRow();
            continue;
        }
        // Reached when no step is pending, so the run is waiting for a script's answer. If none
        // was sent, the time limit ends the loop.
        if (!test::WaitUntil([&] { return !asker.recorder.commands.empty(); }, 60000))
            throw std::runtime_error("a script got no answer");
        const std::string reply = asker.recorder.commands[0];
        // The reply is already copied, and ProcessReply may send the next script, so the list is
        // emptied before that call.
        asker.recorder.commands.clear();
        // The split is at the first bar: "a|b|c" gives "a" and "b|c", and a reply without a bar is
        // all event with empty text.
        const size_t bar = reply.find('|');
        const auto [outcome, text] = SyncWritesReply(
            reply.substr(0, bar), bar == std::string::npos ? std::string() : reply.substr(bar + 1), solId);
        run.ProcessReply(outcome, text);
    }
    std::cout << run.Report << "\n";
    for (const std::string& line : pairs) std::cout << line << "\n";
    return 0;
}

}  // namespace kx
