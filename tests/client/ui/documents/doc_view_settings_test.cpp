// The view settings handed to per-kind frames, preview of a local file and
// the extension of a new document value.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/doc_image.h"
#include "client/ui/documents/doc_view_settings.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

// Puts the settings back for the other tests of the program.
struct TSettingsGuard {
    // Copied when the guard is built, so a test declares the guard before its first change to the
    // settings; the destructor writes the copy back even when an ASSERT leaves the test early.
    TDocViewSettings saved = DocViewSettings();
    ~TSettingsGuard() { DocViewSettings() = saved; }
};

TEST(DocFrame, NewDocumentExtensionFollowsDocNewAs) {
    // Only 0 and 1 pick an extension of their own; 2 gives txt, and so do values outside the
    // range, tried on both sides with -1 and 7.
    const std::pair<int, const char*> cases[] = {{0, "htm"}, {1, "rtf"}, {2, "txt"}, {-1, "txt"}, {7, "txt"}};
    for (const auto& [newAs, ext] : cases) EXPECT_EQ(NewDocumentExtension(newAs), ext) << newAs;
}

TEST(DocFrame, PreviewShowsAPictureWithTheZoomSetting) {
    TSettingsGuard guard;
    test::TestFolderRoots roots;
    const std::string png = (roots.root() / "a.png").string();
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(png)));
    // Each round sets the shared setting before it builds and fills a new frame, so the second
    // round cannot pass on state left by the first.
    for (const bool zoomFit : {true, false}) {
        DocViewSettings().ZoomFit = zoomFit;
        TfrmDocImage frame;
        ASSERT_TRUE(PreviewDocumentFile(frame, png)) << zoomFit;
        EXPECT_TRUE(frame.HasPicture());
        EXPECT_EQ(frame.ZoomFitOn(), zoomFit);
        EXPECT_TRUE(frame.ReadOnly());  // a preview takes no edits
        ClearDocumentFrame(frame);
        EXPECT_FALSE(frame.HasPicture());
    }
}

TEST(DocFrame, ANewDocumentValueTakesTheExtensionOfDocNewAs) {
    TSettingsGuard guard;
    test::TestFolderRoots roots;
    InitClientFolders();
    for (const auto& [newAs, ext] : {std::pair{0, "htm"}, {1, "rtf"}, {2, "txt"}}) {
        DocViewSettings().DocNewAs = newAs;
        TObjPropData data;
        data.Kind = 10;
        data.OwnerKey = {1, 2};
        TfrmDocFrame::TBinding binding;
        // The binding holds a bare pointer, so data is declared before host: locals are destroyed
        // in reverse order and the value outlives the frame.
        binding.PropData = &data;
        TfrmDocFrame host;
        host.Initialize(nullptr, nullptr, binding, {});
        host.BeginLoad();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !host.IsLoading(); }));
        EXPECT_EQ(host.Extension(), ext) << newAs;
        EXPECT_FALSE(host.Modified());
    }
}

}  // namespace
}  // namespace kx
