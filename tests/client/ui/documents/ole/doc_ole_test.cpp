/*
 * Checks that PDF, Word and Excel files open in the OLE document frame as text that can be neither
 * saved, printed nor pasted into. Samples are built or copied into a temporary folder, loaded from
 * there and compared by a piece of their text. A broken file and a missing one cover the two
 * failure paths, which end differently.
 */
#include "client/ui/documents/ole/doc_ole.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <filesystem>
#include <fstream>

#include "client/ui/documents/ole/office_text.h"
#include "support/sample_documents.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Works on a copy, so the corpus file itself is not opened by the frame; an existing target is
// replaced.
std::string CopyAs(const test::TempDir& dir, const std::string& from, const std::string& name) {
    const auto target = dir / name;
    std::filesystem::copy_file(from, target, std::filesystem::copy_options::overwrite_existing);
    return target.string();
}

TEST(DocOle, DocumentsOfOtherProgramsAreShownReadOnly) {
    test::TempDir dir;
    test::WriteFile(dir / "contract.pdf", test::SamplePdf("Kupni smlouva 12"));
    test::WriteFile(dir / "letter.docx", test::SampleDocx(dir, {"Žádost o dotaci", "druhý\tsloupec"}));
    test::WriteFile(dir / "old.doc", test::SampleDoc(dir, "Old Word letter"));
    const std::string docx = (dir / "letter.docx").string(), doc = (dir / "old.doc").string();
    const std::string xlsx =
        CopyAs(dir, std::string(KX_SOURCE_DIR) + "/tests/fuzz/corpus/import_xlsx/small.xlsx", "sheet.xlsx");
    const std::tuple<std::string, int, std::string> cases[] = {
        // file, pages, text shown
        {(dir / "contract.pdf").string(), 1, "Kupni smlouva 12"},
        {docx, 0, "Žádost o dotaci"},
        {doc, 0, "Old Word letter"},
    };
    // A new frame per file keeps the text of one document from satisfying the search for the next.
    // Only the PDF reports pages; the Word files give 0.
    for (const auto& [file, pages, text] : cases) {
        TfrmDocOle frame;
        ASSERT_TRUE(frame.LoadFromFile(file)) << file;
        EXPECT_EQ(frame.PageCount(), pages) << file;
        EXPECT_NE(frame.Text().indexOf(QString::fromStdString(text)), -1) << frame.Text().toStdString();
        EXPECT_FALSE(frame.SaveToFile(file));
        EXPECT_FALSE(frame.CanPrint());
        EXPECT_FALSE(frame.CanPaste());
    }
    TfrmDocOle sheet;
    ASSERT_TRUE(sheet.LoadFromFile(xlsx));
    EXPECT_FALSE(sheet.Text().isEmpty());
    std::string text, error;
    // The converter is also called directly, because the tab between cells is what shows that
    // columns stay apart.
    ASSERT_TRUE(ExcelFileToText(xlsx, text, error)) << error;
    EXPECT_NE(text.find('\t'), std::string::npos) << text;

    test::WriteFile(dir / "broken.pdf", "not a pdf");
    TfrmDocOle frame;
    // Unreadable content fails and leaves no text, while a missing file loads successfully.
    EXPECT_FALSE(frame.LoadFromFile((dir / "broken.pdf").string()));
    EXPECT_TRUE(frame.Text().isEmpty());
    EXPECT_TRUE(frame.LoadFromFile((dir / "missing.pdf").string()));
}

}  // namespace
}  // namespace kx
