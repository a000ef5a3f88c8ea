#include "client/core/session/session_rows.h"

#include <array>
#include <deque>

#include "client/core/session/ex_info_list.h"
#include "client/core/session/open_databases.h"
#include "common/text/base64.h"
#include "common/records/dataset_writer.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/text/utf8_iter.h"

namespace kx {

namespace {

using FT = TDataSetFieldType;

// Builds rows whose field texts live as long as the builder.
class TRows {
public:
    TRows() : writer_(out_, ClientDataSetOptions()) {}
    TRows& Begin(std::string_view root = kDataSetRoot) {
        writer_.BeginDocument(root);
        return *this;
    }
    TRows& Field(std::string_view name, FT type, std::string value, bool isNull = false) {
        texts_.push_back(std::move(value));
        fields_.push_back({name, type, texts_.back(), isNull});
        return *this;
    }
    TRows& Int(std::string_view name, int64_t value, bool isNull = false) {
        return Field(name, FT::Integer, std::to_string(value), isNull);
    }
    TRows& Text(std::string_view name, FT type, std::string value) {
        const bool empty = value.empty();
        return Field(name, type, std::move(value), empty);
    }
    TRows& Key(std::string_view db, std::string_view id, const TRPL_KEY& key, bool nullWhenEmpty) {
        const bool isNull = nullWhenEmpty && key.IsEmpty();
        return Int(db, key.DbID, isNull).Int(id, key.ID, isNull);
    }
    TRows& Row() {
        writer_.WriteRow(fields_, true, true);
        fields_.clear();
        texts_.clear();
        return *this;
    }
    TRows& BeginElement(std::string_view name) {
        writer_.BeginElement(name);
        return *this;
    }
    TRows& EndElement() {
        writer_.EndElement();
        return *this;
    }
    std::string Done() {
        writer_.EndDocument();
        return out_;
    }

private:
    std::string out_;
    TDataSetWriter writer_;
    std::vector<TDataSetField> fields_;
    std::deque<std::string> texts_;
};

std::string DateTimeText(TDateTime value) { return value == 0 ? std::string() : DateTimeToIsoStr(kDefDateTimeFormat, value); }

}  // namespace

std::string KeyRowsDataSet(const TRPL_KEYS& keys, bool nullRowFirst) {
    TRows rows;
    rows.Begin();
    if (nullRowFirst) rows.Key("RPL_GUID_DB", "RPL_GUID_ID", {}, true).Row();
    for (const TRPL_KEY& key : keys) rows.Key("RPL_GUID_DB", "RPL_GUID_ID", key, false).Row();
    return rows.Done();
}

std::string IconUpdatesDataSet(int mode, const std::vector<TIconUpdate>& updates, int gen) {
    TRows rows;
    rows.Begin();
    for (const TIconUpdate& u : updates) {
        if (mode == iumUpdate || mode == iumDelete) {
            if (gen == 4)
                rows.Int("ICON_ID", u.Key.ID);
            else
                rows.Key("RPL_GUID_DB", "RPL_GUID_ID", u.Key, false);
        }
        if (mode == iumInsert || mode == iumUpdate) {
            if (u.NameChanged) rows.Text("NAME", FT::String, u.Name);
            // Binary columns: the document carries the icon file as Base64.
            if (u.LargeChanged) rows.Text("ICON_LARGE", FT::Binary, u.Large);
            if (u.SmallChanged) rows.Text("ICON_SMALL", FT::Binary, u.Small);
        }
        rows.Row();
    }
    return rows.Done();
}

std::string ButtonOrderDataSet(const TKX_ExInfoList& items) {
    TRows rows;
    rows.Begin();
    std::string actions;
    for (int i = 0; i < items.GetCount(); ++i) {
        const TKX_ExInfo& item = items.GetItem(i);
        if (item.Kind == eikACT || item.Kind == eikSML || item.Kind == eikPLG) {
            if (!actions.empty()) actions += "\r\n";
            actions += std::string(ExInfoKindName(item.Kind)) + "." + item.GetDisplayName() + "=" +
                       std::to_string(item.Order);
            continue;
        }
        if (item.Visible && item.Order == 0) continue;  // no order of its own
        const std::string_view section = item.Kind == eikRPT   ? "BTN_RPT_ORDER"
                                         : item.Kind == eikFLT ? "BTN_FLT_ORDER"
                                         : item.Kind == eikIFM ? "BTN_IFM_ORDER"
                                                               : "";
        if (section.empty())
            throw ESessionError("SaveButtonOrder: an item of kind " + std::string(ExInfoKindName(item.Kind)) +
                                " has no button order");
        rows.Field("SECTION", FT::String, std::string(section))
            .Field("NAME", FT::String, item.GetDisplayName())
            .Int("DATA", item.Visible ? item.Order : -1)
            .Row();
    }
    rows.Field("SECTION", FT::String, "BTN_ACT_ORDER")
        .Field("NAME", FT::String, "SETTING")
        .Text("DATA_BINARY", FT::Text, actions)
        .Row();
    return rows.Done();
}

std::string MessageStatement(const TReminderData& r, int gen, bool insert) {
    if (insert)
        return gen == 4 ? "insert into v_messages(subject,user_name_from,user_name_to,priority,sent,body,received,"
                          "deliver_at,CMD_SOL_ID,CMD,ICON_ID,CMD_OBJECT_ID,read_over) values(:SUBJECT,:USER_NAME_FROM,"
                          ":USER_NAME_TO,3,:SENT,:BODY,:RECEIVED,:DELIVER_AT,:CMD_SOL_ID,:CMD,:ICON_ID,:CMD_OBJECT_ID,2)"
                        : "insert into messages(subject,user_name_from,user_name_to,priority,sent,body,received,"
                          "read_over) values(:SUBJECT,:USER_NAME_FROM,:USER_NAME_TO,3,:SENT,:BODY,:RECEIVED,2)";
    if (gen == 4)
        return "update v_messages set subject=:SUBJECT, user_name_from=:USER_NAME_FROM, user_name_to=:USER_NAME_TO,"
               "priority=3, sent=:SENT,body=:BODY,received=:RECEIVED,deliver_at=:DELIVER_AT, CMD_SOL_ID=:CMD_SOL_ID,"
               "CMD=:CMD,ICON_ID=:ICON_ID,CMD_OBJECT_ID=:CMD_OBJECT_ID, read_over=2 where message_id=" +
               std::to_string(r.Key.ID);
    return "update messages set subject=:SUBJECT, user_name_from=:USER_NAME_FROM, user_name_to=:USER_NAME_TO,"
           "priority=3, sent=:SENT,body=:BODY,received=:RECEIVED,read_over=2 where rpl_guid_db=" +
           std::to_string(r.Key.DbID) + " and rpl_guid_id=" + std::to_string(r.Key.ID);
}

std::string MessageDataSet(TReminderData& r, int gen) {
    constexpr size_t kSubjectMax = 60, kSubjectCut = 57;
    r.SenderName = UpperCaseUser(r.SenderName);
    r.RecipientName = UpperCaseUser(r.RecipientName);
    if (Utf8Length(r.Subject) > kSubjectMax) r.Subject = r.Subject.substr(0, Utf8PrefixBytes(r.Subject, kSubjectCut)) + "...";
    TRows rows;
    rows.Begin();
    rows.Text("SUBJECT", FT::String, r.Subject)
        .Text("USER_NAME_FROM", FT::String, r.SenderName)
        .Text("USER_NAME_TO", FT::String, r.RecipientName)
        .Text("SENT", FT::DateTime, DateTimeText(r.Sent))
        .Text("BODY", FT::Text, r.Body)
        .Text("RECEIVED", FT::DateTime, DateTimeText(r.Received));
    if (gen == 4)
        rows.Int("CMD_SOL_ID", r.CommandSolId, r.CommandSolId < 0)
            .Text("CMD", FT::String, r.Command)
            .Text("DELIVER_AT", FT::DateTime, DateTimeText(r.DeliverAt))
            .Int("ICON_ID", r.IconKey.ID, r.IconKey.ID == 0)
            .Int("CMD_OBJECT_ID", r.CommandObjectId, r.CommandObjectId == 0);
    rows.Row();
    return rows.Done();
}

std::string LinkRowsDataSet(const TRPL_KEYS& froms, const TRPL_KEY& to, const TRPL_KEY& relation) {
    TRows rows;
    rows.Begin();
    for (const TRPL_KEY& from : froms) {
        if (from.IsEmpty()) continue;
        rows.Key("OBJECTS_DB_FROM", "OBJECTS_ID_FROM", from, false)
            .Key("OBJECTS_DB_TO", "OBJECTS_ID_TO", to, false)
            .Key("RELATIONS_DB", "RELATIONS_ID", relation, false)
            .Row();
    }
    return rows.Done();
}

std::string CopySecurityDocument(const TRPL_KEY& from, const TRPL_KEYS& tos) {
    TRows rows;
    rows.Begin();
    rows.BeginElement("COPY_FROM").Key("RPL_GUID_DB", "RPL_GUID_ID", from, true).Row().EndElement();
    rows.BeginElement("COPY_TO");
    for (const TRPL_KEY& to : tos) rows.Key("RPL_GUID_DB", "RPL_GUID_ID", to, true).Row();
    rows.EndElement();
    return rows.Done();
}

}  // namespace kx
