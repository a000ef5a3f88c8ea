// Our RTF reader over arbitrary bytes: no crash, no hang, bounded nesting;
// what it read, written by our writer, reads back with the same text.
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/ui/richtext/rich_text_load.h"
#include "common/ui/richtext/rtf_reader.h"
#include "common/ui/richtext/rtf_writer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    QTextDocument document;
    kx::LoadRichText(input, document);
    const std::string rtf = kx::WriteRtf(document);
    QTextDocument back;
    const kx::TRtfReadResult result = kx::ReadRtf(rtf, back);
    if (!result.ok) std::abort();
    // Kept pictures warn again; a group left open would be the writer's fault.
    for (const std::string& warning : result.warnings)
        if (warning.find("picture") == std::string::npos) std::abort();
    if (kx::DocumentToPlain(back) != kx::DocumentToPlain(document)) std::abort();
    return 0;
}
