// kximport: the universal import's source reading from the command line.
//   kximport table [--gen 3|4] [--sep C] [--quote C] [--codepage N]
//       [--fixed W,W...] [--first N] [--header N] [--sheet N] [--xpath P]
//       [--value attrs|text|attr=NAME] [--trim 0|1] [--b64] FILE
//     prints {"rows":[[...],...],"blob":[...],"codepage":N,"fixed":[...]}
//   kximport paths FILE
//     prints the XML record paths, one a line
//   kximport ready SCHEME SOURCE
//     prints "ready N" or "warning K LABEL" for the scheme's mapping
//   kximport ident [--gen 3|4] [--sol N] SCHEME SOURCE
//     prints each level's identification query after a line "-- level K"
//   kximport run --port N --alias A --user U --password P [--sol N] [--gen 3|4] [--lang DIR] [--trace]
//       SCHEME [SOURCE]
//     logs in to the server on 127.0.0.1, imports the rows unattended (commit
//     without errors, else rollback), prints the report and exits with the
//     wizard's result (0 committed, 1 otherwise); --trace prints each command
//     sent, one a line
//   kximport documents --port N --alias A --user U --password P [--sol N] [--lang DIR] [--trace]
//       --class SOL,ID --property ID --target SOL,ID [--include M] [--exclude M] [--nosub] FOLDER
//     the documents import of the folder tree, unattended in the same way
// Exit 0, or "error: " and the message and exit 1.
#include <cstdio>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/import/documents_import.h"
#include "client/core/import/import_code_page.h"
#include "client/core/records/record_keys.h"
#include "common/text/str_utils.h"
#include "client/core/import/import_run_requester.h"
#include "common/files/password_form.h"
#include "common/language/language_manager.h"
#include "client/core/import/import_ident.h"
#include "client/core/import/import_mapping.h"
#include "client/core/import/import_scheme.h"
#include "client/core/import/import_source.h"
#include "client/core/net/event_wait.h"

namespace {

int Fail(const std::string& message) {
    std::printf("error: %s\n", message.c_str());
    return 1;
}

struct TArgs {
    std::map<std::string, std::string> options;
    std::vector<std::string> files;
};

// Reads argv from index from on. Options and files may be mixed in any order, a repeated option
// keeps its last value, and option names are not checked here. For --gen 3 a.csv the result is
// options[--gen] = 3 and files = a.csv.
bool ParseArgs(int argc, char** argv, int from, TArgs& args, std::string& error) {
    for (int i = from; i < argc; ++i) {
        std::string arg = argv[i];
        // These switches take no value, so they must be listed here: otherwise the branch below
        // would take the next argument as their value, and --b64 data.xml would leave no file.
        if (arg == "--b64" || arg == "--trace" || arg == "--nosub") {
            args.options[arg] = "1";
        } else if (arg.rfind("--", 0) == 0) {
            if (i + 1 >= argc) {
                error = "the option " + arg + " needs a value";
                return false;
            }
            args.options[arg] = argv[++i];
        } else {
            args.files.push_back(arg);
        }
    }
    return true;
}

// A missing option and a value that stoi rejects both give the fallback, so --gen x reads as the
// caller's default instead of ending the program.
int IntOption(const TArgs& args, const std::string& name, int fallback) {
    auto it = args.options.find(name);
    if (it == args.options.end()) return fallback;
    try {
        return std::stoi(it->second);
    } catch (const std::exception&) {
        return fallback;
    }
}

std::string Option(const TArgs& args, const std::string& name, const std::string& fallback) {
    auto it = args.options.find(name);
    return it == args.options.end() ? fallback : it->second;
}

// A JSON string; bytes that are no UTF-8 (blob cells) as \u00XX.
std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        auto c = uint8_t(text[i]);
        // The lead byte gives the length of the character: below 80 hex one byte, C2 to DF two, E0
        // to EF three, F0 to F4 four. Another lead byte gives 0 and counts as invalid.
        size_t length = c < 0x80 ? 1 : c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
        // The bound is tested before the loop looks at the following bytes, so a character cut off
        // at the end of the text is invalid and nothing past the end is read.
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) valid = (uint8_t(text[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out.append(text, i, length);
        }
        i += length;
    }
    return out + "\"";
}

