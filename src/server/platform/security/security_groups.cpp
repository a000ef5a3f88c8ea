// Security groups of 3.x databases and their members.
#include <ostream>
#include <vector>

#include "common/logging/errors.h"
#include "common/records/dataset_writer.h"
#include "common/xml/xml_document.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"
#include "server/platform/security/security_admin.h"

namespace kx {
namespace {

// The checks every change of groups starts with, and its input rows.
bool BeginGroupChange(TPlatform& p, std::string_view input, XmlDocument& document, std::string& errorText) {
    errorText.clear();
    if (!Require3x(p, errorText) || !RequireAdmin(p, errorText)) return false;
    if (LoadDataSetRows(input, document)) return true;
    errorText = kInvalidRecordList;
    return false;
}

bool GroupExists(TPlatform& p, const TRPL_KEY& group) {
    int64_t n = 0;
    return SelectInt(p, "select count(*) from SECURITY_GROUPS where RPL_GUID_DB = " + SqlInt(group.DbID) +
                            " and RPL_GUID_ID = " + SqlInt(group.ID), n) && n > 0;
}

TRPL_KEY RowGroupKey(const XmlNode& row) {
    return {ElementIntStrict(row, "SECURITY_GROUPS_DB"), ElementIntStrict(row, "SECURITY_GROUPS_ID")};
}

// A membership once: an existing one is left as it is.
void AddMember(TPlatform& p, const TRPL_KEY& group, const std::string& user) {
    if (!GroupExists(p, group)) throw EKxError(kNoMatchingRecord);
    const std::string groupCond =
        "SECURITY_GROUPS_DB = " + SqlInt(group.DbID) + " and SECURITY_GROUPS_ID = " + SqlInt(group.ID);
    bool found = false;
    ForEachRow(
        p, "select USER_NAME from SECURITY_MEMBERS where USER_NAME = :U and " + groupCond,
        [&](TIBSQL&) { found = true; }, [&](TIBSQL& q) { BindTexts(q, {{"U", user}}); });
    if (found) return;
    const TRPL_KEY key = NewKey3(p, "RPL_SECURITY_MEMBERS_ID");
    ExecBound(p,
              "insert into SECURITY_MEMBERS (RPL_GUID_DB, RPL_GUID_ID, USER_NAME, SECURITY_GROUPS_DB, "
              "SECURITY_GROUPS_ID) values (" + SqlKey(key) + ", :U, " + SqlKey(group) + ")",
              {{"U", user}});
}

void RemoveMember(TPlatform& p, const TRPL_KEY& group, const std::string& user) {
    ExecBound(p,
              "delete from SECURITY_MEMBERS where USER_NAME = :U and SECURITY_GROUPS_DB = " + SqlInt(group.DbID) +
                  " and SECURITY_GROUPS_ID = " + SqlInt(group.ID),
              {{"U", user}});
}

// Applies each row inside one transaction.
template <class Row>
bool EachRow(TPlatform& p, XmlDocument& document, std::string& errorText, Row&& row) {
    return RunInOwnTransaction(p, errorText, false, [&] {
        for (const XmlNode& r : document.root().children("R")) row(r);
        return true;
    });
}

std::string CheckedUser(const std::string& userName) {
    XmlDocument doc = XmlDocument::LoadMemory("<R><USER_NAME/></R>");
    doc.root().child("USER_NAME").setText(userName);
    return RowUserName(doc.root());
}

}  // namespace

bool TPlatform::InsertSecurityGroup(std::string_view input, TRPL_KEY& key, std::string& errorText) {
    XmlDocument document;
    if (!BeginGroupChange(*this, input, document, errorText)) return false;
    return RunInOwnTransaction(*this, errorText, false, [&] {
        const XmlNode row = document.root().child("R");
        const std::string name = RowText(row, "NAME");
        if (name.empty()) throw EKxError(kInvalidRecordList);
        key = NewKey3(*this, "RPL_SECURITY_GROUPS_ID");
        ExecBound(*this,
                  "insert into SECURITY_GROUPS (RPL_GUID_DB, RPL_GUID_ID, NAME, NOTE) values (" + SqlKey(key) +
                      ", :N, :T)",
                  {{"N", name}, {"T", row.child("NOTE") ? row.child("NOTE").text() : std::string()}});
        return true;
    });
}

bool TPlatform::UpdateSecurityGroup(std::string_view input, TRPL_KEY& key, std::string& errorText) {
    XmlDocument document;
    if (!BeginGroupChange(*this, input, document, errorText)) return false;
    return RunInOwnTransaction(*this, errorText, false, [&] {
        const XmlNode row = document.root().child("R");
        key = RowKey3(row);
        const std::string name = RowText(row, "NAME");
        if (name.empty()) throw EKxError(kInvalidRecordList);
        if (ExecBound(*this,
                      "update SECURITY_GROUPS set NAME = :N, NOTE = :T where RPL_GUID_DB = " + SqlInt(key.DbID) +
                          " and RPL_GUID_ID = " + SqlInt(key.ID),
                      {{"N", name}, {"T", row.child("NOTE") ? row.child("NOTE").text() : std::string()}}) == 0)
            throw EKxError(kNoMatchingRecord);
        return true;
    });
}

bool TPlatform::RemoveSecurityGroups(std::string_view input, std::ostream& out, int& count, std::string& errorText) {
    count = 0;
    XmlDocument document;
    if (!BeginGroupChange(*this, input, document, errorText)) return false;
    std::vector<TRPL_KEY> removed;
    const bool ok = EachRow(*this, document, errorText, [&](const XmlNode& row) {
        const TRPL_KEY key = RowKey3(row);
        const std::string where = "RPL_GUID_DB = " + SqlInt(key.DbID) + " and RPL_GUID_ID = " + SqlInt(key.ID);
        if (ExecCount(*this, "delete from SECURITY_GROUPS where " + where + " and coalesce(SYSTEM_FLAG, 0) = 0") == 0)
            return;
        ExecCount(*this, "delete from SECURITY_MEMBERS where SECURITY_GROUPS_DB = " + SqlInt(key.DbID) +
                             " and SECURITY_GROUPS_ID = " + SqlInt(key.ID));
        ExecBound(*this, "delete from SELECTIONS where NAME = :N",
                  {{"N", "_EXTRAOPTIONS_" + SqlInt(key.DbID) + "_" + SqlInt(key.ID)}});
        removed.push_back(key);
    });
    if (!ok) return false;
    count = static_cast<int>(removed.size());
    TDataSetWriter w(out);
    w.BeginDocument();
    for (const TRPL_KEY& key : removed) {
        w.BeginRow();
        w.WriteIntegerField("RPL_GUID_DB", key.DbID);
        w.WriteIntegerField("RPL_GUID_ID", key.ID);
        w.EndRow();
    }
    w.EndDocument();
    return true;
}

bool TPlatform::AddUsersToGroup(const TRPL_KEY& group, std::string_view input, std::string& errorText) {
    XmlDocument document;
    if (!BeginGroupChange(*this, input, document, errorText)) return false;
    return EachRow(*this, document, errorText,
                   [&](const XmlNode& row) { AddMember(*this, group, RowUserName(row)); });
}

bool TPlatform::RemoveUsersFromGroup(const TRPL_KEY& group, std::string_view input, std::string& errorText) {
    XmlDocument document;
    if (!BeginGroupChange(*this, input, document, errorText)) return false;
    return EachRow(*this, document, errorText, [&](const XmlNode& row) {
        const TRPL_KEY key = RowKey3(row);
        ExecCount(*this, "delete from SECURITY_MEMBERS where RPL_GUID_DB = " + SqlInt(key.DbID) +
                             " and RPL_GUID_ID = " + SqlInt(key.ID) + " and SECURITY_GROUPS_DB = " +
                             SqlInt(group.DbID) + " and SECURITY_GROUPS_ID = " + SqlInt(group.ID));
    });
}

bool TPlatform::AddGroupsToUser(const std::string& userName, std::string_view input, std::string& errorText) {
    XmlDocument document;
    if (!BeginGroupChange(*this, input, document, errorText)) return false;
    return EachRow(*this, document, errorText,
                   [&](const XmlNode& row) { AddMember(*this, RowGroupKey(row), CheckedUser(userName)); });
}

bool TPlatform::RemoveGroupsFromUser(const std::string& userName, std::string_view input, std::string& errorText) {
    XmlDocument document;
    if (!BeginGroupChange(*this, input, document, errorText)) return false;
    return EachRow(*this, document, errorText,
                   [&](const XmlNode& row) { RemoveMember(*this, RowGroupKey(row), CheckedUser(userName)); });
}

bool TPlatform::SetExtraOptions(const TRPL_KEY& group, std::string_view options, std::string& errorText) {
    errorText.clear();
    if (!Require3x(*this, errorText) || !RequireAdmin(*this, errorText)) return false;
    const std::string name = "_EXTRAOPTIONS_" + SqlInt(group.DbID) + "_" + SqlInt(group.ID);
    const std::string text = options.empty() ? std::string("*") : std::string(options);
    return RunInOwnTransaction(*this, errorText, false, [&] {
        if (ExecBound(*this, "update SELECTIONS set DEFINITION = :D where NAME = :N", {{"D", text}, {"N", name}}) == 0)
            ExecBound(*this, "insert into SELECTIONS (NAME, DEFINITION) values (:N, :D)", {{"N", name}, {"D", text}});
        return true;
    });
}

}  // namespace kx
