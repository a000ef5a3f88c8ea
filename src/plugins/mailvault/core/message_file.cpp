#include "plugins/mailvault/core/message_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/files/atomic_file.h"
#include "common/streams/lh5_codec.h"
#include "common/text/code_pages.h"
#include "common/text/text_case.h"
#include "plugins/mailvault/core/message_file_values.h"

namespace mailvault {
namespace {

// Type kinds of the published properties as the file stores them.
enum : uint8_t { tkInteger = 1, tkEnumeration = 3, tkFloat = 4, tkString = 10, tkInt64 = 16, tkArray = 17 };

uint8_t KindByte(TPropertyKind kind) {
    switch (kind) {
        case TPropertyKind::Text: return tkString;
        case TPropertyKind::Int32: return tkInteger;
        case TPropertyKind::Int64: return tkInt64;
        case TPropertyKind::DateTime: return tkFloat;
        case TPropertyKind::Boolean:
        case TPropertyKind::DbType: return tkEnumeration;
    }
    return 0;
}

// Names compare byte by byte with bit 5 cleared; a prefix comes first.
bool NameBefore(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (static_cast<uint8_t>(x) & 0xDF) < (static_cast<uint8_t>(y) & 0xDF);
    });
}

[[noreturn]] void FailFile(const std::string& code) { throw EMessageFileError(code); }

void WriteValue(std::string& out, const TPublishedProperty<TVXMessage>& p, const TVXMessage& m) {
    const TPropertyValue v = p.get(m);
    switch (p.kind) {
        case TPropertyKind::Text: WriteStr16(out, std::get<std::string>(v)); break;
        case TPropertyKind::Int64: WriteInt64(out, std::get<int64_t>(v)); break;
        case TPropertyKind::DateTime: WriteExt80(out, std::get<double>(v)); break;
        case TPropertyKind::Boolean: WriteInt32(out, std::get<bool>(v) ? 1 : 0); break;
        default: WriteInt32(out, static_cast<int32_t>(std::get<int64_t>(v))); break;
    }
}

void WriteBody(const TVXMessage& m, std::string& out) {
    WriteShortStr(out, "VXMESSAGE");
    std::vector<const TPublishedProperty<TVXMessage>*> props;
    for (const auto& p : TVXMessage::Properties()) props.push_back(&p);
    std::stable_sort(props.begin(), props.end(), [](auto* a, auto* b) { return NameBefore(a->name, b->name); });
    for (const auto* p : props) {
        const uint8_t kind = KindByte(p->kind);
        if (kind == 0) throw kx::EKxError(std::string("Property ") + p->name + " ulozit rucne");
        WriteShortStr(out, p->name);
        WriteByte(out, kind);
        WriteValue(out, *p, m);
    }
    WriteShortStr(out, "dmFiles");
    WriteByte(out, tkArray);
    WriteInt32(out, static_cast<int32_t>(m.Files.size()));
    for (const TVXFileData& f : m.Files) VXFileToStream(out, f);
    WriteShortStr(out, "*VXMESSAGE");
}

// One value of a kind, or false when the kind has no encoding.
bool ReadValue(TValueReader& in, uint8_t kind, TPropertyValue& value) {
    bool ok = false;
    switch (kind) {
        case 1: case 2: case 3: case 6: case 7: case 9: {
            int32_t v = 0;
            ok = in.ReadInt32(v);
            value = int64_t{v};
            break;
        }
        case tkFloat: {
            double v = 0;
            ok = in.ReadExt80(v);
            value = v;
            break;
        }
        case tkString: {
            std::string v;
            ok = in.ReadStr16(v);
            value = std::move(v);
            break;
        }
        case tkInt64: {
            int64_t v = 0;
            ok = in.ReadInt64(v);
            value = v;
            break;
        }
        default: return false;
    }
    if (!ok) FailFile("DZB_BROKEN_FILE");
    return true;
}

const TPublishedProperty<TVXMessage>* FindProperty(std::string_view name) {
    for (const auto& p : TVXMessage::Properties())
        if (name == p.name) return &p;
    return nullptr;
}

std::string UpperName(const std::u16string& name) {
    try {
        return kx::UpperCaseUser(kx::WideStringToString(name, kx::kCodePageUtf8));
    } catch (const std::exception&) {
        return kx::WideStringToString(name, kx::kCodePageUtf8);
    }
}

// The file's entries merged into the record's list (same names take the
// file's contents where the record has none; others are inserted).
void MergeFiles(TVXMessage& m, std::vector<TVXFileData>& file) {
    size_t i = 0, p = 0;
    while (p < file.size() || i < m.Files.size()) {
        if (i < m.Files.size() && p >= file.size()) {
            ++i;
            continue;
        }
        if (i >= m.Files.size() || UpperName(m.Files[i].FileDescr) != UpperName(file[p].FileDescr)) {
            m.Files.insert(m.Files.begin() + static_cast<std::ptrdiff_t>(i), std::move(file[p]));
            m.MarkFilesChanged();
        } else if (m.Files[i].XMLContent.empty() && m.Files[i].EncodedContent.empty()) {
            m.Files[i].XMLContent = std::move(file[p].XMLContent);
            m.Files[i].EncodedContent = std::move(file[p].EncodedContent);
            m.Files[i].MimeType = std::move(file[p].MimeType);
            m.MarkFilesChanged();
        }
        ++i;
        ++p;
    }
}

}  // namespace

