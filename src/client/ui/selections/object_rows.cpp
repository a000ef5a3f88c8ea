/*
 * Keeps object rows in a vector, with a second index from object ID to row positions that makes
 * key lookups quick. Documents from the server are parsed and merged into the rows under a set
 * operation, and other methods set or clear deleted marks or write rows out as a dataset. Whatever
 * shifts positions must rebuild the index, as Erase does, and an appended row is indexed once its
 * key is set. Positions handed out to callers hold only until the next Erase or Clear.
 */
#include "client/ui/selections/object_rows.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "client/core/records/client_records.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "common/records/dataset_writer.h"
#include "common/xml/xml_document.h"
#include "common/xml/xml_utils.h"

namespace kx {
namespace {

constexpr size_t kProgressStep = 50;

// The element's text as a number; 0 when it is none.
int64_t RowNumber(const XmlNode& element) {
    // Surrounding blanks are allowed, anything else is not: " 42 " gives 42, while "42x", "+5" and
    // a number too large for 64 bits give 0.
    std::string text = element.text();
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return 0;
    const size_t end = text.find_last_not_of(" \t\r\n") + 1;
    int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
    return ec == std::errc() && ptr == text.data() + end ? value : 0;
}

// The key of a row as the set operations read it: SOL_ID before
// RPL_GUID_DB, OBJECT_ID before RPL_GUID_ID.
TRPL_KEY OperationKey(const XmlNode& row) {
    // The first name wins wherever it stands in the row, and the second is read only when the
    // first element is absent. ReadObjectRow differs: there, the later of the two elements wins.
    auto number = [&row](const char* first, const char* second) {
        XmlNode element = row.child(first);
        if (!element) element = row.child(second);
        return element ? RowNumber(element) : 0;
    };
    return {number("SOL_ID", "RPL_GUID_DB"), number("OBJECT_ID", "RPL_GUID_ID")};
}

// Builds the value from the highest byte down: bytes 2A 01 00 00 give 298, and four FF bytes give
// -1. The cast to uint8_t stops a negative char from spreading its sign over the higher bits.
int32_t LittleInt32(const char* bytes) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[i]);
    return static_cast<int32_t>(value);
}

}  // namespace

void ReadObjectRow(const XmlNode& row, TObjectData& data) {
    // Resetting first means that columns missing from the element keep their defaults instead of
    // values from an earlier use of data.
    data = TObjectData{};
    for (const XmlNode& element : row.children()) {
        const std::string tag = element.name();
        if (tag == "RPL_GUID_DB" || tag == "SOL_ID") data.Key.DbID = RowNumber(element);
        else if (tag == "RPL_GUID_ID" || tag == "OBJECT_ID") data.Key.ID = RowNumber(element);
        else if (tag == "NAME") data.Name = element.text();
        else if (tag == "CLASSES_DB" || tag == "CSOL_ID") data.ClassKey.DbID = RowNumber(element);
        else if (tag == "CLASSES_ID" || tag == "CLASS_ID") data.ClassKey.ID = RowNumber(element);
        else if (tag == "ICONS_DB") data.IconKey.DbID = RowNumber(element);
        else if (tag == "ICONS_ID" || tag == "ICON_ID") data.IconKey.ID = RowNumber(element);
        else if (tag == "STATE_FLAG") data.StateFlag = static_cast<int16_t>(RowNumber(element));
    }
}

void TObjectRows::Clear() {
    rows_.clear();
    byId_.clear();
}

void TObjectRows::Index(size_t i) { byId_[rows_[i].Data.Key.ID].push_back(i); }

// Walks the rows upwards so that each ID's list stays in row order, which Find needs to return the
// first match.
void TObjectRows::Reindex() {
    byId_.clear();
    for (size_t i = 0; i < rows_.size(); ++i) Index(i);
}

// Looks up by ID alone and lets SameKey judge the database part, since a DbID of 0 matches too and
// could not be hashed to the same place. With gone given, rows marked there are passed over; it
// must be as long as rows_.
long TObjectRows::Find(const TRPL_KEY& key, const std::vector<bool>* gone) const {
    const auto it = byId_.find(key.ID);
    if (it == byId_.end()) return -1;
    for (size_t i : it->second)
        if ((!gone || !(*gone)[i]) && SameKey(rows_[i].Data.Key, key)) return static_cast<long>(i);
    return -1;
}

long TObjectRows::FindObjectRow(const TRPL_KEY& key) const { return Find(key, nullptr); }

