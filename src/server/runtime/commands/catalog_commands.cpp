/*
 * Registers the handlers that read and write themes and icons, and those for the solution list,
 * template headers, reminders and the version row. Most go through AddStreamCommand, where the
 * operation writes its document into a stream; the ones that choose a reply text or name
 * themselves use RunWorkerCommand. Keys arrive as parameter text or as the rows of a dataset
 * document, and a null key list asks the platform for everything. The icon writes ask MayDesign
 * before they touch the platform, and inserts and updates then read back the icons they wrote.
 */
#include "server/runtime/commands/catalog_commands.h"

#include <charconv>
#include <optional>
#include <sstream>
#include <string>

#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"

namespace kx {

namespace {

using TResult = TWorkerResult;

// Reads one number of a key. Spaces around it are dropped, but the rest must be a number to its
// last character: " 42 " gives 42, while "42x", an empty text and a value too large for 64 bits
// give 0.
int64_t KeyHalf(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int64_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() ? value : 0;
}

// "db,id", or the id alone with db 0; a part that is no number gives 0.
TRPL_KEY StrToKey(std::string_view text) {
    // Only the first comma splits: "3,42" gives {3, 42} and "42" gives {0, 42}, but "3,4,5" leaves
    // "4,5" as the second half, which is no number, so the result is {3, 0}.
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {0, KeyHalf(text)};
    return {KeyHalf(text.substr(0, comma)), KeyHalf(text.substr(comma + 1))};
}

// The one key of a parameter text that names a record, or none for an
// empty text (the whole catalogue).
std::optional<TRPL_KEYS> OptionalKey(const std::string& paramText) {
    // The test is on the whole text, not on the key: a text with other content still yields one
    // key, with 0 for a half that cannot be read, and so never widens the request to the whole
    // catalogue.
    if (paramText.empty()) return std::nullopt;
    return TRPL_KEYS{StrToKey(ParamValue(ParseParamsText(paramText), "key"))};
}

// As strict as KeyHalf but without trimming, so " 2" gives 0.
int StrictIntOrZero(const std::string& text) {
    int value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() ? value : 0;
}

// The keys of a DATASET document's rows (RPL_GUID_DB, RPL_GUID_ID).
TRPL_KEYS KeysOfRows(const std::string& input) {
    TRPL_KEYS keys;
    XmlDocument document;
    // Input that does not load gives an empty list, which callers cannot tell from a document
    // without rows.
    if (!LoadDataSetRows(input, document)) return keys;
    for (const XmlNode& row : document.root().children()) {
        TRPL_KEY key;
        TBasePlatform::ReadKeyElement("RPL_GUID_DB", "RPL_GUID_ID", row, key);
        keys.push_back(key);
    }
    return keys;
}

// Answers a write with the icons as they are now stored, reading them by the keys the write
// returned.
bool ReadIcons(TThrDMWorker& worker, std::ostream& out, const TRPL_KEYS& keys, std::string& error) {
    // No key came back: nothing was written, whatever the operation said.
    if (keys.empty()) return false;
    return worker.Platform()->GetIcons(out, &keys, worker.PlainClient(), error, nullptr, 0);
}

void AddThemeAndIconCommands(TWorkerCommandTable& t) {
    AddStreamCommand(t, "getThemes", "themes", [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& error) {
        // The optional stays in a local because GetThemes gets a pointer into it, which must hold
        // until the call returns.
        const std::optional<TRPL_KEYS> keys = OptionalKey(w.ParamText());
        return w.Platform()->GetThemes(keys ? &*keys : nullptr, out, w.PlainClient(), error);
    });
    AddStreamCommand(t, "getIcons", "icons", [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& error) {
        if (w.ParamText().empty()) return w.Platform()->GetIcons(out, nullptr, w.PlainClient(), error, nullptr, 0);
        const StringList params = ParseParamsText(w.ParamText());
        // An optional keeps a missing LUMP apart from an empty one: missing passes null as the
        // stamp, empty passes a pointer to an empty text.
        const std::optional<std::string> stamp = FindParamValue(params, "LUMP");
        std::optional<TRPL_KEYS> keys;
        // Without a key item the list stays null, so a request with only a stamp or a mode still
        // covers the whole catalogue.
        if (const auto key = FindParamValue(params, "key")) keys = TRPL_KEYS{StrToKey(*key)};
        return w.Platform()->GetIcons(out, keys ? &*keys : nullptr, w.PlainClient(), error,
                                      stamp ? &*stamp : nullptr, StrictIntOrZero(ParamValue(params, "mode")));
    });
    AddStreamCommand(t, "getIconsLargeKeys", "icons",
              [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& error) {
                  const TRPL_KEYS keys = KeysOfRows(RequestInput(w));
                  // The keys come from the request's input instead of its parameter text. The
                  // pointer is never null here, so input without rows passes an empty list, not a
                  // request for everything.
                  return w.Platform()->GetIcons(out, &keys, w.PlainClient(), error, nullptr, 2);
              });
    AddStreamCommand(t, "insertIcons", "icons", [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& error) {
        TRPL_KEYS keys;
        // The order of the chain matters: the right comes before the write, and the read needs the
        // keys that the write fills in. A false at one step skips the rest and fails the command.
        return MayDesign(w, error) && w.Platform()->InsertIcons(RequestInput(w), &keys, error) && ReadIcons(w, out, keys, error);
    });
    AddStreamCommand(t, "updateIcons", "icons", [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& error) {
        TRPL_KEYS keys;
        return MayDesign(w, error) && w.Platform()->UpdateIcons(RequestInput(w), &keys, error) && ReadIcons(w, out, keys, error);
    });
    AddStreamCommand(t, "deleteIcons", "deletedIcons",
              [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& error) {
                  // DeleteIcons needs a place for its count, but the reply carries only the
                  // document written to out.
                  int count = 0;
                  return MayDesign(w, error) && w.Platform()->DeleteIcons(RequestInput(w), &out, count, error);
              });
    t.Add("deleteIcon", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "iconDeleted", [](TThrDMWorker& worker, TResult& result, std::string& error) {
            const TRPL_KEY key = StrToKey(ParamValue(ParseParamsText(worker.ParamText()), "key"));
            if (!MayDesign(worker, error) || !worker.Platform()->DeleteIcon(key, error)) return false;
            // Built from the parsed key, so a request that named only the id is answered with db 0
            // as well.
            result.ReplyText = KeyParamItem("key", key.DbID, key.ID);
            return true;
        });
    });
}

