/*
 * Turns a folder tree into server objects, one request per entry inside one transaction.
 * BuildDocumentList walks the tree and sorts the entries so that a folder comes before its
 * contents. Start takes that list and asks for a transaction, and ProcessText moves the run on as
 * replies arrive. keys_ runs parallel to the entries and hands a created folder's key to the
 * entries below it. index_ is the entry whose reply is awaited, and mode_ tells the timer whether
 * to import on or show the result. The report does not end the transaction; that takes Finish or
 * Abandon.
 */
#include "client/core/import/documents_import.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "client/core/records/record_keys.h"
#include "common/files/file_utils.h"
#include "common/language/language_manager.h"
#include "common/text/code_pages.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_markup.h"

namespace kx {

namespace documents_import {

namespace fs = std::filesystem;

constexpr int kStepDelay = 10;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A bracketed set at mask[m] ('['): whether c is in it; m moves past it.
// An unclosed bracket is an ordinary character.
bool MatchSet(std::string_view mask, size_t& m, char c, bool& isSet) {
    // The search starts two past the bracket, so a ] placed first is a member: "[]a]" holds ] and
    // a. When nothing closes the bracket, m stays where it is.
    const size_t close = mask.find(']', m + 2);
    isSet = close != std::string_view::npos;
    if (!isSet) return false;
    size_t i = m + 1;
    const bool negate = mask[i] == '!' || mask[i] == '^';
    if (negate) ++i;
    bool found = false;
    for (; i < close; ++i) {
        // A dash makes a range only with a character on both sides: "[a-c]" takes b, while in
        // "[a-]" the dash is an ordinary member.
        if (i + 2 < close && mask[i + 1] == '-') {
            found = found || (Lower(c) >= Lower(mask[i]) && Lower(c) <= Lower(mask[i + 2]));
            i += 2;
        } else {
            found = found || Lower(c) == Lower(mask[i]);
        }
    }
    m = close + 1;
    return found != negate;
}

// Steps through name from n and mask from m together; only a star branches, trying the rest of the
// mask at each remaining position. For "ab.txt" and "a*.txt" the rest ".txt" fails at "b.txt" and
// matches at ".txt".
bool Match(std::string_view name, size_t n, std::string_view mask, size_t m) {
    while (m < mask.size()) {
        const char k = mask[m];
        if (k == '*') {
            while (m < mask.size() && mask[m] == '*') ++m;
            if (m == mask.size()) return true;
            for (size_t i = n; i <= name.size(); ++i)
                if (Match(name, i, mask, m)) return true;
            return false;
        }
        if (n >= name.size()) return false;
        if (k == '[') {
            size_t next = m;
            bool isSet = false;
            const bool in = MatchSet(mask, next, name[n], isSet);
            if (isSet) {
                if (!in) return false;
                m = next;
                ++n;
                continue;
            }
        }
        if (k != '?' && Lower(k) != Lower(name[n])) return false;
        ++m;
        ++n;
    }
    return n == name.size();
}

bool IsHidden(const std::string& name) { return !name.empty() && name[0] == '.'; }

bool Taken(const std::string& name, const std::vector<std::string>& include, const std::vector<std::string>& exclude) {
    // Only the first include mask that matches is weighed against the excludes.
    for (const std::string& mask : include) {
        if (!MatchesDocumentMask(name, mask)) continue;
        return std::none_of(exclude.begin(), exclude.end(),
                            [&](const std::string& out) { return MatchesDocumentMask(name, out); });
    }
    return false;
}

// Refers to the caller's masks, callback and list, so a walk must not outlive the call that made
// it.
struct TWalk {
    std::string root;
    bool subfolders;
    const std::vector<std::string>& include;
    const std::vector<std::string>& exclude;
    const std::function<void(const std::string&)>& onFolder;
    TDocumentList& list;