void VXFileToStream(std::string& out, const TVXFileData& f) {
    WriteShortStr(out, "TVXFile");
    WriteShortStr(out, "dmMimeType");
    WriteWStr(out, f.MimeType);
    WriteShortStr(out, "dmFileMetaType");
    WriteInt32(out, static_cast<uint8_t>(f.FileMetaType));
    WriteShortStr(out, "dmFileGuid");
    WriteWStr(out, f.FileGuid);
    WriteShortStr(out, "dmUpFileGuid");
    WriteWStr(out, f.UpFileGuid);
    WriteShortStr(out, "dmFileDescr");
    WriteWStr(out, f.FileDescr);
    WriteShortStr(out, "dmFormat");
    WriteWStr(out, f.Format);
    WriteShortStr(out, "dmXMLContent");
    WriteBytes(out, f.XMLContent);
    WriteShortStr(out, "dmEncodedContent");
    WriteBytes(out, f.EncodedContent);
    WriteShortStr(out, "*TVXFile");
}

bool VXFileFromStream(std::string_view bytes, size_t& pos, TVXFileData& f) {
    TValueReader in(bytes, pos);
    std::string tag;
    if (!in.ReadShortStr(tag) || tag != "TVXFile") return false;
    for (;;) {
        if (!in.ReadShortStr(tag)) return false;
        bool ok = true;
        if (tag == "*TVXFile") break;
        if (tag == "dmMimeType") ok = in.ReadWStr(f.MimeType);
        else if (tag == "dmFileGuid") ok = in.ReadWStr(f.FileGuid);
        else if (tag == "dmUpFileGuid") ok = in.ReadWStr(f.UpFileGuid);
        else if (tag == "dmFileDescr") ok = in.ReadWStr(f.FileDescr);
        else if (tag == "dmFormat") ok = in.ReadWStr(f.Format);
        else if (tag == "dmXMLContent") ok = in.ReadBytes(f.XMLContent);
        else if (tag == "dmEncodedContent") ok = in.ReadBytes(f.EncodedContent);
        else if (tag == "dmFileMetaType") {
            int32_t v = 0;
            ok = in.ReadInt32(v);
            f.FileMetaType = static_cast<TVXFileMetaType>(static_cast<uint8_t>(v));
        }
        // An unknown tag is skipped; its value is not consumed.
        if (!ok) return false;
    }
    pos = in.Pos();
    return true;
}

void WriteMessageFormat(const TVXMessage& message, std::string& out, int mode) {
    if (mode != 0 && mode != 1) throw kx::EKxError("Not Implemented");
    std::string body;
    WriteBody(message, body);
    if (mode == 0) {
        out.append(kDzbHeader);
        out += body;
    } else {
        out.append(kDzcHeader);
        kx::CompressStreamRest(body, out);
    }
}

bool SaveMessageFile(const TVXMessage& message, const std::string& fileName) {
    const std::filesystem::path path(fileName);
    std::error_code ec;
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    if (!std::filesystem::is_directory(folder, ec)) return false;
    std::string bytes;
    WriteMessageFormat(message, bytes, 1);
    try {
        kx::WriteFileAtomic(path, bytes);
    } catch (const kx::EFileError&) {
        return false;
    }
    return true;
}

void TVXMessage::LoadFromFileFormat(std::string_view bytes, bool mergeAttachOnly) {
    if (bytes.empty()) FailFile("DZB_EMPTY");
    std::string header(bytes.substr(0, kDzbHeader.size()));
    header.resize(kDzbHeader.size(), '\0');
    std::string expanded;
    std::string_view body;
    if (header == kDzbHeader) {
        body = bytes.substr(kDzbHeader.size());
    } else if (header == kDzcHeader) {
        kx::ExpandStreamRest(bytes.substr(kDzcHeader.size()), expanded);
        body = expanded;
    } else {
        FailFile("DZB_NOT_DZB");
    }
    TValueReader in(body);
    std::string name;
    if (!in.ReadShortStr(name) || name != "VXMESSAGE") FailFile("DZB_NOT_MESSAGE");
    for (;;) {
        uint8_t kind = 0;
        // The data ending where a value's name should come is a broken file.
        if (!in.ReadShortStr(name) || !in.ReadByte(kind)) FailFile("DZB_BROKEN_FILE");
        if (name == "dmFiles" && kind == tkArray) break;
        TPropertyValue value;
        if (!ReadValue(in, kind, value)) throw EMessageFileError("Property " + name + " nacist rucne");
        // A name this record does not publish is skipped by its kind.
        if (const auto* p = FindProperty(name); p && !mergeAttachOnly) p->set(*this, value);
    }
    int32_t count = 0;
    // Every entry takes at least its two tags: a count beyond that is no file of ours.
    if (!in.ReadInt32(count) || count < 0 || static_cast<size_t>(count) > in.Left() / 18) FailFile("DZB_BROKEN_FILE");
    std::vector<TVXFileData> files(static_cast<size_t>(count));
    size_t pos = in.Pos();
    for (TVXFileData& f : files)
        if (!VXFileFromStream(body, pos, f)) FailFile("DZB_BROKEN_FILE");
    if (mergeAttachOnly) {
        MergeFiles(*this, files);
    } else {
        Files = std::move(files);
    }
    TValueReader tail(body, pos);
    if (!tail.ReadShortStr(name) || name != "*VXMESSAGE") FailFile("DZB_BROKEN_FILE");
    Modified = true;
}

bool TVXMessage::LoadFromFile(const std::string& fileName, bool mergeAttachOnly) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    LoadFromFileFormat(bytes, mergeAttachOnly);
    return true;
}

}  // namespace mailvault
