/*
 * Answers the mailbox operations from an XML document held in memory. Load has to succeed first;
 * until then the operations leave their output alone, except that MarkMessageAsDownloaded sets an
 * error status. The lookups walk the Contact or Message elements, and field tables copy the
 * children of a hit into the caller's record, with lists allocated and strings held through the
 * output context. Marking and creating messages alter the same document, so later calls see the
 * change until the next Load replaces it. An unknown ID is not reported as an error: the status is
 * still "0000" and the data part stays as it was.
 */
#include "vx/vx_offline.h"

#include <charconv>
#include <filesystem>

#include "common/files/folders.h"
#include "vx/vx_fields.h"

namespace vx {

// One table entry: the element name, the kind and the member's offset. The optional rest is, in
// this order, the flags, the table of a nested record and the element name of a list item, which
// is why entries with a nested table write an explicit 0 for the flags.
#define VX_F(rec, member, wire, kind, ...) TFieldDef{wire, TFieldKind::kind, offsetof(rec, member), __VA_ARGS__}

namespace {

// The store keeps a message's parts flat among its children.
const TFieldDef kStoreEnvelopeFields[] = {
    VX_F(TVXReturnedMessageEnvelope, dmDm, "", Inline, 0, &kEnvelopeDef),
    VX_F(TVXReturnedMessageEnvelope, dmDeliveryTime, "dmDeliveryTime", DateTime),
    VX_F(TVXReturnedMessageEnvelope, dmAcceptanceTime, "dmAcceptanceTime", DateTime),
    VX_F(TVXReturnedMessageEnvelope, dmMessageStatus, "dmMessageStatus", Int64),
    VX_F(TVXReturnedMessageEnvelope, dmAttachmentSize, "dmAttachmentSize", Int64),
};
// Inline with an empty name means that the envelope has no element of its own: its fields are
// looked for directly below Message. The hash and timestamp have no entry, so reading from the
// store does not fill them.
const TRecordDef kStoreEnvelopeDef = MakeRecordDef(kStoreEnvelopeFields, sizeof(TVXReturnedMessageEnvelope));

// Only the envelope is flat here; the events still sit in a dmEvents element with one dmEvent for
// each.
const TFieldDef kStoreDeliveryFields[] = {
    VX_F(TVXDelivery, dmDm, "", Inline, 0, &kEnvelopeDef),
    VX_F(TVXDelivery, dmDeliveryTime, "dmDeliveryTime", DateTime),
    VX_F(TVXDelivery, dmAcceptanceTime, "dmAcceptanceTime", DateTime),
    VX_F(TVXDelivery, dmMessageStatus, "dmMessageStatus", Int64),
    VX_F(TVXDelivery, dmEvents, "dmEvents", Array16, 0, &kEventDef, "dmEvent"),
};
const TRecordDef kStoreDeliveryDef = MakeRecordDef(kStoreDeliveryFields, sizeof(TVXDelivery));

const TFieldDef kStoreMessageFields[] = {
    VX_F(TVXReturnMessage, dmDm, "", Inline, 0, &kDmMessageDef),
    VX_F(TVXReturnMessage, dmDeliveryTime, "dmDeliveryTime", DateTime),
    VX_F(TVXReturnMessage, dmAcceptanceTime, "dmAcceptanceTime", DateTime),
    VX_F(TVXReturnMessage, dmMessageStatus, "dmMessageStatus", Int64),
    VX_F(TVXReturnMessage, dmAttachmentSize, "dmAttachmentSize", Int64),
};
const TRecordDef kStoreMessageDef = MakeRecordDef(kStoreMessageFields, sizeof(TVXReturnMessage));

// The envelope table is applied from the offset of dmId onwards. The members of TVXRecord from
// dmId on therefore have to be laid out as that table expects; moving or inserting one there would
// put values into the wrong members.
const TFieldDef kStoreRecordFields[] = {
    VX_F(TVXRecord, dmId, "", Inline, 0, &kEnvelopeDef),
    VX_F(TVXRecord, dmMessageStatus, "dmMessageStatus", Int64),
    VX_F(TVXRecord, dmAttachmentSize, "dmAttachmentSize", Int64),
    VX_F(TVXRecord, dmDeliveryTime, "dmDeliveryTime", DateTime),
    VX_F(TVXRecord, dmAcceptanceTime, "dmAcceptanceTime", DateTime),
};
const TRecordDef kStoreRecordDef = MakeRecordDef(kStoreRecordFields, sizeof(TVXRecord));

// A new sent message as the store keeps it: the envelope among its children.
const TFieldDef kStoreCreateFields[] = {
    VX_F(TVXMessageCreateInput, dmEnvelope, "", Inline, 0, &kMessageEnvelopeSubDef),
    VX_F(TVXMessageCreateInput, dmFiles, "dmFiles", Array16, 0, &kFileDef, "dmFile"),
};
// Used for writing only, in CreateMessage. It keeps the flat form that the reading tables expect,
// so a created message can be read back like one from the file.
const TRecordDef kStoreCreateDef = MakeRecordDef(kStoreCreateFields, sizeof(TVXMessageCreateInput));

TReadContext StoreReader(const TOutputContext& c) { return TReadContext{c, ""}; }

// A missing child and an empty one both give an empty string; present tells them apart. Callers
// compare the text first and test present after it in the same condition, which works because &&
// and || evaluate the left side first.
std::string ChildText(const kx::XmlNode& element, const char* name, bool& present) {
    kx::XmlNode child = FindChild(element, name, "");
    present = static_cast<bool>(child);
    return present ? child.text() : std::string();
}

// The criterion occurs in the text; letters a to z compare without case.
bool ContainsNoCase(const std::string& text, const std::string& criterion) {
    auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
    if (criterion.size() > text.size())
        return false;
    // Tries each start position that leaves room for the whole criterion. "OVA" in "Novak" fails
    // at position 0 and matches at 1. An empty criterion matches at once.
    for (size_t i = 0; i + criterion.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < criterion.size() && lower(text[i + k]) == lower(criterion[k]))
            ++k;
        if (k == criterion.size())
            return true;
    }
    return false;
}

// Rejects a contact only if the criterion is filled in, the contact has the child and the text
// does not contain it. A contact without the child passes.
bool PassesCriterion(const kx::XmlNode& contact, const char* name, const char16_t* criterion) {
    std::string want = FromWide(criterion);
    if (want.empty())
        return true;
    bool present = false;
    std::string text = ChildText(contact, name, present);
    return !present || ContainsNoCase(text, want);
}

void SetStatus(TVXStatus& status, const TOutputContext& c, const char* code) {
    status.dmStatusCode = c.strings->Hold(code);
}

// The store holds no signed forms, so a found message gives a null signature of length 0.
void SetEmptySignature(uint8_t*& signature, int32_t& length) {
    signature = nullptr;
    length = 0;
}

}  // namespace

