#include "client/core/pim/pim_mail_file.h"

#include <QDateTime>

#include <charconv>
#include <vector>

#include "client/core/pim/pim_text_file.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

struct TMailHeader {
    std::string Name;
    std::string Value;
};

struct TMailSplit {
    std::vector<TMailHeader> Headers;
    size_t BodyStart = 0;  // offset of the body in the message
    size_t HeaderEnd = 0;  // offset of the blank line
};

TMailSplit MailSplit(std::string_view bytes) {
    TMailSplit split;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            split.HeaderEnd = pos;
            split.BodyStart = std::min(end + 1, bytes.size());
            return split;
        }
        if (line[0] == ' ' || line[0] == '\t') {
            if (split.Headers.empty()) throw EPimFormatError("the message starts with a continuation line");
            split.Headers.back().Value += " ";
            split.Headers.back().Value.append(line.substr(line.find_first_not_of(" \t")));
        } else {
            const size_t colon = line.find(':');
            if (colon == std::string_view::npos || colon == 0) throw EPimFormatError("a header line has no name");
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            split.Headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
        }
        pos = end + 1;
    }
    split.HeaderEnd = split.BodyStart = bytes.size();
    if (split.Headers.empty()) throw EPimFormatError("the message has no header");
    return split;
}

const std::string* MailHeader(const TMailSplit& split, std::string_view name) {
    for (const TMailHeader& header : split.Headers)
        if (SameTextAscii(header.Name, name)) return &header.Value;
    return nullptr;
}

std::string MailTrim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// One mailbox: "Name <address>", "address (Name)" or a bare address.
void MailMailbox(std::string_view text, std::string& address, std::string& name) {
    const size_t open = text.find('<');
    const size_t close = open == std::string_view::npos ? open : text.find('>', open);
    if (close != std::string_view::npos) {
        address = MailTrim(text.substr(open + 1, close - open - 1));
        name = MailTrim(text.substr(0, open));
    } else {
        address = MailTrim(text);
        name.clear();
    }
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
}

// Mailbox lists split at commas outside quotes and angle brackets.
std::vector<std::string> MailList(std::string_view text) {
    std::vector<std::string> parts(1);
    bool quoted = false;
    int angle = 0;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == '<') ++angle;
        else if (!quoted && c == '>' && angle > 0) --angle;
        if (c == ',' && !quoted && angle == 0) parts.emplace_back();
        else parts.back() += c;
    }
    std::erase_if(parts, [](const std::string& part) { return MailTrim(part).empty(); });
    return parts;
}

TDateTime MailDate(const std::string* text) {
    if (!text) return 0;
    const QDateTime dt = QDateTime::fromString(QString::fromStdString(MailTrim(*text)), Qt::RFC2822Date);
    if (!dt.isValid()) return 0;
    const QDateTime local = dt.toLocalTime();
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(local.date().year(), local.date().month(), local.date().day(), date) ||
        !TryEncodeTime(local.time().hour(), local.time().minute(), local.time().second(), 0, time))
        return 0;
    return CombineDateTime(date, time);
}

int64_t MailInteger(const std::string* text) {
    if (!text) return 0;
    const std::string value = MailTrim(*text);
    int64_t number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc() || end != value.data() + value.size())
        throw EPimFormatError("the tie header \"" + value + "\" is not a whole number");
    return number;
}

int MailImportance(const TMailSplit& split) {
    if (const std::string* importance = MailHeader(split, "Importance")) {
        const std::string value = AsciiLowerCase(MailTrim(*importance));
        if (value == "high") return 2;
        if (value == "low") return 0;
        return 1;
    }
    if (const std::string* priority = MailHeader(split, "X-Priority")) {
        const std::string value = MailTrim(*priority);
        if (!value.empty() && (value[0] == '1' || value[0] == '2')) return 2;
        if (!value.empty() && (value[0] == '4' || value[0] == '5')) return 0;
    }
    return 1;
}

}  // namespace

void ReadMailText(std::string_view bytes, TMailItem& item) {
    const TMailSplit split = MailSplit(bytes);
    const auto text = [&](std::string_view name) {
        const std::string* value = MailHeader(split, name);
        return value ? MailTrim(*value) : std::string();
    };
    item.Subject = text("Subject");
    item.SentOn = MailDate(MailHeader(split, "Date"));
    // The newest Received field (the first one) ends with the time of arrival.
    item.ReceivedTime = item.SentOn;
    if (const std::string* received = MailHeader(split, "Received"); received) {
        const size_t semi = received->rfind(';');
        if (semi != std::string::npos) {
            const std::string when = received->substr(semi + 1);
            if (TDateTime value = MailDate(&when); value != 0) item.ReceivedTime = value;
        }
    }
    // mbox readers mark a read message with 'R' in its Status field.
    if (const std::string* status = MailHeader(split, "Status"))
        item.UnRead = status->find('R') == std::string::npos;
    item.Importance = MailImportance(split);
    item.Categories = text("Keywords");
    MailMailbox(text("From"), item.SenderAddress, item.SenderName);
    item.RecipientAddresses.clear();
    item.RecipientNames.clear();
    bool first = true;
    for (std::string_view field : {"To", "Cc"}) {
        for (const std::string& mailbox : MailList(text(field))) {
            std::string address, name;
            MailMailbox(mailbox, address, name);
            if (!first) {
                item.RecipientAddresses += ',';
                item.RecipientNames += ',';
            }
            first = false;
            item.RecipientAddresses += address;
            if (!name.empty() && name != address) item.RecipientNames += name;
        }
    }
    item.Body = std::string(bytes.substr(split.BodyStart));
    item.ReminderTime = 0;
    item.Key = TRPL_KEY{};
    if (const std::string* id = MailHeader(split, "X-KX-ITEMKEYID")) {
        item.Key.ID = MailInteger(id);
        if (const std::string* sol = MailHeader(split, "X-KX-ITEMKEYSOL")) item.Key.DbID = MailInteger(sol);
    }
}

std::string SetMailTextKey(std::string_view bytes, const TRPL_KEY& key) {
    const TMailSplit split = MailSplit(bytes);
    // Keep the header lines as they are, except the tie headers.
    std::string out;
    size_t pos = 0;
    bool dropping = false;
    while (pos < split.HeaderEnd) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos || end > split.HeaderEnd) end = split.HeaderEnd;
        else ++end;
        const std::string_view line = bytes.substr(pos, end - pos);
        const bool continuation = !line.empty() && (line[0] == ' ' || line[0] == '\t');
        if (!continuation) {
            const std::string name(line.substr(0, line.find(':')));
            dropping = SameTextAscii(name, "X-KX-ITEMKEYID") || SameTextAscii(name, "X-KX-ITEMKEYSOL");
        }
        if (!dropping) out.append(line);
        pos = end;
    }
    if (!out.empty() && out.back() != '\n') out += "\r\n";
    if (!IsEmptyItemKey(key)) {
        out += "X-KX-ITEMKEYSOL: " + std::to_string(key.DbID) + "\r\n";
        out += "X-KX-ITEMKEYID: " + std::to_string(key.ID) + "\r\n";
    }
    if (split.HeaderEnd < bytes.size()) out.append(bytes.substr(split.HeaderEnd));
    else out += "\r\n";
    return out;
}

}  // namespace kx
