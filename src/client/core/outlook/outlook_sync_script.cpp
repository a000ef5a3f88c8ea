#include "client/core/outlook/outlook_sync_script.h"

#include "client/core/records/record_keys.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_markup.h"
#include "common/xml/xml_utils.h"

namespace kx {

std::string GenderToCode(int gender) {
    if (gender == 1) return "1";
    if (gender == 2) return "0";
    return {};
}

std::string TaskStatusToCode(int status) {
    switch (status) {
    case 1: return "4";
    case 2: return "1";
    case 3: return "2";
    case 4: return "3";
    default: return "0";
    }
}

std::string ImportanceToCode(int importance) {
    if (importance == 0) return "0";
    if (importance == 2) return "2";
    return "1";
}

// Free and tentative go back as the codes the comparison reads them from.
std::string BusyStatusToCode(int busyStatus) {
    switch (busyStatus) {
    case 3: return "3";
    case 2: return "4";
    case 1: return "0";
    default: return "1";
    }
}

std::string UnReadToCode(bool unread) { return unread ? "0" : "1"; }

std::string ContactObjectName(const TContactItem& c) {
    std::string name = c.LastName + " " + c.FirstName;
    if (!c.Title.empty() || !c.Suffix.empty()) name += ", " + c.Title + " " + c.Suffix;
    return TrimWhiteSpace(name);
}

const TPropertyDB* MappedProperty(const TClassDB* cls, std::string_view field) {
    const auto* fields = dynamic_cast<const TClassFieldsDB*>(cls);
    if (!fields) return nullptr;
    const auto& keys = fields->Keys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == field) return cls->GetProperty(static_cast<int>(i));
    return nullptr;
}

bool AppendUpdateElement(std::string& script, const TPropertyDB* property, std::string_view value, bool codeList,
                         bool binary, bool endValue, bool ownColumn, std::string_view timeText) {
    if (!ownColumn && (!property || property->PropertyID == 0)) return false;
    const std::string stamp = std::string(", last_update='") + std::string(timeText) + "' where object_id=$RID";
    script += "<UPDATE><![CDATA[";
    if (ownColumn) {
        script += binary ? "update objects set note=:VALUE" : "update objects set name=:VALUE";
        script += stamp;
    } else {
        const std::string id = std::to_string(property->PropertyID);
        const char* column = binary ? "data_binary" : (endValue || codeList) ? "data_to" : "data";
        script += std::string("update object_props set ") + column;
        if (!value.empty()) {
            script += "=:VALUE ";
            if (codeList && !binary && !endValue)
                script += ",data=(select data from property_values where property_id=" + id + " and data_to=:VALUE)";
        } else {
            script += "=NULL ";
            if (codeList) script += ",data=NULL";
        }
        script += stamp + " and property_id=" + id + " and state_flag=0";
    }
    script += "]]>";
    if (!value.empty()) {
        if (binary) script += "<DATA name=\"VALUE\" encoded=\"1\"><![CDATA[" + EncodeBase64(value) + "]]></DATA>";
        else script += "<DATA name=\"VALUE\">" + XmlEscapeText(value) + "</DATA>";
    }
    script += "</UPDATE>";
    return true;
}

namespace sync_script_detail {

std::string SyncDateText(TDateTime value) {
    return value == 0 ? std::string() : DateTimeToIsoStr(kDefDateTimeFormat, value);
}

// The elements of one script, with the stamp text at hand.
struct TScriptWriter {
    const TSyncScriptInput& in;
    std::string& out;
    std::string time;

    void Field(std::string_view field, std::string_view value, bool codeList = false, bool binary = false,
               bool endValue = false) {
        AppendUpdateElement(out, MappedProperty(in.Class, field), value, codeList, binary, endValue, false, time);
    }
    void Own(std::string_view value, bool note) { AppendUpdateElement(out, nullptr, value, false, note, false, true, time); }
    // Into the property when mapped, else into the name or the note.
    void FieldOrOwn(std::string_view field, std::string_view value, bool note) {
        if (!AppendUpdateElement(out, MappedProperty(in.Class, field), value, false, note, false, false, time))
            Own(value, note);
    }
    void HandlerRelation() {
        if (!in.NewObject || IsEmptyItemKey(in.UserKey)) return;
        out += "<SELECT name=\"SDB\"><![CDATA[select $SOL_ID as SDB, orel_id as SID from make_new_relation($RID," +
               std::to_string(in.UserKey.ID) + ",-24)]]></SELECT>";
    }

    void Contact(const TContactItem& c) {
        const auto* cls = dynamic_cast<const TClassContactDB*>(in.Class);
        if (cls && cls->IsCompany) {
            Field("CompanyName", c.CompanyName);
            Own(c.CompanyName, false);
        } else {
            Own(ContactObjectName(c), false);
            Field("LastName", c.LastName);
            Field("FirstName", c.FirstName);
            Field("Title", c.Title);
            Field("Suffix", c.Suffix);
            Field("GovernmentIDNumber", c.GovernmentIDNumber);
            Field("Birthday", SyncDateText(c.Birthday));
            Field("Gender", GenderToCode(c.Gender), true);
        }
        Field("Email1Address", c.Email1Address);
        Field("BusinessTelephoneNumber", c.BusinessTelephoneNumber);
        Field("BusinessFaxNumber", c.BusinessFaxNumber);
        Field("MobileTelephoneNumber", c.MobileTelephoneNumber);
        Field("MailingAddressStreet", c.MailingAddressStreet);
        Field("MailingAddressCity", c.MailingAddressCity);
        Field("MailingAddressPostalCode", c.MailingAddressPostalCode);
        Field("OrganizationalIDNumber", c.OrganizationalIDNumber);
        Field("Categories", c.Categories);
    }