// Column widths from a comma list. An item that is no number becomes 10, an empty one too, so 5,,8
// gives 5, 10 and 8. An empty text gives no widths: the loop condition keeps it from counting as
// one empty item.
std::vector<int> Widths(const std::string& text) {
    std::vector<int> widths;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        try {
            widths.push_back(std::stoi(item));
        } catch (const std::exception&) {
            widths.push_back(10);
        }
        // Needed to end the loop: without a further comma, comma + 1 would wrap to 0 and the scan
        // would start over.
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return widths;
}

kx::TImportReadOptions ReadOptions(const TArgs& args) {
    kx::TImportReadOptions read;
    read.separated.separator = Option(args, "--sep", ";");
    read.separated.quote = Option(args, "--quote", "\"");
    if (args.options.count("--fixed")) {
        read.fixed = true;
        read.fixedCols = Widths(args.options.at("--fixed"));
    }
    read.sheet = IntOption(args, "--sheet", 1);
    read.xml.path = Option(args, "--xpath", "");
    // Only attrs and attr=NAME change the mode; text, or another word, leaves the mode the options
    // were created with. attr=id sets the attribute to id, the part after the five characters of
    // attr=.
    std::string value = Option(args, "--value", "text");
    if (value == "attrs") {
        read.xml.mode = kx::TXmlValueMode::Attributes;
    } else if (value.rfind("attr=", 0) == 0) {
        read.xml.mode = kx::TXmlValueMode::ChildAttribute;
        read.xml.attribute = value.substr(5);
    }
    read.xml.trim = IntOption(args, "--trim", 1) != 0;
    read.xml.base64 = args.options.count("--b64") > 0;
    return read;
}

int Table(const TArgs& args) {
    const std::string& file = args.files[0];
    int generation = IntOption(args, "--gen", 4);
    int kind = kx::ImportSourceKind(file);
    kx::TImportSourceClass sourceClass = kx::ImportSourceClass(kind, generation);
    // The one --codepage option serves both kinds of source but with different defaults: for text
    // 1250 from generation 4 on and 0 below, for Dbf 1.
    unsigned textCodePage = unsigned(IntOption(args, "--codepage", generation >= 4 ? 1250 : 0));
    unsigned dbfCodePage = unsigned(IntOption(args, "--codepage", 1));
    kx::TImportSource source;
    source.open(file, kind, generation, textCodePage, dbfCodePage);
    kx::TImportReadOptions read = ReadOptions(args);
    kx::TImportSourceTable table = source.read(read);
    table.applyHeaderRow(IntOption(args, "--header", 0));
    // The reported code page depends on the source class: for text the one the source holds after
    // opening and reading, for Dbf the listed one for the number passed, otherwise the text
    // setting as given.
    unsigned codePage = sourceClass == kx::TImportSourceClass::Text  ? source.textCodePage()
                        : sourceClass == kx::TImportSourceClass::Dbf ? kx::ImportListedCodePage(dbfCodePage)
                                                                     : textCodePage;
    std::string out = "{\"rows\":[";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        out += r ? ",[" : "[";
        for (size_t c = 0; c < table.rows[r].size(); ++c) out += (c ? "," : "") + JsonText(table.rows[r][c]);
        out += "]";
    }
    out += "],\"blob\":[";
    for (size_t c = 0; c < table.blob.size(); ++c) out += (c ? "," : "") + std::to_string(table.blob[c]);
    out += "],\"codepage\":" + std::to_string(codePage) + ",\"fixed\":[";
    for (size_t c = 0; c < read.fixedCols.size(); ++c) out += (c ? "," : "") + std::to_string(read.fixedCols[c]);
    out += "]}";
    std::printf("%s\n", out.c_str());
    return 0;
}

