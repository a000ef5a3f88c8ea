#pragma once
// TSecurityEngine4: users, groups and rights of a 4.x database. It writes
// the security document for the administration windows, the groups with
// their members, applies an update document in one transaction and copies
// the rights of one object onto others. One engine per request, on the
// platform's connection; every outside value is bound or a checked
// identifier, and no password reaches a text of ours.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {

class TPlatform;
class XmlNode;

class TSecurityEngine4 {
public:
    enum TKind { Classes, Props, Rels, Templates, Solutions, Objects, KindCount };
    enum class TScope { All, Key, None };

    explicit TSecurityEngine4(TPlatform& platform) : p_(platform) {}

    // The security document for a getSecurity parameter text.
    bool GetSecurity(std::ostream& result, const std::string& params, std::string& errorText);
    // Every group with its members as a DATASET.
    bool ListGroupsWithMembers(std::ostream& result, std::string& errorText);
    // Applies an update document; nothing stays when it fails.
    bool UpdateSecurity(std::string_view document, std::string& errorText);
    // COPY_FROM's object rights onto every object of COPY_TO (kind "objects").
    bool CopyObjectRights(std::string_view document, const std::string& kind, std::string& errorText);

    int32_t SolId = 0;
    std::array<bool, KindCount> Kinds{};
    std::array<std::pair<int32_t, int32_t>, KindCount> Keys{};
    TScope Scope = TScope::All;
    std::string UserFilter;

private:
    // An account change that waits for the end of a successful update.
    struct TAccountCall {
        std::string User, Password;
        bool Modify;
    };
    bool ParseRequest(const std::string& params, std::string& errorText);
    std::vector<std::string> UserNames();
    std::vector<std::string> ListedNames();
    bool ExistsRow(const std::string& user);
    void ListUsers(std::string& out);
    void ListKind(TKind kind, std::string& out);
    bool UpdateUsers(const XmlNode& section, std::string& errorText, std::vector<TAccountCall>& accounts);
    bool UpdateRights(const XmlNode& section, TKind kind, std::string& errorText);

    TPlatform& p_;
};

}  // namespace kx
