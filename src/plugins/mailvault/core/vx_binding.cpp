/*
 * Opens libVX.so, keeps its entry points in one table and wraps them as C++ calls. The order is
 * LoadWebServiceLibrary, CreateWebServiceModule, the operations, then UnloadWebServiceLibrary,
 * which the destructor also runs. A data operation passes through Require, Run and CheckLastError
 * in turn. Loading and module creation report failure by false and a text, the operations by
 * exceptions.
 */
#include "plugins/mailvault/core/vx_binding.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/files/folders.h"
#include "common/text/code_pages.h"

namespace mailvault {
namespace {

// The allocator handed to the library: no exception may leave it into the
// library, so a refused size gives no block, which the library reports.
void AllocForLibrary(void** field, int32_t reserved, int32_t count, int32_t size) noexcept {
    try {
        AllocResultArray(field, reserved, count, size);
    } catch (...) {
        *field = nullptr;
    }
}

// The cast keeps UTF-8 bytes from 0x80 up, which are negative where char is signed and would
// otherwise count as blanks. Control characters are trimmed along with spaces.
std::string TrimBlanks(std::string s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

std::string BindingUtf8(const char16_t* text) {
    return text == nullptr ? std::string() : kx::WideStringToString(std::u16string_view(text), kx::kCodePageUtf8);
}

template <typename F>
void Bind(void* handle, const char* name, F& target) {
    // A name that is not found leaves null without a report. LoadWebServiceLibrary checks the
    // required names afterwards; for the two optional ones null means the library does not offer
    // them.
    target = reinterpret_cast<F>(dlsym(handle, name));
}

}  // namespace

// Also the list of required exports: a new one needs its name here, the larger size here and in
// the header, and its own Bind line.
const char* const kVXExportNames[19] = {
    "FindMailvault",         "CheckMailvault",        "VerifyMessage",         "MessageEnvelopeDownload",
    "MarkMessageAsDownloaded", "GetDeliveryInfo",     "GetSignedDeliveryInfo", "GetListOfSentMessages",
    "GetListOfReceivedMessages", "ConfirmDelivery",   "CreateMessage",         "CreateMultipleMessage",
    "MessageDownload",       "SignedMessageDownload", "SignedSentMessageDownload", "DummyOperation",
    "LoadDM",                "FreeDM",                "SetUserAndPass",
};

void AllocResultArray(void** field, int32_t /*reserved*/, int32_t count, int32_t size) {
    int32_t bytes = 0;
    // 65536 x 32767 gives 2147418112 and passes; 65536 x 32768 gives 2147483648, one more than
    // int32_t holds, and throws. The second test catches a negative product such as -1 x 8 before
    // the cast to size_t makes it huge.
    if (__builtin_mul_overflow(count, size, &bytes) || bytes < 0)
        throw kx::EKxError("Range check error: " + std::to_string(count) + " x " + std::to_string(size) +
                           " bytes cannot be allocated.");
    if (bytes == 0) {
        *field = nullptr;
        return;
    }
    void* block = std::calloc(static_cast<size_t>(bytes), 1);
    if (block == nullptr)
        throw kx::EKxError("Out of memory.");
    *field = block;
}

void FreeResultArray(void* block) { std::free(block); }

std::string SysErrorText(int code) {
    if (code == 0)
        return {};
    char buf[1025];
    // The GNU form of strerror_r returns the text, which need not lie in buf, so the returned
    // pointer is what counts.
    const char* text = strerror_r(code, buf, sizeof buf);
    return text;
}

std::string PlugInInstallFolder() { return kx::GetInstallPlugInsFolder(); }

TVXBinding::~TVXBinding() { UnloadWebServiceLibrary(); }

bool TVXBinding::LoadWebServiceLibrary(std::string& errorText, const std::string& fileName) {
    if (handle_ != nullptr)
        UnloadWebServiceLibrary();
    std::string file = fileName.empty() ? PlugInInstallFolder() + kVXLibraryName : fileName;
    // dlopen need not set errno; clearing it keeps the number of an earlier failure out of the
    // message.
    errno = 0;
    // RTLD_NOW resolves the library's function references here, so a missing dependency fails the
    // load and not a later call.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        int code = errno;
        const char* text = dlerror();
        errorText = "WINERR_" + std::to_string(code) + ": " + (text != nullptr ? text : SysErrorText(code));
        return false;
    }
    // Filled locally and taken over only after the check below, so a refused library leaves no
    // addresses of unloaded code in entries_.
    TVXEntryPoints e;
    Bind(handle, "FindMailvault", e.FindMailvault);
    Bind(handle, "CheckMailvault", e.CheckMailvault);
    Bind(handle, "VerifyMessage", e.VerifyMessage);
    Bind(handle, "MessageEnvelopeDownload", e.MessageEnvelopeDownload);
    Bind(handle, "MarkMessageAsDownloaded", e.MarkMessageAsDownloaded);
    Bind(handle, "GetDeliveryInfo", e.GetDeliveryInfo);
    Bind(handle, "GetSignedDeliveryInfo", e.GetSignedDeliveryInfo);
    Bind(handle, "GetListOfSentMessages", e.GetListOfSentMessages);
    Bind(handle, "GetListOfReceivedMessages", e.GetListOfReceivedMessages);
    Bind(handle, "ConfirmDelivery", e.ConfirmDelivery);
    Bind(handle, "CreateMessage", e.CreateMessage);
    Bind(handle, "CreateMultipleMessage", e.CreateMultipleMessage);
    Bind(handle, "MessageDownload", e.MessageDownload);
    Bind(handle, "SignedMessageDownload", e.SignedMessageDownload);
    Bind(handle, "SignedSentMessageDownload", e.SignedSentMessageDownload);
    Bind(handle, "DummyOperation", e.DummyOperation);
    Bind(handle, "LoadDM", e.LoadDM);
    Bind(handle, "FreeDM", e.FreeDM);
    Bind(handle, "SetUserAndPass", e.SetUserAndPass);
    Bind(handle, "VXLastError", e.LastError);
    Bind(handle, "VXCancelCall", e.CancelCall);
    for (const char* name : kVXExportNames) {
        if (dlsym(handle, name) == nullptr) {
            errorText = std::string("Missing export ") + name + " in " + file + ".";
            dlclose(handle);
            return false;
        }
    }
    handle_ = handle;
    entries_ = e;
    return true;
}

bool TVXBinding::CreateWebServiceModule(std::string& errorText) {
    if (handle_ == nullptr) {
        errorText = "EVXCallError The data box library is not loaded.";
        return false;
    }
    // A failure reported after this call leaves the library loaded; releasing it is left to an
    // unload or the destructor.
    entries_.LoadDM(&AllocForLibrary);
    if (entries_.LastError != nullptr) {
        if (const char16_t* text = entries_.LastError()) {
            errorText = "EVXCallError " + BindingUtf8(text);
            return false;
        }
    }
    return true;
}

void TVXBinding::UnloadWebServiceLibrary() {
    if (handle_ == nullptr)
        return;
    // FreeDM is the library's own code, so it has to run before dlclose. Clearing the table
    // afterwards makes CancelCall find null and answer false.
    entries_.FreeDM();
    entries_ = TVXEntryPoints();
    // A failed release keeps the handle, so a later unload tries again.
    if (dlclose(handle_) == 0)
        handle_ = nullptr;
}

void TVXBinding::Require() const {
    if (handle_ == nullptr)
        throw EVXCallError("The data box library is not loaded.");
}

// A non-null text is the sign of failure, even when it is empty. An operation that was broken off
// but left no text raises nothing, and its output stands.
void TVXBinding::CheckLastError(bool cancelled) const {
    if (entries_.LastError == nullptr)
        return;
    if (const char16_t* text = entries_.LastError()) {
        if (cancelled)
            throw EVXCancelled(BindingUtf8(text));
        throw EVXCallError(BindingUtf8(text));
    }
}

// The call holds the caller's arguments by reference, so a runner must have finished it before
// returning. Without a runner the answer is false, and a failure after CancelCall then raises
// EVXCallError, not EVXCancelled.
bool TVXBinding::Run(const std::function<void()>& call) const {
    if (!runner_) {
        call();
        return false;
    }
    return runner_(call);
}

// True means only that the request was passed on; the outcome shows when the operation itself
// returns.
bool TVXBinding::CancelCall() const {
    if (entries_.CancelCall == nullptr)
        return false;
    entries_.CancelCall();
    return true;
}

// Require comes first because the entry is null while no library is loaded. The macro declares a
// local and expands to several statements, so it can stand only once in a function body.
#define MV_CALL(name, ...)                                                   \
    Require();                                                               \
    const bool cancelled = Run([&] { entries_.name(__VA_ARGS__); });         \
    CheckLastError(cancelled);

void TVXBinding::FindMailvault(TVXFindDBInput& in, TVXFindDBOutput& out) const { MV_CALL(FindMailvault, &in, &out) }
void TVXBinding::CheckMailvault(TVXCheckDBInput& in, TVXCheckDBOutput& out) const {
    MV_CALL(CheckMailvault, &in, &out)
}
void TVXBinding::VerifyMessage(const char16_t* id, TVXVerifyMessageOutput& out) const {
    MV_CALL(VerifyMessage, const_cast<char16_t*>(id), &out)
}
void TVXBinding::MessageEnvelopeDownload(const char16_t* id, TVXMessEnvelDownOutput& out) const {
    MV_CALL(MessageEnvelopeDownload, const_cast<char16_t*>(id), &out)
}
void TVXBinding::MarkMessageAsDownloaded(const char16_t* id, TVXMarkMessOutput& out) const {
    MV_CALL(MarkMessageAsDownloaded, const_cast<char16_t*>(id), &out)
}
void TVXBinding::GetDeliveryInfo(const char16_t* id, TVXDeliveryMessageOutput& out) const {
    MV_CALL(GetDeliveryInfo, const_cast<char16_t*>(id), &out)
}
void TVXBinding::GetSignedDeliveryInfo(const char16_t* id, TVXSignDelivMessOutput& out) const {
    MV_CALL(GetSignedDeliveryInfo, const_cast<char16_t*>(id), &out)
}
void TVXBinding::GetListOfSentMessages(TVXListOfSentInput& in, TVXListOfMessOutput& out) const {
    MV_CALL(GetListOfSentMessages, &in, &out)
}
void TVXBinding::GetListOfReceivedMessages(TVXListOfReceivedInput& in, TVXListOfMessOutput& out) const {
    MV_CALL(GetListOfReceivedMessages, &in, &out)
}
void TVXBinding::ConfirmDelivery(const char16_t* id, TVXConfirmDeliveryOutput& out) const {
    MV_CALL(ConfirmDelivery, const_cast<char16_t*>(id), &out)
}
void TVXBinding::CreateMessage(TVXMessageCreateInput& in, TVXMessageCreateOutput& out) const {
    MV_CALL(CreateMessage, &in, &out)
}
void TVXBinding::CreateMultipleMessage(TVXMultipleMessageCreateInput& in, TVXMultipleMessageCreateOutput& out) const {
    MV_CALL(CreateMultipleMessage, &in, &out)
}
void TVXBinding::MessageDownload(const char16_t* id, TVXMessDownOutput& out) const {
    MV_CALL(MessageDownload, const_cast<char16_t*>(id), &out)
}
// Shares its output type with SignedSentMessageDownload, so one ReleaseOutput overload serves
// both.
void TVXBinding::SignedMessageDownload(const char16_t* id, TVXSignedMessDownOutput& out) const {
    MV_CALL(SignedMessageDownload, const_cast<char16_t*>(id), &out)
}
void TVXBinding::SignedSentMessageDownload(const char16_t* id, TVXSignedMessDownOutput& out) const {
    MV_CALL(SignedSentMessageDownload, const_cast<char16_t*>(id), &out)
}
#undef MV_CALL

int32_t TVXBinding::DummyOperation(const char16_t* text) const {
    Require();
    // Starts non-zero, so a cancelled run that never reached the library counts as not passed and
    // raises EVXCancelled.
    int32_t code = 3;
    const bool cancelled = Run([&] { code = entries_.DummyOperation(const_cast<char16_t*>(text)); });
    // A check that went through before the break-off took effect stands.
    if (cancelled && code != 0)
        throw EVXCancelled("The log-in check was cancelled.");
    return code;
}

void TVXBinding::SetUserAndPass(const char16_t* user, const char16_t* password) const {
    Require();
    entries_.SetUserAndPass(const_cast<char16_t*>(user), const_cast<char16_t*>(password));
}

// An extension in the file description wins over the MIME type: report.pdf with
// application/octet-stream gives report and pdf. Without a dot the MIME subtype serves, so report
// with application/pdf gives the same.
bool SplitVXFileName(const TVXFile& file, std::string& name, std::string& extension) {
    name = TrimBlanks(BindingUtf8(file.dmFileDescr));
    extension = TrimBlanks(BindingUtf8(file.dmMimeType));
    size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        std::string ext = name.substr(dot);
        size_t first = name.find(ext);
        // The name is cut where the extension text first occurs, so report.pdf.pdf becomes report.
        // A description of just .pdf stays whole, as a cut at 0 would leave no name.
        if (!ext.empty() && first != std::string::npos && first > 0) {
            name = name.substr(0, first);
            extension = TrimBlanks(ext);
        }
    }
    // Brings both sources to one form: application/pdf and .pdf each end as pdf.
    size_t slash = extension.find('/');
    if (slash != std::string::npos)
        extension.erase(0, slash + 1);
    if (!extension.empty() && extension.front() == '.')
        extension.erase(0, 1);
    name = TrimBlanks(name);
    extension = TrimBlanks(extension);
    return !name.empty() && !extension.empty();
}

}  // namespace mailvault
