// The rich text test program:
//   kxrtf dump FILE         the document's paragraphs and runs
//   kxrtf convert IN OUT    OUT.rtf through the writer, OUT.txt the plain text (UTF-8)
//   kxrtf text FILE         the plain text
// FILE is RTF, or plain text when it does not begin with "{\rtf". Warnings
// go to stderr; an error prints "error: " and the text and exits 1.
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "common/ui/kxrtf/rich_text_dump.h"
#include "common/ui/richtext/rich_text_load.h"
#include "common/ui/richtext/rtf_writer.h"

namespace {

int Fail(const std::string& text) {
    std::cout << "error: " << text << "\n";
    return 1;
}

bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out);
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Loads FILE into document; false (with the message printed) on failure.
bool Load(const std::string& path, QTextDocument& document, int& exitCode) {
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        exitCode = Fail("cannot read " + path);
        return false;
    }
    const kx::TRtfReadResult result = kx::LoadRichText(bytes, document);
    for (const std::string& warning : result.warnings) std::cerr << "warning: " << warning << "\n";
    if (!result.ok) {
        exitCode = Fail(result.error);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string command = argc > 1 ? argv[1] : "";
    const int files = command == "convert" ? 2 : 1;
    if ((command != "dump" && command != "text" && command != "convert") || argc != 2 + files)
        return Fail("usage: kxrtf dump FILE | kxrtf text FILE | kxrtf convert IN OUT.rtf|OUT.txt");
    QTextDocument document;
    int exitCode = 0;
    if (!Load(argv[2], document, exitCode)) return exitCode;
    if (command == "dump") {
        std::cout << kx::test::DumpRichText(document);
        return 0;
    }
    if (command == "text") {
        std::cout << kx::DocumentToPlain(document) << "\n";
        return 0;
    }
    const std::string out = argv[3];
    if (EndsWith(out, ".rtf")) return WriteFile(out, kx::WriteRtf(document)) ? 0 : Fail("cannot write " + out);
    if (EndsWith(out, ".txt")) return WriteFile(out, kx::DocumentToPlain(document)) ? 0 : Fail("cannot write " + out);
    return Fail("the output must end in .rtf or .txt");
}
