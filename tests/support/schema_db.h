#pragma once
// Installer-made test databases: a database that the setup program created
// from a schema description, in a test's own folder, in a moment. The setup
// program runs once per schema state and use; later calls copy its file from
// a cache in the build folder (keyed by the schema files and the setup
// programs, so a changed schema makes a new template). Like every test
// template, it does without synchronous writes (SetForcedWrites).
#include <filesystem>
#include <string>
#include <vector>

namespace kx::test {

enum class SchemaGeneration {
    V4,  // data/schema, the description the setup installs (4.0.0.x)
    V3,  // tests/fixtures/schema_3_0, a 3.x description for tests of the older generation
};

struct SchemaDbOptions {
    SchemaGeneration generation = SchemaGeneration::V4;
    std::string use = "DATA";  // "DATA", "SMP" or "TEST"
    // A schema description file of the test's own instead of the generation's.
    std::string schemaFile;
    // A solution package folder the setup program installs into the database
    // (schemer --solution), once per package state like the schema.
    std::string solution;
};

// The schema folder of a generation in the source tree, with a trailing '/'.
std::string SchemaFolder(SchemaGeneration generation);
// Its description file.
std::string SchemaFile(SchemaGeneration generation);

// Creates folder/name as an installer-made database and returns its full
// path. Raises std::runtime_error with the setup's output when it fails.
std::string CreateSchemaDatabase(const std::filesystem::path& folder, const SchemaDbOptions& options = {},
                                 const std::string& name = "test.fdb");

// A key that changes with the setup program and the libraries of the build
// it loads: for what they make once per build.
std::string SetupProgramsKey();

// Runs the setup program (build/bin/schemer) with these arguments; returns
// its exit status and its standard output and error in output.
int RunSchemer(const std::vector<std::string>& args, std::string* output = nullptr);

}  // namespace kx::test
