// mvtool sign [--attached] [--thumbprint T] [--user U] DOC [SIG]
// mvtool verify [--attached] DOC SIG [--ca THUMBPRINT]...
// mvtool thumbprint CERT
// mvtool signed-message FILE
// mvtool msgfile FILE
//
// Signs with the store MY of the per-user folder (the signer of
// MAILVAULT.ini's [SigningCertificates] for the user, or T), verifies
// against ROOT (--ca fills the issuer store from ROOT; with --attached SIG
// holds the document, which is written to DOC), prints a certificate's
// thumbprint and the fields of a signed message or a message file. An
// error prints "error: " and the message and exits 1.
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "common/files/atomic_file.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/text/code_pages.h"
#include "common/text/time_utils.h"
#include "plugins/mailvault/core/message_file.h"
#include "plugins/mailvault/core/signing/crypt_functions.h"
#include "plugins/mailvault/core/signing/signed_message.h"

namespace {

using namespace mailvault;

// A wrong command line, kept apart from other failures so that main can put "usage: mvtool "
// before the text.
struct EUsage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Looks up the account of the process's real user id, so the environment has no say in it. Without
// an account entry the name is empty.
std::string UserName() {
    if (const passwd* pw = getpwuid(getuid())) return pw->pw_name;
    return {};
}

// The ini key is the user's name and its value the thumbprint; a user without an entry gives an
// empty string.
std::string SignerOf(const std::string& user) {
    const std::string ini = kx::GetUserDataFolder(kx::TSpecialFolder::AppData) + "PlugIns/MAILVAULT.ini";
    return kx::IniReadString(ini, "SigningCertificates", user, "");
}

std::string Utf8(const std::u16string& text) { return kx::WideStringToString(text, kx::kCodePageUtf8); }

// Prints one name=value line per property, driven by the property table, so a property added there
// shows up without a change here.
void PrintMessage(const TVXMessage& m) {
    for (const auto& p : TVXMessage::Properties()) {
        // The value is a variant. A bool prints as 1 or 0, and a double is a date whose value 0
        // prints as nothing. What is left is read as int64_t, and std::get would throw for another
        // type.
        const TPropertyValue v = p.get(m);
        std::string text;
        if (const auto* s = std::get_if<std::string>(&v)) text = *s;
        else if (const auto* b = std::get_if<bool>(&v)) text = *b ? "1" : "0";
        else if (const auto* d = std::get_if<double>(&v)) text = *d == 0 ? "" : kx::DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss", *d);
        else text = std::to_string(std::get<int64_t>(v));
        std::cout << p.name << '=' << text << '\n';
    }
    std::cout << "files=" << m.Files.size() << '\n';
    for (size_t i = 0; i < m.Files.size(); ++i) {
        const TVXFileData& f = m.Files[i];
        // Prefixes each line with its file, as in "files[0].descr=".
        const std::string at = "files[" + std::to_string(i) + "].";
        std::cout << at << "descr=" << Utf8(f.FileDescr) << '\n'
                  << at << "mimeType=" << Utf8(f.MimeType) << '\n'
                  << at << "metaType=" << static_cast<int>(f.FileMetaType) << '\n'
                  << at << "guid=" << Utf8(f.FileGuid) << '\n'
                  << at << "encodedContentLen=" << f.EncodedContent.size() << '\n'
                  << at << "xmlContentLen=" << f.XMLContent.size() << '\n';
    }
}

int Sign(std::vector<std::string> args) {
    bool attached = false;
    std::string thumbprint, user = UserName();
    std::vector<std::string> files;
    // An option takes the next argument as its value. If there is none, the option itself is
    // counted as a file name.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--attached") attached = true;
        else if (args[i] == "--thumbprint" && i + 1 < args.size()) thumbprint = args[++i];
        else if (args[i] == "--user" && i + 1 < args.size()) user = args[++i];
        else files.push_back(args[i]);
    }
    if (files.empty() || files.size() > 2) throw EUsage("sign [--attached] [--thumbprint T] [--user U] DOC [SIG]");
    const std::string doc = files[0];
    // Without SIG the name is derived from DOC. The extension is dropped only if the last dot
    // comes after the last slash: "a/b.txt" gives "a/b.p7s", while "dir.d/doc" gives
    // "dir.d/doc.p7s".
    std::string sig = files.size() > 1 ? files[1] : doc;
    if (files.size() == 1) {
        const size_t dot = sig.rfind('.'), slash = sig.rfind('/');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) sig.erase(dot);
        sig += ".p7s";
    }
    auto options = std::make_unique<TC32_options>();
    // A thumbprint on the command line wins; MAILVAULT.ini is not read in that case, and --user
    // then has no effect.
    options->SignerThumbprint = thumbprint.empty() ? SignerOf(user) : thumbprint;
    TC32_functions functions(std::move(options));
    std::ifstream in(doc, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + doc);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string signature;
    // The third argument asks for a detached signature, hence the negation of attached.
    if (!functions.SignData(data, signature, !attached))
        throw std::runtime_error(functions.Operation + ": " + functions.ErrorText);
    // Reached only after signing succeeded, so a failed run leaves an existing signature file
    // alone. The path is printed because it may have been derived.
    kx::WriteFileAtomic(sig, signature);
    std::cout << sig << '\n';
    return 0;
}

