#include "support/schema_db.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/protocol/embedded_firebird.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {

namespace fs = std::filesystem;

int RunSchemer(const std::vector<std::string>& args, std::string* output) {
    std::vector<std::string> argv = {std::string(KX_BINARY_DIR) + "/bin/schemer"};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessResult r = RunProcess(argv);
    if (output) *output = r.output;
    return r.exitCode;
}

std::string SchemaFolder(SchemaGeneration generation) {
    const std::string root = std::string(KX_SOURCE_DIR);
    return generation == SchemaGeneration::V4 ? root + "/data/schema/" : root + "/tests/fixtures/schema_3_0/";
}

std::string SchemaFile(SchemaGeneration generation) {
    return SchemaFolder(generation) + (generation == SchemaGeneration::V4 ? "SCHEMA_4_0.xml" : "SCHEMA_3_0.xml");
}

namespace {

// FNV-1a over everything that decides what the setup program makes.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Add(const std::string& bytes) {
        for (unsigned char c : bytes) {
            h ^= c;
            h *= 1099511628211ull;
        }
        Add8(0xff);
    }
    void Add8(unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    }
};

std::string TemplateKey(const std::string& schemaFile, const std::string& use) {
    const std::string schemaFolder = fs::path(schemaFile).parent_path().string();
    Hasher hash;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(schemaFolder))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        hash.Add(f.lexically_relative(schemaFolder).string());
        hash.Add(ReadFile(f));
    }
    for (const auto& e : fs::directory_iterator(std::string(KX_BINARY_DIR) + "/bin")) {
        std::string name = e.path().filename().string();
        if (name == "schemer" || name.find(".so") != std::string::npos) {
            hash.Add(name);
            hash.Add(std::to_string(e.file_size()) + "@" +
                     std::to_string(e.last_write_time().time_since_epoch().count()));
        }
    }
    hash.Add(schemaFile);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s-%016llx", use.c_str(), static_cast<unsigned long long>(hash.h));
    return buf;
}

// Makes the template with the setup program and puts it into the cache.
void MakeTemplate(const fs::path& cached, const std::string& schemaFile, const std::string& use) {
    fs::create_directories(cached.parent_path());
    std::string tmpl = (cached.parent_path() / "make-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed in " + cached.parent_path().string());
    const fs::path work = tmpl;
    const fs::path db = work / "template.fdb";
    std::string output;
    int status = RunSchemer({"--schema", schemaFile, "--use", use, "--log", work.string(), db.string()}, &output);
    if (status != 0) {
        std::string logs;
        for (const auto& e : fs::directory_iterator(work))
            if (e.path().extension() == ".xml") logs += ReadFile(e.path());
        fs::remove_all(work);
        throw std::runtime_error("schemer failed with " + std::to_string(status) + ":\n" + output + "\n" + logs);
    }
    // Another test may have made the same template meanwhile: either is good.
    std::error_code ec;
    fs::rename(db, cached, ec);
    fs::remove_all(work, ec);
}

}  // namespace

std::string CreateSchemaDatabase(const fs::path& folder, const SchemaDbOptions& options, const std::string& name) {
    PrepareEmbeddedFirebird();
    const std::string schema = options.schemaFile.empty() ? SchemaFile(options.generation) : options.schemaFile;
    const fs::path cached =
        fs::path(KX_BINARY_DIR) / "test-cache" / "schema-db" / (TemplateKey(schema, options.use) + ".fdb");
    if (!fs::exists(cached)) MakeTemplate(cached, schema, options.use);
    const fs::path target = folder / name;
    fs::create_directories(folder);
    fs::copy_file(cached, target, fs::copy_options::overwrite_existing);
    return target.string();
}

}  // namespace kx::test
