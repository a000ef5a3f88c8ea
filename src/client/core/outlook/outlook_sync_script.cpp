#include "client/core/outlook/outlook_sync_script.h"

#include "client/core/records/record_keys.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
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

namespace sync_script_detail {

std::string SyncDateText(TDateTime value) {
    return value == 0 ? std::string() : DateTimeToIsoStr(kDefDateTimeFormat, value);
}

// A value element: NULL for an empty value, the bytes in Base64 for binary.
std::string ValueElement(const char* name, std::string_view value, bool binary = false) {
    if (value.empty()) return std::string("<") + name + " null=\"1\"/>";
    if (binary) return std::string("<") + name + " encoded=\"1\">" + EncodeBase64(value) + "</" + name + ">";
    return std::string("<") + name + ">" + XmlEscapeText(value) + "</" + name + ">";
}

// The writes of one item, with the stamp text and the object at hand: the
// new object's variable or the existing object's id.
struct TScriptWriter {
    const TSyncScriptInput& in;
    std::string& out;
    std::string time;
    std::string object;

    std::string Stamp() const { return "<LAST_UPDATE>" + time + "</LAST_UPDATE>"; }
    // Into the property's value: the end of a range and a code list's code
    // go to DATA_TO (a code list's DATA is then the code's text), binary
    // values to DATA_BINARY. False without a mapped property.
    bool Field(std::string_view field, std::string_view value, bool codeList = false, bool binary = false,
               bool endValue = false) {
        const TPropertyDB* property = MappedProperty(in.Class, field);
        if (!property || property->PropertyID == 0) return false;
        out += "<SET_VALUE object=\"" + object + "\" property=\"" + std::to_string(property->PropertyID) + "\"";
        if (codeList && !binary && !endValue) out += " codeList=\"1\"";
        out += ">";
        out += ValueElement(binary ? "DATA_BINARY" : (endValue || codeList) ? "DATA_TO" : "DATA", value, binary);
        out += Stamp() + "</SET_VALUE>";
        return true;
    }
    void Own(std::string_view value, bool note) {
        out += "<SET_OBJECT object=\"" + object + "\">" + ValueElement(note ? "NOTE" : "NAME", value) + Stamp() +
               "</SET_OBJECT>";
    }
    // Into the property when mapped, else into the name or the note.
    void FieldOrOwn(std::string_view field, std::string_view value, bool note) {
        if (!Field(field, value, false, note)) Own(value, note);
    }
    void HandlerRelation() {
        if (!in.NewObject || IsEmptyItemKey(in.UserKey)) return;
        out += "<LINK from=\"" + object + "\" to=\"" + std::to_string(in.UserKey.ID) + "\" relation=\"-24\"/>";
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
    // fills an empty link of the relation or makes one.
    void MailLink(const std::string& address, int relation) {
        out += "<FIND_OBJECT var=\"ODB\" property=\"-56\">" + XmlEscapeText(address) + "</FIND_OBJECT>";
        out += "<LINK if=\"$ODB\" from=\"" + object + "\" to=\"$ODB\" relation=\"" + std::to_string(relation) +
               "\" fill=\"1\"/>";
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

}  // namespace sync_script_detail

std::string BuildObjectScript(const TSyncScriptInput& in) {
    std::string out = "<?xml version=\"1.0\" encoding=\"" + XmlEncoding() + "\"?>\r\n<OBJECT_WRITES sol=\"" +
                      std::to_string(in.SolId) + "\">";
    std::string object = std::to_string(in.ObjectKey.ID);
    if (in.NewObject) {
        // Without a location the object goes to the solution's top level.
        object = "$RID";
        out += "<NEW_OBJECT var=\"RID\" parent=\"" + (IsEmptyItemKey(in.ParentKey) ? std::string() : std::to_string(in.ParentKey.ID)) +
               "\" class=\"" + KeyToStr(in.ClassKey, ',') + "\"/>";
    }
    sync_script_detail::TScriptWriter writer{in, out, DateTimeToIsoStr(kDefDateTimeFormat, in.Stamp), object};
    std::visit(
        [&](const auto& item) {
            using T = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<T, TContactItem>) writer.Contact(item);
            else if constexpr (std::is_same_v<T, TTaskItem>) writer.Task(item);
            else if constexpr (std::is_same_v<T, TAppointmentItem>) writer.Appointment(item);
            else if constexpr (std::is_same_v<T, TMailItem>) writer.Mail(item);
        },
        in.Item);
    out += "</OBJECT_WRITES>";
    return out;
}

std::pair<std::string, std::string> SyncWritesReply(const std::string& event, const std::string& text, int solId) {
    if (SameTextAscii(event, "objectsWritten")) {
        const std::string rid = ParamValue(ParseParamsText(text), "RID");
        return {"sqlTxtDone", "1," + std::to_string(solId) + "," + (rid.empty() ? std::string("0") : rid)};
    }
    if (SameTextAscii(event, "commandFail")) return {"sqlTxtFailed", text};
    return {event, text};
}

std::string EncodeSyncScript(const std::string& utf8Script) {
    std::optional<std::string> bytes = Utf8ToCharsetWithCharRefs(utf8Script, XmlEncoding());
    return bytes ? *bytes : utf8Script;
}

}  // namespace kx
