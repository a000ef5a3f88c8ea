/*
 * Turns a document into text in memory; XmlIndent is asked at each call.
 */
#include "server/runtime/daemon/server_xml.h"

#include "common/records/dataset_writer.h"

namespace kx {

std::string ServerXmlText(const XmlDocument& doc) {
    return doc.saveMemory(XmlSaveOptions{.encoding = "windows-1250", .indent = XmlIndent(), .declaration = true});
}

}  // namespace kx
