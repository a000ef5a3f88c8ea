#include "common/text/http_form_data.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/files/file_utils.h"
#include "common/text/base64.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/url_encoding.h"

namespace kx {
namespace http_form_parts {

bool EndsWithText(std::string_view text, std::string_view tail) { return text.ends_with(tail); }

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kBlankLine = "\r\n\r\n";
constexpr std::string_view kMultipart = "multipart/form-data";
constexpr std::string_view kUrlEncoded = "application/x-www-form-urlencoded";
constexpr std::string_view kTransferHeader = "Content-Transfer-Encoding:";

size_t FindNoCase(std::string_view text, std::string_view what, size_t from = 0) {
    if (what.size() > text.size()) return std::string_view::npos;
    for (size_t i = from; i + what.size() <= text.size(); ++i)
        if (SameTextAscii(text.substr(i, what.size()), what)) return i;
    return std::string_view::npos;
}

// A parameter's key: "name=" must not be the tail of "filename=".
size_t FindParamKey(std::string_view text, std::string_view key) {
    for (size_t at = FindNoCase(text, key); at != std::string_view::npos; at = FindNoCase(text, key, at + 1)) {
        const char before = at == 0 ? ' ' : text[at - 1];
        if (!std::isalnum(static_cast<unsigned char>(before))) return at;
    }
    return std::string_view::npos;
}

// The text after the key up to the next ";" or CR, trimmed, without
// surrounding double quotes; empty without the key.
std::string ParamAfter(std::string_view text, std::string_view key) {
    const size_t at = FindParamKey(text, key);
    if (at == std::string_view::npos) return {};
    std::string_view rest = text.substr(at + key.size());
    rest = rest.substr(0, std::min(rest.find(';'), rest.find('\r')));
    std::string value = TrimWhiteSpace(rest);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return value;
}

std::string ContentTypeOf(std::string_view headers) {
    constexpr std::string_view key = "Content-Type:";
    const size_t at = FindNoCase(headers, key);
    if (at == std::string_view::npos) return "text/plain";
    const std::string_view rest = headers.substr(at + key.size());
    const size_t end = std::min(rest.find(';'), rest.find('\r'));
    if (end == std::string_view::npos) return std::string(kUrlEncoded);
    return TrimWhiteSpace(rest.substr(0, end));
}

bool SameFileName(const std::string& posted, const std::string& chosen) {
    if (posted == chosen) return true;
    if (posted.find_first_of("/\\") != std::string::npos) return false;
    return std::filesystem::path(chosen).filename().string() == posted;
}

// The transfer-encoding line says base64, replacing the one there was.
std::string WithBase64Header(const std::string& headers) {
    const std::string line = std::string(kTransferHeader) + " base64\r\n";
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find(kCrLf, start);
        end = end == std::string::npos ? headers.size() : end + kCrLf.size();
        if (SameTextAscii(std::string_view(headers).substr(start, std::min(kTransferHeader.size(), end - start)),
                          kTransferHeader))
            return headers.substr(0, start) + line + headers.substr(end);
        start = end;
    }
    std::string out = headers;
    if (!out.empty() && !EndsWithText(out, kCrLf)) out += kCrLf;
    return out + line;
}

}  // namespace http_form_parts

namespace hfp = http_form_parts;

THttpFormData::THttpFormData(std::string_view headers, std::string_view postData,
                             const std::vector<std::string>& chosenFiles)
    : Headers(headers) {
    Parse(postData);
    LoadFiles(chosenFiles);
}

void THttpFormData::Clear() {
    Headers.clear();
    ContentType = std::string(hfp::kUrlEncoded);
    Boundary.clear();
    Fields.clear();
}

int THttpFormData::AddField() {
    Fields.emplace_back();
    return static_cast<int>(Fields.size()) - 1;
}

void THttpFormData::Parse(std::string_view body) {
    if (Headers.empty()) {
        const size_t blank = body.find(hfp::kBlankLine);
        if (blank != std::string_view::npos) {
            Headers = std::string(body.substr(0, blank + hfp::kBlankLine.size()));
            body.remove_prefix(blank + hfp::kBlankLine.size());
        }
    }
    ContentType = hfp::ContentTypeOf(Headers);
    if (SameTextAscii(ContentType, hfp::kMultipart)) {
        Boundary = hfp::ParamAfter(Headers, "boundary=");
        if (Boundary.empty()) {
            const size_t cr = body.find('\r');
            if (cr != std::string_view::npos && cr + 2 < body.size()) Boundary = std::string(body.substr(0, cr));
            else ContentType = std::string(hfp::kUrlEncoded);
        }
    }
    if (SameTextAscii(ContentType, hfp::kMultipart)) ParseMultipart(body);
    else if (SameTextAscii(ContentType, hfp::kUrlEncoded)) ParseUrlEncoded(body);
    else Fields[AddField()].Value = std::string(body);
}

