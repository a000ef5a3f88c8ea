#pragma once
// TCFGEngine: the configuration store of 4.x databases, settings of a
// solution (CONF_SOLUTION), of a user (CONF_USER) and of a user within a
// solution (CONF_USERSOL), each named by a section and a name and holding
// a text or binary data. One engine per request; all values are bound.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "common/text/param_list.h"

namespace kx {

class TIBSQL;
class TPlatform;

class TCFGEngine {
public:
    enum class TTable { Solution, User, UserSolution };

    // solId < 0: taken from the parameter SOL_ID. params is read and, by a
    // read, completed with filename.
    TCFGEngine(TPlatform& platform, int32_t solId, StringList& params, std::ostream* result);

    // A text setting as <DATA><![CDATA[...]]></DATA>, binary data as it is,
    // or (dataset=1) every column of the matching rows as a DATASET.
    bool ReadConf(std::string& errorText);
    // One value (from value, or the data for bin=1), or (dataset=1) the
    // section's rows replaced by the rows of the DATASET in data. data may
    // be null. Another user's settings and a solution's need an
    // administrator.
    bool WriteConf(const std::string* data, std::string& errorText);

private:
    // A setting's key: user (empty: the connection's), section and name
    // (LIKE patterns when they hold "%"; an empty name matches every name).
    struct TKey {
        std::string User, Section, Name;
        bool Patterns = true;
    };
    bool ParseParams(std::string& errorText);
    bool WriteConfValue(const std::string* data, std::string& errorText);
    bool WriteConfRows(const std::string* data, std::string& errorText);
    bool MayWriteFor(const std::string& user);
    // Another user's settings are read by an administrator alone.
    bool MayReadFor(const std::string& user);
    std::string Where(const TKey& key) const;
    void Bind(TIBSQL& q, const TKey& key) const;
    // Updates, and inserts when no row was updated: the rows touched.
    int64_t Store(const TKey& key, const std::string* text, const std::string* binary);
    TKey RequestKey() const { return {UserName, Section, Name}; }

    TPlatform& platform_;
    StringList& params_;
    std::ostream* result_;
    int32_t SolId;
    TTable Table = TTable::Solution;
    std::string Section, Name, UserName;
    bool AsDataset = false, AsBinary = false;
};

}  // namespace kx
