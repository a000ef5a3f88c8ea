#pragma once
// The plug-in's binding of the data box web-service library libVX.so: loaded
// by file name from the plug-in install folder, bound export by export, its
// module created with the plug-in's allocator. A library that lacks any of
// the 19 exports is refused, so no call goes through an unset address.
#include <cstdint>
#include <functional>
#include <string>

#include "common/logging/errors.h"
#include "vx/vx_types.h"

namespace mailvault {

// A data operation of the library failed (transport, service fault, an
// answer that cannot be read); the text is the library's.
class EVXCallError : public kx::EKxError {
public:
    using kx::EKxError::EKxError;
};

// The user broke the operation off while waiting for it.
class EVXCancelled : public EVXCallError {
public:
    using EVXCallError::EVXCallError;
};

// Runs a data operation and answers whether the user asked to break it off
// while it ran. The window's runner waits for it beside its own thread.
using TVXCallRunner = std::function<bool(const std::function<void()>& call)>;

// count * size zero-filled bytes into *field (null for a product of 0). The
// product is computed in 32-bit signed arithmetic: an overflow or a negative
// product raises ERangeError-like EKxError. Free with FreeResultArray.
void AllocResultArray(void** field, int32_t reserved, int32_t count, int32_t size);
void FreeResultArray(void* block);

// The system's message text of an error number; empty for 0.
std::string SysErrorText(int code);

// The plug-in install folder: <installation root>/PlugIns/.
std::string PlugInInstallFolder();
inline constexpr const char* kVXLibraryName = "libVX.so";

struct TVXEntryPoints {
    TVXFindMailvault FindMailvault = nullptr;
    TVXCheckMailvault CheckMailvault = nullptr;
    TVXVerifyMessage VerifyMessage = nullptr;
    TVXMessageEnvelopeDownload MessageEnvelopeDownload = nullptr;
    TVXMarkMessageAsDownloaded MarkMessageAsDownloaded = nullptr;
    TVXGetDeliveryInfo GetDeliveryInfo = nullptr;
    TVXGetSignedDeliveryInfo GetSignedDeliveryInfo = nullptr;
    TVXGetListOfSentMessages GetListOfSentMessages = nullptr;
    TVXGetListOfReceivedMessages GetListOfReceivedMessages = nullptr;
    TVXConfirmDelivery ConfirmDelivery = nullptr;
    TVXCreateMessage CreateMessage = nullptr;
    TVXCreateMultipleMessage CreateMultipleMessage = nullptr;
    TVXMessageDownload MessageDownload = nullptr;
    TVXSignedMessageDownload SignedMessageDownload = nullptr;
    TVXSignedSentMessageDownload SignedSentMessageDownload = nullptr;
    TVXDummyOperation DummyOperation = nullptr;
    TVXLoadDM LoadDM = nullptr;
    TVXFreeDM FreeDM = nullptr;
    TVXSetUserAndPass SetUserAndPass = nullptr;
    // Optional: the text of a failed data operation.
    TVXLastError LastError = nullptr;
    // Optional: breaks off the operation in progress.
    TVXCancelCall CancelCall = nullptr;
};

// The 19 export names in the order of binding.
extern const char* const kVXExportNames[19];

class TVXBinding {
public:
    TVXBinding() = default;
    ~TVXBinding();
    TVXBinding(const TVXBinding&) = delete;
    TVXBinding& operator=(const TVXBinding&) = delete;

    // Loads (after unloading a loaded one) and binds. A file that cannot be
    // loaded gives "WINERR_<errno>: <system text>"; a missing export
    // "Missing export <name> in <file>." (the library is released again).
    bool LoadWebServiceLibrary(std::string& errorText, const std::string& fileName = {});
    // LoadDM with the plug-in's allocator.
    bool CreateWebServiceModule(std::string& errorText);
    // FreeDM, then the library; nothing when none is loaded.
    void UnloadWebServiceLibrary();

    bool Loaded() const { return handle_ != nullptr; }
    const TVXEntryPoints& Entries() const { return entries_; }

    // Data operations and the log-in check run through runner (inline without one).
    void SetCallRunner(TVXCallRunner runner) { runner_ = std::move(runner); }
    // Asks the library to break off the operation in progress, from any
    // thread; false when the library cannot.
    bool CancelCall() const;

    // The data operations: a failure of the library raises EVXCallError,
    // one the user broke off EVXCancelled.
    void FindMailvault(TVXFindDBInput& in, TVXFindDBOutput& out) const;
    void CheckMailvault(TVXCheckDBInput& in, TVXCheckDBOutput& out) const;
    void VerifyMessage(const char16_t* id, TVXVerifyMessageOutput& out) const;
    void MessageEnvelopeDownload(const char16_t* id, TVXMessEnvelDownOutput& out) const;
    void MarkMessageAsDownloaded(const char16_t* id, TVXMarkMessOutput& out) const;
    void GetDeliveryInfo(const char16_t* id, TVXDeliveryMessageOutput& out) const;
    void GetSignedDeliveryInfo(const char16_t* id, TVXSignDelivMessOutput& out) const;
    void GetListOfSentMessages(TVXListOfSentInput& in, TVXListOfMessOutput& out) const;
    void GetListOfReceivedMessages(TVXListOfReceivedInput& in, TVXListOfMessOutput& out) const;
    void ConfirmDelivery(const char16_t* id, TVXConfirmDeliveryOutput& out) const;
    void CreateMessage(TVXMessageCreateInput& in, TVXMessageCreateOutput& out) const;
    void CreateMultipleMessage(TVXMultipleMessageCreateInput& in, TVXMultipleMessageCreateOutput& out) const;
    void MessageDownload(const char16_t* id, TVXMessDownOutput& out) const;
    void SignedMessageDownload(const char16_t* id, TVXSignedMessDownOutput& out) const;
    void SignedSentMessageDownload(const char16_t* id, TVXSignedMessDownOutput& out) const;
    // The log-in check's code; one the user broke off raises EVXCancelled.
    int32_t DummyOperation(const char16_t* text) const;
    void SetUserAndPass(const char16_t* user, const char16_t* password) const;

private:
    void CheckLastError(bool cancelled) const;
    void Require() const;
    bool Run(const std::function<void()>& call) const;

    void* handle_ = nullptr;
    TVXEntryPoints entries_;
    TVXCallRunner runner_;
};

// File name without extension and extension of an attachment record (see
// the rules in the source); true when both are not empty.
bool SplitVXFileName(const TVXFile& file, std::string& name, std::string& extension);

}  // namespace mailvault
