#pragma once
// SendSmtpMail: one mail, given as its lines (header lines, an empty line,
// the body), to one or more recipients over SMTP (libcurl), with STARTTLS
// when the server offers it. The error text names the step that failed:
// "Login fail, smtp code: ", "MailFrom fail, smtp code: ",
// "MailTo \"<address>\" fail, smtp code: ", "MailData fail, smtp code: ",
// each followed by the reply code, a blank and the server's reply text.
// The server's replies go into the error text only, never to standard output.
#include <string>
#include <vector>

namespace kx {

// host: "name" or "name:port" (default port 25). recipients: a comma list;
// each "Name <address>" or "address", a part in double quotes not split;
// no recipient at all fails with the MailTo text of an empty address.
// A line break inside a header line, the sender or a recipient never makes
// a header line or an SMTP command of its own.
bool SendSmtpMail(const std::string& sender, const std::string& recipients, const std::string& host,
                  const std::vector<std::string>& mailData, const std::string& userName, const std::string& password,
                  std::string& errorText);

// The address part of a recipient or sender token: between "<" and ">"
// when there is a "<", else the whole token, trimmed.
std::string MailAddressPart(const std::string& token);
// The tokens of a recipients text.
std::vector<std::string> SplitRecipients(const std::string& recipients);

}  // namespace kx
