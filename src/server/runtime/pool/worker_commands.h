#pragma once
// The registration table of the worker's commands: command name (exact
// spelling, as the daemon queues it) to handler. Each family of commands
// adds its handlers with an Add...Commands(table) function of its own file;
// DefaultWorkerCommands() calls them all once.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kx {

class TThrDMWorker;

// true: the result area holds the reply; false: the failure has been
// reported (DoResult).
using TWorkerHandler = std::function<bool(TThrDMWorker& worker)>;

class TWorkerCommandTable {
public:
    void Add(std::string name, TWorkerHandler handler);
    // A delete/remove pair: one handler, Purge false for the delete name
    // and true for the remove name.
    void AddPair(std::string deleteName, std::string removeName, std::function<bool(TThrDMWorker&, bool purge)> handler);
    // Exact, case-sensitive; nullptr for a name that is not there.
    const TWorkerHandler* Find(std::string_view name) const;
    size_t Count() const { return handlers_.size(); }

private:
    std::unordered_map<std::string, TWorkerHandler> handlers_;
};

// Every built-in command of the worker.
const TWorkerCommandTable& DefaultWorkerCommands();

}  // namespace kx
