#pragma once
// Reply rows for the model's readers, written by the system's own DATASET
// writer in the wire's windows-1250, and read back as the plug-in reads a
// reply: the R elements under the document's root.
#include <memory>
#include <string>
#include <vector>

#include "common/records/dataset_writer.h"
#include "common/xml/xml_utils.h"

namespace kx::stockpad::test {

struct TColumn {
    std::string name, value;
};
using TRow = std::vector<TColumn>;

inline std::string DataSetOf(const std::vector<TRow>& rows) {
    std::string out;
    {
        TDataSetWriter writer(out);
        writer.BeginDocument();
        for (const TRow& row : rows) {
            writer.BeginRow();
            for (const TColumn& column : row) writer.WriteField({column.name, TDataSetFieldType::String, column.value});
            writer.EndRow();
        }
        writer.EndDocument();
    }
    return out;
}

// The parsed reply and its rows (valid while the document lives).
struct TReply {
    explicit TReply(const std::string& bytes) : doc(LoadXMLDocumentFromStream(bytes)) {}
    explicit TReply(const std::vector<TRow>& rows) : TReply(DataSetOf(rows)) {}
    std::vector<XmlNode> Rows() const { return doc.root().children("R"); }
    XmlNode Row(size_t index = 0) const { return Rows().at(index); }
    XmlDocument doc;
};

// The usable rows as objects, as the manager's readers keep them.
template <class T>
std::vector<std::unique_ptr<T>> ReadUsable(const TReply& reply) {
    std::vector<std::unique_ptr<T>> result;
    for (const XmlNode& row : reply.Rows()) {
        auto object = std::make_unique<T>();
        if (object->LoadFromRow(row)) result.push_back(std::move(object));
    }
    return result;
}

}  // namespace kx::stockpad::test