void AddSessionStartCommands(TWorkerCommandTable& t) {
    // The operation's text is the reply text either way; an exception of
    // the operation is its failure, never a commandException.
    AddStreamCommand(
        t, "getSolutionList", "solutionList",
        [](TThrDMWorker& w, std::ostream& out, std::string& text, std::string& error) {
            // Stays false when GetSolutionList throws, so the exception's message takes the same
            // path as an ordinary failure.
            bool ok = false;
            try {
                ok = w.Platform()->GetSolutionList(w.ParamText(), out, text);
            } catch (const std::exception& e) {
                text = e.what();
            }
            // The same text now serves as reply text and as error.
            if (!ok) error = text;
            return ok;
        },
        "solutionListFailed");
    AddStreamCommand(t, "getTemplateHeaders", "templateHeaders",
              [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& error) {
                  return w.Platform()->GetTemplateHeaders(w.ParamText(), out, w.Param("UserName"), error);
              });
    t.Add("getReminders", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "reminders",
            [](TThrDMWorker& worker, TResult& result, std::string& error) {
                const std::string mode = AsciiLowerCase(worker.ParamText());
                std::ostringstream out;
                // Any text other than "all" or "list", in whatever letter case, leaves both flags
                // false.
                if (!worker.Platform()->GetReminders(out, mode == "all", mode == "list", worker.PlainClient(), error))
                    return false;
                result.Stream = out.str();
                // Having no reminders is still a success; only the reply's name tells the client
                // that no document follows.
                if (result.Stream.empty()) result.ReplyName = "noReminders";
                return true;
            },
            "remindersFailed");
    });
    t.Add("getDBInfo", [](TThrDMWorker& w) {
        return RunWorkerCommand(
            w, "DBInfo",
            [](TThrDMWorker& worker, TResult& result, std::string& error) {
                return worker.Platform()->GetDBInfo(worker.ParamText(), result.ReplyText, error);
            },
            "DBInfoFailed");
    });
}

}  // namespace

void AddCatalogCommands(TWorkerCommandTable& table) {
    AddThemeAndIconCommands(table);
    AddSessionStartCommands(table);
}

}  // namespace kx
