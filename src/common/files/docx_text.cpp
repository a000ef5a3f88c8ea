#include "common/files/docx_text.h"

#include <zip.h>

#include <memory>

#include "common/xml/xml_document.h"

namespace kx {

namespace docx_text {

constexpr size_t kMaxDocumentXml = 256 * 1024 * 1024;

struct TZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct TZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

bool ReadMember(std::string_view bytes, const char* name, std::string& data, std::string& error) {
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerror);
    if (!source) {
        error = zip_error_strerror(&zerror);
        zip_error_fini(&zerror);
        return false;
    }
    std::unique_ptr<zip_t, TZipCloser> archive(zip_open_from_source(source, ZIP_RDONLY, &zerror));
    if (!archive) {
        zip_source_free(source);
        error = zip_error_strerror(&zerror);
        zip_error_fini(&zerror);
        return false;
    }
    zip_error_fini(&zerror);
    zip_stat_t stat;
    if (zip_stat(archive.get(), name, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || stat.size > kMaxDocumentXml) {
        error = std::string("No ") + name + " in the document";
        return false;
    }
    std::unique_ptr<zip_file_t, TZipFileCloser> file(zip_fopen(archive.get(), name, 0));
    if (!file) {
        error = zip_strerror(archive.get());
        return false;
    }
    data.resize(stat.size);
    zip_int64_t done = 0;
    while (done < static_cast<zip_int64_t>(data.size())) {
        const zip_int64_t n = zip_fread(file.get(), data.data() + done, data.size() - done);
        if (n <= 0) break;
        done += n;
    }
    data.resize(static_cast<size_t>(done));
    return true;
}

void Walk(const XmlNode& node, std::string& text) {
    for (const XmlNode& child : node.children()) {
        const std::string name = child.name();
        if (name == "t") text += child.text();
        else if (name == "tab") text += '\t';
        else if (name == "br" || name == "cr") text += "\r\n";
        else if (name == "instrText" || name == "delText") continue;
        else Walk(child, text);
        if (name == "p") text += "\r\n";
    }
}

}  // namespace docx_text

bool DocxToText(std::string_view bytes, std::string& text, std::string& error) {
    std::string xml;
    if (!docx_text::ReadMember(bytes, "word/document.xml", xml, error)) return false;
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(xml, "word/document.xml");
        docx_text::Walk(doc.root(), text);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace kx
