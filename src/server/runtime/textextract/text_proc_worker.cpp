/*
 * Keeps the table of extracted texts of one database in step with its property values. DoWork logs
 * in and runs Process, which takes the new and then the changed values through ReadRow and
 * ProcessProperty, and at the end deletes rows that no longer belong to a chosen value.
 * ProcessProperty gets the text by the property's kind, as display text, from a stored document or
 * from a linked file, and writes a row only when there is a result. Work is committed in small
 * steps, so an error loses little of it. The Word converter is shared by the values of one run.
 */
#include "server/runtime/textextract/text_proc_worker.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/files/file_formats.h"
#include "common/text/code_pages.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "server/platform/platform.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/values/property_values.h"
#include "server/runtime/daemon/tcp_daemon.h"
#include "server/runtime/textextract/document_text.h"
#include "server/runtime/textextract/rtf_element_text.h"

namespace kx {

namespace text_proc {

namespace fs = std::filesystem;

// Values of the chosen properties that have data but no text row yet. A value whose extraction
// fails gets no row, so the next run finds it here again.
constexpr const char* kNewValues =
    "select op.OPROP_ID from OBJECT_PROPS op where exists (select 1 from CONF_OP_TXT c where c.PROPERTY_ID = "
    "op.PROPERTY_ID) and (op.DATA_BINARY is not null or op.DATA is not null) and not exists (select 1 from "
    "OBJECT_PROPS_TXT t where t.OPROP_ID = op.OPROP_ID)";
// "is distinct from" also compares nulls: a null against a date counts as changed, two nulls do
// not; "<>" would miss the first case.
constexpr const char* kChangedValues =
    "select op.OPROP_ID from OBJECT_PROPS op join PROPERTIES p on p.PROPERTY_ID = op.PROPERTY_ID join "
    "OBJECT_PROPS_TXT t on t.OPROP_ID = op.OPROP_ID where t.LAST_UPDATE is distinct from op.LAST_UPDATE and exists "
    "(select 1 from CONF_OP_TXT c where c.PROPERTY_ID = op.PROPERTY_ID) and (op.DATA_BINARY is not null or op.DATA "
    "is not null)";
// The left joins keep the value when its property or text row is missing, so nulls must be
// expected there. ReadRow addresses the columns by position, so their order must match it.
constexpr const char* kValueRow =
    "select t.FILE_TMS, op.OPROP_ID, op.EXTENSION, op.DATA_BINARY, op.LAST_UPDATE, op.DATA, op.DATA_TO, p.KIND, "
    "p.SPECIAL_KIND from OBJECT_PROPS op left join PROPERTIES p on p.PROPERTY_ID = op.PROPERTY_ID left join "
    "OBJECT_PROPS_TXT t on t.OPROP_ID = op.OPROP_ID where op.OPROP_ID = :OPROP_ID";
// LAST_UPDATE is copied inside the database, so both sides compare equal until the value changes
// again. The blob is binary (sub_type 0), as the text is windows-1250 or, from PDF, UTF-16LE.
constexpr const char* kInsert =
    "insert into OBJECT_PROPS_TXT (OPROP_ID, LAST_UPDATE, DATA_TXT, FILE_TMS) values (:OPROP_ID, (select "
    "LAST_UPDATE from OBJECT_PROPS where OPROP_ID = :OPROP_ID), cast(:DATA_TXT as blob sub_type 0), :FILE_TMS)";
constexpr const char* kUpdate =
    "update OBJECT_PROPS_TXT set LAST_UPDATE = (select LAST_UPDATE from OBJECT_PROPS where OPROP_ID = :OPROP_ID), "
    "DATA_TXT = cast(:DATA_TXT as blob sub_type 0), FILE_TMS = :FILE_TMS where OPROP_ID = :OPROP_ID";
// Shared by the count and the delete, so both mean the same rows. Rows whose value is gone are hit
// as well as those of properties no longer chosen.
constexpr const char* kOrphanWhere =
    " from OBJECT_PROPS_TXT t where not exists (select 1 from OBJECT_PROPS op join CONF_OP_TXT c on c.PROPERTY_ID "
    "= op.PROPERTY_ID where op.OPROP_ID = t.OPROP_ID)";

bool KnownExtension(const std::string& e) {
    return e == "txt" || e == "rtf" || e == "pdf" || e == "doc" || e == "docx";
}

// "a/B.PDF" gives "pdf". A name such as ".pdf" has no extension for std::filesystem and gives an
// empty string.
std::string ExtensionOf(const std::string& path) {
    std::string e = fs::path(path).extension().string();
    if (!e.empty() && e[0] == '.') e.erase(0, 1);
    return AsciiLowerCase(e);
}

// Collects the ids in full before anything is processed, because Process commits between the
// values and an open cursor would not outlast that.
std::vector<int64_t> Ids(TPlatform& p, const char* sql) {
    std::vector<int64_t> ids;
    ForEachRow(p, sql, [&](TIBSQL& q) { ids.push_back(q.Fields(0).GetAsInt64()); });
    return ids;
}

}  // namespace text_proc

struct TTextProcWorker::TValueRow {
    int64_t FileTms = 0;
    int64_t Id = 0;
    std::string Extension, Binary, Data, DataTo;
    int Kind = 0, SpecialKind = 0;
    std::string Text;  // DATA_TXT as the database keeps it: windows-1250, PDF UTF-16LE
};

std::string PlainDocumentText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    return Cp1250ToUtf8(bytes);
}

