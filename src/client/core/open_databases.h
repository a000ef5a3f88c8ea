#pragma once
// The open databases of the client: one session per database entry of the
// connections manager. Only what the requesters need so far: finding the
// session of a connection and its current solution id. The sessions with
// their caches, timers and events come with the session object.
#include <memory>
#include <string>
#include <vector>

namespace kx {

struct TConnectionRec;

class TKartexOpenDatabase {
public:
    explicit TKartexOpenDatabase(TConnectionRec* connection) : connection_(connection) {}
    virtual ~TKartexOpenDatabase() = default;

    TConnectionRec* Connection() const { return connection_; }
    // Ready: logged in and its definitions loaded.
    bool Ready = false;
    std::string SolId;
    virtual std::string GetSolId() const { return SolId; }

private:
    TConnectionRec* connection_;
};

class TKartexOpenDatabaseList {
public:
    TKartexOpenDatabase* Add(std::unique_ptr<TKartexOpenDatabase> session);
    void Remove(const TKartexOpenDatabase* session);
    // The session of that connection (only a ready one when readyOnly), or nullptr.
    TKartexOpenDatabase* FindByConnection(const TConnectionRec* connection, bool readyOnly) const;
    size_t Count() const { return sessions_.size(); }

private:
    std::vector<std::unique_ptr<TKartexOpenDatabase>> sessions_;
};

// The process-wide list (made and freed by the main window); nullptr before.
TKartexOpenDatabaseList* OpenDatabases();
void SetOpenDatabases(TKartexOpenDatabaseList* list);

}  // namespace kx
