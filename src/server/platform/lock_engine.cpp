#include "server/platform/lock_engine.h"

#include <exception>

#include "common/text/date_time.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/objects/record_rights.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

constexpr const char* kLockRead =
    "SELECT LAST_UPDATE, LOCKED_UN, LOCKED_SID, LOCKED_TMS FROM OBJECTS \r\nwhere OBJECT_ID=:OID";
constexpr const char* kLockTake =
    "UPDATE OBJECTS set LOCKED_UN=:UN, LOCKED_SID=:SID, LOCKED_TMS=:TMS\r\nwhere OBJECT_ID=:OID and "
    "LOCKED_SID is null";
constexpr const char* kLockRelease =
    "UPDATE OBJECTS set LOCKED_UN=null, LOCKED_SID=null, LOCKED_TMS=null\r\nwhere OBJECT_ID=:OID and "
    "LOCKED_SID=:SID";
constexpr const char* kOptionRead =
    "SELECT DATA FROM CONF_SOLUTION  where SOL_ID=0 and SECTION='LOCKING' and NAME='LOCK' ";
constexpr const char* kOptionInsert =
    "INSERT INTO CONF_SOLUTION (SOL_ID, SECTION, NAME, DATA)  VALUES ('0', 'LOCKING', 'LOCK', :LockOption)";
constexpr const char* kOptionUpdate =
    "UPDATE CONF_SOLUTION SET DATA = :LockOption WHERE SOL_ID = '0' AND SECTION = 'LOCKING' AND NAME = 'LOCK' ";

constexpr const char* kTimeFormat = "yyyy-mm-dd hh:nn:ss";

std::string Trimmed(const std::string& text) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

void Reprepare(TIBSQL& sql) {
    sql.Close();
    sql.Prepare();
}

}  // namespace

struct TLockEngine::THolder {
    std::string User;
    int64_t Session = 0;
    std::string Time;
};

TLockEngine::TLockEngine(TPlatform& platform) : platform_(platform) {
    TIBDatabase* database = platform.Query->Database;
    TIBTransaction* transaction = platform.Query->Transaction;
    for (auto [statement, text] : {std::pair{&read_, kLockRead}, std::pair{&take_, kLockTake},
                                   std::pair{&release_, kLockRelease}, std::pair{&optRead_, kOptionRead},
                                   std::pair{&optInsert_, kOptionInsert}, std::pair{&optUpdate_, kOptionUpdate}}) {
        *statement = std::make_unique<TIBSQL>(database, transaction);
        (*statement)->SetSQL(text);
    }
}

TLockEngine::~TLockEngine() = default;

void TLockEngine::CloseStatements() {
    for (TIBSQL* sql : {read_.get(), take_.get(), release_.get(), optRead_.get(), optInsert_.get(), optUpdate_.get()})
        sql->Close();
}

std::string TLockEngine::CallerUser() const {
    return platform_.LoginUserName();
}

template <class Step> bool TLockEngine::Transacted(std::string& error, Step&& step) {
    bool own = false;
    bool ok = false;
    try {
        own = platform_.StartTransaction();
        ok = step();
    } catch (const std::exception& e) {
        error = OneLineError(e.what());
        ok = false;
    }
    CloseStatements();
    if (!own) return ok;
    std::string commitError;
    if (!platform_.Commit(commitError)) {
        error = OneLineError(commitError);
        platform_.Rollback();
        return false;
    }
    return ok;
}

void TLockEngine::RequireWriteRight(int64_t objectID) {
    CheckObjectWriteRight(platform_, TRPL_KEY{0, objectID});
}

bool TLockEngine::ReadLock(int64_t objectID, THolder& holder) {
    Reprepare(*read_);
    read_->ParamByName("OID").SetAsInt64(objectID);
    read_->ExecQuery();
    if (!read_->GetOpen() || read_->Eof()) return false;
    holder.User = Trimmed(read_->FieldByName("LOCKED_UN").GetAsTrimString());
    holder.Session = read_->FieldByName("LOCKED_SID").GetAsInt64();
    TIBXSQLVAR& time = read_->FieldByName("LOCKED_TMS");
    holder.Time = time.GetIsNull() ? std::string() : DateTimeToIsoStr(kTimeFormat, time.GetAsDateTime());
    read_->Close();
    return true;
}

template <class Body> int TLockEngine::Answer(const std::string& request, std::string& reply, Body&& body) {
    StringList pairs = ParseParamsText(request);
    const std::string oid = ParamValue(pairs, "oid");
    int result = kFailed;
    std::string message;
    if (oid.empty())
        message = "missing params";
    else
        body(pairs, oid, result, message);
    if (!message.empty()) SetParamValue(pairs, "msg", message);
    reply = JoinCommaQuoted(pairs);
    return result;
}

