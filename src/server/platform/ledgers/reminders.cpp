// Reminders: the messages due to the connection's user. The newer
// generation answers the one due now (CURRENT) and the coming ones (NEXT),
// or with "list" every message the user sent or received; the older one
// answers the user's pending reminders of objects.
#include <charconv>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/records/dataset_writer.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

// Unread: never read, or read before the time it was postponed to.
constexpr const char* kUnread4 = "(M.RECEIVED is null or (M.DELIVER_AT is not null and M.RECEIVED < M.DELIVER_AT))";
// The condition names the alias M, so a select using it must call the table MESSAGES M. Both sides
// are put in upper case, which makes the match ignore case.
std::string Mine4(const TPlatform& p) { return "upper(M.USER_NAME_TO) = upper(" + p.ActingUserSql() + ")"; }

// A message row; the body travels as Base64 of its windows-1250 bytes.
using TIntColumns = std::vector<std::pair<std::string, int64_t>>;

// BODY is left out of the general row writing and added by hand after the extra columns, so the
// row has to stay open until EndRow here. A null body is written as a null field, not as the
// Base64 of an empty text.
void WriteMessageRow(TDataSetWriter& writer, TIBSQL& q, const TIntColumns& extra = {}) {
    WriteDataSetRowXML(writer, q, true, false, kDataSetRow, {}, "BODY");
    for (const auto& [name, value] : extra) writer.WriteIntegerField(name, value);
    TIBXSQLVAR& body = q.FieldByName("BODY");
    if (body.GetIsNull())
        writer.WriteField({"BODY", TDataSetFieldType::String, {}, true});
    else
        writer.WriteField({"BODY", TDataSetFieldType::String, EncodeBase64(Utf8ToCp1250(body.GetAsString())), false});
    writer.EndRow();
}

// Writes the rows of a select into the open element; the number written.
int WriteRows(TPlatform& p, TDataSetWriter& writer, const std::string& sql) {
    TIBSQL q(p.Database.get(), p.Transaction.get());
    q.SetSQL(sql);
    q.Prepare();
    q.ExecQuery();
    int rows = 0;
    for (; !q.Eof(); q.Next(), ++rows) WriteMessageRow(writer, q);
    q.Close();
    return rows;
}

// The document, or nothing when it holds no row.
std::string Reminders4(TPlatform& p, bool all, bool list) {
    std::string document;
    TDataSetWriter writer(document);
    writer.BeginDocument();
    int rows = 0;
    // The list has its rows directly in the document, without CURRENT and NEXT, and does not look
    // at all.
    if (list) {
        rows = WriteRows(p, writer,
                         "select M.* from MESSAGES M where " + Mine4(p) + " or upper(M.USER_NAME_FROM) = upper(" +
                             p.ActingUserSql() + ") order by M.SENT, M.DELIVER_AT, M.RECEIVED");
    } else {
        writer.BeginElement("CURRENT");
        // A message received at 10:00 and postponed to 11:00 already counts as unread, but the
        // time condition keeps it out of CURRENT until 11:00.
        rows += WriteRows(p, writer,
                          "select first 1 M.* from MESSAGES M where " + Mine4(p) + " and " + kUnread4 +
                              " and (M.DELIVER_AT is null or M.DELIVER_AT <= CURRENT_TIMESTAMP) "
                              "order by M.DELIVER_AT, M.SENT");
        writer.EndElement();
        writer.BeginElement("NEXT");
        // NEXT has no time condition, so the message shown in CURRENT can stand here again; with
        // all, messages already read come too. The row count then includes it twice, which does
        // not matter as only a count above 0 is tested.
        rows += WriteRows(p, writer,
                          "select first 100 M.* from MESSAGES M where " + Mine4(p) +
                              (all ? std::string() : std::string(" and ") + kUnread4) + " order by M.DELIVER_AT, M.SENT");
        writer.EndElement();
    }
    writer.EndDocument();
    // The text holds the document's own elements even without a message, so the row count decides
    // whether there is anything to answer.
    return rows > 0 ? document : std::string();
}

