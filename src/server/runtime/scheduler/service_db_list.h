#pragma once
// The databases of conn_srv.xml that the background services (scheduler,
// text extraction) work on: those of the first localhost CONNECTION whose
// checktasks is not false and that name a user and a password. The list
// keeps its order and the entries' next-run times across rereads.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/date_time.h"

namespace kx {

struct TServiceDbEntry {
    std::string Name;  // the database to connect to; the key, compared without case
    std::string Alias;
    uint8_t Platform = 0;
    std::string UserName;
    std::string Password;  // plain, held in memory only
    std::string Role;
    std::string CharSet;
    bool IsCommon = false;
    TDateTime NextRun = 0;  // 0: not known
};

class TServiceDbList {
public:
    using TLogLine = std::function<void(const std::string& text)>;

    // Rereads the file: a missing file changes nothing; an unreadable one, or
    // an error on the way, is logged and the list keeps what it has.
    void Refresh(const std::string& fileName, const TLogLine& log);

    int Find(std::string_view name) const;
    int Add(const std::string& name);
    void Remove(int index);
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    TServiceDbEntry& operator[](size_t i) { return entries_[i]; }
    const TServiceDbEntry& operator[](size_t i) const { return entries_[i]; }
    const std::vector<TServiceDbEntry>& Entries() const { return entries_; }

private:
    std::vector<TServiceDbEntry> entries_;
};

// The default list file: the installation root + "Bin/conn_srv.xml".
std::string DefaultServiceDbListFile();

}  // namespace kx