int Paths(const TArgs& args) {
    kx::XmlDocument document = kx::XmlDocument::LoadFile(args.files[0]);
    for (const std::string& path : kx::XmlCandidatePaths(document)) std::printf("%s\n", path.c_str());
    return 0;
}

// The scheme's mapping rebuilt over its source as the wizard reads it.
struct TSchemeRun {
    kx::TImportScheme scheme;
    kx::TImportSourceTable table;
};

// The source failed to open or read (the scheme itself was read).
struct ESourceRead : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the scheme first, since its code pages and read options decide how the source is opened
// and read. A scheme failure leaves as its own exception; only a source failure becomes
// ESourceRead, so Run can answer it with the source message.
TSchemeRun LoadSchemeRun(const std::string& schemeFile, const std::string& sourceFile, int generation) {
    TSchemeRun run;
    int kind = kx::ImportSourceKind(sourceFile);
    kx::ReadImportScheme(kx::TIniDocument::Load(schemeFile), kind, generation, run.scheme);
    try {
        kx::TImportSource source;
        source.open(sourceFile, kind, generation, run.scheme.textCodePage, run.scheme.dbfCodePage);
        kx::TImportReadOptions read = kx::ImportReadOptionsOf(run.scheme);
        run.table = source.read(read);
    } catch (const std::exception& error) {
        throw ESourceRead(error.what());
    }
    // The header row must be applied before the mapping is rebuilt, because the mapping is given
    // rows[0] as it stands afterwards. A table without rows passes an empty row, as there is no
    // rows[0] to read.
    run.table.applyHeaderRow(run.scheme.headerRow);
    run.scheme.columns =
        kx::RebuildImportMapping(run.scheme.columns, run.table.rows.empty() ? kx::TImportRow() : run.table.rows[0]);
    return run;
}

// Needs two files, the scheme and then the source. A finding of 0 prints the row count; another
// value prints as a warning, still with exit 0, so a caller must read the line and not the exit
// code.
int Ready(const TArgs& args) {
    TSchemeRun run = LoadSchemeRun(args.files[0], args.files[1], IntOption(args, "--gen", 4));
    kx::TImportReadiness ready =
        kx::CheckImportReady(run.scheme.columns, run.scheme.rowKind, run.table.columnCount(), run.scheme.dbs,
                             int(run.table.rows.size()), run.scheme.firstRec);
    if (ready.finding)
        std::printf("warning %d %s\n", ready.finding, ready.label.c_str());
    else
        std::printf("ready %d\n", ready.rowCount);
    return 0;
}

int Ident(const TArgs& args) {
    int generation = IntOption(args, "--gen", 4);
    TSchemeRun run = LoadSchemeRun(args.files[0], args.files[1], generation);
    kx::TImportIdentPlan plan =
        kx::BuildImportIdentPlan(run.scheme.columns, run.scheme.rowKind, generation, IntOption(args, "--sol", 0));
    // A level without a query is skipped but the numbers do not close up, so a plan with only the
    // third level filled prints just -- level 3.
    for (int level = 0; level < 3; ++level) {
        if (plan.levels[level].query.empty()) continue;
        std::printf("-- level %d\n%s\n", level + 1, plan.levels[level].query.c_str());
    }
    return 0;
}

// Runs the event loop until done or the deadline passes.
template <class Done> bool WaitFor(Done done, int milliseconds = 60000) {
    // done is tested before the clock, so a condition that already holds returns true at once
    // without running events. Between the tests the event loop gets its turn, which is what lets
    // answers and callbacks come in.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        kx::WaitForEvents(20);
    }
    return true;
}

