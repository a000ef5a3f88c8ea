#pragma once
// The documents import: a folder tree of files becomes objects, one for every
// file taken (of a chosen class, its full path in a chosen property, its
// creation time and the time of the import in the two date properties) and
// one folder object for every folder below the root that holds, directly or
// deeper, a file taken. Each entry is one list of writes (a database setup
// script on 3.x databases); all of them run inside one server transaction,
// one at a time, continued from a one-shot 10 ms timer. The wizard and the command-line import share the run.
#include <QObject>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "client/core/import/import_run.h"
#include "common/records/rpl_key.h"

namespace kx {

// "*", "?" and bracketed sets ("[abc]", "[a-z]", "[!a]") over the whole name,
// case ignored (ASCII); "*.*" wants a dot.
bool MatchesDocumentMask(std::string_view name, std::string_view mask);
// The masks of a mask text: items split by commas or blanks, double quotes
// group an item with blanks; "*.*" alone when includes are blank.
std::vector<std::string> DocumentMasks(std::string_view text, bool include);

struct TDocumentList {
    // Sorted case-insensitively: a folder entry (ending in '/') precedes its contents.
    std::vector<std::string> Entries;
    int FolderCount = 0;
    int FileCount() const { return static_cast<int>(Entries.size()) - FolderCount; }
};

// Walks root (ending in '/'): hidden entries (dot names) and what is neither
// a regular file nor a folder are left out; folders only when subfolders.
// onFolder sees every folder as it is walked.
TDocumentList BuildDocumentList(const std::string& root, bool subfolders, const std::vector<std::string>& include,
                                const std::vector<std::string>& exclude,
                                const std::function<void(const std::string&)>& onFolder = {});

// The file's creation time (birth time where the file system keeps one, else
// the last change of its content) as local time rounded to the second; 0
// when the file cannot be found.
double DocumentFileDate(const std::string& path);

struct TDocumentsSetup {
    int generation = 4;
    int sol = 0;
    TRPL_KEY target;    // empty: the top level
    TRPL_KEY classKey;  // class of the file objects
    TRPL_KEY property;  // the property that receives the path
};

// What one entry's script needs.
struct TDocumentScriptEntry {
    bool folder = false;
    std::string name;
    std::string path;
    double fileDate = 0;
    double importDate = 0;
    TRPL_KEY parent;  // empty: the target
};

// The script of one entry of a 3.x database in windows-1250 (names and
// paths bound as DATA parameters). False with the reason when a text cannot
// be written in it.
bool DocumentScript(const TDocumentsSetup& setup, const TDocumentScriptEntry& entry, std::string& script,
                    std::string& error);
// On a 4.x database the entry's object and values as a writeObjects list in
// windows-1250, whose rights the server checks; false likewise.
bool DocumentWrites(const TDocumentsSetup& setup, const TDocumentScriptEntry& entry, std::string& writes,
                    std::string& error);

class TDocumentsImportRun : public QObject {
    Q_OBJECT
public:
    explicit TDocumentsImportRun(TImportRunSender& sender, QObject* parent = nullptr);

    // Sends startTransaction and then one script per entry.
    void Start(TDocumentList list, TDocumentsSetup setup);
    // Commits or rolls back (the report's choice is the caller's).
    void Finish(bool commit);
    // Rolls back an open transaction (Cancel, closing); false when none is open.
    bool Abandon();
    bool TransactionOpen() const { return transactionOpen_; }
    bool Running() const { return mode_ == 0; }

    // The server's replies addressed to the caller.
    void ProcessText(const std::string& event, const std::string& text);

    const TDocumentList& List() const { return list_; }
    const std::vector<TRPL_KEY>& Keys() const { return keys_; }
    int CreatedCount = 0, ErrorCount = 0;
    std::string ReportText;
    // Time of the import written into every file object; the start of each run unless set.
    double ImportDate = 0;

    std::function<void(const std::string& entry, int position)> OnStatus;
    // The run ended; rollback is recommended when errors.
    std::function<void(bool errors)> OnReport;
    // The transaction ended: 0 committed, 2 rolled back, 1 no active transaction.
    std::function<void(int result)> OnClosed;

    QTimer TimerWait;

private:
    void TimerWaitTimer();
    void ImportNextDocument();
    void ShowResult();
    void EntryError(const std::string& line);
    bool IsFolderEntry(int index) const;
    // The key of the entry's folder when that folder is an entry; index -1 when it is none.
    int ParentEntry(int index) const;

    TImportRunSender& sender_;
    TDocumentList list_;
    TDocumentsSetup setup_;
    std::vector<TRPL_KEY> keys_;
    std::vector<std::string> errors_;
    double importDate_ = 0;
    int index_ = -1;
    int mode_ = -1;  // 0 import the next entry, 1 show the result, -1 stopped
    bool transactionOpen_ = false;
    bool closing_ = false;
};

}  // namespace kx