TTextProcWorker::TTextProcWorker(TPostToOwner post, std::string serverVersion, std::string logFolder)
    : TThrWorker(std::move(post)), serverVersion_(std::move(serverVersion)), log_(std::move(logFolder)) {}

TTextProcWorker::~TTextProcWorker() = default;

// DoWork reads both copies without the lock, so the caller must wait for the end of one database
// before it starts the next.
void TTextProcWorker::StartDatabase(const TServiceDbEntry& entry, const TTextProcFiles& files) {
    {
        std::lock_guard guard(entryLock_);
        CheckWakeable();
        entry_ = entry;
        files_ = files;
    }
    Signal();
}

void TTextProcWorker::ProcessNow(const TServiceDbEntry& entry, const TTextProcFiles& files) {
    entry_ = entry;
    files_ = files;
    DoWork();
}

void TTextProcWorker::DoWork() {
    try {
        TPlatform platform;
        std::string error, version, type;
        const bool loggedIn = !entry_.Alias.empty() && !entry_.UserName.empty() &&
                              platform.Login(entry_.Alias, entry_.Name, entry_.UserName, entry_.Password, entry_.Role,
                                             entry_.CharSet, error, version, type, entry_.IsCommon, serverVersion_);
        if (!loggedIn) {
            if (!entry_.Alias.empty())
                log_.LogInfo("DbAlias: " + entry_.Alias + " minor login fail (" + error + ").");
            else
                log_.LogError("TEXT PROC Login failed " + entry_.Alias + " " + entry_.UserName);
            return;
        }
        // The inner handler keeps an error in the work from skipping Disconnect; the outer one
        // takes what the login or the clean-up throws.
        try {
            Process(platform);
        } catch (const std::exception& e) {
            log_.LogError("TEXT PROC " + ClassNameOf(e) + " " + e.what());
            platform.Rollback();
        }
        platform.Disconnect();
    } catch (const std::exception& e) {
        log_.LogError(std::string("Alloc unhandled exception: ") + e.what());
    }
    // The converter lives for one database. Clearing the flag lets the next database try again
    // after a failed Init.
    word_.reset();
    wordTried_ = false;
}

// Commits the finished work and opens the next transaction. On false none is open, so Process
// returns at once.
bool TTextProcWorker::Restart(TPlatform& p) {
    std::string error;
    p.Commit(error);
    if (p.StartTransaction()) return true;
    log_.LogError("TEXT PROC StartTransaction failed " + entry_.Alias + " " + entry_.UserName);
    return false;
}

void TTextProcWorker::Process(TPlatform& p) {
    using namespace text_proc;
    if (!p.StartTransaction()) {
        log_.LogError("TEXT PROC StartTransaction failed " + entry_.Alias + " " + entry_.UserName);
        return;
    }
    std::string error;
    bool hasTable = false;
    // An error in this query counts as a missing table, and the database is left alone.
    try {
        hasTable = !SelectText(p, "SELECT 1 FROM RDB$RELATIONS where RDB$RELATION_NAME='OBJECT_PROPS_TXT'").empty();
    } catch (const std::exception&) {
    }
    if (!hasTable) {
        p.Commit(error);
        return;
    }
    const auto began = std::chrono::steady_clock::now();
    int inserted = 0, updated = 0;
    int64_t deleted = 0;
    const std::vector<int64_t> fresh = Ids(p, kNewValues);
    if (!Restart(p)) return;
    for (size_t i = 0; i < fresh.size(); ++i) {
        TValueRow row;
        if (ReadRow(p, fresh[i], row) && ProcessProperty(p, row, true)) ++inserted;
        // Commits after the values 0, 10, 20 and so on; the Restart after the loop takes the rest.
        // An error that ends the run between two commits rolls back at most ten inserts, which the
        // next run finds as new.
        if (i % 10 == 0 && !Restart(p)) return;
    }
    const std::vector<int64_t> changed = Ids(p, kChangedValues);
    if (!Restart(p)) return;
    for (int64_t id : changed) {
        TValueRow row;
        if (ReadRow(p, id, row) && ProcessProperty(p, row, false)) ++updated;
        if (!Restart(p)) return;
    }
    // The leading zero makes an empty result 0 instead of an exception from std::stoll; "12"
    // becomes "012" and is still read as 12.
    deleted = std::stoll("0" + SelectText(p, std::string("select count(*)") + kOrphanWhere));
    if (deleted > 0) ExecCount(p, std::string("delete") + kOrphanWhere);
    if (inserted || updated || deleted) {
        const auto seconds =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began).count();
        log_.LogInfo("   DbAlias: " + entry_.Alias + ": " + std::to_string(inserted) + " inserted, " +
                     std::to_string(updated) + " updated, " + std::to_string(deleted) + " deleted, (" +
                     std::to_string(seconds) + "sec).");
    }
    p.Commit(error);
}