// One line of the trace: the command, its parameter text and its stream
// with the line breaks as blanks.
std::string TraceLine(const std::string& command, const std::string& params, const std::string& stream) {
    // Each break character becomes one blank, so a CR LF leaves two. This keeps one command to one
    // line of output even when its stream has many lines.
    std::string line = command;
    if (!params.empty()) line += " " + params;
    if (!stream.empty()) line += " " + stream;
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    return line;
}

void LoadLanguage(const TArgs& args) {
    if (!args.options.count("--lang")) return;
    kx::LanguageManager().LoadLanguages("KARTEX", Option(args, "--lang", ""), "*.xml");
    kx::LanguageManager().SetLanguage("english.xml");
}

// Logs in to the server on 127.0.0.1; the reason when it fails.
std::string Login(const TArgs& args, kx::TConnectionsManager& manager, kx::TConnectionRec& rec) {
    manager.CheckDBList = false;
    manager.CheckVersions = false;
    manager.InitRecord(rec);
    rec.Server = "127.0.0.1";
    rec.Port = Option(args, "--port", "");
    if (manager.ConnectDatabase(rec) != 0 || !WaitFor([&] { return kx::IsConnected(rec.Socket.get()); }))
        return "no connection to the server";
    rec.Alias = Option(args, "--alias", "");
    rec.UserName = Option(args, "--user", "");
    rec.Password = kx::ScrambleText(Option(args, "--password", ""));
    manager.Login(rec, false);
    // First wait for the state to leave lsLoggingIn, then look at what it became: a refused login
    // ends the wait too, and only lsLoggedIn is a success.
    if (!WaitFor([&] { return rec.LoginState != kx::lsLoggingIn; }) || rec.LoginState != kx::lsLoggedIn)
        return kx::LangConst("MT_NOACTIVECONNECTION");
    return {};
}

void PrintSent(const std::string& command, const std::string& params, const std::string& stream) {
    std::printf("> %s\n", TraceLine(command, params, stream).c_str());
}

// The local work comes first: language, scheme, source. The login follows only when the table has
// data, so a bad source never opens a connection.
int Run(const TArgs& args) {
    LoadLanguage(args);
    const std::string schemeFile = args.files[0];
    kx::TIniDocument ini = kx::TIniDocument::Load(schemeFile);
    const std::string sourceFile = args.files.size() > 1 ? args.files[1] : kx::ReadImportSchemeSource(ini);
    if (sourceFile.empty()) return Fail(kx::LangConst("UIMP_ERR_NOSOURCE"));
    // As the wizard: a source that does not read, or reads as nothing, ends
    // the import before any transaction.
    TSchemeRun scheme;
    try {
        scheme = LoadSchemeRun(schemeFile, sourceFile, IntOption(args, "--gen", 4));
    } catch (const ESourceRead& error) {
        return Fail(kx::LangConst("UIMP_ERR_SOURCEREAD") + "\r\n" + error.what());
    }
    if (!scheme.table.hasData()) return Fail(kx::LangConst("UIMP_ERR_SOURCEREAD"));

    // Declared before the requester, which is given a pointer to rec: locals are destroyed in
    // reverse order, so the connection record outlives the run that uses it.
    kx::TConnectionsManager manager;
    kx::TConnectionRec rec;
    if (std::string error = Login(args, manager, rec); !error.empty()) return Fail(error);

    kx::TImportRunRequester requester;
    requester.SetConnection(&rec);
    if (args.options.count("--trace")) requester.OnSent = PrintSent;
    kx::TImportRun& run = requester.Run;
    // -1 stands for still running; OnClosed replaces it with 0 or 1, which is what the final wait
    // looks for.
    int result = -1;
    std::string report;
    // Takes the place of a user at the report: the text is saved first, then Finish gets the
    // commit flag the run handed over, and the outcome arrives through OnClosed.
    run.OnReport = [&](bool commit) {
        report = run.ReportText;
        run.Finish(commit);
    };
    run.OnClosed = [&](int closed) { result = closed == 0 ? 0 : 1; };
    kx::TImportRunSetup setup;
    setup.table = scheme.table;
    setup.items = scheme.scheme.columns;
    setup.rowKind = scheme.scheme.rowKind;
    // The generation for the run comes from the database version known after the login; --gen only
    // steered the reading of the scheme and its source.
    setup.generation = rec.DbVersion.a >= 4 ? 4 : 3;
    setup.sol = IntOption(args, "--sol", 1);
    setup.firstRec = scheme.scheme.firstRec;
    setup.dbsMode = scheme.scheme.dbs;
    setup.script = scheme.scheme.dbsText;
    run.PerformImport(std::move(setup));
    if (!WaitFor([&] { return result >= 0; }, 600000)) return Fail("the server did not answer");
    std::printf("%s\n", report.c_str());
    return result;
}

