#pragma once
// The flat records that cross the exports of the data box web-service library
// VX (libVX.so) and its callers. Fields keep their order; pointers and sizes
// are native (8-byte pointers), texts are zero-terminated UTF-16 (a null
// pointer counts as empty text), dates are days since 1899-12-30 in local
// time (0: not given). Every record is byte-packed except TVXOwnerInfo, whose
// fields are naturally aligned.
//
// Ownership: the caller zero-fills an output record before a call; arrays in
// it come from the allocator handed to LoadDM and belong to the caller, who
// frees them (nested ones first); every text it points to belongs to the
// library and stays valid until the next call of any export or FreeDM.
#include <cstdint>

extern "C" {

typedef char16_t* TVXWideStr;
typedef double TVXDateTime;
typedef uint8_t TVXBoolean;

// Stores in *field a new zero-filled block of count * size bytes, or null
// when count is 0. reserved is ignored. Blocks come from the process heap
// (malloc) that the library shares with its caller: the library gives back
// with free() the blocks of an answer that failed before reaching the caller.
typedef void (*TVXAllocator)(void** field, int32_t reserved, int32_t count, int32_t size);

enum : uint8_t {
    vxFO = 0,
    vxPFO,
    vxPFO_ADVOK,
    vxPFO_DANPOR,
    vxPFO_INSSPR,
    vxPO,
    vxPO_ZAK,
    vxPO_REQ,
    vxOVM,
    vxOVM_NOTAR,
    vxOVM_EXEKUT,
    vxOVM_REQ,
};
typedef uint8_t TVXDbType;

enum : uint8_t { vx_main = 0, vx_enclosure, vx_signature, vx_meta };
typedef uint8_t TVXFileMetaType;

// Naturally aligned: the one record the library lays out like the host compiler.
struct TVXOwnerInfo {
    TVXWideStr dbId;
    TVXDbType dbType;
    TVXWideStr ic;
    TVXWideStr pnFirstName;
    TVXWideStr pnMiddleName;
    TVXWideStr pnLastName;
    TVXWideStr pnLastNameAtBirth;
    TVXWideStr firmName;
    TVXDateTime biDate;
    TVXWideStr biCity;
    TVXWideStr biCounty;
    TVXWideStr biState;
    TVXWideStr adCity;
    TVXWideStr adStreet;
    TVXWideStr adNumberInStreet;
    TVXWideStr adNumberInMunicipality;
    TVXWideStr adZipCode;
    TVXWideStr adState;
    TVXWideStr nationality;
    TVXWideStr email;
    TVXWideStr telNumber;
    TVXWideStr identifier;
    TVXWideStr registryCode;
    int32_t dbState;
    TVXBoolean dbEffectiveOVM;
    TVXBoolean dbOpenAddressing;
};

#pragma pack(push, 1)

struct TVXStatus {
    TVXWideStr dmStatusCode;
    TVXWideStr dmStatusMessage;
};

struct TVXDbStatus {
    TVXWideStr dbStatusCode;
    TVXWideStr dbStatusMessage;
    TVXWideStr dbStatusRefNumber;
};

struct TVXFindDBInput {
    TVXOwnerInfo dbOwnerInfo;
};

struct TVXFindDBOutput {
    TVXOwnerInfo* dbResults;
    uint16_t dbResultsLen;
    TVXDbStatus dbStatus;
};

struct TVXCheckDBInput {
    TVXWideStr dbId;
    TVXBoolean dbApproved;
    TVXWideStr dbExternRefNumber;
};

struct TVXCheckDBOutput {
    int64_t dbState;
    TVXDbStatus dbStatus;
};

// The 25 envelope fields; TVXRecord and TVXDmMessage repeat them in place.
#define VX_ENVELOPE_FIELDS            \
    TVXWideStr dmId;                  \
    TVXWideStr dbIDSender;            \
    TVXWideStr dmSender;              \
    TVXWideStr dmSenderAddress;       \
    int64_t dmSenderType;             \
    TVXWideStr dmRecipient;           \
    TVXWideStr dmRecipientAddress;    \
    TVXBoolean dmAmbiguousRecipient;  \
    TVXWideStr dmSenderOrgUnit;       \
    int32_t dmSenderOrgUnitNum;       \
    TVXWideStr dbIDRecipient;         \
    TVXWideStr dmRecipientOrgUnit;    \
    int32_t dmRecipientOrgUnitNum;    \
    TVXWideStr dmToHands;             \
    TVXWideStr dmAnnotation;          \
    TVXWideStr dmRecipientRefNumber;  \
    TVXWideStr dmSenderRefNumber;     \
    TVXWideStr dmRecipientIdent;      \
    TVXWideStr dmSenderIdent;         \
    int32_t dmLegalTitleLaw;          \
    int32_t dmLegalTitleYear;         \
    TVXWideStr dmLegalTitleSect;      \
    TVXWideStr dmLegalTitlePar;       \
    TVXWideStr dmLegalTitlePoint;     \
    TVXBoolean dmPersonalDelivery;    \
    TVXBoolean dmAllowSubstDelivery;

struct TVXDmEnvelope {
    VX_ENVELOPE_FIELDS
};

// A message id, passed by value: the export receives the text pointer itself.
typedef TVXWideStr TVXIDMessInput;

struct TVXHash {
    uint8_t* text;
    uint16_t textLen;
    TVXWideStr algorithm;
};

struct TVXVerifyMessageOutput {
    TVXHash dmHash;
    TVXStatus dmStatus;
};

struct TVXReturnedMessageEnvelope {
    TVXDmEnvelope dmDm;
    TVXHash dmHash;
    uint8_t* dmQTimestamp;
    uint16_t dmQTimestampLen;
    TVXDateTime dmDeliveryTime;
    TVXDateTime dmAcceptanceTime;
    int64_t dmMessageStatus;
    int64_t dmAttachmentSize;
    TVXWideStr dmType;
};

struct TVXMessEnvelDownOutput {
    TVXReturnedMessageEnvelope dmReturnedMessageEnvelope;
    TVXStatus dmStatus;
};

struct TVXMarkMessOutput {
    TVXStatus dmStatus;
};

struct TVXEvent {
    TVXDateTime dmEventTime;
    TVXWideStr dmEventDescr;
};

struct TVXDelivery {
    TVXDmEnvelope dmDm;
    TVXHash dmHash;
    uint8_t* dmQTimestamp;
    uint16_t dmQTimestampLen;
    TVXDateTime dmDeliveryTime;
    TVXDateTime dmAcceptanceTime;
    int64_t dmMessageStatus;
    TVXEvent* dmEvents;
    uint16_t dmEventsLen;
};

struct TVXDeliveryMessageOutput {
    TVXDelivery dmDelivery;
    TVXStatus dmStatus;
};

struct TVXSignDelivMessOutput {
    uint8_t* dmSignature;
    int32_t dmSignatureLen;
    TVXStatus dmStatus;
};

struct TVXListOfSentInput {
    TVXDateTime dmFromTime;
    TVXDateTime dmToTime;
    int64_t dmSenderOrgUnitNum;  // -1: not given
    TVXWideStr dmStatusFilter;
    int64_t dmOffset;
    int64_t dmLimit;
};

struct TVXListOfReceivedInput {
    TVXDateTime dmFromTime;
    TVXDateTime dmToTime;
    int64_t dmRecipientOrgUnitNum;  // -1: not given
    TVXWideStr dmStatusFilter;
    int64_t dmOffset;
    int64_t dmLimit;
};

struct TVXRecord {
    int64_t dmOrdinal;
    VX_ENVELOPE_FIELDS
    int64_t dmMessageStatus;
    int64_t dmAttachmentSize;
    TVXDateTime dmDeliveryTime;
    TVXDateTime dmAcceptanceTime;
    TVXWideStr dmType;
};

struct TVXListOfMessOutput {
    TVXRecord* dmRecords;
    uint16_t dmRecordsLen;
    TVXStatus dmStatus;
};

struct TVXConfirmDeliveryOutput {
    TVXStatus dmStatus;
};

struct TVXMessageEnvelopeSub {
    TVXWideStr dmSenderOrgUnit;
    int64_t dmSenderOrgUnitNum;
    TVXWideStr dbIDRecipient;
    TVXWideStr dmRecipientOrgUnit;
    int64_t dmRecipientOrgUnitNum;
    TVXWideStr dmToHands;
    TVXWideStr dmAnnotation;
    TVXWideStr dmRecipientRefNumber;
    TVXWideStr dmSenderRefNumber;
    TVXWideStr dmRecipientIdent;
    TVXWideStr dmSenderIdent;
    int64_t dmLegalTitleLaw;
    int64_t dmLegalTitleYear;
    TVXWideStr dmLegalTitleSect;
    TVXWideStr dmLegalTitlePar;
    TVXWideStr dmLegalTitlePoint;
    TVXBoolean dmPersonalDelivery;
    TVXBoolean dmAllowSubstDelivery;
    TVXBoolean dmOVM;
};

struct TVXFile {
    uint8_t* dmXMLContent;
    int32_t dmXMLContentLen;
    uint8_t* dmEncodedContent;
    int32_t dmEncodedContentLen;
    TVXWideStr dmMimeType;
    TVXFileMetaType dmFileMetaType;
    TVXWideStr dmFileGuid;
    TVXWideStr dmUpFileGuid;
    TVXWideStr dmFileDescr;
    TVXWideStr dmFormat;
};

struct TVXMessageCreateInput {
    TVXMessageEnvelopeSub dmEnvelope;
    TVXFile* dmFiles;
    uint16_t dmFilesLen;
};

struct TVXMessageCreateOutput {
    TVXWideStr dmId;
    TVXStatus dmStatus;
};

struct TVXDmMessage {
    VX_ENVELOPE_FIELDS
    TVXFile* dmFiles;
    uint16_t dmFilesLen;
};

struct TVXReturnMessage {
    TVXDmMessage dmDm;
    TVXHash dmHash;
    uint8_t* dmQTimestamp;
    uint16_t dmQTimestampLen;
    TVXDateTime dmDeliveryTime;
    TVXDateTime dmAcceptanceTime;
    int64_t dmMessageStatus;
    int64_t dmAttachmentSize;
    TVXWideStr dmType;
};

struct TVXMessDownOutput {
    TVXReturnMessage dmReturnedMessage;
    TVXStatus dmStatus;
};

struct TVXSignedMessDownOutput {
    uint8_t* dmSignature;
    int32_t dmSignatureLen;
    TVXStatus dmStatus;
};

struct TVXRecipient {
    TVXWideStr dbIDRecipient;
    TVXWideStr dmRecipientOrgUnit;
    int32_t dmRecipientOrgUnitNum;
    TVXWideStr dmToHands;
};

struct TVXMultipleMessageEnvelopeSub {
    TVXWideStr dmSenderOrgUnit;
    int64_t dmSenderOrgUnitNum;
    TVXWideStr dmAnnotation;
    TVXWideStr dmRecipientRefNumber;
    TVXWideStr dmSenderRefNumber;
    TVXWideStr dmRecipientIdent;
    TVXWideStr dmSenderIdent;
    int64_t dmLegalTitleLaw;
    int64_t dmLegalTitleYear;
    TVXWideStr dmLegalTitleSect;
    TVXWideStr dmLegalTitlePar;
    TVXWideStr dmLegalTitlePoint;
    TVXBoolean dmPersonalDelivery;
    TVXBoolean dmAllowSubstDelivery;
    TVXBoolean dmOVM;
};

struct TVXMultipleMessageCreateInput {
    TVXRecipient* dmRecipients;
    uint16_t dmRecipientsLen;
    TVXMultipleMessageEnvelopeSub dmEnvelope;
    TVXFile* dmFiles;
    uint16_t dmFilesLen;
};

struct TVXMultipleStatus {
    TVXWideStr dmID;
    TVXStatus dmStatus;
};

struct TVXMultipleMessageCreateOutput {
    TVXMultipleStatus* dmMultipleStatus;
    uint16_t dmMultipleStatusLen;
    TVXStatus dmStatus;
};

#pragma pack(pop)
#undef VX_ENVELOPE_FIELDS

// The exports, as callers bind them by name.
typedef void (*TVXFindMailvault)(TVXFindDBInput* input, TVXFindDBOutput* output);
typedef void (*TVXCheckMailvault)(TVXCheckDBInput* input, TVXCheckDBOutput* output);
typedef void (*TVXVerifyMessage)(TVXIDMessInput id, TVXVerifyMessageOutput* output);
typedef void (*TVXMessageEnvelopeDownload)(TVXIDMessInput id, TVXMessEnvelDownOutput* output);
typedef void (*TVXMarkMessageAsDownloaded)(TVXIDMessInput id, TVXMarkMessOutput* output);
typedef void (*TVXGetDeliveryInfo)(TVXIDMessInput id, TVXDeliveryMessageOutput* output);
typedef void (*TVXGetSignedDeliveryInfo)(TVXIDMessInput id, TVXSignDelivMessOutput* output);
typedef void (*TVXGetListOfSentMessages)(TVXListOfSentInput* input, TVXListOfMessOutput* output);
typedef void (*TVXGetListOfReceivedMessages)(TVXListOfReceivedInput* input, TVXListOfMessOutput* output);
typedef void (*TVXConfirmDelivery)(TVXIDMessInput id, TVXConfirmDeliveryOutput* output);
typedef void (*TVXCreateMessage)(TVXMessageCreateInput* input, TVXMessageCreateOutput* output);
typedef void (*TVXCreateMultipleMessage)(TVXMultipleMessageCreateInput* input,
                                         TVXMultipleMessageCreateOutput* output);
typedef void (*TVXMessageDownload)(TVXIDMessInput id, TVXMessDownOutput* output);
typedef void (*TVXSignedMessageDownload)(TVXIDMessInput id, TVXSignedMessDownOutput* output);
typedef void (*TVXSignedSentMessageDownload)(TVXIDMessInput id, TVXSignedMessDownOutput* output);
typedef int32_t (*TVXDummyOperation)(TVXWideStr text);
typedef void* (*TVXLoadDM)(TVXAllocator allocator);
typedef void (*TVXFreeDM)();
typedef void (*TVXSetUserAndPass)(TVXWideStr user, TVXWideStr password);
// No exception crosses the exports: a data operation that fails leaves its
// output as it was and keeps the error's text, which this gives (null when
// the last call did not fail) until the next call.
typedef TVXWideStr (*TVXLastError)();
// Breaks off the data operation that runs on another thread: its request
// ends as a transport failure. Callable from any thread at any time; the
// next call into the library starts unbroken.
typedef void (*TVXCancelCall)();

}  // extern "C"
