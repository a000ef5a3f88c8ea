// The open dialog of a document value: all files, then seven kind groups;
// the first entry chosen by a mask or the value's extension.
#include <gtest/gtest.h>

#include <QWidget>

#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/doc_open_filter.h"
#include "common/files/file_formats.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

TEST(DocFrame, DocumentFilterHasAllFilesThenSevenGroups) {
    // The filter is a flat list of caption and pattern pairs joined by "|", so captions sit at
    // even positions and patterns at odd ones.
    const QStringList parts = QString::fromStdString(DocumentOpenFilter()).split('|');
    const std::string allFiles = LangConst("FF_ALL_FILES", "*|*");
    // The all-files text may hold more than one pair in a translation, so its pairs are counted.
    // The default "*|*" splits into 2 parts, which is 1 pair, and the whole filter then has 2 * (1
    // + 7) = 16 parts.
    const int allPairs = static_cast<int>(QString::fromStdString(allFiles).split('|').size()) / 2;
    // This must stop the test on failure, because the loop below indexes parts on the strength of
    // this count.
    ASSERT_EQ(parts.size(), 2 * (allPairs + 7));
    const uint32_t groups[] = {fk::Pdf, fk::Word, fk::Excel, fk::Rtf, fk::Html, fk::Text, fk::Picture};
    for (int g = 0; g < 7; ++g) {
        const QString patterns = parts[2 * (allPairs + g) + 1];
        EXPECT_EQ(patterns.toStdString(), GetFileFormatsFilter(groups[g], true, 0, true)) << g;
        EXPECT_FALSE(parts[2 * (allPairs + g)].isEmpty()) << g;
    }
}

TEST(DocFrame, FilterIndexOfFindsTheFirstPairWithTheMask) {
    const std::string filter = "All|*|PDF|*.pdf|Word|*.doc;*.docx|Text|*.txt;*.doc";
    struct Case {
        const char* mask;
        int index;
    };
    // Indexes count from 1. "doc" stands in pairs 3 and 4 and the first wins. "xyz" is in no pair
    // and falls back to the last, 4; "PDF" does the same because the comparison is case-sensitive.
    const Case cases[] = {
        {"pdf", 2}, {"*.docx", 3}, {"doc", 3}, {"txt", 4}, {"*", 1}, {"xyz", 4}, {"PDF", 4},
    };
    for (const Case& c : cases) EXPECT_EQ(FilterIndexOf(filter, c.mask), c.index) << c.mask;
    // An empty filter has no last pair to fall back to, so the result is 0.
    EXPECT_EQ(FilterIndexOf("", "pdf"), 0);
    EXPECT_EQ(FilterIndexOf("All|*", "pdf"), 1);
    // In the document filter a PDF value starts at the PDF group, an unknown
    // extension at the last group.
    const std::string docs = DocumentOpenFilter();
    EXPECT_EQ(FilterIndexOf(docs, "*.pdf"), FilterIndexOf(docs, "pdf"));
    // The all-files entry must not count as a match for PDF, or the dialog would never start at a
    // narrower group.
    EXPECT_GT(FilterIndexOf(docs, "*.pdf"), 1);
    EXPECT_LT(FilterIndexOf(docs, "*.pdf"), FilterIndexOf(docs, "*.rtf"));
}

TEST(DocFrame, OnlyDocumentValuesOpenWithTheGroupFilter) {
    test::TestFolderRoots roots;
    InitClientFolders();
    QWidget owner;
    TObjPropData data;
    data.OwnerKey = {1, 2};
    data.Name = "Smlouva";
    TfrmDocFrame::TBinding binding;
    binding.PropData = &data;
    struct Case {
        int kind;
        bool groups;
    };
    // Of these three kinds only 10 gets the group filter. The binding holds a pointer to data, so
    // the kind is written before each host is created, and that host is deleted before the next
    // round changes it.
    for (const Case c : {Case{10, true}, Case{7, false}, Case{5, false}}) {
        data.Kind = static_cast<int16_t>(c.kind);
        TfrmDocFrame* host = TfrmDocFrame::CreateEx(&owner, &owner, nullptr, binding, {});
        EXPECT_EQ(host->OpenDialogFilter() == DocumentOpenFilter(), c.groups) << c.kind;
        delete host;
    }
}

}  // namespace
}  // namespace kx
