// The tables of the operations' input and output records.
#include "vx/vx_operations.h"

namespace vx {

// The offset is taken from the member's name, so reordering a struct is followed on the next
// build. The kind is not checked against the member's type, however: changing a member's type
// means changing its entry here as well, or the wrong bytes are read or written.
#define VX_F(rec, member, wire, kind, ...) TFieldDef{wire, TFieldKind::kind, offsetof(rec, member), __VA_ARGS__}

namespace {

// The message parts of the returned records, as the service nests them.
const TFieldDef kReturnedEnvelopeFields[] = {
    VX_F(TVXReturnedMessageEnvelope, dmDm, "dmDm", Record, 0, &kEnvelopeDef),
    VX_F(TVXReturnedMessageEnvelope, dmHash, "dmHash", Record, 0, &kHashDef),
    VX_F(TVXReturnedMessageEnvelope, dmQTimestamp, "dmQTimestamp", Bytes16),
    VX_F(TVXReturnedMessageEnvelope, dmDeliveryTime, "dmDeliveryTime", DateTime),
    VX_F(TVXReturnedMessageEnvelope, dmAcceptanceTime, "dmAcceptanceTime", DateTime),
    VX_F(TVXReturnedMessageEnvelope, dmMessageStatus, "dmMessageStatus", Int64),
    VX_F(TVXReturnedMessageEnvelope, dmAttachmentSize, "dmAttachmentSize", Int64),
    VX_F(TVXReturnedMessageEnvelope, dmType, "dmType", Text, kFieldAttr),
};
// The nested form of the record that the offline store describes with a flat table of its own. The
// envelope has its own dmDm element here, and hash, timestamp and dmType are covered too. A new
// member of TVXReturnedMessageEnvelope may need an entry in both tables.
const TRecordDef kReturnedEnvelopeDef = MakeRecordDef(kReturnedEnvelopeFields, sizeof(TVXReturnedMessageEnvelope));

const TFieldDef kDeliveryFields[] = {
    VX_F(TVXDelivery, dmDm, "dmDm", Record, 0, &kEnvelopeDef),
    VX_F(TVXDelivery, dmHash, "dmHash", Record, 0, &kHashDef),
    VX_F(TVXDelivery, dmQTimestamp, "dmQTimestamp", Bytes16),
    VX_F(TVXDelivery, dmDeliveryTime, "dmDeliveryTime", DateTime),
    VX_F(TVXDelivery, dmAcceptanceTime, "dmAcceptanceTime", DateTime),
    VX_F(TVXDelivery, dmMessageStatus, "dmMessageStatus", Int64),
    VX_F(TVXDelivery, dmEvents, "dmEvents", Array16, 0, &kEventDef, "dmEvent"),
};
// Nested tables are referred to by address only, so it does not matter whether those defined in
// another file are initialised before this one.
const TRecordDef kDeliveryDef = MakeRecordDef(kDeliveryFields, sizeof(TVXDelivery));

const TFieldDef kReturnMessageFields[] = {
    VX_F(TVXReturnMessage, dmDm, "dmDm", Record, 0, &kDmMessageDef),
    VX_F(TVXReturnMessage, dmHash, "dmHash", Record, 0, &kHashDef),
    VX_F(TVXReturnMessage, dmQTimestamp, "dmQTimestamp", Bytes16),
    VX_F(TVXReturnMessage, dmDeliveryTime, "dmDeliveryTime", DateTime),
    VX_F(TVXReturnMessage, dmAcceptanceTime, "dmAcceptanceTime", DateTime),
    VX_F(TVXReturnMessage, dmMessageStatus, "dmMessageStatus", Int64),
    VX_F(TVXReturnMessage, dmAttachmentSize, "dmAttachmentSize", Int64),
    VX_F(TVXReturnMessage, dmType, "dmType", Text, kFieldAttr),
};
// Same entries as the returned envelope, except that dmDm uses the message table instead of the
// envelope table. The struct is a different one, so the offsets cannot be shared.
const TRecordDef kReturnMessageDef = MakeRecordDef(kReturnMessageFields, sizeof(TVXReturnMessage));

// The list entry names two elements: dbResults encloses the list and dbOwnerInfo is one item. The
// count dbResultsLen has no entry of its own; it belongs to the Array16 kind, whose count is 16
// bits wide.
const TFieldDef kFindDBOutputFields[] = {
    VX_F(TVXFindDBOutput, dbResults, "dbResults", Array16, 0, &kOwnerInfoDef, "dbOwnerInfo"),
    VX_F(TVXFindDBOutput, dbStatus, "dbStatus", Record, 0, &kDbStatusDef),
};
// The state is the one number in these tables flagged kFieldBadIsOne; the offline store likewise
// turns an unreadable state into 1.
const TFieldDef kCheckDBOutputFields[] = {
    VX_F(TVXCheckDBOutput, dbState, "dbState", Int64, kFieldBadIsOne),
    VX_F(TVXCheckDBOutput, dbStatus, "dbStatus", Record, 0, &kDbStatusDef),
};
const TFieldDef kVerifyMessageOutputFields[] = {
    VX_F(TVXVerifyMessageOutput, dmHash, "dmHash", Record, 0, &kHashDef),
    VX_F(TVXVerifyMessageOutput, dmStatus, "dmStatus", Record, 0, &kStatusDef),
};
// The inner table has to be declared above this one, since its address is taken here. That is why
// the shared message parts open the group.
const TFieldDef kMessEnvelDownOutputFields[] = {
    VX_F(TVXMessEnvelDownOutput, dmReturnedMessageEnvelope, "dmReturnedMessageEnvelope", Record, 0,
         &kReturnedEnvelopeDef),
    VX_F(TVXMessEnvelDownOutput, dmStatus, "dmStatus", Record, 0, &kStatusDef),
};
// Offsets and size come from TVXMarkMessOutput. Another output that holds only a status can be
// read with this table just as long as its layout is the same; giving either struct a further
// member calls for a separate table.
const TFieldDef kStatusOutputFields[] = {
    VX_F(TVXMarkMessOutput, dmStatus, "dmStatus", Record, 0, &kStatusDef),
};
const TFieldDef kDeliveryMessageOutputFields[] = {
    VX_F(TVXDeliveryMessageOutput, dmDelivery, "dmDelivery", Record, 0, &kDeliveryDef),
    VX_F(TVXDeliveryMessageOutput, dmStatus, "dmStatus", Record, 0, &kStatusDef),
};
// Built on TVXSignDelivMessOutput. The same layout condition applies to any other record with a
// signature, its length and a status. The Bytes32 kind goes with the 32-bit length member beside
// the pointer, which has no entry.
const TFieldDef kSignatureOutputFields[] = {
    VX_F(TVXSignDelivMessOutput, dmSignature, "dmSignature", Bytes32),
    VX_F(TVXSignDelivMessOutput, dmStatus, "dmStatus", Record, 0, &kStatusDef),
};
// The records use kRecordDef, not the offline store's table, which starts with an inline envelope.
const TFieldDef kListOfMessOutputFields[] = {
    VX_F(TVXListOfMessOutput, dmRecords, "dmRecords", Array16, 0, &kRecordDef, "dmRecord"),
    VX_F(TVXListOfMessOutput, dmStatus, "dmStatus", Record, 0, &kStatusDef),
};
// The member is dmId but the element is dmID. XML names are case-sensitive, so the string has to
// keep its own spelling and cannot be derived from the member.
const TFieldDef kMessageCreateOutputFields[] = {
    VX_F(TVXMessageCreateOutput, dmId, "dmID", Text),
    VX_F(TVXMessageCreateOutput, dmStatus, "dmStatus", Record, 0, &kStatusDef),
};
const TFieldDef kMessDownOutputFields[] = {
    VX_F(TVXMessDownOutput, dmReturnedMessage, "dmReturnedMessage", Record, 0, &kReturnMessageDef),
    VX_F(TVXMessDownOutput, dmStatus, "dmStatus", Record, 0, &kStatusDef),
};
// Two levels of status: one dmSingleStatus for each item of the list, and dmStatus for the call as
// a whole.
const TFieldDef kMultipleCreateOutputFields[] = {
    VX_F(TVXMultipleMessageCreateOutput, dmMultipleStatus, "dmMultipleStatus", Array16, 0, &kMultipleStatusDef,
         "dmSingleStatus"),
    VX_F(TVXMultipleMessageCreateOutput, dmStatus, "dmStatus", Record, 0, &kStatusDef),
};

// Here too the element dbID is spelled differently from the member dbId.
const TFieldDef kCheckDBInputFields[] = {
    VX_F(TVXCheckDBInput, dbId, "dbID", Text),
    VX_F(TVXCheckDBInput, dbApproved, "dbApproved", Bool),
    VX_F(TVXCheckDBInput, dbExternRefNumber, "dbExternRefNumber", Text),
};
// Differs from the table for received messages in the third entry only, sender against recipient
// unit. A change to the flags of the period, filter, offset or limit usually concerns both.
const TFieldDef kListOfSentInputFields[] = {
    VX_F(TVXListOfSentInput, dmFromTime, "dmFromTime", DateTime),
    VX_F(TVXListOfSentInput, dmToTime, "dmToTime", DateTime),
    VX_F(TVXListOfSentInput, dmSenderOrgUnitNum, "dmSenderOrgUnitNum", Int64, kFieldNilIfMinus1),
    VX_F(TVXListOfSentInput, dmStatusFilter, "dmStatusFilter", Text),
    VX_F(TVXListOfSentInput, dmOffset, "dmOffset", Int64, kFieldNarrow),
    VX_F(TVXListOfSentInput, dmLimit, "dmLimit", Int64, kFieldNarrow),
};
// A separate table is needed although the entries run in parallel, because the offsets belong to
// another struct.
const TFieldDef kListOfReceivedInputFields[] = {
    VX_F(TVXListOfReceivedInput, dmFromTime, "dmFromTime", DateTime),
    VX_F(TVXListOfReceivedInput, dmToTime, "dmToTime", DateTime),
    VX_F(TVXListOfReceivedInput, dmRecipientOrgUnitNum, "dmRecipientOrgUnitNum", Int64, kFieldNilIfMinus1),
    VX_F(TVXListOfReceivedInput, dmStatusFilter, "dmStatusFilter", Text),
    VX_F(TVXListOfReceivedInput, dmOffset, "dmOffset", Int64, kFieldNarrow),
    VX_F(TVXListOfReceivedInput, dmLimit, "dmLimit", Int64, kFieldNarrow),
};
// The offline store writes the same struct with its own table, where the envelope is inline. A
// member added to TVXMessageCreateInput has to be entered in both to be sent and stored.
const TFieldDef kMessageCreateInputFields[] = {
    VX_F(TVXMessageCreateInput, dmEnvelope, "dmEnvelope", Record, 0, &kMessageEnvelopeSubDef),
    VX_F(TVXMessageCreateInput, dmFiles, "dmFiles", Array16, 0, &kFileDef, "dmFile"),
};
// The envelope uses a different table from the single message, as the recipients are listed apart
// from it. The files use the same item table in both.
const TFieldDef kMultipleCreateInputFields[] = {
    VX_F(TVXMultipleMessageCreateInput, dmRecipients, "dmRecipients", Array16, 0, &kRecipientDef, "dmRecipients"),
    VX_F(TVXMultipleMessageCreateInput, dmEnvelope, "dmEnvelope", Record, 0, &kMultipleEnvelopeSubDef),
    VX_F(TVXMultipleMessageCreateInput, dmFiles, "dmFiles", Array16, 0, &kFileDef, "dmFile"),
};

}  // namespace

// These definitions stand outside the unnamed namespace, but a const at namespace scope is still
// local to its file unless declared extern before. Other files can use them only through such a
// declaration in an included header.
const TRecordDef kFindDBOutputDef = MakeRecordDef(kFindDBOutputFields, sizeof(TVXFindDBOutput));
const TRecordDef kCheckDBOutputDef = MakeRecordDef(kCheckDBOutputFields, sizeof(TVXCheckDBOutput));
const TRecordDef kVerifyMessageOutputDef = MakeRecordDef(kVerifyMessageOutputFields, sizeof(TVXVerifyMessageOutput));
const TRecordDef kMessEnvelDownOutputDef = MakeRecordDef(kMessEnvelDownOutputFields, sizeof(TVXMessEnvelDownOutput));
const TRecordDef kStatusOutputDef = MakeRecordDef(kStatusOutputFields, sizeof(TVXMarkMessOutput));
// The size has to be that of the struct whose offsets fill the table. The compiler does not
// compare the two, so a copied line with the wrong sizeof would build without complaint.
const TRecordDef kDeliveryMessageOutputDef =
    MakeRecordDef(kDeliveryMessageOutputFields, sizeof(TVXDeliveryMessageOutput));
const TRecordDef kSignatureOutputDef = MakeRecordDef(kSignatureOutputFields, sizeof(TVXSignDelivMessOutput));
const TRecordDef kListOfMessOutputDef = MakeRecordDef(kListOfMessOutputFields, sizeof(TVXListOfMessOutput));
const TRecordDef kMessageCreateOutputDef = MakeRecordDef(kMessageCreateOutputFields, sizeof(TVXMessageCreateOutput));
const TRecordDef kMessDownOutputDef = MakeRecordDef(kMessDownOutputFields, sizeof(TVXMessDownOutput));
const TRecordDef kMultipleCreateOutputDef =
    MakeRecordDef(kMultipleCreateOutputFields, sizeof(TVXMultipleMessageCreateOutput));
// From here on the tables describe inputs, whose values go from the caller's record into the
// request; those above describe answers.
const TRecordDef kCheckDBInputDef = MakeRecordDef(kCheckDBInputFields, sizeof(TVXCheckDBInput));
const TRecordDef kListOfSentInputDef = MakeRecordDef(kListOfSentInputFields, sizeof(TVXListOfSentInput));
const TRecordDef kListOfReceivedInputDef = MakeRecordDef(kListOfReceivedInputFields, sizeof(TVXListOfReceivedInput));
const TRecordDef kMessageCreateInputDef = MakeRecordDef(kMessageCreateInputFields, sizeof(TVXMessageCreateInput));
const TRecordDef kMultipleCreateInputDef =
    MakeRecordDef(kMultipleCreateInputFields, sizeof(TVXMultipleMessageCreateInput));

#undef VX_F

}  // namespace vx
