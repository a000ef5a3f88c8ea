/*
 * Turns certificate data into the texts and numbers that are compared and shown: reversed
 * hexadecimal, attribute keys, display names and day numbers. The key functions share one table in
 * which a row's position plus one is the attribute's kind. ParseX500FieldName goes from text to
 * kind and form, X500FieldName goes back, and NormalizeX500Field chains the two, replacing the
 * form in between.
 */
#include "plugins/mailvault/core/signing/crypt_utils.h"

#include <array>

#include "common/logging/errors.h"
#include "common/text/text_case.h"

namespace mailvault {
namespace {

// Spellings are in upper case because the parser upper-cases its input before comparing. A row's
// place in kKeys is its kind less one, so a row inserted before the end would renumber the kinds
// that X500FieldName tests by number.
struct TX500Key {
    const char* Short;
    std::array<const char*, 2> Other;
    const char* Oid;
};
// By kind, from 1.
constexpr std::array<TX500Key, 13> kKeys = {{
    {"CN", {}, "2.5.4.3"},
    {"T", {"TITLE"}, "2.5.4.12"},
    {"OU", {}, "2.5.4.11"},
    {"O", {}, "2.5.4.10"},
    {"L", {}, "2.5.4.7"},
    {"S", {"ST", "SP"}, "2.5.4.8"},
    {"C", {}, "2.5.4.6"},
    {"E", {"EMAIL"}, "1.2.840.113549.1.9.1"},
    {"GN", {"GIVENNAME"}, "2.5.4.42"},
    {"SN", {}, "2.5.4.4"},
    {"I", {"INITIALS"}, "2.5.4.43"},
    {"STREET", {}, "2.5.4.9"},
    {"DC", {}, "0.9.2342.19200300.100.1.25"},
}};

std::string Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return std::string(text);
}

// A value is quoted when it holds a comma, a quote, a space or a control character, and inner
// quotes are doubled: Acme and a "b" give Acme,"a ""b""".
std::string CommaQuoted(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& v : values) {
        if (!text.empty()) text += ",";
        // A lone empty value is written as two quotes, which tells it apart from an empty list.
        bool quote = v.empty() && values.size() == 1;
        for (unsigned char c : v) quote = quote || c <= ' ' || c == '"' || c == ',';
        if (!quote) {
            text += v;
            continue;
        }
        text += '"';
        for (char c : v) text += c == '"' ? std::string("\"\"") : std::string(1, c);
        text += '"';
    }
    return text;
}

}  // namespace

// Nothing is copied: the bytes stay the caller's and must outlive the buffer.
TSizedBuf TSizedBuf::CreateRef(const uint8_t* data, size_t size) {
    TSizedBuf buf;
    buf.external_ = true;
    buf.size_ = size;
    buf.data_ = data;
    return buf;
}

void TSizedBuf::SetSize(size_t size) {
    if (external_) throw kx::EKxError("A wrapped buffer cannot change its size.");
    // Shrinking changes just the used size and keeps the storage; growing may move the bytes, so
    // data_ is set again below.
    if (size > owned_.size()) owned_.resize(size);
    size_ = size;
    data_ = owned_.data();
}

std::string TSizedBuf::ToHex() const { return BytesToHexReversed(data_, size_, size_ * 2); }

std::string BytesToHexReversed(const uint8_t* bytes, size_t count, size_t minDigits) {
    static const char kDigits[] = "0123456789ABCDEF";
    size_t significant = 0;
    for (size_t i = count; i-- > 0;)
        if (bytes[i] != 0) {
            // The highest non-zero byte counts without its own leading zero: bytes 01 0A give 2 *
            // 1 + 1 = 3, so with minDigits 0 the text is A01.
            significant = 2 * i + (bytes[i] < 16 ? 1 : 2);
            break;
        }
    // One digit is the least, so no bytes at all still give 0.
    const size_t length = std::max({minDigits, significant, size_t{1}});
    std::string full;
    for (size_t i = count; i-- > 0;) {
        full += kDigits[bytes[i] >> 4];
        full += kDigits[bytes[i] & 15];
    }
    if (length > full.size()) return std::string(length - full.size(), '0') + full;
    return full.substr(full.size() - length);
}

