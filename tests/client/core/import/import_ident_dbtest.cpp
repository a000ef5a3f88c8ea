// The identification queries run on databases of both generations made by
// the setup program: every level of every mapping fixture is accepted by the
// platform's parameter select (the server's sqlSelectParams) with its
// parameters, all null.
#include <gtest/gtest.h>

#include <sstream>

#include "client/core/import/import_ident.h"
#include "import_ident_fixtures.h"
#include "server/platform/platform.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

void RunAllLevels(test::SchemaGeneration schema, int generation) {
    test::TempDir dir;
    std::string path = test::CreateSchemaDatabase(dir.path(), {.generation = schema});
    test::FbTestDb db(test::FbTestDb::ExistingFile{}, path);
    TPlatform platform;
    std::string error, version, type;
    ASSERT_TRUE(platform.Login("a", db.Path(), db.User(), db.Password(), "", "WIN1250", error, version, type)) << error;
    for (test::TFixture& fixture : test::IdentFixtures()) {
        TImportIdentPlan plan = BuildImportIdentPlan(fixture.items, fixture.rowKind, generation, 1);
        int levels = 0;
        for (const TImportIdentLevel& level : plan.levels) {
            if (level.query.empty()) continue;
            ++levels;
            std::ostringstream out;
            EXPECT_TRUE(platform.SqlSelectParams(level.query, test::NullParams(level.query, fixture.items), out, error, false,
                                                 true))
                << fixture.what << ": " << error << "\n" << level.query;
        }
        EXPECT_GT(levels, 0) << fixture.what;
    }
}

TEST(ImportIdentQueries, RunOnAGeneration4Database) { RunAllLevels(test::SchemaGeneration::V4, 4); }

TEST(ImportIdentQueries, RunOnAGeneration3Database) { RunAllLevels(test::SchemaGeneration::V3, 3); }

}  // namespace
}  // namespace kx
