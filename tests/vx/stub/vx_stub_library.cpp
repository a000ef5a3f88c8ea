// A stand-in build of libVX.so: every export does nothing; FreeDM and the
// unloading of the library are logged to the file named by VX_STUB_LOG.
#include <cstdio>
#include <cstdlib>

#include "vx/vx_types.h"

namespace {

// Opens, appends and closes on each call, so lines from separate moments keep their order and none
// waits in a buffer when the library goes. Without VX_STUB_LOG nothing is written.
void Log(const char* what) {
    if (const char* file = std::getenv("VX_STUB_LOG")) {
        if (FILE* f = std::fopen(file, "a")) {
            std::fprintf(f, "%s\n", what);
            std::fclose(f);
        }
    }
}

// The destructor of this static object runs when the library is unloaded, which is what puts
// "unload" in the log.
struct TUnloadLog {
    ~TUnloadLog() { Log("unload"); }
} unloadLog;

}  // namespace

// C linkage keeps the plain names that dlsym looks up, and default visibility exports them even in
// a build that hides symbols.
#define STUB extern "C" __attribute__((visibility("default")))

STUB void FindMailvault(TVXFindDBInput*, TVXFindDBOutput*) {}
STUB void CheckMailvault(TVXCheckDBInput*, TVXCheckDBOutput*) {}
STUB void VerifyMessage(TVXIDMessInput, TVXVerifyMessageOutput*) {}
STUB void MessageEnvelopeDownload(TVXIDMessInput, TVXMessEnvelDownOutput*) {}
STUB void MarkMessageAsDownloaded(TVXIDMessInput, TVXMarkMessOutput*) {}
STUB void GetDeliveryInfo(TVXIDMessInput, TVXDeliveryMessageOutput*) {}
STUB void GetSignedDeliveryInfo(TVXIDMessInput, TVXSignDelivMessOutput*) {}
STUB void GetListOfSentMessages(TVXListOfSentInput*, TVXListOfMessOutput*) {}
STUB void GetListOfReceivedMessages(TVXListOfReceivedInput*, TVXListOfMessOutput*) {}
#ifndef VX_STUB_WITHOUT_CONFIRM_DELIVERY
// Defining the macro gives a library that lacks just this one export.
STUB void ConfirmDelivery(TVXIDMessInput, TVXConfirmDeliveryOutput*) {}
#endif
STUB void CreateMessage(TVXMessageCreateInput*, TVXMessageCreateOutput*) {}
STUB void CreateMultipleMessage(TVXMultipleMessageCreateInput*, TVXMultipleMessageCreateOutput*) {}
STUB void MessageDownload(TVXIDMessInput, TVXMessDownOutput*) {}
STUB void SignedMessageDownload(TVXIDMessInput, TVXSignedMessDownOutput*) {}
STUB void SignedSentMessageDownload(TVXIDMessInput, TVXSignedMessDownOutput*) {}
STUB int32_t DummyOperation(TVXWideStr) { return 0; }
// The allocator is ignored: no operation here makes a result array.
STUB void* LoadDM(TVXAllocator) { return nullptr; }
STUB void FreeDM() { Log("FreeDM"); }
STUB void SetUserAndPass(TVXWideStr, TVXWideStr) {}
