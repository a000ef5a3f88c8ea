// The settings of our own Firebird root are those the engine works with:
// an attachment of one of our processes runs in SuperClassic with the small
// page cache of our settings.
#include "common/protocol/embedded_firebird.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(EmbeddedFirebird, AnAttachmentHasTheSmallPageCacheOfOurSettings) {
    PrepareEmbeddedFirebird();
    test::TempDir dir;
    test::FbTestDb db(dir);
    const auto rows = db.Query("select MON$PAGE_BUFFERS as BUFFERS from MON$DATABASE;");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("BUFFERS"), std::to_string(kAttachmentCachePages));
}

}  // namespace
}  // namespace kx
