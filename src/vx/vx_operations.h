#pragma once
// The sixteen operations of the library, answered online over SOAP or from
// the offline store, and the tables of their input and output records.
#include "vx/vx_fields.h"
#include "vx/vx_module.h"

namespace vx {

// Output records as the service sends them.
extern const TRecordDef kFindDBOutputDef;
extern const TRecordDef kCheckDBOutputDef;
extern const TRecordDef kVerifyMessageOutputDef;
extern const TRecordDef kMessEnvelDownOutputDef;
extern const TRecordDef kStatusOutputDef;  // TVXMarkMessOutput, TVXConfirmDeliveryOutput
extern const TRecordDef kDeliveryMessageOutputDef;
extern const TRecordDef kSignatureOutputDef;  // TVXSignDelivMessOutput, TVXSignedMessDownOutput
extern const TRecordDef kListOfMessOutputDef;
extern const TRecordDef kMessageCreateOutputDef;
extern const TRecordDef kMessDownOutputDef;
extern const TRecordDef kMultipleCreateOutputDef;
// Input records.
extern const TRecordDef kCheckDBInputDef;
extern const TRecordDef kListOfSentInputDef;
extern const TRecordDef kListOfReceivedInputDef;
extern const TRecordDef kMessageCreateInputDef;
extern const TRecordDef kMultipleCreateInputDef;

// Online answers: raise EVXError (transport, fault, unreadable answer) and
// leave the output as it was.
struct TOnline {
    TDataModule2& module;
    TOutputContext out;

    void FindMailvault(const TVXFindDBInput* in, TVXFindDBOutput* o);
    void CheckMailvault(const TVXCheckDBInput* in, TVXCheckDBOutput* o);
    void VerifyMessage(const char16_t* id, TVXVerifyMessageOutput* o);
    void MessageEnvelopeDownload(const char16_t* id, TVXMessEnvelDownOutput* o);
    void MarkMessageAsDownloaded(const char16_t* id, TVXMarkMessOutput* o);
    void GetDeliveryInfo(const char16_t* id, TVXDeliveryMessageOutput* o);
    void GetSignedDeliveryInfo(const char16_t* id, TVXSignDelivMessOutput* o);
    void GetListOfSentMessages(const TVXListOfSentInput* in, TVXListOfMessOutput* o);
    void GetListOfReceivedMessages(const TVXListOfReceivedInput* in, TVXListOfMessOutput* o);
    void ConfirmDelivery(const char16_t* id, TVXConfirmDeliveryOutput* o);
    void CreateMessage(const TVXMessageCreateInput* in, TVXMessageCreateOutput* o);
    void CreateMultipleMessage(const TVXMultipleMessageCreateInput* in, TVXMultipleMessageCreateOutput* o);
    void MessageDownload(const char16_t* id, TVXMessDownOutput* o);
    void SignedMessageDownload(const char16_t* id, TVXSignedMessDownOutput* o);
    void SignedSentMessageDownload(const char16_t* id, TVXSignedMessDownOutput* o);
    // 0 accepted, 1 transport failure, 3 any other failure.
    int32_t DummyOperation(const char16_t* text);
};

}  // namespace vx
