// vxcall [--lib FILE] --user U --password P [OP [FIELD=VALUE]... [-- OP ...]...]
//
// Binds libVX.so as the data box plug-in does (the plug-in folder's copy
// unless --lib names another), calls LoadDM and SetUserAndPass, prints
// "DummyOperation=<code>", then runs each operation with its input fields
// given as path=value and prints "== OP" and the output fields. An error
// prints "error: <text>" and ends with exit code 1.
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "common/text/code_pages.h"
#include "plugins/mailvault/core/vx_binding.h"
#include "vx/vx_operations.h"
#include "vx/vxcall/vxcall_fields.h"

namespace {

using mailvault::TVXBinding;

// The message id of the id operations, as a one-field record.
struct TIdInput {
    // The only member, so its offset is 0, as kIdFields states. It stays null when no dmID is
    // given on the command line.
    TVXWideStr dmId;
};
// The name is what the user types, as in "dmID=5"; it is spelt differently from the member dmId.
const vx::TFieldDef kIdFields[] = {{"dmID", vx::TFieldKind::Text, 0}};
const vx::TRecordDef kIdDef = vx::MakeRecordDef(kIdFields, sizeof(TIdInput));
// The owner is a nested record, so its fields are reached by a path such as
// "dbOwnerInfo.firmName=ABC".
const vx::TFieldDef kFindInputFields[] = {
    {"dbOwnerInfo", vx::TFieldKind::Record, offsetof(TVXFindDBInput, dbOwnerInfo), 0, &vx::kOwnerInfoDef}};
const vx::TRecordDef kFindInputDef = vx::MakeRecordDef(kFindInputFields, sizeof(TVXFindDBInput));

// Hides the record types of an operation behind void pointers, so that Run can treat all
// operations alike. The buffers given to call must have the two sizes kept here.
struct TOperation {
    const vx::TRecordDef* input;
    const vx::TRecordDef* output;
    size_t inputSize, outputSize;
    std::function<void(const TVXBinding&, void*, void*)> call;
};

// The compiler checks the method against In and Out, but not the definitions: each must describe
// the very struct that the method takes.
template <typename In, typename Out>
TOperation RecordOp(const vx::TRecordDef& in, const vx::TRecordDef& out,
                    void (TVXBinding::*method)(In&, Out&) const) {
    return {&in, &out, sizeof(In), sizeof(Out),
            [method](const TVXBinding& b, void* i, void* o) { (b.*method)(*static_cast<In*>(i), *static_cast<Out*>(o)); }};
}

// Takes the id out of the one-field record, because these methods expect a bare string and not an
// input record.
template <typename Out>
TOperation IdOp(const vx::TRecordDef& out, void (TVXBinding::*method)(const char16_t*, Out&) const) {
    return {&kIdDef, &out, sizeof(TIdInput), sizeof(Out), [method](const TVXBinding& b, void* i, void* o) {
                (b.*method)(static_cast<TIdInput*>(i)->dmId, *static_cast<Out*>(o));
            }};
}

const std::map<std::string, TOperation>& Operations() {
    using B = TVXBinding;
    // Built at the first call and kept until the program ends. The entries point to the record
    // definitions and do not copy them.
    static const std::map<std::string, TOperation> ops = {
        {"FindMailvault", RecordOp(kFindInputDef, vx::kFindDBOutputDef, &B::FindMailvault)},
        {"CheckMailvault", RecordOp(vx::kCheckDBInputDef, vx::kCheckDBOutputDef, &B::CheckMailvault)},
        {"VerifyMessage", IdOp(vx::kVerifyMessageOutputDef, &B::VerifyMessage)},
        {"MessageEnvelopeDownload", IdOp(vx::kMessEnvelDownOutputDef, &B::MessageEnvelopeDownload)},
        {"MarkMessageAsDownloaded", IdOp(vx::kStatusOutputDef, &B::MarkMessageAsDownloaded)},
        {"GetDeliveryInfo", IdOp(vx::kDeliveryMessageOutputDef, &B::GetDeliveryInfo)},
        {"GetSignedDeliveryInfo", IdOp(vx::kSignatureOutputDef, &B::GetSignedDeliveryInfo)},
        {"GetListOfSentMessages",
         RecordOp(vx::kListOfSentInputDef, vx::kListOfMessOutputDef, &B::GetListOfSentMessages)},
        {"GetListOfReceivedMessages",
         RecordOp(vx::kListOfReceivedInputDef, vx::kListOfMessOutputDef, &B::GetListOfReceivedMessages)},
        {"ConfirmDelivery", IdOp(vx::kStatusOutputDef, &B::ConfirmDelivery)},
        {"CreateMessage", RecordOp(vx::kMessageCreateInputDef, vx::kMessageCreateOutputDef, &B::CreateMessage)},
        {"CreateMultipleMessage",
         RecordOp(vx::kMultipleCreateInputDef, vx::kMultipleCreateOutputDef, &B::CreateMultipleMessage)},
        {"MessageDownload", IdOp(vx::kMessDownOutputDef, &B::MessageDownload)},
        {"SignedMessageDownload", IdOp(vx::kSignatureOutputDef, &B::SignedMessageDownload)},
        {"SignedSentMessageDownload", IdOp(vx::kSignatureOutputDef, &B::SignedSentMessageDownload)},
    };
    return ops;
}

// Writes to standard output, so the error stands in sequence after the results printed before it.
int Fail(const std::string& text) {
    std::cout << "error: " << text << std::endl;
    return 1;
}

// Exit code 2 tells a wrong command line from a failed call, which gives 1.
int Usage() {
    std::cerr << "usage: vxcall [--lib FILE] --user U --password P [OP [FIELD=VALUE]... [-- OP ...]...]\n";
    return 2;
}

// One operation with its assignments: "== OP" and the output fields.
void Run(const TVXBinding& binding, const std::string& name, const std::vector<std::string>& fields) {
    // Names are looked up only when their turn comes, so the operations before an unknown one have
    // already run.
    auto it = Operations().find(name);
    if (it == Operations().end())
        throw vx::EVXError("Unknown operation " + name + ".");
    const TOperation& op = it->second;
    // Zero bytes make each field that is not assigned null or 0.
    std::vector<char> input(op.inputSize, 0), output(op.outputSize, 0);
    // Declared outside the loop, so that it lives until the call has returned.
    vxcall::TInputBuilder builder;
    for (const std::string& f : fields)
        builder.Set(*op.input, input.data(), f);
    // If this throws, no heading is printed for the operation.
    op.call(binding, input.data(), output.data());
    std::cout << "== " << name << "\n";
    vxcall::Print(std::cout, *op.output, output.data());
    // Only after printing, since the output buffer merely points to the arrays.
    vxcall::FreeArrays(*op.output, output.data());
}

}  // namespace