std::string OfflineStoreFileName() { return kx::GetAppRootFolder() + "PlugIns/Data/Mailvault.xml"; }

int32_t TOfflineStore::Load(const std::string& fileName) {
    std::error_code ec;
    // With the error_code overload a file system error does not throw but counts as a missing
    // file. A store loaded earlier then stays in use, with its changes.
    if (!std::filesystem::is_regular_file(fileName, ec))
        return 2;
    try {
        doc_ = kx::XmlDocument::LoadFile(fileName);
    } catch (const kx::EXmlError&) {
        doc_ = kx::XmlDocument();
    }
    // Set for a malformed file too: the operations then answer from an empty document, which gives
    // no hits but the status "0000".
    loaded_ = true;
    return 0;
}

// Gives the first match in document order, or an empty node. Any applies no test to the inout
// attribute, so it also accepts a message that lacks it.
kx::XmlNode TOfflineStore::FindMessage(const char16_t* id, TDirection direction) const {
    if (!doc_.root())
        return {};
    std::string want = FromWide(id);
    for (const kx::XmlNode& m : doc_.select("//Messages/Message")) {
        std::string inout = m.attr("inout");
        if ((direction == TDirection::In && inout != "in") || (direction == TDirection::Out && inout != "out"))
            continue;
        bool present = false;
        // Without the test of present, an empty ID would match a message that has no dmID child.
        if (ChildText(m, "dmID", present) == want && present)
            return m;
    }
    return {};
}

