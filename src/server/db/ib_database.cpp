/*
 * Opens and closes one provider connection, runs its transactions and asks the server for its
 * version and users. Opening joins the Params lines into a connect string, loads the library on
 * first use and remembers which file was opened; that identity is compared again before a
 * transaction starts and before one that may have written commits. Transactions and information
 * objects keep only a pointer to the database and ask it for library and handle on each call, so
 * they need it open. Statement lists hold a raw pointer to the library, so closing detaches them
 * before the library goes.
 */
#include "server/db/ib_database.h"

#include <cctype>
#include <cstring>
#include <utility>

#include "server/db/db_errors.h"
#include "server/db/ib_xsqlvar.h"

namespace kx {

namespace {

// The casts to unsigned char matter: tolower is undefined for a negative char, which a byte above
// 127 can be.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// A line without "=" is its own name: find returns npos and substr then takes the whole line.
std::string NameOf(const std::string& line) { return line.substr(0, line.find('=')); }

}  // namespace

// --------------------------------------------------------------- TIBDatabase

TIBDatabase::TIBDatabase() = default;

TIBDatabase::~TIBDatabase() {
    // An exception that leaves a destructor ends the process, so a failing close is swallowed
    // here.
    try {
        Close();
    } catch (...) {
    }
}

// The first matching line wins and is split at its first "=", so "password=a=b" gives "a=b". A
// missing name and an empty value both come back as an empty string.
std::string TIBDatabase::ParamValue(const std::string& name) const {
    for (const auto& line : Params) {
        size_t eq = line.find('=');
        if (eq != std::string::npos && SameName(line.substr(0, eq), name))
            return line.substr(eq + 1);
    }
    return {};
}

void TIBDatabase::SetParamValue(const std::string& name, const std::string& value) {
    for (auto& line : Params) {
        if (line.find('=') != std::string::npos && SameName(NameOf(line), name)) {
            // The line keeps its place and the spelling of its name; only the value changes.
            line = NameOf(line) + "=" + value;
            return;
        }
    }
    Params.push_back(name + "=" + value);
}

// With lines "DATABASE_NAME=a;b" and "password=x" the result is "DATABASE_NAME=a;;b;password=x;",
// and without the password it ends in "password=;". The second form goes into error messages.
std::string TIBDatabase::ConnectString(bool withPassword) const {
    std::string out;
    for (const auto& line : Params) {
        const std::string name = NameOf(line);
        out += name + "=";
        if (withPassword || !SameName(name, "password")) {
            // A ";" inside a value is doubled: the provider reads ";;" as one.
            const size_t eq = line.find('=');
            // A line without "=" starts this loop at its end, so it comes out as its name, "=" and
            // no value.
            for (size_t i = eq == std::string::npos ? line.size() : eq + 1; i < line.size(); ++i)
                out += line[i] == ';' ? std::string(";;") : std::string(1, line[i]);
        }
        out += ';';
    }
    return out;
}

std::string TIBDatabase::Name() const {
    return "db_" + std::to_string(reinterpret_cast<uintptr_t>(this));
}

void TIBDatabase::OpenWith(bool create) {
    std::string connect = ConnectString(true);
    if (!library_) library_ = std::make_unique<TDBLIBRARY>(connect);
    // This provider opens with the bare database name in front: the 14 characters of
    // "DATABASE_NAME=" are cut. That happens only when it is the first line and in this exact
    // spelling. The library constructor above still gets the uncut string.
    if (library_->ProviderKind() == "msql" && connect.rfind("DATABASE_NAME=", 0) == 0)
        connect.erase(0, 14);
    // The file is looked at before the engine opens it and again after: a
    // file renamed over the path meanwhile leaves unknown which of the two
    // the connection holds, and writes into an unlinked file would be lost
    // though answered. Such a connection opens again.
    for (int attempt = 0;; ++attempt) {
        TDbFileIdentity looked = LocalDatabaseFileIdentity(GetDatabaseName(), true);
        const bool ok = create ? library_->CreateDatabase(handle_, connect)
                               : library_->OpenDatabase(handle_, connect);
        CheckDBResult(ok, library_.get(),
                      (create ? "DB create error: " : "DB open error: ") + ConnectString(false));
        // Without a known identity from before the open, the one found now is taken, as a file
        // being created may not have been there to look at earlier.
        if (!looked.Known) looked = LocalDatabaseFileIdentity(GetDatabaseName(), true);
        if (!IsDatabaseFileReplaced(looked, GetDatabaseName(), TDbFileIdentity::TClock::now() + kDbFileLookInterval)) {
            file_ = std::move(looked);
            return;
        }
        // The library stays loaded for the next attempt; only the connection is given up.
        library_->CloseDatabase(handle_);
        handle_ = 0;
        // Opening is tried three times, attempts 0 to 2. Creating is not repeated, since the call
        // before has already created a database.
        if (create || attempt == 2)
            throw EDatabaseError("The database file " + GetDatabaseName() +
                                 " was replaced while it was being opened; open it again.");
    }
}

void TIBDatabase::Open() { OpenWith(false); }
void TIBDatabase::CreateDatabase() { OpenWith(true); }

// The provider drops the connection's cursors with it; the lists forget theirs.
void TIBDatabase::DetachLists() {
    // The loop walks a copy, so it does not depend on lists_ staying unchanged while the lists let
    // go of their fields.
    auto lists = lists_;
    for (TIBXSQLDA* list : lists) list->Detach();
    lists_.clear();
}

// The order counts: detaching frees fields whose blob blocks go back through the library, so it
// must still be loaded, and the handle is closed before the library is dropped. A second call
// returns at once.
void TIBDatabase::Close() {
    if (!library_) return;
    DetachLists();
    library_->CloseDatabase(handle_);
    handle_ = 0;
    library_.reset();
    file_ = {};
}

// Does nothing while no library is loaded or the file is still the one opened. Otherwise it always
// ends in an exception, with handle_ at 0 and the lists detached, so callers need no result to
// test.
void TIBDatabase::RefuseReplacedFile() {
    if (!library_ || !IsDatabaseFileReplaced(file_, file_.Path)) return;
    // The library stays: the connection reads as lost, as after an outage,
    // and opening again reaches the file now in place.
    DetachLists();
    library_->CloseDatabase(handle_);
    handle_ = 0;
    file_ = {};
    throw EDatabaseError("The database file " + GetDatabaseName() +
                         " was replaced while this connection had it open; the connection was closed and "
                         "this work was not saved.");
}

// Returns false both for a refused value and when no library is loaded; in these cases the
// provider is not called and leaves no error text of its own.
bool TIBDatabase::UserAction(int action, const std::string& user, const std::string& password,
                             const std::string& firstName, const std::string& middleName,
                             const std::string& lastName) {
    if (!library_) return false;
    // The values travel as lines: a line break inside one would add a line.
    for (const std::string* value : {&user, &password, &firstName, &middleName, &lastName})
        if (value->find_first_of("\r\n") != std::string::npos) return false;
    std::string text = "username=" + user + "\r\npassword=" + password + "\r\nfirstname=" +
                       firstName + "\r\nmiddlename=" + middleName + "\r\nlastname=" + lastName +
                       "\r\n";
    return library_->ManageUser(handle_, action, text);
}

bool TIBDatabase::AddUser(const std::string& u, const std::string& p, const std::string& f,
                          const std::string& m, const std::string& l) {
    return UserAction(KX_USER_ADD, u, p, f, m, l);
}
bool TIBDatabase::ModifyUser(const std::string& u, const std::string& p, const std::string& f,
                             const std::string& m, const std::string& l) {
    return UserAction(KX_USER_CHANGE, u, p, f, m, l);
}
bool TIBDatabase::DeleteUser(const std::string& u, const std::string& p, const std::string& f,
                             const std::string& m, const std::string& l) {
    return UserAction(KX_USER_DELETE, u, p, f, m, l);
}

std::string TIBDatabase::GetLastError() {
    return library_ ? library_->GetLastDBError() : std::string();
}

bool TIBDatabase::GetConnected() {
    return library_ && library_->GetLibraryInfo(handle_, KX_INFO_CONNECTED) != 0;
}

// ------------------------------------------------------------ TIBTransaction

TDBLIBRARY& TIBTransaction::RequireLibrary() {
    // Both a missing database and one that was never opened or has been closed end here, before a
    // null library could be used.
    if (!DefaultDatabase || !DefaultDatabase->Library())
        throw EAssertionFailed("Transaction without an open database");
    return *DefaultDatabase->Library();
}

void TIBTransaction::StartTransaction() {
    // The first call proves that DefaultDatabase is set before it is used on the next line; the
    // reference for the work itself is taken after the file check.
    RequireLibrary();
    DefaultDatabase->RefuseReplacedFile();
    TDBLIBRARY& lib = RequireLibrary();
    const TDBHandle handle = DefaultDatabase->Handle();
    // Cleared first, so that a start that fails and throws does not leave the mark of an earlier
    // reading transaction. It is set from ReadsOnly only after success, so changing ReadsOnly
    // later does not affect the commit of the running transaction.
    reading_ = false;
    CheckDBResult(ReadsOnly ? lib.StartReadTransaction(handle) : lib.StartTransaction(handle), &lib, "");
    reading_ = ReadsOnly;
}

void TIBTransaction::Commit() {
    RequireLibrary();
    // A transaction this object did not start may write: it is checked.
    if (!std::exchange(reading_, false)) DefaultDatabase->RefuseReplacedFile();
    TDBLIBRARY& lib = RequireLibrary();
    CheckDBResult(lib.Commit(DefaultDatabase->Handle()), &lib, "");
}

void TIBTransaction::Rollback() {
    reading_ = false;
    TDBLIBRARY& lib = RequireLibrary();
    lib.Rollback(DefaultDatabase->Handle());
    // Not checked; but its error text must not fail the next checked call.
    lib.GetLastDBError();
}

namespace {

// Collects errors over several calls: with "A" already in errorText, a failure "B" makes it "A",
// CR LF, "B". Only exceptions derived from std::exception are turned into false; others pass
// through.
template <class F>
bool TryOperation(std::string& errorText, F&& operation) {
    try {
        operation();
        return true;
    } catch (const std::exception& e) {
        if (!errorText.empty()) errorText += "\r\n";
        errorText += e.what();
        return false;
    }
}

}  // namespace

bool TIBTransaction::TryStartTransaction(std::string& errorText) {
    return TryOperation(errorText, [this] { StartTransaction(); });
}

bool TIBTransaction::TryCommit(std::string& errorText) {
    if (TryOperation(errorText, [this] { Commit(); })) return true;
    // The caller gets the reason of the failed commit only; an error of the rollback that follows
    // is dropped.
    std::string ignored;
    TryRollback(ignored);
    return false;
}

bool TIBTransaction::TryRollback(std::string& errorText) {
    return TryOperation(errorText, [this] { Rollback(); });
}

bool TIBTransaction::GetInTransaction() {
    TDBLIBRARY& lib = RequireLibrary();
    return lib.GetLibraryInfo(DefaultDatabase->Handle(), KX_INFO_IN_TRANSACTION) != 0;
}

// ----------------------------------------------------------- TIBDatabaseInfo

TDBLIBRARY& TIBDatabaseInfo::RequireLibrary() {
    if (!Database || !Database->Library())
        throw EAssertionFailed("Database information without an open database");
    return *Database->Library();
}

intptr_t TIBDatabaseInfo::GetODSVersion() {
    return RequireLibrary().GetLibraryInfo(Database->Handle(), KX_INFO_ODS_VERSION);
}

std::string TIBDatabaseInfo::GetServerKind() {
    TDBLIBRARY& lib = RequireLibrary();
    if (lib.ProviderKind() == "msql") return "MsSQL";
    if (lib.ProviderKind() != "fbib") return {};
    intptr_t ods = GetODSVersion();
    // Undoes major * 65535 + minor: 720887 gives major 11 and minor 2, hence "Fb25", while 720886
    // gives minor 1 and "Fb2". The divisor must stay the one used to build the number.
    intptr_t major = ods / 65535, minor = ods % 65535;
    if (ods == 0 || major != 11) return "Fb";
    return minor < 2 ? "Fb2" : "Fb25";
}

const std::vector<std::string>& TIBDatabaseInfo::GetUserNames() {
    TDBLIBRARY& lib = RequireLibrary();
    UserNames.clear();
    // For this request the integer result carries the address of a text block. It is copied and
    // handed back to the library before parsing, so nothing below depends on its lifetime.
    auto block = reinterpret_cast<const char*>(
        lib.GetLibraryInfo(Database->Handle(), KX_INFO_USER_LIST));
    if (block) {
        std::string text(block);
        lib.ReleaseBlock(block);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos) end = text.size();
            // Empty lines are skipped, so a line end at the close of the text adds no nameless
            // user.
            if (end > start) UserNames.push_back(text.substr(start, end - start));
            start = end + 2;
        }
    }
    // A null block alone does not tell a failure from an empty list, so the library is checked
    // even though no result code exists. The returned reference is to the member, which the next
    // call refills.
    CheckDBResult(true, &lib, "GetUserNames error: ");
    return UserNames;
}

}  // namespace kx