int main(int argc, char** argv) {
    std::string lib, user, password;
    bool haveUser = false, havePassword = false;
    int i = 1;
    // Reads options up to the first argument that is not one, or up to "--". An option that lacks
    // its value, such as a final "--user", fails the test for a next argument and ends in the
    // usage text.
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--lib" && i + 1 < argc)
            lib = argv[++i];
        else if (a == "--user" && i + 1 < argc)
            user = argv[++i], haveUser = true;
        else if (a == "--password" && i + 1 < argc)
            password = argv[++i], havePassword = true;
        else if (a.rfind("--", 0) == 0 && a != "--")
            return Usage();
        else
            break;
    }
    // Flags rather than a test for empty text, so that an empty user or password can be given.
    if (!haveUser || !havePassword)
        return Usage();
    // A list and not a map: the calls keep their order, and one operation may occur twice.
    std::vector<std::pair<std::string, std::vector<std::string>>> calls;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--")
            continue;
        // An argument starts a new operation if it is the first, follows "--" or has no equals
        // sign. So "ConfirmDelivery dmID=5 VerifyMessage dmID=5" gives two calls even without "--"
        // between them.
        if (calls.empty() || std::strcmp(argv[i - 1], "--") == 0 || a.find('=') == std::string::npos)
            calls.push_back({a, {}});
        else
            calls.back().second.push_back(a);
    }
    try {
        TVXBinding binding;
        std::string error;
        // The module is created only if the library was loaded, and the error text is that of the
        // step that failed. An empty lib selects the copy in the plug-in folder.
        if (!binding.LoadWebServiceLibrary(error, lib) || !binding.CreateWebServiceModule(error))
            return Fail(error);
        std::u16string u = kx::UTF8ToWide(user), p = kx::UTF8ToWide(password);
        binding.SetUserAndPass(u.c_str(), p.c_str());
        // A code other than 0 is only printed; the operations are still tried.
        std::cout << "DummyOperation=" << binding.DummyOperation(u"") << "\n";
        for (const auto& [name, fields] : calls)
            Run(binding, name, fields);
        std::cout.flush();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}
