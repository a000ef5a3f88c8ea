#pragma once
// What the rich text tests share: the hand-written fixtures beside them,
// reading bytes into a document and describing it, writing it back.
#include <QTextDocument>

#include <fstream>
#include <sstream>
#include <string>

#include "common/ui/kxrtf/rich_text_dump.h"
#include "common/ui/richtext/rich_text_load.h"
#include "common/ui/richtext/rtf_reader.h"
#include "common/ui/richtext/rtf_writer.h"

namespace kx::test {

inline std::string RichTextFixturePath(const std::string& name) {
    return std::string(KX_SOURCE_DIR) + "/tests/common/ui/richtext/" + name;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline std::string FixtureBytes(const std::string& name) { return ReadBytes(RichTextFixturePath(name)); }

// The dump of bytes read as RTF (or plain text).
inline std::string DumpOf(const std::string& bytes, TRtfReadResult* result = nullptr) {
    QTextDocument document;
    const TRtfReadResult read = LoadRichText(bytes, document);
    if (result) *result = read;
    return DumpRichText(document);
}

// bytes read, written by our writer.
inline std::string Rewritten(const std::string& bytes) {
    QTextDocument document;
    LoadRichText(bytes, document);
    return WriteRtf(document);
}

}  // namespace kx::test
