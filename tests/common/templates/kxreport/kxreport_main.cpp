// kxreport: runs one report template the way the server does (every output
// file an entry of a container), for tests and for trying templates out.
//   kxreport TEMPLATE OUTDIR [--query FILE] [--graph LOCATION=FILE]... [--param NAME=VALUE]...
// The query result document is FILE; a graph template is the FILE given for
// its location. The container's entries are written into OUTDIR and the main
// file is printed (exit 0); on failure the error text (exit 1).
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/files/file_utils.h"
#include "common/templates/reports/report_engine.h"

namespace {

constexpr const char* kUsage =
    "usage: kxreport TEMPLATE OUTDIR [--query FILE] [--graph LOCATION=FILE]... [--param NAME=VALUE]...";

struct Options {
    std::string templateFile, outputFolder, queryFile;
    std::map<std::string, std::string> graphs;  // location -> file
    kx::StringList params;
};

std::pair<std::string, std::string> SplitPair(std::string_view text) {
    const size_t eq = text.find('=');
    if (eq == std::string_view::npos || eq == 0) throw std::invalid_argument(kUsage);
    return {std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
}

Options ReadOptions(int argc, char** argv) {
    if (argc < 3) throw std::invalid_argument(kUsage);
    Options o{argv[1], argv[2], {}, {}, {}};
    for (int i = 3; i < argc; i += 2) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) throw std::invalid_argument(kUsage);
        const std::string_view value = argv[i + 1];
        if (option == "--query") o.queryFile = value;
        else if (option == "--graph") o.graphs.insert(SplitPair(value));
        else if (option == "--param") o.params.push_back(std::string(value));
        else throw std::invalid_argument(kUsage);
    }
    return o;
}

std::string LoadFile(const std::string& fileName) {
    std::string bytes;
    if (!kx::LoadStreamFromFile(bytes, fileName)) throw std::runtime_error("Cannot read " + fileName);
    return bytes;
}

std::string Run(const Options& o) {
    kx::TReportEngine engine;
    engine.ContainerMode = true;
    engine.Compressed = false;
    engine.ParamsGiven = true;
    engine.Params = o.params;
    engine.Storage.Location = o.templateFile;
    engine.OnLoadTemplate = [&](const kx::TTemplateStorage&, std::string& stream) {
        stream = LoadFile(o.templateFile);
    };
    engine.OnExecuteQuery = [&](const kx::TTemplateStorage&, std::string& result, std::string& error, void*,
                                const kx::StringList&, const std::string&) {
        if (o.queryFile.empty()) {
            error = "The template has a query: give its result with --query FILE.";
            return;
        }
        kx::THKStreams container;
        container.AddStream(kx::kQueryResultEntry, LoadFile(o.queryFile));
        container.SaveToStream(result);
    };
    engine.OnLoadGraphTemplate = [&](kx::TReportGraph& graph, std::string& stream) {
        const auto it = o.graphs.find(graph.Storage.Location);
        if (it != o.graphs.end()) stream = LoadFile(it->second);
    };
    engine.Run();
    if (!engine.ErrorText.empty()) throw std::runtime_error(engine.ErrorText);
    std::string mainFile;
    kx::ExtractReportStreams(engine.Results.SaveToString(), o.outputFolder, mainFile);
    if (mainFile.empty()) throw std::runtime_error("The report could not be written into " + o.outputFolder);
    return mainFile;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::cout << Run(ReadOptions(argc, argv)) << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