    // Subfolders are scanned before the folder's own files, and a folder becomes an entry only
    // once something in or below it was taken. For a/b/x.txt below the root the entries arrive as
    // a/b/, a/b/x.txt, a/; the sort in BuildDocumentList then puts a/ first.
    void Scan(const std::string& folder) {
        bool added = false;
        std::vector<std::string> folders, files;
        std::error_code ec;
        for (const auto& item : fs::directory_iterator(folder, ec)) {
            const std::string name = item.path().filename().string();
            if (IsHidden(name)) continue;
            std::error_code ignored;
            if (item.is_directory(ignored)) {
                // Links to folders are not followed, so a link back up the tree cannot make the
                // walk endless. A link to a regular file is listed like a file.
                if (!item.is_symlink(ignored)) folders.push_back(name);
            } else if (item.is_regular_file(ignored)) {
                files.push_back(name);
            }
        }
        // Directory order is arbitrary. Sorting here gives names that differ only in case a fixed
        // order, which the later stable sort keeps.
        std::sort(folders.begin(), folders.end());
        std::sort(files.begin(), files.end());
        if (subfolders) {
            const size_t before = list.Entries.size();
            for (const std::string& name : folders) Scan(folder + name + "/");
            if (list.Entries.size() > before) {
                if (folder != root) AddFolder(folder);
                added = true;
            }
        }
        if (onFolder) onFolder(folder);
        for (const std::string& name : files) {
            if (!Taken(name, include, exclude)) continue;
            // added is already true when a subfolder brought this folder in, so it is listed and
            // counted once.
            if (!added && folder != root) AddFolder(folder);
            added = true;
            list.Entries.push_back(folder + name);
        }
    }
    void AddFolder(const std::string& folder) {
        ++list.FolderCount;
        list.Entries.push_back(folder);
    }
};

// Keeps the trailing slash so that the result compares equal to a folder entry: "/d/a/x.txt" gives
// "/d/a/", and "/d/a/" gives "/d/".
std::string ParentFolder(const std::string& entry) {
    std::string path = entry;
    if (!path.empty() && path.back() == '/') path.pop_back();
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Only a file name goes through ExtractFileNameNoExt, so a folder "v1.2" keeps its whole name.
std::string OwnName(const std::string& entry, bool folder) {
    std::string path = entry;
    if (folder && !path.empty() && path.back() == '/') path.pop_back();
    const std::string name = path.substr(path.find_last_of('/') + 1);
    return folder ? name : ExtractFileNameNoExt(name);
}

std::string DateText(double value) { return DateTimeToIsoStr(kDefDateTimeFormat, value); }

// One UPDATE of a value of the new object; value is a parameter ":V" bound to data or SQL text.
std::string UpdateElement(const TDocumentsSetup& setup, const std::string& propertyCondition, const std::string& value,
                          const std::string* data) {
    // $RDB and $RID are the columns of the SELECT that creates the object, so an UPDATE must
    // follow it in the script. value enters the statement as it stands; only data is escaped.
    const std::string object =
        setup.generation == 4 ? "object_id=$RID" : "objects_db=$RDB and objects_id=$RID";
    std::string element = "<UPDATE><![CDATA[update object_props set data=" + value + " where " + object + " and " +
                          propertyCondition + " and state_flag=0]]>";
    if (data) element += "<DATA name=\"V\">" + XmlEscapeText(*data) + "</DATA>";
    return element + "</UPDATE>";
}

std::string PropertyCondition(const TDocumentsSetup& setup, int64_t db, int64_t id) {
    if (setup.generation == 4) return "property_id=" + std::to_string(id);
    return "properties_db=" + std::to_string(db) + " and properties_id=" + std::to_string(id);
}

}  // namespace documents_import

bool MatchesDocumentMask(std::string_view name, std::string_view mask) {
    return documents_import::Match(name, 0, mask, 0);
}

std::vector<std::string> DocumentMasks(std::string_view text, bool include) {
    // Blank excludes give an empty list, which excludes nothing, whereas an empty include list
    // would take no file at all.
    if (TrimWhiteSpaceView(text).empty()) return include ? std::vector<std::string>{"*.*"} : std::vector<std::string>{};
    std::vector<std::string> masks;
    for (const std::string& item : SplitCommaQuoted(text))
        if (!item.empty()) masks.push_back(item);
    return masks;
}

TDocumentList BuildDocumentList(const std::string& root, bool subfolders, const std::vector<std::string>& include,
                                const std::vector<std::string>& exclude,
                                const std::function<void(const std::string&)>& onFolder) {
    TDocumentList list;
    const std::string folder = IncludeTrailingSlash(root);
    std::error_code ec;
    // A root that is not a folder gives an empty list, not an error.
    if (!std::filesystem::is_directory(folder, ec)) return list;
    documents_import::TWalk{folder, subfolders, include, exclude, onFolder, list}.Scan(folder);
    // A folder's path is a prefix of the paths below it, and a prefix sorts first. ParentEntry
    // relies on this, as does the run, which needs a folder's key before it reaches the contents.
    std::stable_sort(list.Entries.begin(), list.Entries.end(), [](const std::string& a, const std::string& b) {
        return AsciiLowerCase(a) < AsciiLowerCase(b);
    });
    return list;
}

double DocumentFileDate(const std::string& path) {
    struct statx st {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &st) != 0) return 0;
    // The returned mask tells whether the file system supplied a birth time, so it is checked
    // before stx_btime is used.
    const statx_timestamp& stamp = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
    // Half a second rounds up: 10.5 s becomes 11, 10.4 s stays 10.
    const int64_t seconds = stamp.tv_sec + (stamp.tv_nsec >= 500000000 ? 1 : 0);
    return UnixTimeToLocalDateTime(seconds);
}

bool DocumentScript(const TDocumentsSetup& setup, const TDocumentScriptEntry& entry, std::string& script,
                    std::string& error) {
    using namespace documents_import;
    const bool g4 = setup.generation == 4;
    const std::string sol = std::to_string(setup.sol);
    std::string parent;
    if (g4)
        parent = sol + "," + (entry.parent.IsEmpty() ? std::string("NULL") : std::to_string(entry.parent.ID));
    else
        parent = entry.parent.IsEmpty() ? std::string("NULL,NULL") : KeyToStr(entry.parent);
    // make_new_object takes parent and class as two arguments each, hence "NULL,NULL" for no
    // parent and the pair "2,1" for a folder's class.
    const std::string cls = !entry.folder ? KeyToStr(setup.classKey) : g4 ? sol + ",-1" : std::string("2,1");
    const std::string columns = g4 ? "SOL_ID as RDB, OBJECT_ID as RID" : "RPL_GUID_DB as RDB, RPL_GUID_ID as RID";
    // RESULT starts at 0 and becomes 1 only when the new object has an id; ProcessText accepts
    // nothing but 1 as created.
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<DBSETUP>"
                       "<EXPRESSION name=\"RESULT\">0</EXPRESSION>"
                       "<SELECT name=\"RDB\"><![CDATA[select " + columns + " from make_new_object(" + parent + "," +
                       cls + ",:N,NULL)]]><DATA name=\"N\">" + XmlEscapeText(entry.name) + "</DATA></SELECT>"
                       "<IF expr=\"'$RID'&lt;&gt;'NULL'\"><EXPRESSION name=\"RESULT\">1</EXPRESSION></IF>";
    if (!entry.folder) {
        text += UpdateElement(setup, PropertyCondition(setup, setup.property.DbID, setup.property.ID), ":V", &entry.path);
        text += UpdateElement(setup, PropertyCondition(setup, 2, g4 ? -16 : 16), "'" + DateText(entry.fileDate) + "'",
                              nullptr);
        text += UpdateElement(setup, PropertyCondition(setup, 2, g4 ? -3 : 3), "'" + DateText(entry.importDate) + "'",
                              nullptr);
    }
    text += "</DBSETUP>";
    // The text is converted as a whole to match the declared encoding, so a single character of
    // the name or path that windows-1250 lacks fails the entry.
    if (!TryUtf8ToCp1250(text, script)) {
        error = LangFormat("DIMP_ERR_CODEPAGE", {FormatArg(entry.path)});
        return false;
    }
    return true;
}

bool DocumentWrites(const TDocumentsSetup& setup, const TDocumentScriptEntry& entry, std::string& writes,
                    std::string& error) {
    using namespace documents_import;
    const std::string sol = std::to_string(setup.sol);
    const std::string cls = !entry.folder ? KeyToStr(setup.classKey) : sol + ",-1";
    // RID names the new object for the SET_VALUE elements below, and ProcessText reads the new id
    // under the same name. Without a parent the attribute stays empty.
    std::string text = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<OBJECT_WRITES sol=\"" + sol +
                       "\"><NEW_OBJECT var=\"RID\" parent=\"" +
                       (entry.parent.IsEmpty() ? std::string() : std::to_string(entry.parent.ID)) + "\" class=\"" + cls +
                       "\"><NAME>" + XmlEscapeText(entry.name) + "</NAME></NEW_OBJECT>";
    const auto value = [&](int64_t property, const std::string& data) {
        text += "<SET_VALUE object=\"$RID\" property=\"" + std::to_string(property) + "\"><DATA>" + XmlEscapeText(data) +
                "</DATA></SET_VALUE>";
    };
    if (!entry.folder) {
        value(setup.property.ID, entry.path);
        value(-16, DateText(entry.fileDate));
        value(-3, DateText(entry.importDate));
    }
    text += "</OBJECT_WRITES>";
    if (!TryUtf8ToCp1250(text, writes)) {
        error = LangFormat("DIMP_ERR_CODEPAGE", {FormatArg(entry.path)});
        return false;
    }
    return true;
}

TDocumentsImportRun::TDocumentsImportRun(TImportRunSender& sender, QObject* parent) : QObject(parent), sender_(sender) {
    // Single shot, so each start gives one step, and that step runs from the event loop after
    // ProcessText has returned.
    TimerWait.setSingleShot(true);
    TimerWait.setInterval(documents_import::kStepDelay);
    connect(&TimerWait, &QTimer::timeout, this, [this] { TimerWaitTimer(); });
}

void TDocumentsImportRun::Start(TDocumentList list, TDocumentsSetup setup) {
    // All state is reset before the command goes out, because the reply is judged by mode_. The
    // first entry waits for that reply.
    list_ = std::move(list);
    setup_ = setup;
    // An empty key means that the entry has no object, or none yet.
    keys_.assign(list_.Entries.size(), TRPL_KEY());
    errors_.clear();
    ReportText.clear();
    CreatedCount = ErrorCount = 0;
    index_ = -1;
    mode_ = 0;
    closing_ = false;
    // Read once, so that all files of a run carry the same import time however long it takes.
    importDate_ = ImportDate != 0 ? ImportDate : UnixTimeToLocalDateTime(std::time(nullptr));
    sender_.SendRunCommand("startTransaction", "");
}

// Only asks for the end: the transaction counts as open until the reply, and closing_ makes that
// reply call OnClosed.
void TDocumentsImportRun::Finish(bool commit) {
    mode_ = -1;
    closing_ = true;
    if (!commit) ReportText.clear();
    sender_.SendRunCommand(commit ? "commitTransaction" : "rollbackTransaction", "");
}

bool TDocumentsImportRun::Abandon() {
    TimerWait.stop();
    mode_ = -1;
    // With closing_ set, Finish has already asked for the end and no second command is sent.
    if (!transactionOpen_ || closing_) return false;
    // Its answer ends nothing more: the caller is going.
    transactionOpen_ = false;
    sender_.SendRunCommand("rollbackTransaction", "");
    return true;
}

void TDocumentsImportRun::ProcessText(const std::string& event, const std::string& text) {
    const auto is = [&](std::string_view name) { return SameTextAscii(event, name); };
    if (is("transactionStarted") || is("transactionAlreadyStarted")) {
        transactionOpen_ = true;
        if (mode_ == 0) TimerWait.start();
    } else if (is("transactionCommited") || is("transactionRolledback") || is("noActiveTransaction")) {
        // Both flags are cleared before OnClosed runs, so the callback already finds the
        // transaction closed; the copy remembers whether Finish asked for it.
        const bool wasClosing = closing_;
        transactionOpen_ = false;
        closing_ = false;
        if (is("noActiveTransaction")) ReportText += "\r\nnoActiveTransaction";
        if (wasClosing && OnClosed) OnClosed(is("transactionCommited") ? 0 : is("transactionRolledback") ? 2 : 1);
    } else if (is("sqlTxtDone")) {
        // Replies outside a running import are dropped. Otherwise the reply belongs to index_,
        // since only one entry is out at a time.
        if (mode_ != 0 || index_ < 0 || index_ >= static_cast<int>(keys_.size())) return;
        const TScriptDoneAnswer done = ReadScriptDoneAnswer(text);
        const int result = done.Result;
        if (done.HasKey && result == 1) keys_[index_] = done.Key;
        if (result == 1 && !IsFolderEntry(index_)) ++CreatedCount;
        // The key stays empty, so if this entry is a folder, everything below it fails in turn
        // with DIMP_ERR_NOPARENT. The run itself goes on.
        if (result != 1) EntryError(LangFormat("DIMP_ERR_NOTCREATED", {FormatArg(list_.Entries[index_])}));
        TimerWait.start();
    } else if (is("objectsWritten")) {
        if (mode_ != 0 || index_ < 0 || index_ >= static_cast<int>(keys_.size())) return;
        const std::string rid = ParamValue(ParseParamsText(text), "RID");
        int64_t id = 0;
        const auto [end, ec] = std::from_chars(rid.data(), rid.data() + rid.size(), id);
        // The whole text must be a nonzero number: an empty RID or "12x" counts as not created.
        if (ec != std::errc() || end != rid.data() + rid.size() || id == 0) {
            EntryError(LangFormat("DIMP_ERR_NOTCREATED", {FormatArg(list_.Entries[index_])}));
        } else {
            keys_[index_] = {setup_.sol, id};
            if (!IsFolderEntry(index_)) ++CreatedCount;
        }
        TimerWait.start();
    } else if (is("commandFail") || is("commandWarning") || is("sqlTxtFailed")) {
        // Unlike an entry error, these replies end the run: mode_ 1 leads the timer to ShowResult,
        // the remaining entries are skipped, and a further failure is not counted.
        if (mode_ != 0) return;
        mode_ = 1;
        ++ErrorCount;
        errors_.push_back(LangConst("MT_COMMONERROR") + " " + text);
        TimerWait.start();
    }
}

void TDocumentsImportRun::TimerWaitTimer() {
    TimerWait.stop();
    if (mode_ == 0) ImportNextDocument();
    else if (mode_ == 1) ShowResult();
}

bool TDocumentsImportRun::IsFolderEntry(int index) const {
    const std::string& entry = list_.Entries[index];
    return !entry.empty() && entry.back() == '/';
}

// Searches backwards because a folder sorts before its contents. -1 means that the entry lies
// directly in the root, which is never listed itself.
int TDocumentsImportRun::ParentEntry(int index) const {
    const std::string parent = documents_import::ParentFolder(list_.Entries[index]);
    for (int i = index - 1; i >= 0; --i)
        if (list_.Entries[i] == parent) return i;
    return -1;
}

void TDocumentsImportRun::EntryError(const std::string& line) {
    ++ErrorCount;
    errors_.push_back(LangConst("MT_COMMONERROR") + " " + line);
}

// Entries that fail before anything is sent are recorded and passed over within the same call.
// After the first request sent it returns, leaving index_ on that entry for the reply.
void TDocumentsImportRun::ImportNextDocument() {
    const int count = static_cast<int>(list_.Entries.size());
    while (++index_ < count) {
        const std::string& path = list_.Entries[index_];
        if (OnStatus) OnStatus(path, index_ + 1);
        TDocumentScriptEntry entry;
        entry.folder = IsFolderEntry(index_);
        entry.path = path;
        entry.name = documents_import::OwnName(path, entry.folder);
        entry.importDate = importDate_;
        const int parent = ParentEntry(index_);
        if (parent >= 0 && keys_[parent].IsEmpty()) {
            // Its folder has no object: nothing may land elsewhere.
            EntryError(LangFormat("DIMP_ERR_NOPARENT", {FormatArg(path)}));
            continue;
        }
        entry.parent = parent >= 0 ? keys_[parent] : setup_.target;
        if (!entry.folder) {
            entry.fileDate = DocumentFileDate(path);
            // The file can vanish between the walk and its turn; no object is made for it then.
            if (entry.fileDate == 0) {
                EntryError(LangFormat("DIMP_ERR_GONE", {FormatArg(path)}));
                continue;
            }
        }
        std::string script, error;
        const bool g4 = setup_.generation == 4;
        if (!(g4 ? DocumentWrites(setup_, entry, script, error) : DocumentScript(setup_, entry, script, error))) {
            EntryError(error);
            continue;
        }
        if (g4)
            sender_.SendRunStream(script, "writeObjects", "");
        else
            sender_.SendRunStream(script, "executeDbsScript", "\"done=$RESULT,$RDB,$RID\"");
        return;
    }
    ShowResult();
}

void TDocumentsImportRun::ShowResult() {
    mode_ = -1;
    // CreatedCount covers files only, while ErrorCount includes folders, so the two need not add
    // up to FileCount.
    ReportText = LangFormat("DIMP_STR_STATS", {list_.FileCount(), CreatedCount, ErrorCount});
    for (const std::string& line : errors_) ReportText += "\r\n" + line;
    if (OnReport) OnReport(ErrorCount > 0);
}

}  // namespace kx
