#pragma once
// THttpFormData: the body of a form that an embedded browser posts to an
// in-program link. The client parses it, embeds the files the user chose
// and writes it again as the data of a stream command; the server reads
// that body with this same class, so writer and reader stay in step.
#include <string>
#include <string_view>
#include <vector>

namespace kx {

struct THttpFormContentField {
    std::string Name;
    std::string FileName;
    // The part's header lines, each ending with CR LF.
    std::string Headers;
    std::string TransferEncoding;
    // May hold binary bytes.
    std::string Value;
};

class THttpFormData {
public:
    THttpFormData() = default;
    // The request's header block and its body: parsed, then the chosen
    // files loaded.
    THttpFormData(std::string_view headers, std::string_view postData, const std::vector<std::string>& chosenFiles);

    void Clear();
    int AddField();
    // Never fails on an odd body: it yields what it can.
    void Parse(std::string_view body);
    // Embeds (Base64) the files of the fields that name a file the user chose
    // in the page's file dialog: its full path, or its file part (what a
    // browser posts). Any other name, typed into a page, is never read; a
    // file that cannot be read is skipped.
    void LoadFiles(const std::vector<std::string>& chosenFiles);
    void WriteTo(std::string& stream) const;

    std::string Headers;
    std::string ContentType = "application/x-www-form-urlencoded";
    std::string Boundary;
    std::vector<THttpFormContentField> Fields;

private:
    void ParseUrlEncoded(std::string_view body);
    void ParseMultipart(std::string_view body);
    void AddPart(std::string_view part);
};

// The post of a page rewritten for the server (files embedded).
std::string RewritePostData(std::string_view headers, std::string_view postData,
                            const std::vector<std::string>& chosenFiles);

}  // namespace kx