// A box ID decides alone: the type and name criteria are then ignored. Without one, a contact has
// to satisfy the type and all three name criteria together.
void TOfflineStore::FindMailvault(const TVXFindDBInput* in, TVXFindDBOutput* o, const TOutputContext& c) {
    if (!loaded_)
        return;
    const TVXOwnerInfo& want = in->dbOwnerInfo;
    std::vector<kx::XmlNode> contacts = doc_.root() ? doc_.select("//Contacts/Contact") : std::vector<kx::XmlNode>();
    std::string boxId = FromWide(want.dbId);
    std::vector<kx::XmlNode> hits;
    if (!boxId.empty()) {
        for (const kx::XmlNode& contact : contacts) {
            bool present = false;
            if (ChildText(contact, "dbID", present) == boxId && present)
                hits.push_back(contact);
        }
    } else {
        // Only the four main types have a name in the store; any other type
        // puts no condition on the contacts.
        const char* typeName = nullptr;
        if (want.dbType == vxFO || want.dbType == vxPFO || want.dbType == vxPO || want.dbType == vxOVM)
            typeName = DbTypeName(want.dbType);
        for (const kx::XmlNode& contact : contacts) {
            bool present = false;
            // Stricter than the name criteria: a contact without dbType gives an empty text and is
            // dropped as soon as a type is wanted.
            if (typeName != nullptr && ChildText(contact, "dbType", present) != typeName)
                continue;
            if (PassesCriterion(contact, "firmName", want.firmName) &&
                PassesCriterion(contact, "pnFirstName", want.pnFirstName) &&
                PassesCriterion(contact, "pnLastName", want.pnLastName))
                hits.push_back(contact);
        }
    }
    TReadContext r = StoreReader(c);
    // No hits is a regular result: an empty list with the status "0000".
    if (hits.empty()) {
        o->dbResults = nullptr;
        o->dbResultsLen = 0;
    } else if (!boxId.empty()) {
        // One owner; a later contact of the same box overwrites an earlier one.
        void* block = nullptr;
        c.AllocateList(&block, 1, sizeof(TVXOwnerInfo));
        o->dbResults = static_cast<TVXOwnerInfo*>(block);
        o->dbResultsLen = 1;
        for (const kx::XmlNode& contact : hits)
            ReadRecord(contact, kOwnerInfoDef, o->dbResults, r);
    } else {
        void* block = nullptr;
        c.AllocateList(&block, hits.size(), sizeof(TVXOwnerInfo));
        o->dbResults = static_cast<TVXOwnerInfo*>(block);
        o->dbResultsLen = static_cast<uint16_t>(hits.size());
        for (size_t i = 0; i < hits.size(); ++i)
            ReadRecord(hits[i], kOwnerInfoDef, &o->dbResults[i], r);
    }
    o->dbStatus.dbStatusCode = c.strings->Hold("0000");
}

// Reports the state of the first contact with this box ID. If no contact matches, or the match has
// no dbState, the caller's dbState is not touched, though the status is still "0000".
void TOfflineStore::CheckMailvault(const TVXCheckDBInput* in, TVXCheckDBOutput* o, const TOutputContext& c) {
    if (!loaded_)
        return;
    std::string boxId = FromWide(in->dbId);
    if (doc_.root()) {
        for (const kx::XmlNode& contact : doc_.select("//Contacts/Contact")) {
            bool present = false;
            if (ChildText(contact, "dbID", present) != boxId || !present)
                continue;
            std::string state = ChildText(contact, "dbState", present);
            if (present) {
                int64_t v = 0;
                auto [p, ec] = std::from_chars(state.data(), state.data() + state.size(), v);
                // The whole text has to be a number, otherwise the state is 1. "3" gives 3, while
                // "3x", " 3" and an empty element give 1, since from_chars skips no blanks.
                o->dbState = (ec == std::errc() && p == state.data() + state.size()) ? v : 1;
            }
            // Later contacts with the same ID are not looked at, whereas FindMailvault merges
            // them.
            break;
        }
    }
    o->dbStatus.dbStatusCode = c.strings->Hold("0000");
}