TX500FieldInfo ParseX500FieldName(std::string_view text) {
    const std::string key = kx::AsciiUpperCase(Trimmed(text));
    TX500FieldInfo info;
    const bool bare = !key.empty() && key[0] >= '0' && key[0] <= '9';
    // The prefix needs something after it; a bare "OID." goes on to the key search and ends as an
    // unknown key.
    const bool prefixed = key.size() >= 5 && key.compare(0, 4, "OID.") == 0;
    if (bare || prefixed) {
        const std::string oid = prefixed ? key.substr(4) : key;
        info.Form = prefixed ? 2 : 1;
        for (size_t k = 0; k < kKeys.size(); ++k)
            if (oid == kKeys[k].Oid) {
                info.Kind = static_cast<uint8_t>(k + 1);
                return info;
            }
        // An unknown key keeps the caller's letter case and its prefix, since it is taken from the
        // text and not from the upper-cased key.
        info.Value = std::string(Trimmed(text));
        return info;
    }
    for (size_t k = 0; k < kKeys.size(); ++k) {
        if (key == kKeys[k].Short) {
            info.Kind = static_cast<uint8_t>(k + 1);
            return info;
        }
        for (const char* other : kKeys[k].Other)
            if (other && key == other) {
                info.Kind = static_cast<uint8_t>(k + 1);
                info.Form = key == "EMAIL" ? 4 : key == "SP" ? 5 : 3;
                return info;
            }
    }
    info.Value = std::string(Trimmed(text));
    return info;
}

std::string X500FieldName(const TX500FieldInfo& info) {
    // The stored text wins over kind and form.
    if (!info.Value.empty()) return info.Value;
    if (info.Kind == 0 || info.Kind > kKeys.size()) return info.Form == 2 ? "OID." : "";
    const TX500Key& key = kKeys[info.Kind - 1];
    switch (info.Form) {
        case 1: return key.Oid;
        case 2: return std::string("OID.") + key.Oid;
        case 3:
            if (info.Kind == 2) return "TITLE";
            if (info.Kind == 6) return "ST";
            if (info.Kind == 11) return "INITIALS";
            break;
        case 4:
            if (info.Kind == 8) return "EMAIL";
            if (info.Kind == 9) return "GIVENNAME";
            break;
        case 5:
            if (info.Kind == 6) return "SP";
            if (info.Kind == 8) return "EMAIL";
            break;
        default: break;
    }
    return key.Short;
}

std::string NormalizeX500Field(std::string_view key, std::string_view def, uint8_t keepForm, uint8_t targetForm) {
    TX500FieldInfo info = ParseX500FieldName(key.empty() ? def : key);
    if (info.Kind != 0) {
        info.Value.clear();
        info.Form = keepForm;
    } else {
        if (info.Form == 2 && targetForm != 2 && info.Value.rfind("OID.", 0) == 0) info.Value.erase(0, 4);
        else if (info.Form == 1 && targetForm == 2) info.Value = "OID." + info.Value;
        info.Form = targetForm;
    }
    return X500FieldName(info);
}

std::string TCertNameItemFields::Find(std::string_view key) const {
    for (size_t i = 0; i < Keys.size(); ++i)
        if (Keys[i] == key) return Values[i];
    return {};
}

std::string TCertNameItemFields::DisplayName() const {
    // The key loop is the outer one, so a CN wins even when an O stands before it in the name.
    for (const char* key : {"CN", "O", "OU"})
        for (size_t i = 0; i < Keys.size(); ++i)
            if (Keys[i] == key) return Values[i];
    return CommaQuoted(Values);
}

double CalendarToDateTime(int year, int month, int day, int hour, int minute, int second) {
    // Days from 1899-12-30 by the civil-from-days rule.
    const auto daysFromCivil = [](int y, unsigned m, unsigned d) {
        // Years start in March here, which puts the leap day last; January and February belong to
        // the year before.
        y -= m <= 2;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const unsigned yoe = static_cast<unsigned>(y - era * 400);
        const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + static_cast<int>(doe) - 719468;
    };
    // The constant offset cancels out in the difference: 1970-01-01 gives 0 and 1899-12-30 gives
    // -25569, so the result is 25569, or 25569.5 at noon.
    const int days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                     daysFromCivil(1899, 12, 30);
    return days + (hour * 3600 + minute * 60 + second) / 86400.0;
}

}  // namespace mailvault