namespace {

void SetHolderPairs(StringList& pairs, const std::string& user, const std::string& time, int64_t session) {
    SetParamValue(pairs, "tms", time);
    SetParamValue(pairs, "un", user);
    SetParamValue(pairs, "sid", std::to_string(session));
}

}  // namespace

int TLockEngine::LockObject(const std::string& request, int32_t sessionID, std::string& reply) {
    return Answer(request, reply, [&](StringList& pairs, const std::string& oid, int& result, std::string& message) {
        const std::string user = CallerUser();
        const bool ok = Transacted(message, [&] {
            const int64_t objectID = StrictInt(oid);
            RequireWriteRight(objectID);
            THolder holder;
            ReadLock(objectID, holder);
            if (!holder.User.empty()) {
                SetParamValue(pairs, "locked", "1");
                SetHolderPairs(pairs, holder.User, holder.Time, holder.Session);
                if (holder.User != user) {
                    result = kOtherUser, message = "Locked for another user";
                } else if (holder.Session == sessionID) {
                    result = kDone, message = "Already locked";
                } else {
                    result = kOtherSession, message = "Already locked for another session";
                }
                return true;
            }
            const TDateTime now = Now();
            Reprepare(*take_);
            take_->ParamByName("OID").SetAsInt64(objectID);
            take_->ParamByName("SID").SetAsInteger(sessionID);
            take_->ParamByName("TMS").SetAsDateTime(now);
            take_->ParamByName("UN").SetAsString(user);
            take_->ExecQuery();
            if (take_->RowsAffected == 1) {
                result = kDone;
                SetHolderPairs(pairs, user, DateTimeToIsoStr(kTimeFormat, now), sessionID);
            } else {
                result = kOtherUser, message = "Locked for another user";
            }
            return true;
        });
        if (!ok) result = kFailed;
    });
}

int TLockEngine::UnLockObject(const std::string& request, int32_t sessionID, std::string& reply) {
    return Answer(request, reply, [&](StringList& pairs, const std::string& oid, int& result, std::string& message) {
        // A session id that is not a number leaves before the engine's own
        // error handling, as the command's exception.
        const auto sid = FindParamValue(pairs, "sid");
        const int64_t session = sid ? StrictInt(*sid) : sessionID;
        const std::string user = CallerUser();
        const auto un = FindParamValue(pairs, "un");
        if (un && AsciiUpperCase(*un) != user) {
            result = kOtherUser, message = "Locked for another user";
            return;
        }
        const bool ok = Transacted(message, [&] {
            const int64_t objectID = StrictInt(oid);
            RequireWriteRight(objectID);
            THolder holder;
            ReadLock(objectID, holder);
            if (holder.User.empty()) {
                result = kDone, message = "Already unlocked";
                return true;
            }
            SetHolderPairs(pairs, holder.User, holder.Time, holder.Session);
            if (holder.User != user) {
                result = kOtherUser, message = "Locked for another user";
            } else if (holder.Session == session) {
                Reprepare(*release_);
                release_->ParamByName("OID").SetAsInt64(objectID);
                release_->ParamByName("SID").SetAsInt64(session);
                release_->ExecQuery();
                if (release_->RowsAffected == 1)
                    result = kDone;
                else
                    result = kOtherUser, message = "Record deleted by another user";
            } else {
                result = kOtherSession, message = "Locked for another session";
            }
            return true;
        });
        if (!ok) result = kFailed;
    });
}

bool TLockEngine::SetLockOpt(bool value, std::string& message) {
    message.clear();
    const std::string text = value ? "1" : "0";
    return Transacted(message, [&] {
        Reprepare(*optRead_);
        optRead_->ExecQuery();
        const bool exists = optRead_->GetOpen() && !optRead_->Eof();
        const bool stored = exists && Trimmed(optRead_->Fields(0).GetAsTrimString()) == "1";
        optRead_->Close();
        if (exists && stored == value) return true;
        TIBSQL& write = exists ? *optUpdate_ : *optInsert_;
        Reprepare(write);
        write.ParamByName("LockOption").SetAsString(text);
        write.ExecQuery();
        return !exists || write.RowsAffected == 1;
    });
}

bool TLockEngine::GetLockOpt(bool& /*value*/, std::string& message) {
    message.clear();
    return false;
}

}  // namespace kx
