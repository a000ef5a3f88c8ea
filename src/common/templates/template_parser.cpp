/*
 * Pushes a document in small chunks through a libxml2 SAX parser whose start-element callback
 * fills header and storage from the root and then stops the parser. The free functions wrap a
 * memory text or a file as a chunk source for that loop. The parser class chooses among stream,
 * file and element, reads on the first request and keeps the result once a kind is known. Errors
 * travel as texts up to GetHeader, which raises them.
 */
#include "common/templates/template_parser.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

#include "common/files/file_utils.h"
#include "common/text/text_case.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

// The state shared by the two callbacks and the chunk loop. It points to the caller's header and
// storage, so attributes land there directly.
struct RootRead {
    TTemplateHeader* header = nullptr;
    TTemplateStorage* storage = nullptr;
    xmlParserCtxtPtr ctxt = nullptr;
    bool done = false;
    std::string error;
};

std::string_view XmlCharsView(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

// Namespace prefix and URI are ignored; the local name alone decides the kind. done is set for an
// unknown root too, which ends the reading without an error and with kind 0.
void OnRoot(void* data, const xmlChar* localName, const xmlChar*, const xmlChar*, int, const xmlChar**,
            int attributeCount, int, const xmlChar** attributes) {
    auto* read = static_cast<RootRead*>(data);
    if (read->done) return;
    read->header->Kind = TemplateKindFromRoot(XmlCharsView(localName));
    if (read->header->Kind != tkNone)
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** a = attributes + 5 * i;  // local name, prefix, URI, value begin, value end
            SetTemplateAttribute(*read->header, *read->storage, AsciiLowerCase(XmlCharsView(a[0])),
                                 SaxAttributeValue(a[3], a[4]));
        }
    read->done = true;
    xmlStopParser(read->ctxt);
}

// Keeps the first report before the root, whatever its level; later ones are mostly consequences
// of it. Reports after the root are dropped, among them those caused by stopping the parser.
void OnReport(void* data, xmlErrorPtr error) {
    auto* read = static_cast<RootRead*>(data);
    if (read->done || !read->error.empty() || !error) return;
    std::string message = error->message ? error->message : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    read->error = "Error code " + std::to_string(error->code) + ": " + message;
}

// Feeds chunks from next() until the root was seen, the input ends or the
// parser failed.
template <typename NextChunk>
std::string ReadRoot(TTemplateHeader& header, TTemplateStorage& storage, NextChunk next) {
    // libxml2's global set-up has to be finished before several threads create contexts.
    static std::once_flag init;
    std::call_once(init, [] { xmlInitParser(); });
    xmlSAXHandler sax{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = OnRoot;
    sax.serror = OnReport;
    // Declared before the context, so it outlives the parser that holds its address.
    RootRead read;
    read.header = &header;
    read.storage = &storage;
    // The first four bytes tell the encoding; the rest of each chunk is
    // parsed before the next one is read, so reading stops within the chunk
    // that holds the root.
    std::string_view chunk = next();
    const size_t head = std::min<size_t>(chunk.size(), 4);
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(
        xmlCreatePushParserCtxt(&sax, &read, chunk.data(), static_cast<int>(head), nullptr), &xmlFreeParserCtxt);
    if (!ctxt) return "Error code 2: out of memory";
    // Must be set before the first xmlParseChunk, since OnRoot stops the parser through it.
    read.ctxt = ctxt.get();
    xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET);
    chunk.remove_prefix(head);
    // An empty chunk means end of input, so an empty rest of the first chunk must not reach the
    // parser. A four-byte document is all head: the first pass is skipped, the second gets an
    // empty chunk and closes the parse.
    for (bool first = true;; first = false) {
        if (!first) chunk = next();
        else if (chunk.empty()) continue;  // the head was all of the first chunk
        const bool last = chunk.empty();
        xmlParseChunk(ctxt.get(), chunk.data(), static_cast<int>(chunk.size()), last);
        if (read.done || !read.error.empty() || last || !ctxt->wellFormed) break;
    }
    if (!read.done && read.error.empty() && !ctxt->wellFormed)
        read.error = "Error code " + std::to_string(ctxt->errNo) + ": not well-formed";
    // A root that was seen wins: the result is then empty even if a report was recorded before it.
    return read.done ? std::string() : read.error;
}

constexpr size_t kChunk = 4096;

std::string FileNameNoExt(const std::string& fileName) {
    return std::filesystem::path(fileName).stem().string();
}

}  // namespace

