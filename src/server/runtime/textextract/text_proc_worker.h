#pragma once
// The text extraction's thread: for one database at a time (its own login)
// it makes the plain-text copies of the chosen property values
// (CONF_OP_TXT) in OBJECT_PROPS_TXT: new values inserted, changed ones
// updated, those of properties no longer chosen deleted.
#include <memory>
#include <string>

#include "server/runtime/pool/thr_worker.h"
#include "server/runtime/scheduler/service_db_list.h"
#include "server/runtime/services/service_log.h"

namespace kx {

class TPlatform;
class TWordComConverter;

// Where linked files may come from.
struct TTextProcFiles {
    std::string TempFolder;
    bool ExternalStorageEnabled = false;
    std::string ExternalStorage;  // with "/"; only files below it when enabled
    int64_t MaxFileSize = 64 * 1024 * 1024;
};

class TTextProcLog : public TServiceLog {
public:
    explicit TTextProcLog(std::string folder = {}) : TServiceLog("KxTxt_", std::move(folder)) {}
};

class TTextProcWorker : public TThrWorker {
public:
    TTextProcWorker(TPostToOwner post, std::string serverVersion, std::string logFolder);
    ~TTextProcWorker() override;

    // Copies the entry and the folders and wakes the thread.
    void StartDatabase(const TServiceDbEntry& entry, const TTextProcFiles& files);
    TTextProcLog& Log() { return log_; }
    // For tests and the benchmark: one database now, on the calling thread.
    void ProcessNow(const TServiceDbEntry& entry, const TTextProcFiles& files);

protected:
    void DoWork() override;

private:
    struct TValueRow;
    void Process(TPlatform& platform);
    bool Restart(TPlatform& platform);
    bool ReadRow(TPlatform& platform, int64_t id, TValueRow& row);
    bool ProcessProperty(TPlatform& platform, TValueRow& row, bool insert);
    bool ExtractDocument(TValueRow& row);
    bool ExtractLinkedFile(TValueRow& row);
    bool ConvertWord(TValueRow& row, std::string_view bytes, const std::string* file);
    bool FileAllowed(const std::string& path, std::string& reason) const;

    std::string serverVersion_;
    TTextProcLog log_;
    std::mutex entryLock_;
    TServiceDbEntry entry_;
    TTextProcFiles files_;
    std::unique_ptr<TWordComConverter> word_;
    bool wordTried_ = false;
};

// The text of a plain-text document as it is stored: UTF-8 after a UTF-8
// byte-order mark (which goes), else windows-1250; as UTF-8.
std::string PlainDocumentText(std::string_view bytes);

}  // namespace kx
