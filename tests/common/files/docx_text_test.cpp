// The text of docx documents: paragraphs as lines, tabs kept.
#include "common/files/docx_text.h"

#include <gtest/gtest.h>

#include "support/sample_documents.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(DocxText, ParagraphsBecomeLines) {
    test::TempDir dir;
    const std::string docx = test::SampleDocx(dir, {"Hello Žluťoučký", "a\tb"});
    std::string text, error;
    ASSERT_TRUE(DocxToText(docx, text, error)) << error;
    // Every paragraph ends in CR LF, the last one included.
    EXPECT_EQ(text, "Hello Žluťoučký\r\na\tb\r\n");
}

TEST(DocxText, OtherBytesAreRefused) {
    // The second sample starts with a zip signature, so a look at the first four bytes is not
    // enough to refuse it. Its length is given explicitly: four signature bytes and seven letters.
    for (const std::string bytes : {std::string("not a zip"), std::string("PK\x03\x04garbage", 11)}) {
        std::string text, error;
        EXPECT_FALSE(DocxToText(bytes, text, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace kx
