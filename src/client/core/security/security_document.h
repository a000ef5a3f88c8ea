#pragma once
// The security document of 4.x databases on the client: readers that load a
// getSecurity/updateSecurity reply into items, and writers of the update
// document sent back with updateSecurity.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/records/security_items.h"

namespace kx {

class XmlDocument;

// Rights of one kind by rights key; the table owns its items.
using TSecRightsTable = std::unordered_map<std::string, std::unique_ptr<TSecRightsItem>>;
using TScUserList = std::vector<std::unique_ptr<TScUser>>;

std::string ClassRightsKey(int solId, int id, std::string_view name);
std::string PropertyRightsKey(int id, std::string_view name);
std::string RelationRightsKey(int id, std::string_view name);
std::string TemplateRightsKey(int solId, int id, std::string_view name);
std::string SolutionRightsKey(int solId, std::string_view name);
std::string ObjectRightsKey(int id, std::string_view name);
// The key of an item of any kind (solId and id as the kind uses them).
std::string RightsKeyOf(TSecurityTableType kind, int solId, int id, std::string_view name);

// A new rights item of the kind.
std::unique_ptr<TSecRightsItem> NewRightsItem(TSecurityTableType kind);

// The declaration and root of both directions, each line ending CR LF.
std::string SecurityDocumentHead();
std::string SecurityDocumentTail();
// The bytes to send: the document is built in UTF-8 but declares
// windows-1250 (a character that code page lacks goes as '?').
std::string SecurityDocumentBytes(std::string_view utf8);

// Text of the first root PARAM whose name attribute matches, else empty.
std::string ReadSecurityParam(const XmlDocument& doc, std::string_view name);
// Children of every USERS section: groups to groups, the rest to users;
// invalid ones are dropped.
void ReadSecurityUsers(const XmlDocument& doc, TScUserList& users, TScUserList& groups);

// The record list and the rights section of a kind. A key already in the
// table reloads its item from the later element.
void ReadClassRights(const XmlDocument& doc, TSecRightsTable& rights, std::vector<TScClass>& entries);
void ReadPropertyRights(const XmlDocument& doc, TSecRightsTable& rights, std::vector<TScProperty>& entries);
void ReadRelationRights(const XmlDocument& doc, TSecRightsTable& rights, std::vector<TScRelation>& entries);
void ReadTemplateRights(const XmlDocument& doc, TSecRightsTable& rights, std::vector<TScTemplate>& entries);
void ReadSolutionRights(const XmlDocument& doc, TSecRightsTable& rights, std::vector<TScSolution>& entries);
void ReadObjectRights(const XmlDocument& doc, TSecRightsTable& rights, std::vector<TScObject>& entries);

// The USERS section: changed groups, then changed users.
void WriteSecurityUsers(std::string& out, const TScUserList& users, const TScUserList& groups);

// One rights section each: for every group and then every user, its
// changed items of the entries, after normalising (an item back at the
// kind's defaults is dropped when new, deleted when stored).
void WriteSolutionRights(std::string& out, const TScUserList& users, const TScUserList& groups,
                         TSecRightsTable& rights, const std::vector<TScSolution>& entries);
void WriteClassRights(std::string& out, int solId, const TScUserList& users, TSecRightsTable& rights,
                      const std::vector<TScClass>& entries, const TScUserList& groups);
void WritePropertyRights(std::string& out, const TScUserList& users, const TScUserList& groups,
                         TSecRightsTable& rights, const std::vector<TScProperty>& entries);
void WriteRelationRights(std::string& out, const TScUserList& users, const TScUserList& groups,
                         TSecRightsTable& rights, const std::vector<TScRelation>& entries);
void WriteTemplateRights(std::string& out, int solId, const TScUserList& users, TSecRightsTable& rights,
                         const std::vector<TScTemplate>& entries, const TScUserList& groups);
void WriteObjectRights(std::string& out, const TScUserList& users, const TScUserList& groups,
                       TSecRightsTable& rights, const std::vector<TScObject>& entries);

}  // namespace kx