    void Task(const TTaskItem& t) {
        FieldOrOwn("Subject", t.Subject, false);
        FieldOrOwn("Body", t.Body, true);
        Field("StartDate", SyncDateText(t.StartDate));
        Field("DueDate", SyncDateText(t.DueDate), false, false, true);
        Field("DateComplete", SyncDateText(t.DateCompleted));
        Field("Importance", ImportanceToCode(t.Importance), true);
        Field("Status", TaskStatusToCode(t.Status), true);
        Field("PercentComplete", std::to_string(t.PercentComplete));
        Field("Categories", t.Categories);
        HandlerRelation();
    }

    void Appointment(const TAppointmentItem& a) {
        FieldOrOwn("Subject", a.Subject, false);
        FieldOrOwn("Body", a.Body, true);
        Field("StartTime", SyncDateText(a.Start));
        Field("EndTime", SyncDateText(a.End), false, false, true);
        Field("Importance", ImportanceToCode(a.Importance), true);
        Field("BusyStatus", BusyStatusToCode(a.BusyStatus), true);
        Field("Location", a.Location);
        Field("Categories", a.Categories);
        HandlerRelation();
    }

    // Ties the mail to the object whose e-mail property holds the address:
    // fills an empty relation of the kind or makes one.
    void MailLink(const std::string& address, int relation) {
        const std::string rel = std::to_string(relation);
        out += "<SELECT name=\"ODB\"><![CDATA[select first 1 sol_id as ODB, object_id as OID "
               "from object_props_by_property($SOL_ID,-56,0) where upper(data)=upper(:ADDRESS)]]>"
               "<DATA name=\"ADDRESS\">" +
               XmlEscapeText(address) +
               "</DATA></SELECT>"
               "<IF expr=\"'$ODB'&lt;&gt;'NULL'\">"
               "<SELECT name=\"RODB\"><![CDATA[select first 1 $SOL_ID as RODB, orel_id as ROID from object_rels "
               "where object_id_from=$RID and relation_id=" +
               rel +
               " and object_id_to is null]]></SELECT>"
               "<IF expr=\"'$RODB'&lt;&gt;'NULL'\"><UPDATE><![CDATA[update object_rels set object_id_to=$OID "
               "where orel_id=$ROID]]></UPDATE></IF>"
               "<IF expr=\"'$RODB'='NULL'\"><SELECT name=\"SDB\"><![CDATA[select $SOL_ID as SDB, orel_id as SID "
               "from make_new_relation($RID,$OID," +
               rel + ")]]></SELECT></IF></IF>";
    }

    void Mail(const TMailItem& m) {
        FieldOrOwn("Subject", m.Subject, false);
        FieldOrOwn("Body", m.Body, true);
        Field("ReceivedTime", SyncDateText(m.ReceivedTime));
        Field("SentOn", SyncDateText(m.SentOn));
        Field("Importance", ImportanceToCode(m.Importance), true);
        Field("UnRead", UnReadToCode(m.UnRead));
        Field("Categories", m.Categories);
        if (in.Message) Field("Message", *in.Message, false, true);
        if (!in.NewObject) return;
        if (!m.SenderAddress.empty()) MailLink(m.SenderAddress, -50);
        for (const std::string& address : SplitCommaQuoted(m.RecipientAddresses))
            if (!address.empty()) MailLink(address, -51);
    }
};

std::string KeyOrTop(const TRPL_KEY& key) {
    if (!IsEmptyItemKey(key)) return KeyToStr(key, ',');
    return "$SOL_ID,NULL";
}

}  // namespace sync_script_detail

std::string BuildObjectScript(const TSyncScriptInput& in) {
    std::string out = "<?xml version=\"1.0\" encoding=\"" + XmlEncoding() + "\"?>\r\n<DBSETUP>";
    out += "<EXPRESSION name=\"SOL_ID\">" + std::to_string(in.SolId) + "</EXPRESSION>";
    out += "<EXPRESSION name=\"RESULT\">0</EXPRESSION>";
    if (in.NewObject)
        out += "<SELECT name=\"RID\"><![CDATA[select object_id as RID from make_new_object(" + sync_script_detail::KeyOrTop(in.ParentKey) +
               "," + KeyToStr(in.ClassKey, ',') + ",NULL,NULL)]]></SELECT>";
    else
        out += "<EXPRESSION name=\"RID\">" + std::to_string(in.ObjectKey.ID) + "</EXPRESSION>";
    sync_script_detail::TScriptWriter writer{in, out, DateTimeToIsoStr(kDefDateTimeFormat, in.Stamp)};
    std::visit(
        [&](const auto& item) {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, TContactItem>) writer.Contact(item);
            else if constexpr (std::is_same_v<T, TTaskItem>) writer.Task(item);
            else if constexpr (std::is_same_v<T, TAppointmentItem>) writer.Appointment(item);
            else if constexpr (std::is_same_v<T, TMailItem>) writer.Mail(item);
        },
        in.Item);
    out += "<IF expr=\"'$RID'&lt;&gt;'NULL'\"><EXPRESSION name=\"RESULT\">1</EXPRESSION></IF></DBSETUP>";
    return out;
}

std::string EncodeSyncScript(const std::string& utf8Script) {
    std::optional<std::string> bytes = Utf8ToCharsetWithCharRefs(utf8Script, XmlEncoding());
    return bytes ? *bytes : utf8Script;
}

}  // namespace kx
