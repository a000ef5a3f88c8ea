/*
 * Loads a small HTML page into the frame and checks the text it shows, the actions it refuses and
 * the status panels it blanks.
 */
#include "client/ui/documents/doc_cmm.h"

#include <gtest/gtest.h>

#include <QTextBrowser>

#include <map>

#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(DocCmm, APageIsShownReadOnlyWithoutItsScripts) {
    test::TempDir dir;
    test::WriteFile(dir / "page.htm",
                    "<html><body><p>Vítejte</p><script>document.write('SPUSTENO')</script>"
                    "<img src=\"http://example.invalid/x.png\"></body></html>");
    TfrmDocCmm frame;
    frame.ClearDocument();  // nothing loaded yet: nothing to clear
    ASSERT_TRUE(frame.LoadFromFile((dir / "page.htm").string()));
    const QString text = frame.wbHtml->toPlainText();
    EXPECT_NE(text.indexOf(QString::fromUtf8("Vítejte")), -1) << text.toStdString();
    // The word also stands in the script's source, so this fails both when the script runs and
    // when its source is shown as text.
    EXPECT_EQ(text.indexOf("SPUSTENO"), -1) << text.toStdString();
    EXPECT_EQ(frame.wbHtml->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(frame.ReadOnly());
    std::string ext;
    for (bool can : {frame.CanPrint(), frame.CanPrintPreview(), frame.CanCut(), frame.CanCopy(), frame.CanPaste(),
                     frame.SaveToFile((dir / "copy.htm").string()), frame.PasteFromClipboard({}, ext)})
        EXPECT_FALSE(can);
    // A missing file counts as loaded and replaces the earlier page with an empty one.
    EXPECT_TRUE(frame.LoadFromFile((dir / "missing.htm").string()));
    EXPECT_TRUE(frame.wbHtml->toPlainText().isEmpty());
    // The panels start filled, so blanks prove a write; a write to another panel would add a key.
    std::map<int, std::string> panels{{2, "x"}, {3, "y"}, {4, "z"}};
    frame.StatusText = [&](int panel, const std::string& t) { panels[panel] = t; };
    frame.UpdateStatus();
    EXPECT_EQ(panels, (std::map<int, std::string>{{2, ""}, {3, ""}, {4, ""}}));
}

}  // namespace
}  // namespace kx