// With rows 1, 2 and a document of 2, 3, union gives 1, 2, 3, intersection 2, symmetric difference
// 1, 3 and difference 1. A row that is found keeps its data and visibility, so a union does not
// bring back a hidden row.
bool TObjectRows::LoadObjects(std::string_view stream, uint8_t mode, const TImageOf& imageOf,
                              const TProgress& progress) {
    // Clearing comes before parsing, so an unreadable document leaves an empty list in replace
    // mode; in the other modes the rows stay as they were.
    if (mode == ooReplace) Clear();
    XmlDocument doc;
    std::string error;
    doc = LoadXMLDocumentFromStreamEx(stream, error);
    if (!error.empty() || !HasDocumentElement(doc)) return false;
    const std::vector<XmlNode> elements = doc.root().children();
    // Rows that leave during the load stay until its end, so that indexes hold.
    std::vector<bool> gone(rows_.size(), false), marked(rows_.size(), false);
    // The three vectors grow together and the row is indexed at once, so later elements of the
    // same document can find it.
    auto add = [&](const XmlNode& element) {
        TObjectRow row;
        ReadObjectRow(element, row.Data);
        if (imageOf) row.Data.ImageIndex = imageOf(row.Data.IconKey);
        rows_.push_back(std::move(row));
        gone.push_back(false);
        marked.push_back(false);
        Index(rows_.size() - 1);
    };
    size_t counted = 0;
    for (const XmlNode& element : elements) {
        // Children that are not R count as well, which lets done approach total. With 120
        // children, progress is called at 50 and 100.
        if (++counted % kProgressStep == 0 && progress) progress(counted, elements.size());
        if (element.name() != "R") continue;
        if (mode == ooReplace) {
            add(element);
            continue;
        }
        // Rows already gone are skipped, so in a symmetric difference a key repeated in the
        // document toggles: a new object listed twice is added and then removed.
        const long found = Find(OperationKey(element), &gone);
        if (found >= 0) {
            if (mode == ooIntersection) marked[found] = true;
            else if (mode == ooSymmetricDifference || mode == ooDifference) gone[found] = true;
        } else if (mode == ooUnion || mode == ooSymmetricDifference) {
            add(element);
        }
    }
    // Only the first row of a key gets marked, so further rows with the same key leave in an
    // intersection.
    if (mode == ooIntersection)
        for (size_t i = 0; i < rows_.size(); ++i) gone[i] = gone[i] || !marked[i];
    std::vector<size_t> leaving;
    for (size_t i = 0; i < gone.size(); ++i)
        if (gone[i]) leaving.push_back(i);
    if (!leaving.empty()) Erase(std::move(leaving));
    return true;
}

// A reused row keeps its position and its own key, even where the keys differ because one DbID is
// 0; the other fields are taken from data.
size_t TObjectRows::AddObjectRow(const TObjectData& data, bool reuse) {
    long at = reuse ? FindObjectRow(data.Key) : -1;
    if (at < 0) {
        rows_.emplace_back();
        at = static_cast<long>(rows_.size() - 1);
        rows_[at].Data.Key = data.Key;
        // Index reads the ID from the row, so the key must be stored first.
        Index(at);
    }
    TObjectRow& row = rows_[at];
    row.Visible = true;
    row.Data.ClassKey = data.ClassKey;
    row.Data.IconKey = data.IconKey;
    row.Data.Name = data.Name;
    row.Data.ImageIndex = data.ImageIndex;
    row.Data.StateFlag = data.StateFlag;
    // The class may have changed, so a name held for the former one is dropped.
    row.Data.ClassName.clear();
    return static_cast<size_t>(at);
}

void TObjectRows::Erase(std::vector<size_t> indexes) {
    // The single pass below compares only with the next index, so the list must be ascending and
    // free of duplicates. From five rows, {3, 1, 1} becomes {1, 3}; rows 2 and 4 move to 1 and 2,
    // and three remain. Indexes past the end match nothing.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    size_t next = 0, kept = 0;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (next < indexes.size() && indexes[next] == i) {
            ++next;
            continue;
        }
        // The test avoids moving a row onto itself, which could empty its strings.
        if (kept != i) rows_[kept] = std::move(rows_[i]);
        ++kept;
    }
    rows_.resize(kept);
    Reindex();
}

// Hidden rows stay indexed, so AddObjectRow with reuse finds them and shows them again in their
// old place.
void TObjectRows::HideAll() {
    for (TObjectRow& row : rows_) row.Visible = false;
}

