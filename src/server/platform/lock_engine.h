#pragma once
// TLockEngine: advisory object locks of a 4.x database, kept in the object's
// own row (LOCKED_UN, LOCKED_SID, LOCKED_TMS), and the system-wide lock
// option in CONF_SOLUTION. Nothing else on the server refuses a write to a
// locked object, and the server never releases a lock by itself: not at
// logout, not when the connection goes, never by age.
//
// One engine per platform, used by the platform's thread only. Its six
// statements work on the platform's connection and transaction; every value
// reaches them bound. Each operation joins an active transaction, or runs
// one of its own that it commits at the end.
#include <cstdint>
#include <memory>
#include <string>

namespace kx {

class TIBSQL;
class TPlatform;

class TLockEngine {
public:
    // Result codes of LockObject and UnLockObject.
    enum : int {
        kFailed = 0,        // missing parameter or database error
        kDone = 1,          // the caller holds the lock / the object is unlocked
        kOtherSession = 2,  // the lock belongs to another session of the same user
        kOtherUser = 3,     // another user holds it, or the conditional write changed no row
    };

    explicit TLockEngine(TPlatform& platform);
    ~TLockEngine();
    TLockEngine(const TLockEngine&) = delete;
    TLockEngine& operator=(const TLockEngine&) = delete;

    // Closes every open result; releases no lock.
    void CloseStatements();

    // request: a parameter text with oid (and for UnLockObject optional sid
    // and un). reply: the request's pairs followed by those the engine set
    // (locked, tms, un, sid, msg), always filled.
    int LockObject(const std::string& request, int32_t sessionID, std::string& reply);
    int UnLockObject(const std::string& request, int32_t sessionID, std::string& reply);

    // Stores the option; a value already stored is not written again.
    bool SetLockOpt(bool value, std::string& message);
    // The stored option is not read back: false with an empty message, the
    // value left as it was.
    bool GetLockOpt(bool& value, std::string& message);

private:
    struct THolder;
    // The caller's user: the connection's user name, upper-cased.
    std::string CallerUser() const;
    // A lock is a write of the object's row: a user takes or releases one
    // only on an object he may change (raises EDBError "Access denied").
    void RequireWriteRight(int64_t objectID);
    // Reads the lock columns of the object into holder; false without a row.
    bool ReadLock(int64_t objectID, THolder& holder);
    // Runs step inside the transaction rule; a failing commit (or an
    // exception) gives failure with its text.
    template <class Step> bool Transacted(std::string& error, Step&& step);
    // The frame of both lock requests: the pairs of the request, "missing
    // params" without an oid, else body(pairs, oid, result, message); the
    // reply is the pairs with msg set to a message.
    template <class Body> int Answer(const std::string& request, std::string& reply, Body&& body);

    TPlatform& platform_;
    std::unique_ptr<TIBSQL> read_, take_, release_, optRead_, optInsert_, optUpdate_;
};

}  // namespace kx