// A known message in either direction gets the algorithm name with an empty hash value; for an
// unknown ID dmHash is left alone.
void TOfflineStore::VerifyMessage(const char16_t* id, TVXVerifyMessageOutput* o, const TOutputContext& c) {
    if (!loaded_)
        return;
    if (FindMessage(id, TDirection::Any)) {
        o->dmHash.algorithm = c.strings->Hold("SHA-1");
        o->dmHash.text = nullptr;
        o->dmHash.textLen = 0;
    }
    SetStatus(o->dmStatus, c, "0000");
}

void TOfflineStore::MessageEnvelopeDownload(const char16_t* id, TVXMessEnvelDownOutput* o, const TOutputContext& c) {
    if (!loaded_)
        return;
    // Looks among received messages only; the ID of a sent one counts as unknown.
    if (kx::XmlNode m = FindMessage(id, TDirection::In))
        ReadRecord(m, kStoreEnvelopeDef, &o->dmReturnedMessageEnvelope, StoreReader(c));
    SetStatus(o->dmStatus, c, "0000");
}

void TOfflineStore::MarkMessageAsDownloaded(const char16_t* id, TVXMarkMessOutput* o, const TOutputContext& c) {
    // Set ahead of the check, so a store that is not loaded answers "0012" here, where the other
    // operations leave the status unset. Once loaded, the last line replaces it with "0000",
    // whether or not the message was found.
    SetStatus(o->dmStatus, c, "0012");
    if (!loaded_)
        return;
    if (kx::XmlNode m = FindMessage(id, TDirection::In)) {
        // Replaces the text of an existing status element rather than adding a second one. The
        // lists and downloads read this element, so they give 7 from now on.
        kx::XmlNode status = FindChild(m, "dmMessageStatus", "");
        if (status)
            status.setText("7");
        else
            m.appendChild("dmMessageStatus", "7");
    }
    SetStatus(o->dmStatus, c, "0000");
}

void TOfflineStore::GetDeliveryInfo(const char16_t* id, TVXDeliveryMessageOutput* o, const TOutputContext& c) {
    if (!loaded_)
        return;
    // Delivery data is available for sent and received messages alike, unlike the downloads, which
    // are tied to one direction.
    if (kx::XmlNode m = FindMessage(id, TDirection::Any))
        ReadRecord(m, kStoreDeliveryDef, &o->dmDelivery, StoreReader(c));
    SetStatus(o->dmStatus, c, "0000");
}

void TOfflineStore::GetSignedDeliveryInfo(const char16_t* id, TVXSignDelivMessOutput* o, const TOutputContext& c) {
    if (!loaded_)
        return;
    if (FindMessage(id, TDirection::Any))
        SetEmptySignature(o->dmSignature, o->dmSignatureLen);
    SetStatus(o->dmStatus, c, "0000");
}

// Collects the messages first, because the list has to be allocated with its final size, and then
// fills the records in document order. The callers check loaded_ beforehand.
void TOfflineStore::ListMessages(TDirection direction, TVXListOfMessOutput* o, const TOutputContext& c) const {
    std::vector<kx::XmlNode> hits;
    if (doc_.root()) {
        const char* inout = direction == TDirection::In ? "in" : "out";
        for (const kx::XmlNode& m : doc_.select("//Messages/Message"))
            if (m.attr("inout") == inout)
                hits.push_back(m);
    }
    o->dmRecords = nullptr;
    o->dmRecordsLen = 0;
    if (!hits.empty()) {
        void* block = nullptr;
        c.AllocateList(&block, hits.size(), sizeof(TVXRecord));
        o->dmRecords = static_cast<TVXRecord*>(block);
        o->dmRecordsLen = static_cast<uint16_t>(hits.size());
        for (size_t i = 0; i < hits.size(); ++i) {
            // The ordinal is the position in this list, counted from 0: the third hit gets 2. It
            // does not come from the file and can change when messages are added.
            o->dmRecords[i].dmOrdinal = static_cast<int64_t>(i);
            ReadRecord(hits[i], kStoreRecordDef, &o->dmRecords[i], StoreReader(c));
        }
    }
    SetStatus(o->dmStatus, c, "0000");
}

