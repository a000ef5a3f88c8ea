/*
 * Builds the SQL texts that find messages, attachments and contacts in the object database, and
 * reads object rows back from an XML dataset. Nothing is executed here. The settings supply the
 * classes, the property behind each slot and the folders; these become runs of "or(...)" terms
 * that WrapOrFilter turns into one "and(...)" condition. The queries share fixed aliases: o for
 * the object, op1 for its id property, op2 for a second property, and sp1 and sp2 for the user's
 * rights to those properties.
 */
#include "plugins/mailvault/core/sync_queries.h"

#include "common/xml/xml_rows.h"

namespace mailvault {
namespace {

constexpr size_t kIdSlot = 0, kRecipientSlot = 10, kAttachmentsSlot = 31;

std::string N(int32_t value) { return std::to_string(value); }

// An unmapped slot gives 0; the filter term stays in the query and then compares property_id with
// 0.
template <typename Slots>
int32_t SlotProperty(const Slots& mapping, size_t slot) {
    return mapping[slot] ? mapping[slot]->PropertyID : 0;
}

// The objects of the solution whose property op1 holds value, readable and
// not deleted; the caller adds the filter terms and further joins.
std::string ObjectsByValue(std::string_view value, std::string_view moreJoins, std::string_view moreWhere) {
    // A property without a row in security_properties counts as readable, which is what
    // coalesce(..., 1) does. The left join to o acts as an inner one, because the conditions on o
    // fail for null. moreJoins lands before the where and moreWhere after it, so moreWhere has to
    // begin with a space and "and".
    return " from object_props op1 left join security_properties sp1 on sp1.user_name=user and "
           "sp1.property_id=op1.property_id left join objects_by_key(" +
           N(kMailvaultSolutionID) + ", op1.object_id) o on 1=1" + std::string(moreJoins) +
           " where op1.data=" + SqlQuoted(value) +
           " and op1.state_flag=0 and coalesce(sp1.r_select,1)=1 and o.state_flag=0 and o.r_select=1" +
           std::string(moreWhere);
}

// ReadObjectRows looks the columns up by these names, so a renamed column has to change there too.
constexpr const char* kObjectColumns = "select o.SOL_ID, o.OBJECT_ID, o.CSOL_ID, o.CLASS_ID, o.NAME";

template <typename List>
std::string LocationTerms(const List& locations) {
    std::string run;
    for (const auto& l : locations) run += "or(o.sol_id=" + N(l->SolID) + " and o.parent_id=" + N(l->ObjectID) + ")";
    return WrapOrFilter(run);
}

template <typename Class>
std::string AttachmentTerm(const Class& c) {
    return "or(op1.property_id=" + N(SlotProperty(c.Slots, kIdSlot)) +
           " and op2.property_id=" + N(SlotProperty(c.Slots, kAttachmentsSlot)) + ")";
}

// Incoming types are searched first; null means the key is in neither list.
const TClassMessage* MessageClassOf(const TKX_SettingMailvault& settings, const TRecordKey& key) {
    if (const TClassMessage* c = settings.FindMessageInType(key.SolID, key.ID)) return c;
    return settings.FindMessageOutType(key.SolID, key.ID);
}

}  // namespace

// Quotes inside are doubled, so O'Neil becomes 'O''Neil'. Texts put into a query have to go
// through here; the numbers go through N.
std::string SqlQuoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// The run must start with "or", whose two letters are cut off: or(a)or(b) becomes and((a)or(b)).
// The outer brackets matter, because "and" binds tighter than "or" and the second term would
// otherwise bypass the conditions before it. An empty run adds no condition.
std::string WrapOrFilter(const std::string& run) {
    if (run.empty()) return {};
    return "and(" + run.substr(2) + ")";
}

std::string FindMessageObjectSql(const TKX_SettingMailvault& settings, std::string_view dmID) {
    std::string run;
    const auto add = [&run](const TClassMessage& c) {
        // The id property is tied to its class, so the same value held in another property of the
        // object does not match.
        run += "or(o.sol_id=" + N(c.SolID) + " and o.class_id=" + N(c.ClassID) +
               " and op1.property_id=" + N(SlotProperty(c.Slots, kIdSlot)) + ")";
    };
    for (const auto& c : settings.MessageInTypes) add(*c);
    for (const auto& c : settings.MessageOutTypes) add(*c);
    return kObjectColumns + ObjectsByValue(dmID, "", " " + WrapOrFilter(run));
}

// A message with an object key is read straight from that object; one without is looked up by its
// message id through op1, with the attachments joined as op2. Both queries return the same five
// columns in the same order. For a stored message of an unknown class the result is an empty text,
// which the caller has to check before running it.
std::string StoredAttachmentsSql(const TKX_SettingMailvault& settings, const TVXMessage& message) {
    const TClassMessage* cls = MessageClassOf(settings, message.ClassKey);
    const bool stored = message.ObjectKey.SolID != 0 || message.ObjectKey.ID != 0;
    if (stored) {
        if (!cls) return {};
        return "select property_id,data,data_to,extension,data_binary from object_props_for_object(" +
               N(message.ObjectKey.SolID) + ", " + N(message.ObjectKey.ID) +
               ", 0) where property_id=" + N(SlotProperty(cls->Slots, kAttachmentsSlot)) + " and r_select=1";
    }
    std::string run;
    // With a known class one term is enough; otherwise the configured incoming and outgoing
    // classes are all tried.
    if (cls) {
        run = AttachmentTerm(*cls);
    } else {
        for (const auto& c : settings.MessageInTypes) run += AttachmentTerm(*c);
        for (const auto& c : settings.MessageOutTypes) run += AttachmentTerm(*c);
    }
    return "select op2.PROPERTY_ID, op2.DATA, op2.DATA_TO, op2.EXTENSION, op2.DATA_BINARY" +
           ObjectsByValue(message.dmID(),
                          " left join object_props op2 on op2.object_id=op1.object_id left join security_properties "
                          "sp2 on sp2.user_name=user and sp2.property_id=op2.property_id",
                          " and op2.state_flag=0 and coalesce(sp2.r_select,1)=1 " + WrapOrFilter(run));
}

std::string OutgoingListSql(const TKX_SettingMailvault& settings, const TDBMailvault* account) {
    std::string classes;
    for (const auto& c : settings.MessageOutTypes)
        classes += "or(c.sol_id=" + N(c->SolID) + " and c.class_id=" + N(c->ClassID) +
                   " and op1.property_id=" + N(SlotProperty(c->Slots, kIdSlot)) +
                   " and op2.property_id=" + N(SlotProperty(c->Slots, kRecipientSlot)) + ")";
    std::string accountTerm;
    if (account) {
        const std::string id = N(account->ObjectKey.ID);
        // The relation counts in either direction. Without an account this term stays empty and
        // messages of every account are listed.
        accountTerm = " and exists(select 1 from object_rels where ((object_id_from=o.object_id and object_id_to=" + id +
                      ")or(object_id_to=o.object_id and object_id_from=" + id + ")) and relation_id=" +
                      N(kMessageAccountRelation) + ") ";
    }
    // Lists messages that have a recipient but no message id yet, the least recently updated
    // first. The id property must exist as a row with null data: for an object without that row
    // op1.state_flag is null too, and the object drops out.
    return "select o.SOL_ID, o.OBJECT_ID, o.CSOL_ID, o.CLASS_ID, o.NAME from classes c left join "
           "objects_by_class(c.sol_id,c.class_id,0) o on 1=1 left join object_props op1 on "
           "op1.object_id=o.object_id left join security_properties sp1 on sp1.user_name=user and "
           "sp1.property_id=op1.property_id left join object_props op2 on op2.object_id=o.object_id left join "
           "security_properties sp2 on sp2.user_name=user and sp2.property_id=op2.property_id where o.sol_id=" +
           N(kMailvaultSolutionID) +
           " and o.state_flag=0 and o.r_select=1 and op1.data is null and op1.state_flag=0 and "
           "coalesce(sp1.r_select,1)=1 and op2.data is not null and op2.state_flag=0 and coalesce(sp2.r_select,1)=1 " +
           WrapOrFilter(classes) + " /*PROP and CLASS*/ " + LocationTerms(settings.OutboxLocations) + " /*PARENT*/ " +
           accountTerm + " /* MAILVAULT */order by o.last_update";
}

// Here property_id is the last column, while StoredAttachmentsSql has it first, so code that reads
// by position cannot serve both.
std::string MessagePropertiesSql(int32_t objectID) {
    return "select data,data_to,extension,data_binary,property_id from object_props_for_object(" +
           N(kMailvaultSolutionID) + ", " + N(objectID) + ", 0) where r_select=1";
}

// Selects contacts whose id property is present but still null, by the same test as in
// OutgoingListSql and without a second property.
std::string ContactListSql(const TKX_SettingMailvault& settings) {
    std::string classes;
    for (const auto& c : settings.ContactTypes)
        classes += "or(c.sol_id=" + N(c->SolID) + " and c.class_id=" + N(c->ClassID) +
                   " and op1.property_id=" + N(SlotProperty(c->Slots, kIdSlot)) + ")";
    return "select o.SOL_ID, o.OBJECT_ID, o.CSOL_ID, o.CLASS_ID, o.NAME from classes c left join "
           "objects_by_class(c.sol_id,c.class_id,0) o on 1=1 left join object_props op1 on "
           "op1.object_id=o.object_id left join security_properties sp1 on sp1.user_name=user and "
           "sp1.property_id=op1.property_id where o.sol_id=" +
           N(kMailvaultSolutionID) +
           " and o.state_flag=0 and o.r_select=1 and op1.data is null and op1.state_flag=0 and "
           "coalesce(sp1.r_select,1)=1 " +
           WrapOrFilter(classes) + " /*CLASS*/ " + LocationTerms(settings.ContactLocations) + " /*PARENT*/";
}

std::string ContactPropertiesSql(int32_t objectID) {
    // object_props_by_key is keyed by a property row's id: the object's rows
    // come from object_props_for_object.
    return "select data,data_to,extension,data_binary,property_id from object_props_for_object(" +
           N(kMailvaultSolutionID) + ", " + N(objectID) + ", 0) where state_flag=0 and r_select=1";
}

// The reverse of ContactListSql: finds the contacts in the configured folders that already carry
// this id.
std::string NewContactKeySql(const TKX_SettingMailvault& settings, std::string_view dbID) {
    std::string classes;
    for (const auto& c : settings.ContactTypes)
        classes += "or(op1.property_id=" + N(SlotProperty(c->Slots, kIdSlot)) + " and o.sol_id=" + N(c->SolID) +
                   " and o.class_id=" + N(c->ClassID) + ")";
    return kObjectColumns +
           ObjectsByValue(dbID, "", " " + WrapOrFilter(classes) + " " + LocationTerms(settings.ContactLocations));
}

bool ReadObjectRows(std::string_view dataset, std::vector<TObjectRow>& rows) {
    // Cleared before the checks, so a failed read does not leave rows of an earlier query behind.
    rows.clear();
    if (dataset.empty()) return false;
    kx::XmlDocument doc;
    try {
        doc = kx::XmlDocument::LoadMemory(dataset);
    } catch (const std::exception&) {
        return false;
    }
    if (!doc.root()) return false;
    for (const kx::XmlNode& r : doc.root().children("R"))
        rows.push_back({{kx::GetChildNodeInt(r, "SOL_ID"), kx::GetChildNodeInt(r, "OBJECT_ID")},
                        {kx::GetChildNodeInt(r, "CSOL_ID"), kx::GetChildNodeInt(r, "CLASS_ID")},
                        kx::GetChildNodeText(r, "NAME")});
    // True with no rows means the query ran and found nothing; false means there was no readable
    // dataset.
    return true;
}

}  // namespace mailvault
