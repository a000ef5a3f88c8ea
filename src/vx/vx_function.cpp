// The exports of libVX.so. Every call first releases the texts handed out by
// the previous one; no exception leaves an export: a failing data operation
// leaves its output as it was and keeps the error's text for VXLastError.
#include <memory>
#include <optional>

#include "common/text/code_pages.h"
#include "vx/vx_module.h"
#include "vx/vx_offline.h"
#include "vx/vx_operations.h"

#define VX_EXPORT extern "C" __attribute__((visibility("default")))

namespace vx {
namespace {

struct TVXLibrary {
    TVXAllocator allocator = nullptr;
    std::unique_ptr<TDataModule2> module;
    TStringHolder strings;
    TOfflineStore store;  // lives until the library is unloaded
    std::u16string lastError;
    bool failed = false;

    TOutputContext Output() { return TOutputContext{allocator, &strings}; }
    bool Offline() const { return module->UserName() == kOfflineLogin; }
};

TVXLibrary& Library() {
    static TVXLibrary library;
    return library;
}

void BeginCall() {
    TVXLibrary& lib = Library();
    lib.strings.Clear();
    ClearCancel();
    lib.failed = false;
    lib.lastError.clear();
}

void Fail(const char* what) {
    TVXLibrary& lib = Library();
    lib.failed = true;
    try {
        lib.lastError = kx::UTF8ToWide(what);
    } catch (...) {
        lib.lastError = u"The operation failed.";
    }
}

// A data operation: nothing without a module; offline answers for the
// offline login, the service otherwise.
template <typename OfflineFn, typename OnlineFn>
void Run(OfflineFn offline, OnlineFn online) {
    BeginCall();
    TVXLibrary& lib = Library();
    if (!lib.module)
        return;
    try {
        if (lib.Offline()) {
            offline(lib.store, lib.Output());
        } else {
            TOnline o{*lib.module, lib.Output()};
            online(o);
        }
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("The operation failed.");
    }
}

}  // namespace
}  // namespace vx

using vx::TOfflineStore;
using vx::TOnline;
using vx::TOutputContext;

#define VX_OPERATION(name, InType, OutType)                                                          \
    VX_EXPORT void name(InType in, OutType* out) {                                                   \
        vx::Run([&](TOfflineStore& s, const TOutputContext& c) { s.name(in, out, c); },              \
                [&](TOnline& o) { o.name(in, out); });                                               \
    }

VX_OPERATION(FindMailvault, TVXFindDBInput*, TVXFindDBOutput)
VX_OPERATION(CheckMailvault, TVXCheckDBInput*, TVXCheckDBOutput)
VX_OPERATION(VerifyMessage, TVXIDMessInput, TVXVerifyMessageOutput)
VX_OPERATION(MessageEnvelopeDownload, TVXIDMessInput, TVXMessEnvelDownOutput)
VX_OPERATION(MarkMessageAsDownloaded, TVXIDMessInput, TVXMarkMessOutput)
VX_OPERATION(GetDeliveryInfo, TVXIDMessInput, TVXDeliveryMessageOutput)
VX_OPERATION(GetSignedDeliveryInfo, TVXIDMessInput, TVXSignDelivMessOutput)
VX_OPERATION(GetListOfSentMessages, TVXListOfSentInput*, TVXListOfMessOutput)
VX_OPERATION(GetListOfReceivedMessages, TVXListOfReceivedInput*, TVXListOfMessOutput)
VX_OPERATION(ConfirmDelivery, TVXIDMessInput, TVXConfirmDeliveryOutput)
VX_OPERATION(CreateMessage, TVXMessageCreateInput*, TVXMessageCreateOutput)
VX_OPERATION(CreateMultipleMessage, TVXMultipleMessageCreateInput*, TVXMultipleMessageCreateOutput)
VX_OPERATION(MessageDownload, TVXIDMessInput, TVXMessDownOutput)
VX_OPERATION(SignedMessageDownload, TVXIDMessInput, TVXSignedMessDownOutput)
VX_OPERATION(SignedSentMessageDownload, TVXIDMessInput, TVXSignedMessDownOutput)

// 0 accepted (online) or store loaded (offline); 1 transport failure or
// wrong offline password; 2 no offline store; 3 any other failure, also
// when there is no module.
VX_EXPORT int32_t DummyOperation(TVXWideStr text) {
    vx::BeginCall();
    vx::TVXLibrary& lib = vx::Library();
    if (!lib.module)
        return 3;
    try {
        if (!lib.Offline()) {
            TOnline o{*lib.module, lib.Output()};
            return o.DummyOperation(text);
        }
        if (lib.module->Password() != vx::kOfflineLogin)
            return 1;
        return lib.store.Load(vx::OfflineStoreFileName());
    } catch (...) {
        return 3;
    }
}

VX_EXPORT void* LoadDM(TVXAllocator allocator) {
    vx::BeginCall();
    vx::TVXLibrary& lib = vx::Library();
    try {
        lib.allocator = allocator;
        lib.module = std::make_unique<vx::TDataModule2>(vx::ReadVXSettings(vx::VXIniFileName()));
        return lib.module.get();
    } catch (const std::exception& e) {
        vx::Fail(e.what());
        return nullptr;
    }
}

VX_EXPORT void FreeDM() {
    vx::BeginCall();
    vx::Library().module.reset();
}

VX_EXPORT void SetUserAndPass(TVXWideStr user, TVXWideStr password) {
    vx::BeginCall();
    vx::TVXLibrary& lib = vx::Library();
    if (!lib.module)
        return;
    try {
        lib.module->SetUserAndPass(vx::FromWide(user), vx::FromWide(password));
    } catch (const std::exception& e) {
        vx::Fail(e.what());
    }
}

// The error of the last call, or null when it did not fail. Valid until the
// next call; reading it is no call of its own and keeps it.
// Breaks off the operation running on another thread (the caller waits
// for it there); no call of its own, so it touches no text handed out.
VX_EXPORT void VXCancelCall() { vx::CancelRequests(); }

VX_EXPORT TVXWideStr VXLastError() {
    vx::TVXLibrary& lib = vx::Library();
    return lib.failed ? lib.lastError.data() : nullptr;
}