// False when the value was deleted after its id was collected; the caller then passes over it.
bool TTextProcWorker::ReadRow(TPlatform& p, int64_t id, TValueRow& row) {
    bool found = false;
    ForEachRow(
        p, text_proc::kValueRow,
        [&](TIBSQL& q) {
            found = true;
            row.FileTms = q.Fields(0).GetIsNull() ? 0 : q.Fields(0).GetAsInt64();
            row.Id = q.Fields(1).GetAsInt64();
            row.Extension = FieldText(q, 2);
            row.Binary = q.Fields(3).GetIsNull() ? std::string() : q.Fields(3).GetAsString();
            row.Data = q.Fields(5).GetIsNull() ? std::string() : q.Fields(5).GetAsString();
            row.DataTo = q.Fields(6).GetIsNull() ? std::string() : q.Fields(6).GetAsString();
            // -1 lies outside the kinds ProcessProperty handles, so a value without a property row
            // is skipped.
            row.Kind = q.Fields(7).GetIsNull() ? -1 : q.Fields(7).GetAsInteger();
            row.SpecialKind = q.Fields(8).GetIsNull() ? 0 : q.Fields(8).GetAsInteger();
        },
        [&](TIBSQL& q) { q.ParamByName("OPROP_ID").SetAsInt64(id); });
    return found;
}

// True only when a row was written, which is what Process counts. Errors in the display text or
// the SQL are logged with the id and do not stop the other values.
bool TTextProcWorker::ProcessProperty(TPlatform& p, TValueRow& row, bool insert) {
    using namespace text_proc;
    bool extracted = false;
    const std::string id = std::to_string(row.Id);
    if ((row.Kind >= 0 && row.Kind <= 5) || row.Kind == 16) {
        try {
            FormatPropertyValueText(row.Data, row.DataTo, row.Extension, row.SpecialKind, row.Kind, row.Text);
            row.Text = Utf8ToCp1250Lenient(row.Text);
            extracted = true;
        } catch (const std::exception& e) {
            log_.LogError("TEXT PROC Property display text failed (OPROP_ID " + id + ", " + e.what() + ")");
        }
    } else if (row.Kind == 10 || row.Kind == 12) {
        const bool known = row.Extension.empty() || KnownExtension(row.Extension);
        extracted = known && (row.Kind == 10 ? ExtractDocument(row) : ExtractLinkedFile(row));
    }
    if (!extracted) return false;
    try {
        TPlatformSQL q(p, insert ? kInsert : kUpdate);
        q.ParamByName("OPROP_ID").SetAsInt64(row.Id);
        q.ParamByName("DATA_TXT").SetAsString(row.Text);
        q.ParamByName("FILE_TMS").SetAsInt64(row.FileTms);
        q.ExecQuery();
        q.Close();
        return true;
    } catch (const std::exception& e) {
        log_.LogError("TEXT PROC Cannot update object_props_txt (OPROP_ID " + id + ", " + e.what() + ")");
        return false;
    }
}

