#include "vx/vx_operations.h"

#include <vector>

#include "vx/vx_soap.h"

namespace vx {

namespace {

// Sends the request and reads the answer into a copy of the output, which
// replaces the output only when the whole answer was read. The arrays of an
// answer that fails partway never reach the caller: they go back at once.
template <typename Out>
void Exchange(TOnline& online, TVXService service, const TSoapRequest& request, const TRecordDef& def, Out* o) {
    TSoapAnswer reply;
    kx::XmlNode response = online.module.Call(service, request, reply);
    Out copy;
    std::memcpy(&copy, o, sizeof copy);
    std::vector<void*> taken;
    TReadContext ctx{online.out, kServiceNs};
    ctx.out.taken = &taken;
    try {
        ReadRecord(response, def, &copy, ctx);
    } catch (...) {
        ReleaseBlocks(taken);
        throw;
    }
    std::memcpy(o, &copy, sizeof copy);
}

template <typename In, typename Out>
void ExchangeRecord(TOnline& online, TVXService service, const char* operation, const TRecordDef& inDef,
                    const In* in, const TRecordDef& outDef, Out* o) {
    TSoapRequest request(operation);
    WriteRecord(request.Operation(), inDef, in, request.Writer());
    Exchange(online, service, request, outDef, o);
}

template <typename Out>
void ExchangeId(TOnline& online, TVXService service, const char* operation, const char16_t* id,
                const TRecordDef& outDef, Out* o) {
    TSoapRequest request(operation);
    std::string text = FromWide(id);
    AppendElement(request.Operation(), "dmID", &text, request.Writer());
    Exchange(online, service, request, outDef, o);
}

constexpr TVXService kInfo = TVXService::Info;
constexpr TVXService kOps = TVXService::Operations;

}  // namespace

void TOnline::FindMailvault(const TVXFindDBInput* in, TVXFindDBOutput* o) {
    TSoapRequest request("FindMailvault");
    TWriteContext w = request.Writer();
    WriteRecord(AppendElement(request.Operation(), "dbOwnerInfo", nullptr, w), kOwnerInfoDef, &in->dbOwnerInfo, w);
    Exchange(*this, TVXService::Search, request, kFindDBOutputDef, o);
}

void TOnline::CheckMailvault(const TVXCheckDBInput* in, TVXCheckDBOutput* o) {
    ExchangeRecord(*this, TVXService::Search, "CheckMailvault", kCheckDBInputDef, in, kCheckDBOutputDef, o);
}

void TOnline::VerifyMessage(const char16_t* id, TVXVerifyMessageOutput* o) {
    ExchangeId(*this, kInfo, "VerifyMessage", id, kVerifyMessageOutputDef, o);
}
void TOnline::MessageEnvelopeDownload(const char16_t* id, TVXMessEnvelDownOutput* o) {
    ExchangeId(*this, kInfo, "MessageEnvelopeDownload", id, kMessEnvelDownOutputDef, o);
}
void TOnline::MarkMessageAsDownloaded(const char16_t* id, TVXMarkMessOutput* o) {
    ExchangeId(*this, kInfo, "MarkMessageAsDownloaded", id, kStatusOutputDef, o);
}
void TOnline::GetDeliveryInfo(const char16_t* id, TVXDeliveryMessageOutput* o) {
    ExchangeId(*this, kInfo, "GetDeliveryInfo", id, kDeliveryMessageOutputDef, o);
}
void TOnline::GetSignedDeliveryInfo(const char16_t* id, TVXSignDelivMessOutput* o) {
    ExchangeId(*this, kInfo, "GetSignedDeliveryInfo", id, kSignatureOutputDef, o);
}
void TOnline::GetListOfSentMessages(const TVXListOfSentInput* in, TVXListOfMessOutput* o) {
    ExchangeRecord(*this, kInfo, "GetListOfSentMessages", kListOfSentInputDef, in, kListOfMessOutputDef, o);
}
void TOnline::GetListOfReceivedMessages(const TVXListOfReceivedInput* in, TVXListOfMessOutput* o) {
    ExchangeRecord(*this, kInfo, "GetListOfReceivedMessages", kListOfReceivedInputDef, in, kListOfMessOutputDef, o);
}
void TOnline::ConfirmDelivery(const char16_t* id, TVXConfirmDeliveryOutput* o) {
    ExchangeId(*this, kInfo, "ConfirmDelivery", id, kStatusOutputDef, o);
}
void TOnline::CreateMessage(const TVXMessageCreateInput* in, TVXMessageCreateOutput* o) {
    ExchangeRecord(*this, kOps, "CreateMessage", kMessageCreateInputDef, in, kMessageCreateOutputDef, o);
}
void TOnline::CreateMultipleMessage(const TVXMultipleMessageCreateInput* in, TVXMultipleMessageCreateOutput* o) {
    ExchangeRecord(*this, kOps, "CreateMultipleMessage", kMultipleCreateInputDef, in, kMultipleCreateOutputDef, o);
}
void TOnline::MessageDownload(const char16_t* id, TVXMessDownOutput* o) {
    ExchangeId(*this, kOps, "MessageDownload", id, kMessDownOutputDef, o);
}
void TOnline::SignedMessageDownload(const char16_t* id, TVXSignedMessDownOutput* o) {
    ExchangeId(*this, kOps, "SignedMessageDownload", id, kSignatureOutputDef, o);
}
void TOnline::SignedSentMessageDownload(const char16_t* id, TVXSignedMessDownOutput* o) {
    ExchangeId(*this, kOps, "SignedSentMessageDownload", id, kSignatureOutputDef, o);
}

int32_t TOnline::DummyOperation(const char16_t* text) {
    try {
        TSoapRequest request("DummyOperation");
        kx::XmlNode op = request.Operation();
        op.setText(FromWide(text));
        TSoapAnswer reply;
        module.Call(kOps, request, reply);
        return 0;
    } catch (const EVXTransportError&) {
        return 1;
    } catch (const std::exception&) {
        return 3;
    }
}

}  // namespace vx
