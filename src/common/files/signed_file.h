#pragma once
// Files that the programs start only when their publisher signed them: a
// detached CMS signature "<file>.p7s" (DER or PEM) over the file's bytes
// that checks against the publisher certificate installed with the
// programs. Downloaded setups of the server and of the client use this one
// check.
#include <string>

namespace kx {

// <installation root>/Certs/publisher.pem.
std::string PublisherCertificateFile();

// True when "<file>.p7s" is a valid signature of the file's bytes by the
// certificate of publisherCertFile (which is also the only trust anchor);
// false with the reason otherwise.
bool VerifyDetachedSignature(const std::string& file, const std::string& publisherCertFile, std::string& error);

}  // namespace kx