// Past the end the part is empty, which is the end signal ReadRoot waits for.
std::string ReadTemplateRoot(std::string_view document, TTemplateHeader& header, TTemplateStorage& storage) {
    size_t at = 0;
    return ReadRoot(header, storage, [&]() {
        const std::string_view part = document.substr(at, std::min(kChunk, document.size() - at));
        at += part.size();
        return part;
    });
}

TTemplateHeader ReadTemplateHeader(std::string_view document) {
    TTemplateHeader header;
    TTemplateStorage storage;
    ReadTemplateRoot(document, header, storage);
    return header;
}

std::string ReadTemplateRootFile(const std::string& fileName, TTemplateHeader& header, TTemplateStorage& storage) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return "Error code 1549: failed to load external entity \"" + fileName + "\"";
    char buffer[kChunk];
    // The one buffer is reused, so a view is valid just until the next call; ReadRoot parses a
    // chunk fully before asking for another. At the end of the file gcount is 0, giving the empty
    // end chunk.
    return ReadRoot(header, storage, [&]() {
        in.read(buffer, sizeof buffer);
        return std::string_view(buffer, static_cast<size_t>(in.gcount()));
    });
}

TTemplateParser TTemplateParser::ForFile(std::string fileName) {
    TTemplateParser p;
    p.fileName_ = std::move(fileName);
    return p;
}

// hasStream_ tells an empty stream from no stream: an empty one is parsed and reported as a broken
// document, not as a missing source.
TTemplateParser TTemplateParser::ForStream(std::string_view stream) {
    TTemplateParser p;
    p.stream_ = stream;
    p.hasStream_ = true;
    return p;
}

TTemplateParser TTemplateParser::ForElement(const XmlNode& element) {
    TTemplateParser p;
    p.element_ = element;
    return p;
}

void TTemplateParser::Clear() { *this = TTemplateParser(); }

void TTemplateParser::ReadStream() {
    // Anything that does not open as XML may be a pass plug-in library.
    if (stream_.size() < 7 || AsciiLowerCase(stream_.substr(0, 6)) == "<?xml ") {
        error_ = ReadTemplateRoot(stream_, header_, storage_);
        return;
    }
    // mkstemps: a name no other process can pick at the same moment.
    std::string file = std::filesystem::temp_directory_path().string() + "/kxtplXXXXXX.tmp";
    // The 4 is the length of ".tmp", which mkstemps leaves alone while it replaces the six X
    // before it. On failure the kind stays 0 and no error is recorded.
    const int fd = ::mkstemps(file.data(), 4);
    if (fd < 0) return;
    ::close(fd);
    try {
        if (SaveStreamToFile(stream_, file)) ReadPassPlugInHeader(file, header_);
    } catch (...) {
        std::remove(file.c_str());
        throw;
    }
    std::remove(file.c_str());
}

// A known kind means an earlier call succeeded and nothing is read again; with kind 0 the source
// is read anew on each call. A stream goes before a file name, a file name before an element.
void TTemplateParser::ReadSource() {
    error_.clear();
    if (header_.Kind != tkNone) return;
    if (hasStream_) {
        ReadStream();
    } else if (!fileName_.empty()) {
        const TTemplateKind kind = TemplateKindFromExt(std::filesystem::path(fileName_).extension().string());
        // Kinds 1 to 12 are XML documents. Kind 13 and unknown extensions go to the plug-in
        // reader, so "x.rpt" is parsed and "x.dll" is searched for version information.
        if (kind >= tkReport && kind <= tkUserHomeButtons) error_ = ReadTemplateRootFile(fileName_, header_, storage_);
        else ReadPassPlugInHeader(fileName_, header_);
    } else if (element_) {
        header_ = ReadTemplateHeader(element_);
        ReadTemplateStorage(element_, storage_);
    } else {
        throw ETemplateError("No template source specified.");
    }
    done_ = true;
}

TTemplateHeader TTemplateParser::GetHeader() {
    ReadSource();
    if (!error_.empty()) throw ETemplateError(error_);
    return header_;
}

// Reads the source just when no location is known yet. The location is tested again after reading
// because the root may have supplied one; "/a/Sales.v2.rpt" without one gives "Sales.v2", as only
// the last extension is cut.
TTemplateStorage TTemplateParser::GetStorage() {
    if (storage_.Location.empty()) {
        GetHeader();
        if (header_.Kind != tkNone && !fileName_.empty() && !hasStream_ && storage_.Location.empty())
            storage_.Location = FileNameNoExt(fileName_);
    }
    return storage_;
}

}  // namespace kx
