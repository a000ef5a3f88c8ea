/*
 * Sends one mail over SMTP with libcurl and words a failure by the step at which it happened.
 * SendSmtpMail checks and collects the addresses, then gives libcurl the addresses for the
 * envelope and the output of MessageText as the content. libcurl leads the conversation itself and
 * returns just a result code, so the Trace callback notes the commands and replies and keeps the
 * first refusal. After a failed transfer that trace decides the error text.
 */
#include "server/runtime/services/smtp_mail.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kx {

namespace {

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::string Trim(const std::string& text) {
    const size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return text.substr(a, text.find_last_not_of(" \t") - a + 1);
}

// The message as it goes after DATA: CR LF after every line; header lines
// keep to one line; a body line with breaks of its own becomes several.
std::string MessageText(const std::vector<std::string>& lines) {
    std::string text;
    bool header = true;
    for (const std::string& line : lines) {
        // The first empty line ends the headers and is itself written as the blank line before the
        // body.
        if (header && line.empty()) header = false;
        std::string piece = line;
        if (header) {
            std::replace(piece.begin(), piece.end(), '\r', ' ');
            std::replace(piece.begin(), piece.end(), '\n', ' ');
        } else {
            std::string normal;
            for (size_t i = 0; i < piece.size(); ++i) {
                // CR LF, a lone CR and a lone LF each give one CR LF: "a\r\nb\nc" becomes three
                // lines. Without the step over the LF of a pair, an empty line would appear
                // between "a" and "b".
                if (piece[i] == '\r') {
                    normal += "\r\n";
                    if (i + 1 < piece.size() && piece[i + 1] == '\n') ++i;
                } else if (piece[i] == '\n') {
                    normal += "\r\n";
                } else {
                    normal += piece[i];
                }
            }
            piece = normal;
        }
        text += piece + "\r\n";
    }
    return text;
}

// What the conversation showed: the last command sent and the last reply.
struct TSmtpTrace {
    std::string command;  // first word, upper case
    int recipientsSent = 0;
    long code = 0;
    std::string reply;
    // The first refusal (code 400 or more) as it came: what follows it (the
    // client's QUIT) must not hide it.
    bool refused = false;
    std::string refusedCommand, refusedReply;
    long refusedCode = 0;
    int refusedRecipients = 0;
};

// libcurl's debug callback. The data has no closing zero, so its size must be used; the return
// value has to be 0. Kinds of traffic other than headers sent and received are ignored.
int Trace(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto& t = *static_cast<TSmtpTrace*>(user);
    std::string text(data, size);
    if (type == CURLINFO_HEADER_OUT) {
        // "MAIL FROM:<...>" gives "MAIL": the word ends at the first blank, colon or line break.
        std::string word = text.substr(0, text.find_first_of(" :\r\n"));
        std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::toupper(c); });
        t.command = word;
        if (word == "RCPT") ++t.recipientsSent;
    } else if (type == CURLINFO_HEADER_IN) {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // "550 No such user" gives code 550 and the reply "No such user"; position 3 holds the
        // separator. A later reply line overwrites an earlier one.
        if (text.size() >= 3 && std::isdigit(static_cast<unsigned char>(text[0]))) {
            t.code = std::strtol(text.substr(0, 3).c_str(), nullptr, 10);
            t.reply = text.size() > 4 ? text.substr(4) : std::string();
            if (t.code >= 400 && !t.refused) {
                t.refused = true;
                t.refusedCommand = t.command;
                t.refusedCode = t.code;
                t.refusedReply = t.reply;
                t.refusedRecipients = t.recipientsSent;
            }
        }
    }
    return 0;
}

// at counts the bytes already handed out; it never passes the size of text, which keeps the
// subtraction in ReadBody from wrapping round.
struct TBody {
    std::string text;
    size_t at = 0;
};

size_t ReadBody(char* buffer, size_t size, size_t count, void* user) {
    auto& b = *static_cast<TBody*>(user);
    // Limited by both libcurl's buffer and the rest of the text. At the end of the text n is 0,
    // which tells libcurl that the upload is complete.
    const size_t n = std::min(size * count, b.text.size() - b.at);
    std::memcpy(buffer, b.text.data() + b.at, n);
    b.at += n;
    return n;
}

// What a command answers as its body is in the trace already: nothing of
// the conversation reaches standard output.
size_t IgnoreBody(char*, size_t size, size_t count, void*) { return size * count; }

std::string CodeText(const TSmtpTrace& t) { return std::to_string(t.code) + " " + t.reply; }

// Returns false so that the caller can set the text and fail in one statement. The code 0 stands
// where a server's reply code would, as no server was asked.
bool RefuseAddress(const std::string& address, std::string& errorText) {
    errorText = "MailTo \"" + address + "\" fail, smtp code: 0 invalid address";
    return false;
}

// Frees the whole chain, so the pointer held must be the head of the list.
struct TListFree {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

}  // namespace

