// kxexport text|dbf IN.xml OUT [--columns ,A,B,]: writes a DATASET or
// TREE_GRID document as text or as a dBase table. Exit 0, or "error: " and
// the message on stderr and exit 1.
#include <cstdio>
#include <exception>
#include <string>

#include "client/core/exports/xml_export.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "error: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 6 && std::string(argv[4]) == "--columns"))
        return Fail("usage: kxexport text|dbf IN.xml OUT [--columns ,A,B,]");
    std::string kind = argv[1];
    if (kind != "text" && kind != "dbf") return Fail("unknown export kind " + kind);
    try {
        kx::XmlDocument doc = kx::XmlDocument::LoadFile(argv[2]);
        if (kind == "text")
            kx::ExportDatasetToText(doc, argv[3], argc == 6 ? argv[5] : "");
        else
            kx::ExportDatasetToDbf(doc, argv[3]);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    return 0;
}