// Splits at the first comma and takes spaces around either number: "3, 45" gives db 3 and id 45.
// "3", "3," and "3,4,5" fail, the last because "4,5" is not read to its end. On failure db may
// already be set, so the caller must use neither value.
bool ObjectKeyText(const std::string& text, int64_t& db, int64_t& id) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    auto number = [](std::string_view s, int64_t& v) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
    };
    return number(std::string_view(text).substr(0, comma), db) && number(std::string_view(text).substr(comma + 1), id);
}

// Pending reminders (read state 2) of objects that still exist, with the
// icon and class keys of their object; the next one by its time.
std::string Reminders3(TPlatform& p, bool all) {
    std::string document;
    TDataSetWriter writer(document);
    writer.BeginDocument();
    int rows = 0;
    // Prepared once and run again for each message with new parameters, while the messages
    // themselves come from a second query that stays open meanwhile.
    TIBSQL object(p.Database.get(), p.Transaction.get());
    object.SetSQL("select ICONS_DB, ICONS_ID, CLASSES_DB, CLASSES_ID from OBJECTS where RPL_GUID_DB = :DB and "
                  "RPL_GUID_ID = :ID and STATE_FLAG = 0");
    object.Prepare();
    auto writeRows = [&](const std::string& sql, size_t limit) {
        TIBSQL q(p.Database.get(), p.Transaction.get());
        q.SetSQL(sql);
        q.Prepare();
        q.ExecQuery();
        size_t written = 0;
        // The limit counts rows written, not rows read. With limit 1 and two messages whose
        // objects are gone, the third is still found; a "first 1" in the select would have ended
        // with nothing.
        for (; !q.Eof() && written < limit; q.Next()) {
            int64_t db = 0, id = 0;
            TIBXSQLVAR& from = q.FieldByName("USER_NAME_FROM");
            // In these messages USER_NAME_FROM carries the two-part key of the object; a message
            // where it is null or no such key is skipped.
            if (from.GetIsNull() || !ObjectKeyText(from.GetAsTrimString(), db, id)) continue;
            object.ParamByName("DB").SetAsInt64(db);
            object.ParamByName("ID").SetAsInt64(id);
            object.ExecQuery();
            if (!object.Eof()) {
                TIntColumns keys;
                // The columns keep the names the select gives them, and a null key is written as
                // 0.
                for (int i = 0; i < 4; ++i)
                    keys.emplace_back(object.Fields(i).GetName(),
                                      object.Fields(i).GetIsNull() ? 0 : object.Fields(i).GetAsInt64());
                WriteMessageRow(writer, q, keys);
                ++written;
            }
            // Closed whether or not the object was found, as the next message executes the same
            // query again.
            object.Close();
        }
        q.Close();
        return written;
    };
    const std::string mine = "select M.* from MESSAGES M where upper(M.USER_NAME_TO) = upper(CURRENT_USER) and "
                             "M.READ_OVER = 2";
    writer.BeginElement("CURRENT");
    // RECEIVED serves as the reminder's time here: up to now goes to CURRENT, later to NEXT. With
    // all, CURRENT drops the time condition, so a coming reminder can appear in both, and one with
    // a null RECEIVED appears only then.
    rows += static_cast<int>(writeRows(mine + (all ? "" : " and M.RECEIVED <= CURRENT_TIMESTAMP") +
                                           " order by M.SENT, M.RECEIVED",
                                       SIZE_MAX));
    writer.EndElement();
    writer.BeginElement("NEXT");
    rows += static_cast<int>(writeRows(mine + " and M.RECEIVED > CURRENT_TIMESTAMP order by M.RECEIVED", 1));
    writer.EndElement();
    writer.EndDocument();
    return rows > 0 ? document : std::string();
}

}  // namespace

bool TPlatform::GetReminders(std::ostream& out, bool all, bool list, bool, std::string& errorText) {
    errorText.clear();
    bool ok = false;
    // Declared outside the try block, so that it is still there for FinishRead after an exception
    // has been caught.
    TOwnTransaction transaction(*this);
    try {
        // The document is built whole before anything goes to out, so a query failing halfway
        // leaves the stream untouched. The list choice has effect on 4.x only.
        out << (Is4x() ? Reminders4(*this, all, list) : Reminders3(*this, all));
        ok = true;
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
    }
    return transaction.FinishRead(ok, errorText);
}

}  // namespace kx
