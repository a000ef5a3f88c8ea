#include "schemer/solution_writer.h"

#include <charconv>
#include <fstream>
#include <ostream>
#include <sstream>

#include "common/xml/xml_markup.h"
#include "schemer/solution_log.h"

namespace kx::schemer {

namespace {

constexpr const char* kCrLf = "\r\n";

void CharRef(std::string& out, unsigned char c) {
    static const char digits[] = "0123456789ABCDEF";
    out += "&#x";
    out += digits[c >> 4];
    out += digits[c & 15];
    out += ';';
}

void WriteAttribute(std::ostream& out, const std::string& name, const std::string& value) {
    out << name << "=\"" << value << "\" ";
}

// The id of a record when its table has one and it is an integer.
std::optional<int64_t> RecordId(const TDataNode& record) {
    const std::string& idField = record.Table().IdField();
    if (idField.empty()) return std::nullopt;
    const std::string value = record.Value(idField).value_or("");
    int64_t id = 0;
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), id);
    if (value.empty() || ec != std::errc() || ptr != value.data() + value.size()) return std::nullopt;
    return id;
}

// Writes the bytes of a blob column into the item folder of the package;
// returns the file name the document names.
std::string WriteBlobFile(const TDataNode& record, const std::string& column, const std::string& bytes) {
    const std::string name = record.BlobFileName(column);
    const auto path = PackageFile(RootOf(record).BaseFolder(), record.GetTag(), name);
    if (!path) throw ESchemerError("Soubor " + name + " leží mimo složku řešení.");
    std::filesystem::create_directories(path->parent_path());
    std::ofstream file(*path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) throw ESchemerError("Soubor " + path->string() + " nelze zapsat.");
    return name;
}

std::string CbText(std::string text) {
    for (char& c : text)
        if (c == '\0') c = ' ';
    return text;
}

}  // namespace

std::string EscapeWrittenValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': case '#': case '&': case '/': case ';': case '<': case '=': case '>':
        case '\t': case '\n': case '\r':
            CharRef(out, c);
            break;
        default:
            if (c >= 0x20) out += ch;
        }
    }
    return out;
}

void TDataNode::SaveToStream(std::ostream& out) const {
    const std::string tag = GetTag();
    out << '<' << tag << ' ';
    const std::string* cbText = nullptr;
    for (const auto& field : parent_->Fields()) {
        const auto value = Value(field.name);
        switch (field.type) {
        case fstN:
        case fstQT:
            if (value) WriteAttribute(out, field.name, EscapeWrittenValue(*value));
            break;
        case fstEB:
            if (const std::string* bytes = Blob(field.name))
                WriteAttribute(out, field.name, XmlAttrValue(WriteBlobFile(*this, field.name, *bytes)));
            else if (value)
                WriteAttribute(out, field.name, XmlAttrValue(*value));
            break;
        case fstCB:
            // Only the first CB column of a table is carried by a document.
            if (!cbText && value) {
                auto it = values_.find(field.name);
                cbText = &*it->second;
            }
            break;
        }
    }
    if (!cbText) {
        out << "/>" << kCrLf;
        return;
    }
    out << '>' << kCrLf << CDataSection(CbText(*cbText)) << kCrLf << "</" << tag << '>' << kCrLf;
}

void TDataNodes::SaveToStream(std::ostream& out) const {
    out << '<' << element_ << ' ';
    if (const auto* root = dynamic_cast<const TSolutions*>(this))
        WriteAttribute(out, "_version", XmlAttrValue(root->Version()));
    const std::pair<const char*, const std::string*> optional[] = {
        {"_table", &table_}, {"_id", &id_},   {"_sk", &sk_},         {"_pk", &pk_},
        {"_last_update", &lastUpdate_},       {"_gen", &gen_},       {"_flag_db", &flagDb_},
    };
    for (const auto& [name, value] : optional)
        if (!value->empty()) WriteAttribute(out, name, XmlAttrValue(*value));
    WriteAttribute(out, "_caption", XmlAttrValue(caption_));
    WriteAttribute(out, "_item_name", XmlAttrValue(itemName_));
    WriteAttribute(out, "_item_caption", XmlAttrValue(itemCaption_));
    static const char* const kSubTypes[] = {"N", "QT", "CB", "EB"};
    for (const auto& field : fields_) WriteAttribute(out, field.name, kSubTypes[field.type]);
    out << '>' << kCrLf;

    TQV_Logger& log = GetLogger();
    TLogBlockGuard block(log, caption_);
    int saved = 0, failed = 0;
    for (const auto& child : children_) {
        if (child->IsTable()) {
            child->SaveToStream(out);
            continue;
        }
        const auto& record = static_cast<const TDataNode&>(*child);
        try {
            // A record is written whole or not at all.
            std::ostringstream text;
            record.SaveToStream(text);
            out << text.str();
            ++saved;
            if (const auto id = RecordId(record); id && *id > 0)
                log.LogLevel(TLogMsgType::WARNING, record.GetCaption() + " má zákaznické ID (ID>0).");
        } catch (const std::exception& e) {
            ++failed;
            log.LogException(e, 0, "Vyjímka při uložení " + record.GetCaption());
        }
    }
    out << "</" << element_ << '>' << kCrLf;
    if (failed == 0)
        log.Log("Bylo uloženo " + std::to_string(saved) + " záznamů.");
    else
        log.LogLevel(TLogMsgType::ERROR,
                     "Bylo uloženo " + std::to_string(saved) + " záznamů, " + std::to_string(failed) + " chyb.");
}

}  // namespace kx::schemer
