// Reading a solution data document: libxml2's pull reader delivers start
// tags with their attributes, end tags and character content in document
// order; the handlers build the node tree as they come.
#include <libxml/xmlreader.h>

#include <memory>

#include "common/files/atomic_file.h"
#include "common/text/str_utils.h"
#include "schemer/installer_log.h"
#include "schemer/solution_nodes.h"

namespace kx::schemer {

namespace {

std::string Str(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : std::string(); }

bool AllWhitespace(const std::string& text) { return TrimWhiteSpace(text).empty(); }

class TDocumentReader {
public:
    explicit TDocumentReader(TSolutions& root) : root_(root), current_(&root) {}

    bool aborted = false;

    void Start(const std::string& name, const TAttributes& attributes);
    void End(const std::string& name);
    // A CDATA section is the content on its own: the line breaks written
    // around it are no part of the value.
    void Chars(const std::string& text, bool cdata);
    void Abort(const std::string& handler, const std::exception& e);
    void ReaderError(int code, const std::string& message);

private:
    std::unique_ptr<TBaseDataNode> Create(const std::string& name, const TAttributes& attributes);
    TDataNode* CurrentRecord() const;

    TSolutions& root_;
    TDataNodes* current_;
    std::string pending_;  // character content of the current record
    std::string cdata_;    // its CDATA sections
};

std::unique_ptr<TBaseDataNode> TDocumentReader::Create(const std::string& name, const TAttributes& attributes) {
    const TNodeClass* cls = FindNodeClass(name);
    bool hasTable = false;
    for (const auto& a : attributes) hasTable = hasTable || a.first == "_table";
    std::unique_ptr<TBaseDataNode> node;
    if (cls)
        node = cls->create(current_, name);
    else if (hasTable)
        node = std::make_unique<TDataNodes>(current_, name);
    else
        node = std::make_unique<TDataNode>(current_, name);
    if (node->IsTable())
        static_cast<TDataNodes&>(*node).InitFromElement(attributes, false);
    else
        static_cast<TDataNode&>(*node).InitFromElement(attributes);
    return node;
}

void TDocumentReader::Start(const std::string& name, const TAttributes& attributes) {
    pending_.clear();
    cdata_.clear();
    if (name == "SOLUTIONS" && current_ == &root_) {
        if (!root_.InitFromElement(attributes, false)) {
            root_.GetLogger().LogLevel(TLogMsgType::ERROR, "Chyba načtení atributů SOLUTIONS.");
            aborted = true;
        } else if (root_.Version().empty()) {
            root_.GetLogger().LogLevel(TLogMsgType::ERROR, "Nenalezen atribut _version.");
            aborted = true;
        }
        return;
    }
    if (name == "SCO" || name == "DBS") {
        auto node = Create(name, attributes);
        const std::string key = node->GetTag();
        current_->Add(std::move(node), key);
        return;
    }
    if (TDataNodes* table = current_->FindTable(name)) {
        if (!table->InitFromElement(attributes, true)) throw EAssertionFailed("Insert tag '" + name + "' failed");
        current_ = table;
        return;
    }
    auto node = Create(name, attributes);
    const bool isTable = node->IsTable();
    const std::string key = isTable ? name : static_cast<TDataNode&>(*node).KeyText();
    TBaseDataNode* added = current_->Add(std::move(node), key);
    if (isTable) current_ = static_cast<TDataNodes*>(added);
}

TDataNode* TDocumentReader::CurrentRecord() const {
    TBaseDataNode* child = current_->CurrentChild();
    return child && !child->IsTable() ? static_cast<TDataNode*>(child) : nullptr;
}

void TDocumentReader::Chars(const std::string& text, bool cdata) {
    (cdata ? cdata_ : pending_) += text;
    const std::string& content = cdata_.empty() ? pending_ : cdata_;
    if (!cdata && AllWhitespace(content)) return;
    if (TDataNode* record = CurrentRecord()) record->SetCharacterContent(content);
}

void TDocumentReader::End(const std::string& name) {
    pending_.clear();
    cdata_.clear();
    if (current_ == &root_) return;
    TBaseDataNode* child = current_->CurrentChild();
    const bool up = child ? child->GetTag() != name : name == current_->ElementName();
    if (up && current_->Parent()) current_ = current_->Parent();
}

void TDocumentReader::Abort(const std::string& handler, const std::exception& e) {
    root_.GetLogger().LogException(e, 0, "Neočekávaná vyjímka při zpracování " + handler);
    aborted = true;
}

void TDocumentReader::ReaderError(int code, const std::string& message) {
    if (aborted) return;
    root_.GetLogger().LogLevel(TLogMsgType::ERROR, "ErrorCode " + std::to_string(code) + ": " + message);
}

TAttributes ReadAttributes(xmlTextReaderPtr reader) {
    TAttributes attributes;
    if (xmlTextReaderMoveToFirstAttribute(reader) == 1) {
        do attributes.emplace_back(Str(xmlTextReaderConstName(reader)), Str(xmlTextReaderConstValue(reader)));
        while (xmlTextReaderMoveToNextAttribute(reader) == 1);
        xmlTextReaderMoveToElement(reader);
    }
    return attributes;
}

// Runs one handler; an exception aborts the reading.
template <class F> void Handle(TDocumentReader& doc, const char* handler, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        doc.Abort(handler, e);
    }
}

bool ReadDocument(TDocumentReader& doc, const std::string& bytes, const std::string& fileName) {
    using TReader = std::unique_ptr<xmlTextReader, decltype(&xmlFreeTextReader)>;
    TReader reader(xmlReaderForMemory(bytes.data(), static_cast<int>(bytes.size()), fileName.c_str(), nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                   &xmlFreeTextReader);
    if (!reader) return false;
    xmlTextReaderSetStructuredErrorHandler(
        reader.get(),
        [](void* arg, xmlErrorPtr error) {
            std::string message = error && error->message ? error->message : "";
            while (!message.empty() && message.back() == '\n') message.pop_back();
            static_cast<TDocumentReader*>(arg)->ReaderError(error ? error->code : 0, message);
        },
        &doc);
    int result = -1;
    while (!doc.aborted && (result = xmlTextReaderRead(reader.get())) == 1) {
        const int type = xmlTextReaderNodeType(reader.get());
        const std::string name = Str(xmlTextReaderConstName(reader.get()));
        if (type == XML_READER_TYPE_ELEMENT) {
            const bool empty = xmlTextReaderIsEmptyElement(reader.get()) == 1;
            const TAttributes attributes = ReadAttributes(reader.get());
            Handle(doc, "getStartElement", [&] { doc.Start(name, attributes); });
            if (empty && !doc.aborted) Handle(doc, "getEndElement", [&] { doc.End(name); });
        } else if (type == XML_READER_TYPE_END_ELEMENT) {
            Handle(doc, "getEndElement", [&] { doc.End(name); });
        } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
                   type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
            const std::string text = Str(xmlTextReaderConstValue(reader.get()));
            Handle(doc, "getChars", [&] { doc.Chars(text, type == XML_READER_TYPE_CDATA); });
        }
    }
    return !doc.aborted && result == 0;
}

}  // namespace

bool TSolutions::LoadDocument(const std::string& fileName) {
    TDocumentReader doc(*this);
    bool ok = false;
    try {
        ok = ReadDocument(doc, ReadFileBytes(fileName), fileName);
    } catch (const std::exception& e) {
        GetLogger().LogException(e, 0, "Neočekávaná vyjímka při zpracování " + fileName);
    }
    ok = ok && !version_.empty();
    if (!ok) GetLogger().LogLevel(TLogMsgType::ERROR, "Chyba načtení vstupního souboru " + fileName);
    return ok;
}

}  // namespace kx::schemer