int Verify(std::vector<std::string> args) {
    bool attached = false;
    std::vector<std::string> cas, files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--attached") attached = true;
        else if (args[i] == "--ca" && i + 1 < args.size()) cas.push_back(args[++i]);
        else files.push_back(args[i]);
    }
    if (files.size() != 2) throw EUsage("verify [--attached] DOC SIG [--ca THUMBPRINT]...");
    auto options = std::make_unique<TC32_options>();
    options->TrustStore = TC32_Store::CreateByName(false, "ROOT");
    // The issuer store is set only when --ca was given. Each thumbprint is looked up in ROOT and
    // its certificate added to the memory store; an unknown one gives a warning and the run goes
    // on.
    if (!cas.empty()) {
        options->IssuerStore = TC32_Store::CreateMemory();
        for (const std::string& ca : cas)
            if (TC32_Certificate* c = options->TrustStore->FindCertificate({.Thumbprint = ca}))
                options->IssuerStore->AddCertificate(*c);
            else
                std::cerr << "warning: no certificate " << ca << " in ROOT\n";
    }
    TC32_functions functions(std::move(options));
    int result = vrUnread;
    if (attached) {
        std::ifstream in(files[1], std::ios::binary);
        const std::string signature((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string data;
        // A SIG that can't be opened is reported as vrUnread, not as an error exit.
        result = in ? functions.VerifyAttached(signature, data, files[0]) : vrUnread;
        // The document taken out of the signature is written for a valid or an untrusted result;
        // after any other result DOC is left as it was.
        if (result == vrValid || result == vrUntrusted) kx::WriteFileAtomic(files[0], data);
    } else {
        result = functions.VerifyStreams(files[0], files[1], files[0]);
    }
    // Details go to the error stream, so standard output carries just the result line.
    if (result != vrValid && functions.HasError()) std::cerr << functions.Operation << ": " << functions.ErrorText << '\n';
    std::cout << "result=" << result << '\n';
    // The exit code is 0 whatever the verification found; a caller has to read the result line.
    return 0;
}

int Thumbprint(const std::vector<std::string>& args) {
    if (args.size() != 1) throw EUsage("thumbprint CERT");
    auto cert = TC32_Certificate::FromFile(args[0]);
    if (!cert) throw std::runtime_error("cannot read a certificate from " + args[0]);
    std::cout << cert->Thumbprint << '\n';
    return 0;
}

// Checks the argument count for its command as well: anything but one file raises the usage text
// passed in.
std::string ReadFile(const std::vector<std::string>& args, const char* usage) {
    if (args.size() != 1) throw EUsage(usage);
    std::ifstream in(args[0], std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + args[0]);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.empty()) throw EUsage("sign|verify|thumbprint|signed-message|msgfile ...");
        const std::string command = args[0];
        // The command word is removed, so the handlers see their own arguments from index 0.
        args.erase(args.begin());
        if (command == "sign") return Sign(args);
        if (command == "verify") return Verify(args);
        if (command == "thumbprint") return Thumbprint(args);
        if (command == "signed-message") {
            TVXMessage m;
            if (!ReadSignedMessage(ReadFile(args, "signed-message FILE"), m))
                throw std::runtime_error("not a signed data box message");
            PrintMessage(m);
            return 0;
        }
        if (command == "msgfile") {
            TVXMessage m;
            m.LoadFromFileFormat(ReadFile(args, "msgfile FILE"), false);
            PrintMessage(m);
            return 0;
        }
        throw EUsage("unknown command " + command);
    } catch (const EUsage& e) {
        std::cout << "error: usage: mvtool " << e.what() << '\n';
    } catch (const std::exception& e) {
        std::cout << "error: " << e.what() << '\n';
    }
    // Reached only after one of the handlers above; their messages go to standard output.
    return 1;
}