std::string TObjectRows::WriteObjectsDataset() const {
    std::string out;
    TDataSetWriter writer(out);
    writer.BeginDocument();
    for (const TObjectRow& row : rows_) {
        const TObjectData& d = row.Data;
        if (!row.Visible || d.Key.IsEmpty()) continue;
        writer.BeginRow();
        writer.WriteIntegerField("SOL_ID", d.Key.DbID);
        writer.WriteIntegerField("OBJECT_ID", d.Key.ID);
        writer.WriteField({"NAME", TDataSetFieldType::String, d.Name, false});
        writer.WriteIntegerField("CSOL_ID", d.ClassKey.DbID);
        writer.WriteIntegerField("CLASS_ID", d.ClassKey.ID);
        writer.WriteIntegerField("ICON_ID", d.IconKey.ID);
        writer.WriteIntegerField("STATE_FLAG", d.StateFlag);
        writer.EndRow();
    }
    writer.EndDocument();
    return out;
}

// Sorts the keys once and searches them for each row. Both parts must match exactly here, unlike
// in Find, where a DbID of 0 matches too. The sort and the search need the same ordering, or the
// search would miss keys.
std::vector<size_t> TObjectRows::ApplyDeletedKeys(std::string_view keys) {
    std::vector<size_t> changed;
    // An empty array changes nothing; it does not unmark the rows.
    if (keys.empty()) return changed;
    std::vector<TRPL_KEY> deleted;
    // A trailing piece shorter than 8 bytes is ignored: 20 bytes give two keys.
    for (size_t at = 0; at + 8 <= keys.size(); at += 8)
        deleted.push_back({LittleInt32(keys.data() + at), LittleInt32(keys.data() + at + 4)});
    std::sort(deleted.begin(), deleted.end(),
              [](const TRPL_KEY& a, const TRPL_KEY& b) { return a.DbID != b.DbID ? a.DbID < b.DbID : a.ID < b.ID; });
    for (size_t i = 0; i < rows_.size(); ++i) {
        const TRPL_KEY& key = rows_[i].Data.Key;
        const bool found = std::binary_search(
            deleted.begin(), deleted.end(), key,
            [](const TRPL_KEY& a, const TRPL_KEY& b) { return a.DbID != b.DbID ? a.DbID < b.DbID : a.ID < b.ID; });
        const int16_t flag = found ? 1 : 0;
        if (rows_[i].Data.StateFlag != flag) {
            rows_[i].Data.StateFlag = flag;
            changed.push_back(i);
        }
    }
    return changed;
}

std::string TObjectRows::UndeleteDocument(const std::vector<size_t>& indexes) const {
    std::string out;
    TDataSetWriter writer(out);
    writer.BeginDocument();
    size_t written = 0;
    for (size_t i : indexes) {
        if (i >= rows_.size() || rows_[i].Data.StateFlag != 1) continue;
        writer.BeginRow();
        writer.WriteStringField("KIND", "object");
        writer.WriteIntegerField("SOL_ID", rows_[i].Data.Key.DbID);
        writer.WriteIntegerField("OBJECT_ID", rows_[i].Data.Key.ID);
        writer.EndRow();
        ++written;
    }
    writer.EndDocument();
    // The count decides, so callers can test for an empty string although the writer has already
    // begun and ended a document.
    return written ? out : std::string();
}

std::vector<size_t> TObjectRows::ApplyRestoredRecords(std::string_view stream, int dbVersion) {
    std::vector<size_t> changed;
    std::string error;
    XmlDocument doc = LoadXMLDocumentFromStreamEx(stream, error);
    if (!error.empty() || !HasDocumentElement(doc)) return changed;
    const TRPL_KEY_NAMES names = KeyNames(ktOBJECTS, dbVersion >= 4 ? 4 : 3);
    for (const XmlNode& record : doc.root().children()) {
        TRPL_KEY key;
        // The server answers with the record keys of either generation.
        if (!ReadRplKey(record, key, names) && !ReadRplKey(record, key, {"RPL_GUID_DB", "RPL_GUID_ID"})) continue;
        const long at = FindObjectRow(key);
        if (at < 0) continue;
        rows_[at].Data.StateFlag = 0;
        // The index is reported even when the mark was already clear, and twice if two records
        // lead to the same row.
        changed.push_back(static_cast<size_t>(at));
    }
    return changed;
}

}  // namespace kx