std::vector<std::string> SplitRecipients(const std::string& recipients) {
    std::vector<std::string> tokens;
    std::string current;
    bool quoted = false;
    for (char c : recipients) {
        // A comma inside double quotes belongs to a display name: "Sales, North" <x>, y gives two
        // tokens when the name is quoted, not three. The quotes stay in the token.
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            tokens.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // Blank input gives an empty list. A comma at the end gives an empty last token, which
    // SendSmtpMail passes over when an address came before it.
    if (!Trim(current).empty() || !tokens.empty()) tokens.push_back(current);
    return tokens;
}

std::string MailAddressPart(const std::string& token) {
    // "Sales <x>" gives "x"; without a closing '>' everything behind the '<' is taken, and without
    // '<' the whole token.
    const size_t open = token.find('<');
    if (open == std::string::npos) return Trim(token);
    const size_t close = token.find('>', open);
    return Trim(token.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
}

bool SendSmtpMail(const std::string& sender, const std::string& recipients, const std::string& host,
                  const std::vector<std::string>& mailData, const std::string& userName, const std::string& password,
                  std::string& errorText) {
    errorText.clear();
    // "mail:587" gives the target "mail" and port 587; "mail" and "mail:" both give port 25.
    const size_t colon = host.find(':');
    const std::string target = host.substr(0, colon);
    const std::string port = colon == std::string::npos || colon + 1 == host.size() ? "25" : host.substr(colon + 1);
    const std::string from = MailAddressPart(sender);
    // An address is one argument of one command: a line break refuses it.
    if (HasLineBreak(from)) {
        errorText = "MailFrom fail, smtp code: 0 invalid sender address";
        return false;
    }
    std::unique_ptr<curl_slist, TListFree> rcpt;
    std::vector<std::string> addresses;
    for (const std::string& token : SplitRecipients(recipients)) {
        const std::string address = MailAddressPart(token);
        // Empty tokens are passed over only behind a first address: "x,,y" has two recipients,
        // while ",x" is refused.
        if (address.empty() && !addresses.empty()) continue;
        if (address.empty() || HasLineBreak(address)) return RefuseAddress(address, errorText);
        addresses.push_back(address);
        // The append returns the head of the list, so the old pointer is released to it and the
        // returned one is owned again. The list keeps the order of addresses, on which the error
        // text for a refused recipient relies.
        rcpt.reset(curl_slist_append(rcpt.release(), ("<" + address + ">").c_str()));
    }
    // No recipient at all fails as an empty first one does, before any
    // conversation (without one the client would send a bare command).
    if (addresses.empty()) return RefuseAddress({}, errorText);
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        errorText = "Login fail, smtp code: 0 no SMTP client";
        return false;
    }
    TSmtpTrace trace;
    TBody body{MessageText(mailData)};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, ("smtp://" + target + ":" + port).c_str());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, ("<" + from + ">").c_str());
    // libcurl keeps the pointer and does not copy this list, so rcpt has to outlive both
    // transfers. The string options are copied, which is why temporaries will do for them.
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadBody);
    curl_easy_setopt(c, CURLOPT_READDATA, &body);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(body.text.size()));
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, IgnoreBody);
    // The debug callback is called only while this option is on; without it the trace stays empty
    // and a failure could not be told by its step.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, Trace);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &trace);
    // Keeps libcurl from using signals for its timeouts, as a program with several threads needs.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    // Seconds for one whole transfer. The repeat without a log-in below starts a count of its own,
    // so the call can last about 600 in all.
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    if (!userName.empty() || !password.empty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, userName.c_str());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.c_str());
    }
    CURLcode result = curl_easy_perform(c);
    if (result == CURLE_LOGIN_DENIED) {
        // A refused log-in is no failure of its own: the server decides at
        // MAIL FROM whether it takes mail without one.
        curl_easy_setopt(c, CURLOPT_USERNAME, nullptr);
        curl_easy_setopt(c, CURLOPT_PASSWORD, nullptr);
        // The refused log-in is the first refusal in the trace and would hide one of the second
        // attempt. The body goes back to its start as well, so that the repeat sends the whole
        // message.
        trace = TSmtpTrace{};
        body.at = 0;
        result = curl_easy_perform(c);
    }
    if (result == CURLE_OK) return true;
    // Puts the kept refusal back into the plain fields, so that CodeText and the branches below
    // read one set of values.
    if (trace.refused) {
        trace.command = trace.refusedCommand;
        trace.code = trace.refusedCode;
        trace.reply = trace.refusedReply;
        trace.recipientsSent = trace.refusedRecipients;
    }
    if (trace.command == "MAIL") {
        errorText = "MailFrom fail, smtp code: " + CodeText(trace);
    } else if (trace.command == "RCPT") {
        // recipientsSent counts from 1: a refusal of the second RCPT names addresses[1]. A count
        // outside the list gives an empty address instead of a read past its end.
        const std::string address =
            trace.recipientsSent >= 1 && trace.recipientsSent <= static_cast<int>(addresses.size())
                ? addresses[trace.recipientsSent - 1]
                : std::string();
        errorText = "MailTo \"" + address + "\" fail, smtp code: " + CodeText(trace);
    } else if (trace.command == "DATA") {
        // The message itself is traced as data and not as a command, so a refusal that comes after
        // it is still counted under DATA.
        errorText = "MailData fail, smtp code: " + CodeText(trace);
    } else {
        errorText = "Login fail, smtp code: " + CodeText(trace);
        // Code 0 means that no reply was seen, as when the connection fails; libcurl's own
        // description then takes the place of the server's text.
        if (trace.code == 0) errorText += curl_easy_strerror(result);
    }
    return false;
}

}  // namespace kx
