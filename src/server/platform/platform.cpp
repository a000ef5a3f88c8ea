#include "server/platform/platform.h"

#include <cctype>

#include "common/files/folders.h"
#include "server/db/db_errors.h"
#include "server/platform/lock_engine.h"
#include "server/platform/templates/query_engine.h"
#include "server/platform/templates/templates_engine4.h"

namespace kx {

namespace {

bool EndsWithFdb(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".fdb";
}

}  // namespace

std::string GetHistoryDatabaseName(const std::string& databaseFileName) {
    if (!EndsWithFdb(databaseFileName)) return {};
    const size_t dot = databaseFileName.size() - 4;
    return databaseFileName.substr(0, dot) + "_HIST" + databaseFileName.substr(dot);
}

TPlatform::TPlatform(TWSClientInstance* client) {
    Client = client;
    Database = std::make_unique<TIBDatabase>();
    Transaction = std::make_unique<TIBTransaction>(Database.get());
    Query = std::make_unique<TIBSQL>(Database.get(), Transaction.get());
    Script = std::make_unique<TIBScript>(Database.get(), Transaction.get());
    Script->OnParseError = [this](TIBScript& s, const std::string& e, const std::string& st,
                                  int line) { ScriptParseError(s, e, st, line); };
    Script->OnExecuteError = [this](TIBScript& s, const std::string& e, const std::string& st,
                                    int line, bool& ignore) {
        ScriptExecuteError(s, e, st, line, ignore);
    };
    LibraryFolder = GetAppRootFolder() + "Library/";
    LockEngine_ = std::make_unique<TLockEngine>(*this);
    TemplatesEngine_ = std::make_unique<TTemplatesEngine4>();
    TemplatesEngine_->SetAdminCheck([this] { return IsUserAdmin(); });
}

TPlatform::~TPlatform() {
    // Statements go before the database that their cursors belong to.
    CloseSideSql();
    QueryRun_.reset();
    LockEngine_.reset();
    TemplatesEngine_.reset();
    Script.reset();
    Query.reset();
    CloseHistory();
    Transaction.reset();
    Database.reset();
}

void TPlatform::CloseHistory() {
    HistoryTransaction.reset();
    HistoryDatabase.reset();
}

TIBTransaction* TPlatform::GetHistoryTransaction() {
    if (HistoryDatabase) return HistoryTransaction.get();
    if (HistoryMissing) return nullptr;
    HistoryDatabase = std::make_unique<TIBDatabase>();
    HistoryTransaction = std::make_unique<TIBTransaction>(HistoryDatabase.get());
    HistoryDatabase->Params = Database->Params;
    HistoryDatabase->SetDatabaseName(GetHistoryDatabaseName(Database->GetDatabaseName()));
    try {
        HistoryDatabase->Open();
        if (HistoryDatabase->GetConnected()) return HistoryTransaction.get();
    } catch (const std::exception& e) {
        if (std::string(e.what()).find("file") != std::string::npos) HistoryMissing = true;
    }
    CloseHistory();
    return nullptr;
}

void TPlatform::Disconnect() {
    LockEngine_->CloseStatements();
    Query->Close();
    if (InTransaction()) Rollback();
    CloseSideSql();
    Database->Close();
    CloseHistory();
    AdminLevel = -1;
}

bool TPlatform::InTransaction() {
    return Database && Database->GetConnected() && Transaction->GetInTransaction();
}

bool TPlatform::StartTransaction() {
    if (InTransaction()) return false;
    Transaction->StartTransaction();
    return true;
}

bool TPlatform::Commit(std::string& errorText) {
    if (Database->IsOpen() && !Database->GetConnected()) {
        // The transaction died with the connection: nothing was committed.
        if (!errorText.empty()) errorText += "\r\n";
        errorText += "Commit failed: the connection to the database was lost";
        std::string provider = Database->GetLastError();
        if (!provider.empty()) errorText += "\r\n" + provider;
        return false;
    }
    // The connections of client and stored SQL took part in the explicit transaction.
    for (TPlatform* side : {ClientSql_.get(), WriterSql_.get()})
        if (side && side->InTransaction() && !side->Commit(errorText)) {
            Rollback();
            return false;
        }
    if (!InTransaction()) return true;
    return Transaction->TryCommit(errorText);
}

void TPlatform::CloseSideSql() {
    ClientSql_.reset();
    WriterSql_.reset();
}

void TPlatform::RollbackSideSql() {
    for (TPlatform* side : {ClientSql_.get(), WriterSql_.get()})
        if (side) side->Rollback();
}

bool TPlatform::Rollback() {
    RollbackSideSql();
    if (!InTransaction()) return true;
    std::string ignored;
    return Transaction->TryRollback(ignored);
}

bool TPlatform::BeginOwnTransaction(std::string& errorText) {
    if (InTransaction()) return false;
    return Transaction->TryStartTransaction(errorText);
}

bool TPlatform::RollbackWithError(std::string& errorText) {
    RollbackSideSql();
    if (!InTransaction()) return true;
    return Transaction->TryRollback(errorText);
}

bool TPlatform::IsDBVersionAtLeast(int major, int minor, int release, int build) const {
    if (DBVersionMajor != major) return DBVersionMajor > major;
    if (DBVersionMinor != minor) return DBVersionMinor > minor;
    if (DBVersionRelease != release) return DBVersionRelease > release;
    return DBVersionBuild >= build;
}

bool TPlatform::ReadServerKind() {
    TIBDatabaseInfo info(Database.get());
    const std::string kind = info.GetServerKind();
    ServerKind = kServerKindOther;
    for (uint8_t i = 0; i < sizeof kServerKinds / sizeof kServerKinds[0]; ++i)
        if (kind == kServerKinds[i]) ServerKind = i;
    return !kind.empty();
}

void TPlatform::ParseDBVersion(const std::string& text, uint8_t& major, uint8_t& minor,
                               uint8_t& release, uint8_t& build) {
    uint8_t* parts[] = {&major, &minor, &release, &build};
    size_t start = 0;
    for (uint8_t* part : parts) {
        *part = 0;
        if (start > text.size()) continue;
        size_t dot = text.find('.', start);
        std::string piece = text.substr(start, dot == std::string::npos ? std::string::npos
                                                                         : dot - start);
        start = dot == std::string::npos ? text.size() + 1 : dot + 1;
        if (piece.empty() || piece.size() > 3 ||
            piece.find_first_not_of("0123456789") != std::string::npos)
            continue;
        int value = std::stoi(piece);
        *part = value > 255 ? 0 : static_cast<uint8_t>(value);
    }
}

void TPlatform::ScriptParseError(TIBScript&, const std::string& error, const std::string&,
                                 int line) {
    ScriptErrors += "[Line " + std::to_string(line) + "]: " + error + "\r\n";
}

void TPlatform::ScriptExecuteError(TIBScript&, const std::string& error, const std::string&,
                                   int line, bool& ignore) {
    ScriptErrors += "[Line " + std::to_string(line) + "]: " + error + "\r\n";
    ignore = false;
}

std::string TPlatform::SelectFirstValue(const std::string& sql) {
    Query->Close();
    Query->SetSQL(sql);
    Query->Prepare();
    Query->ExecQuery();
    std::string value;
    if (!Query->Eof() && Query->FieldCount() > 0 && !Query->Fields(0).GetIsNull())
        value = Query->Fields(0).GetAsString();
    Query->Close();
    size_t start = value.find_first_not_of(" \t\r\n");
    size_t end = value.find_last_not_of(" \t\r\n");
    return start == std::string::npos ? std::string() : value.substr(start, end - start + 1);
}

}  // namespace kx