// Reads from the file when one is given, else from bytes. The converter is made on the first Word
// document of a database; wordTried_ keeps a failed Init from being repeated and logged for each
// further document.
bool TTextProcWorker::ConvertWord(TValueRow& row, std::string_view bytes, const std::string* file) {
    const std::string id = std::to_string(row.Id);
    std::string error;
    if (!word_ && !wordTried_) {
        wordTried_ = true;
        word_ = std::make_unique<TWordComConverter>();
        if (!word_->Init(files_.TempFolder, false, error))
            log_.LogError("TEXT PROC Word Init failed (OPROP_ID " + id + ", " + error + ")");
    }
    if (!word_ || !word_->Initialized()) return false;
    std::string text;
    const bool ok = file ? word_->ConvertFile(*file, text, error, true) : word_->ConvertStream(bytes, text, error, true);
    if (!ok) {
        log_.LogError("TEXT PROC Word Conversion failed (OPROP_ID " + id + ", " + error + ")");
        return false;
    }
    row.Text = Utf8ToCp1250Lenient(text);
    return true;
}

bool TTextProcWorker::ExtractDocument(TValueRow& row) {
    using namespace text_proc;
    std::string extension = row.Extension;
    // The extension comes from the column, then from the file name in DATA, then from the content.
    // The "x." in front is needed because ".pdf" alone would count as a name without extension.
    if (extension.empty()) extension = ExtensionOf(row.Data);
    if (extension.empty()) extension = ExtensionOf("x." + std::string(TrimCharsView(DetectStreamFileFormatExt(row.Binary), ".")));
    const std::string id = std::to_string(row.Id);
    if (extension == "txt") {
        row.Text = Utf8ToCp1250Lenient(LowerCaseUser(PlainDocumentText(row.Binary)));
        return true;
    }
    if (extension == "rtf") {
        // The result is not checked: when nesting is too deep, the text read up to there is
        // stored.
        RtfToText(row.Binary, row.Text, true);
        return true;
    }
    if (extension == "doc" || extension == "docx") return ConvertWord(row, row.Binary, nullptr);
    if (extension == "pdf") {
        std::string error;
        if (!PdfToText(row.Binary, row.Text, true, error)) {
            log_.LogError("TEXT PROC Pdf Conversion failed (OPROP_ID " + id + ", " + error + ")");
            return false;
        }
        return true;
    }
    return false;
}

bool TTextProcWorker::FileAllowed(const std::string& path, std::string& reason) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Resolves links and "..", so the checks below see the real file; a missing file fails here
    // too.
    const fs::path real = fs::canonical(path, ec);
    if (ec || !fs::is_regular_file(real, ec)) {
        reason = "not a regular file";
        return false;
    }
    if (static_cast<int64_t>(fs::file_size(real, ec)) > files_.MaxFileSize) {
        reason = "larger than " + std::to_string(files_.MaxFileSize) + " bytes";
        return false;
    }
    if (files_.ExternalStorageEnabled) {
        const fs::path root = fs::weakly_canonical(files_.ExternalStorage, ec);
        // The slash makes the prefix end at a folder name: with the root "/data/ext/",
        // "/data/ext2/a.pdf" does not match.
        const std::string rootText = IncludeTrailingSlash(root.string());
        if (ec || !real.string().starts_with(rootText)) {
            reason = "outside the external storage folder";
            return false;
        }
    }
    return true;
}

bool TTextProcWorker::ExtractLinkedFile(TValueRow& row) {
    using namespace text_proc;
    const std::string path = row.Data;
    const std::string extension = ExtensionOf(path);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) || !KnownExtension(extension)) return false;
    // Taken before reading, so a change during the reading leaves an older stamp in the row than
    // on the file. An equal stamp leaves the stored row as it is; a value without a text row has 0
    // to compare with.
    const int64_t stamp = FileAgeStamp(path);
    if (stamp == -1 || stamp == row.FileTms) return false;
    const std::string id = std::to_string(row.Id);
    std::string reason;
    if (!FileAllowed(path, reason)) {
        log_.LogError("TEXT PROC Open ext. file failed (OPROP_ID " + id + ", " + path + ", " + reason + ")");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    // Tests in and not content: an empty file inserts no characters, which sets the fail bit of
    // content but not of in, and so counts as read.
    if (!in) {
        log_.LogError("TEXT PROC Open ext. file failed (OPROP_ID " + id + ", " + path + ", cannot read)");
        return false;
    }
    const std::string bytes = content.str();
    bool ok = true;
    if (extension == "txt") {
        row.Text = Utf8ToCp1250Lenient(PlainDocumentText(bytes));
    } else if (extension == "rtf") {
        RtfToText(bytes, row.Text, true);
    } else if (extension == "pdf") {
        std::string error;
        ok = PdfToText(bytes, row.Text, true, error);
        if (!ok) log_.LogError("TEXT PROC Pdf Init failed (OPROP_ID " + id + ", " + error + ")");
    } else {
        ok = ConvertWord(row, {}, &path);
    }
    if (ok) row.FileTms = stamp;
    return ok;
}

}  // namespace kx
