/*
 * Gives each test its own copy of a database that the setup program made earlier, since making one
 * takes several steps. CreateSchemaDatabase names the template by a hash of its inputs, has it
 * made through MakeOnce and copies it to the test's folder. Changed inputs lead to a new name, so
 * an outdated template is not picked up; the old file stays in the cache.
 */
#include "support/schema_db.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/protocol/embedded_firebird.h"
#include "support/fb_test_db.h"
#include "support/made_once.h"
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
    // Both folders end in a slash because SchemaFile appends the file name directly.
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
        // Ends each item with a marker byte, so that "ab" then "c" hashes differently from "a"
        // then "bc".
        Add8(0xff);
    }
    void Add8(unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    }
};

// Every file of folder, by its path inside it and its bytes.
void AddFolder(Hasher& hash, const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(e.path());
    // Directory iteration has no fixed order, and the hash depends on the order of its items.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        // The path is relative, so the place of the folder itself adds nothing to the hash.
        hash.Add(f.lexically_relative(folder).string());
        hash.Add(ReadFile(f));
    }
}

// The setup program and the libraries it loads (the engine's provider among
// them), by their sizes and times.
void AddSetupPrograms(Hasher& hash) {
    for (const auto& e : fs::directory_iterator(std::string(KX_BINARY_DIR) + "/bin")) {
        std::string name = e.path().filename().string();
        if (name == "schemer" || name.find(".so") != std::string::npos) {
            hash.Add(name);
            // Size and time stand in for the contents, which spares reading the binaries; a
            // rebuild that rewrites them changes the key.
            hash.Add(std::to_string(e.file_size()) + "@" +
                     std::to_string(e.last_write_time().time_since_epoch().count()));
        }
    }
}

std::string TemplateKey(const std::string& schemaFile, const SchemaDbOptions& options) {
    Hasher hash;
    // Stands for a step of MakeTemplate, turning forced writes off, which no hashed file reveals.
    // A change to the steps there does not alter the key by itself, so this text has to change
    // with it.
    hash.Add("without synchronous writes");
    AddFolder(hash, fs::path(schemaFile).parent_path());
    if (!options.solution.empty()) {
        hash.Add("solution");
        AddFolder(hash, options.solution);
    }
    AddSetupPrograms(hash);
    // The folder's contents do not tell which of its files was chosen, so the path is added as
    // well.
    hash.Add(schemaFile);
    char buf[40];
    // The buffer has room for a use of up to 22 characters beside the dash, the 16 hex digits and
    // the final zero.
    std::snprintf(buf, sizeof buf, "%s-%016llx", options.use.c_str(), static_cast<unsigned long long>(hash.h));
    return buf;
}

// Runs the setup program; its output and logs in the error it raises.
void RunSetup(const std::vector<std::string>& args, const fs::path& work, const char* what) {
    std::string output;
    const int status = RunSchemer(args, &output);
    if (status == 0) return;
    // The logs lie in the work folder, so they are read before it is removed.
    std::string logs;
    for (const auto& e : fs::directory_iterator(work))
        if (e.path().extension() == ".xml") logs += ReadFile(e.path());
    fs::remove_all(work);
    throw std::runtime_error(std::string("schemer ") + what + " failed with " + std::to_string(status) + ":\n" +
                             output + "\n" + logs);
}

// Makes the template with the setup program and puts it into the cache.
void MakeTemplate(const fs::path& cached, const std::string& schemaFile, const SchemaDbOptions& options) {
    fs::create_directories(cached.parent_path());
    std::string tmpl = (cached.parent_path() / "make-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so tmpl then holds the real folder
    // name.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed in " + cached.parent_path().string());
    const fs::path work = tmpl;
    const fs::path db = work / "template.fdb";
    RunSetup({"--schema", schemaFile, "--use", options.use, "--log", work.string(), db.string()}, work, "schema");
    // RunSetup removes the work folder when it fails; the other steps need their own cleanup
    // before the error goes on.
    try {
        SetForcedWrites(db.string(), false);
    } catch (...) {
        fs::remove_all(work);
        throw;
    }
    if (!options.solution.empty())
        RunSetup({"--log", work.string(), "--solution", options.solution, db.string()}, work, "solution");
    try {
        SweepDatabase(db.string());
    } catch (...) {
        fs::remove_all(work);
        throw;
    }
    std::error_code ec;
    // Source and target are under the same parent folder, so the finished file is renamed and not
    // copied piece by piece.
    fs::rename(db, cached, ec);
    fs::remove_all(work, ec);
}

}  // namespace

std::string SetupProgramsKey() {
    Hasher hash;
    AddSetupPrograms(hash);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash.h));
    return buf;
}

std::string CreateSchemaDatabase(const fs::path& folder, const SchemaDbOptions& options, const std::string& name) {
    PrepareEmbeddedFirebird();
    const std::string schema = options.schemaFile.empty() ? SchemaFile(options.generation) : options.schemaFile;
    const fs::path cached =
        fs::path(KX_BINARY_DIR) / "test-cache" / "schema-db" / (TemplateKey(schema, options) + ".fdb");
    MakeOnce(cached, [&] { MakeTemplate(cached, schema, options); });
    const fs::path target = folder / name;
    fs::create_directories(folder);
    // The test writes to its copy, so the template stays unchanged for others; an existing file of
    // that name is replaced.
    fs::copy_file(cached, target, fs::copy_options::overwrite_existing);
    return target.string();
}

}  // namespace kx::test