// The input is not consulted: period, status filter, offset and limit have no effect, and the list
// holds all sent messages.
void TOfflineStore::GetListOfSentMessages(const TVXListOfSentInput*, TVXListOfMessOutput* o,
                                          const TOutputContext& c) {
    if (loaded_)
        ListMessages(TDirection::Out, o, c);
}

void TOfflineStore::GetListOfReceivedMessages(const TVXListOfReceivedInput*, TVXListOfMessOutput* o,
                                              const TOutputContext& c) {
    if (loaded_)
        ListMessages(TDirection::In, o, c);
}

// Only acknowledges the call: the ID is not looked up and the document does not change.
void TOfflineStore::ConfirmDelivery(const char16_t*, TVXConfirmDeliveryOutput* o, const TOutputContext& c) {
    if (loaded_)
        SetStatus(o->dmStatus, c, "0000");
}

// Appends the new message to the document as a sent one, so that GetListOfSentMessages and
// FindMessage give it from then on.
void TOfflineStore::CreateMessage(const TVXMessageCreateInput* in, TVXMessageCreateOutput* o,
                                  const TOutputContext& c) {
    if (!loaded_)
        return;
    kx::XmlNode messages = doc_.root() ? doc_.selectOne("//Messages") : kx::XmlNode();
    // The lastDmID attribute is the source of new IDs. Without it nothing is added and dmId is not
    // set, yet the status is "0000".
    if (messages && messages.hasAttr("lastDmID")) {
        std::string last = messages.attr("lastDmID");
        int64_t n = 0;
        auto [p, ec] = std::from_chars(last.data(), last.data() + last.size(), n);
        // Text that is not wholly a number counts as 0: "41" leads to the new ID 42, "41a" to 1.
        if (ec != std::errc() || p != last.data() + last.size())
            n = 0;
        std::string id = std::to_string(n + 1);
        // The counter is stored back at once, so the next message gets the following number.
        messages.setAttr("lastDmID", id);
        kx::XmlNode m = messages.appendChild("Message");
        m.setAttr("inout", "out");
        m.appendChild("dmID", id);
        // Writes the envelope fields and dmFiles into the same element, beside the dmID just
        // added.
        WriteRecord(m, kStoreCreateDef, in, TWriteContext{});
        o->dmId = c.strings->Hold(id);
    }
    SetStatus(o->dmStatus, c, "0000");
}

void TOfflineStore::CreateMultipleMessage(const TVXMultipleMessageCreateInput*, TVXMultipleMessageCreateOutput*,
                                          const TOutputContext&) {
    // The store sends no multiple messages: the output stays as the caller set it.
}

// Reads the message with its files from the received ones. The status element is not changed by
// this; that is left to MarkMessageAsDownloaded.
void TOfflineStore::MessageDownload(const char16_t* id, TVXMessDownOutput* o, const TOutputContext& c) {
    if (!loaded_)
        return;
    if (kx::XmlNode m = FindMessage(id, TDirection::In))
        ReadRecord(m, kStoreMessageDef, &o->dmReturnedMessage, StoreReader(c));
    SetStatus(o->dmStatus, c, "0000");
}

void TOfflineStore::SignedMessageDownload(const char16_t* id, TVXSignedMessDownOutput* o, const TOutputContext& c) {
    if (!loaded_)
        return;
    if (FindMessage(id, TDirection::In))
        SetEmptySignature(o->dmSignature, o->dmSignatureLen);
    SetStatus(o->dmStatus, c, "0000");
}

// The counterpart of SignedMessageDownload for sent messages; the two differ only in the direction
// searched.
void TOfflineStore::SignedSentMessageDownload(const char16_t* id, TVXSignedMessDownOutput* o,
                                              const TOutputContext& c) {
    if (!loaded_)
        return;
    if (FindMessage(id, TDirection::Out))
        SetEmptySignature(o->dmSignature, o->dmSignatureLen);
    SetStatus(o->dmStatus, c, "0000");
}

#undef VX_F

}  // namespace vx
