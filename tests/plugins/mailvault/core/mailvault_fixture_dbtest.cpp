// The fixture package of the data box solution installs with the setup
// program: its account class with the login properties, the message,
// contact and folder classes, the message flag and the relation of a
// message to its account, as isql-fb reads them back.
#include <gtest/gtest.h>

#include <filesystem>

#include "plugins/mailvault/core/object_model.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace mailvault {
namespace {

TEST(MailvaultObjectModel, FixtureSolutionInstalls) {
    kx::test::TempDir dir;
    const std::string package = std::string(KX_SOURCE_DIR) + "/tests/plugins/mailvault/fixtures/sol488";
    const std::string db = (dir.path() / "mv.fdb").string();
    std::string output;
    ASSERT_EQ(kx::test::RunSchemer({"--log", dir.str(), "--solution", package, db}, &output), 0) << output;
    kx::test::FbTestDb isql(kx::test::FbTestDb::ExistingFile{}, db);
    auto classes = isql.Query("select CLASS_ID from CLASSES where SOL_ID=488 order by CLASS_ID desc;");
    ASSERT_EQ(classes.size(), 4u);
    EXPECT_EQ(classes[0]["CLASS_ID"], "-340");
    auto props = isql.Query("select PROPERTY_ID from CLASS_PROPS where CSOL_ID=" +
                            std::to_string(kAccountClassSolID) + " and CLASS_ID=" + std::to_string(kAccountClassID) +
                            " order by PROPERTY_ID;");
    ASSERT_EQ(props.size(), 3u);
    EXPECT_EQ(props[0]["PROPERTY_ID"], std::to_string(kAccountPasswordProperty));
    EXPECT_EQ(props[1]["PROPERTY_ID"], std::to_string(kAccountBoxIdProperty));
    EXPECT_EQ(props[2]["PROPERTY_ID"], std::to_string(kAccountUserNameProperty));
    auto flag = isql.Query("select count(*) as N from PROPERTIES where PROPERTY_ID=" +
                           std::to_string(kMessageFlagProperty) + ";");
    ASSERT_EQ(flag.size(), 1u);
    EXPECT_EQ(flag[0]["N"], "1");
    auto rel = isql.Query("select count(*) as N from CLASS_RELS where CSOL_ID=488 and RELATION_ID=" +
                          std::to_string(kMessageAccountRelation) + ";");
    ASSERT_EQ(rel.size(), 1u);
    EXPECT_EQ(rel[0]["N"], "1");
}

}  // namespace
}  // namespace mailvault
