#include "client/ui/documents/doc_frame_rows.h"

#include "common/records/dataset_writer.h"
#include "common/text/param_list.h"

namespace kx {
namespace {

void WriteKeyColumns(TDataSetWriter& writer, int gen, const TRPL_KEY& key, bool isRelation) {
    writer.WriteIntegerField(gen == 4 ? "SOL_ID" : "RPL_GUID_DB", key.DbID);
    writer.WriteIntegerField(gen == 4 ? (isRelation ? "ORPROP_ID" : "OPROP_ID") : "RPL_GUID_ID", key.ID);
}

template <class Body> std::string OneRow(Body&& body) {
    std::string out;
    TDataSetWriter writer(out, ClientDataSetOptions());
    writer.BeginDocument();
    writer.BeginRow();
    body(writer);
    writer.EndDocument();
    return out;
}

}  // namespace

TDocCommands DocCommandsOf(bool isRelation, bool isHistory) {
    const std::string owner = isRelation ? "Rel" : "Obj";
    const std::string lower = isRelation ? "rel" : "obj";
    const std::string hist = isHistory ? "Hist" : "";
    TDocCommands c;
    c.GetProperty = std::string(isRelation ? "getRelationProperty" : "getObjectProperty") + hist;
    c.PropertyReply = std::string(isRelation ? "relationProperty" : "objectProperty") + hist;
    c.GetBinary = "get" + owner + "PropBinary" + hist;
    c.BinaryReply = lower + "PropBinary" + hist;
    c.BinaryEmptyReply = c.BinaryReply + "Empty";
    c.UpdateProperty = "update" + owner + "Property";
    c.PropertyUpdated = lower + "PropertyUpdated";
    c.UpdateBinary = "update" + owner + "DataBinary";
    c.BinaryUpdated = lower + "DataBinaryUpdated";
    return c;
}

std::string DocKeyParam(const TRPL_KEY& key) { return KeyParamItem("key", key.DbID, key.ID); }

std::string DocValueRowDataSet(int gen, const TRPL_KEY& key, bool isRelation, const std::string& data,
                               const std::string& extension) {
    return OneRow([&](TDataSetWriter& w) {
        WriteKeyColumns(w, gen, key, isRelation);
        w.WriteStringField("DATA", data);
        w.WriteStringField("EXTENSION", extension);
    });
}

std::string DocBinaryNullDataSet(int gen, const TRPL_KEY& key, bool isRelation) {
    return OneRow([&](TDataSetWriter& w) {
        WriteKeyColumns(w, gen, key, isRelation);
        w.WriteField({"DATA_BINARY", TDataSetFieldType::Binary, {}, true});
    });
}

}  // namespace kx