void THttpFormData::ParseUrlEncoded(std::string_view body) {
    size_t start = 0;
    while (start <= body.size()) {
        const size_t end = std::min(body.find('&', start), body.size());
        const std::string piece = URLDecode(body.substr(start, end - start));
        const size_t eq = piece.find('=');
        if (eq != std::string::npos) {
            THttpFormContentField& field = Fields[AddField()];
            field.Name = piece.substr(0, eq);
            field.Value = piece.substr(eq + 1);
        }
        start = end + 1;
    }
}

void THttpFormData::ParseMultipart(std::string_view body) {
    if (body.find("--" + Boundary + "\r\n") != std::string_view::npos) Boundary = "--" + Boundary;
    const std::string delimiter = Boundary + "\r\n";
    const std::string closing = Boundary + "--";
    size_t at = body.find(delimiter);
    while (at != std::string_view::npos) {
        const size_t start = at + delimiter.size();
        const size_t next = body.find(delimiter, start);
        const size_t end = std::min({next, body.find(closing, start), body.size()});
        AddPart(body.substr(start, end - start));
        at = next;
    }
}

void THttpFormData::AddPart(std::string_view part) {
    if (part.empty()) return;
    THttpFormContentField& field = Fields[AddField()];
    const size_t blank = part.find(hfp::kBlankLine);
    if (blank == std::string_view::npos) {
        field.Headers = std::string(part);
        if (!hfp::EndsWithText(field.Headers, hfp::kCrLf)) field.Headers += hfp::kCrLf;
    } else {
        field.Headers = std::string(part.substr(0, blank + hfp::kCrLf.size()));
        std::string_view value = part.substr(blank + hfp::kBlankLine.size());
        if (hfp::EndsWithText(value, hfp::kCrLf)) value.remove_suffix(hfp::kCrLf.size());
        field.Value = std::string(value);
    }
    field.Name = hfp::ParamAfter(field.Headers, "name=");
    field.FileName = hfp::ParamAfter(field.Headers, "filename=");
    if (field.FileName.empty()) return;
    field.TransferEncoding = hfp::ParamAfter(field.Headers, hfp::kTransferHeader);
    std::string decoded;
    if (SameTextAscii(field.TransferEncoding, "base64") && TryDecodeBase64(field.Value, decoded))
        field.Value = std::move(decoded);
}

void THttpFormData::LoadFiles(const std::vector<std::string>& chosenFiles) {
    for (THttpFormContentField& field : Fields) {
        if (field.FileName.empty()) continue;
        for (const std::string& chosen : chosenFiles) {
            if (!hfp::SameFileName(field.FileName, chosen)) continue;
            std::string bytes;
            std::error_code error;
            if (!std::filesystem::is_regular_file(chosen, error) || !LoadFileToString(bytes, chosen)) break;
            field.Value = std::move(bytes);
            field.TransferEncoding = "base64";
            field.Headers = hfp::WithBase64Header(field.Headers);
            break;
        }
    }
}

void THttpFormData::WriteTo(std::string& stream) const {
    if (!Headers.empty()) {
        stream += Headers;
        if (!hfp::EndsWithText(Headers, hfp::kBlankLine)) stream += hfp::EndsWithText(Headers, hfp::kCrLf) ? "\r\n" : "\r\n\r\n";
    }
    if (SameTextAscii(ContentType, hfp::kMultipart)) {
        for (size_t i = 0; i < Fields.size(); ++i) {
            const THttpFormContentField& field = Fields[i];
            if (i > 0) stream += hfp::kCrLf;
            stream += Boundary;
            stream += hfp::kCrLf;
            stream += field.Headers;
            stream += hfp::kCrLf;
            stream += SameTextAscii(field.TransferEncoding, "base64") ? EncodeBase64Lines(field.Value) : field.Value;
        }
    } else if (SameTextAscii(ContentType, hfp::kUrlEncoded)) {
        bool first = true;
        for (const THttpFormContentField& field : Fields) {
            if (field.Name.empty()) continue;
            if (!first) stream += '&';
            first = false;
            stream += URLEncode(field.Name + "=" + field.Value);
        }
    } else if (!Fields.empty()) {
        stream += Fields.front().Value;
    }
}

std::string RewritePostData(std::string_view headers, std::string_view postData,
                            const std::vector<std::string>& chosenFiles) {
    std::string stream;
    THttpFormData(headers, postData, chosenFiles).WriteTo(stream);
    return stream;
}

}  // namespace kx