// Same flow as Run, with a folder in place of scheme and source. The list of documents is built
// before the login, so an exception there never opens a connection.
int Documents(const TArgs& args) {
    LoadLanguage(args);
    const std::string root = kx::IncludeTrailingSlash(args.files[0]);
    kx::TDocumentList list = kx::BuildDocumentList(
        root, !args.options.count("--nosub"), kx::DocumentMasks(Option(args, "--include", ""), true),
        kx::DocumentMasks(Option(args, "--exclude", "*.tmp,*.~*,*.log,*.prn"), false));
    kx::TConnectionsManager manager;
    kx::TConnectionRec rec;
    if (std::string error = Login(args, manager, rec); !error.empty()) return Fail(error);
    kx::TDocumentsRunRequester requester;
    requester.SetConnection(&rec);
    if (args.options.count("--trace")) requester.OnSent = PrintSent;
    kx::TDocumentsImportRun& run = requester.Run;
    int result = -1;
    std::string report;
    // Here the flag means errors, not commit as in Run, so it is negated: with errors the run
    // finishes with false.
    run.OnReport = [&](bool errors) {
        report = run.ReportText;
        run.Finish(!errors);
    };
    run.OnClosed = [&](int closed) { result = closed == 0 ? 0 : 1; };
    kx::TDocumentsSetup setup;
    setup.generation = rec.DbVersion.a >= 4 ? 4 : 3;
    setup.sol = IntOption(args, "--sol", 1);
    setup.classKey = kx::StrToKey(Option(args, "--class", ""));
    setup.property = kx::StrToKey(Option(args, "--property", ""));
    setup.target = kx::StrToKey(Option(args, "--target", ""));
    run.Start(std::move(list), setup);
    if (!WaitFor([&] { return result >= 0; }, 600000)) return Fail("the server did not answer");
    std::printf("%s\n", report.c_str());
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 3) return Fail("usage: kximport table|paths|ready|ident|run|documents [options] FILE...");
    std::string command = argv[1];
    TArgs args;
    std::string error;
    if (!ParseArgs(argc, argv, 2, args, error)) return Fail(error);
    try {
        // The file count is part of each match, so a known command with the wrong number of files
        // falls through to the usage message at the end.
        if (command == "table" && args.files.size() == 1) return Table(args);
        if (command == "paths" && args.files.size() == 1) return Paths(args);
        if (command == "ready" && args.files.size() == 2) return Ready(args);
        if (command == "ident" && args.files.size() == 2) return Ident(args);
        if (command == "run" && (args.files.size() == 1 || args.files.size() == 2)) return Run(args);
        if (command == "documents" && args.files.size() == 1) return Documents(args);
    } catch (const std::exception& failure) {
        // Standard exceptions from the commands end here, including ESourceRead from Ready and
        // Ident, which prints the source's own message without the text Run puts before it.
        return Fail(failure.what());
    }
    return Fail("usage: kximport table|paths|ready|ident|run|documents [options] FILE...");
}
