// Stored links and file names: what opens at once, what asks, what never opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/ui/connections/file_dialog.h"
#include "client/ui/objects/grid/sys_edit_links.h"
#include "client/ui/objects/grid/sys_edit_rows.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Classifies stored texts with StoredLinkTarget and StoredFileTarget, which answer whether a text
// opens at once, asks first or is refused, and checks the filter string that SysEditFileFilter
// builds for the file chooser. The two classifiers run over tables that mix fixed texts with paths
// in a temporary directory, so those files are written first. The filter test needs no files, as
// it works from the path's text.
TEST(SysEditValues, StoredLinksOpenOnlyWebAndMailAndAskForLocalFiles) {
    test::TempDir dir;
    const std::filesystem::path note = dir.path() / "zápis.txt";
    const std::filesystem::path script = dir.path() / "run.sh";
    const std::filesystem::path entry = dir.path() / "app.desktop";
    // The files have to exist before the tables run: the note and missing.txt share an extension,
    // yet the first asks and the second is refused.
    for (const auto& f : {note, script, entry}) std::ofstream(f) << "x\n";
    struct Case {
        std::string text;
        TStoredLinkOpen how;
    };
    const std::vector<Case> links = {
        {"https://example.org/a", TStoredLinkOpen::Open},
        {"HTTP://example.org", TStoredLinkOpen::Open},
        {"www.example.org", TStoredLinkOpen::Open},  // completed to http
        {"eva@example.org", TStoredLinkOpen::Open},  // completed to mailto
        {"javascript:alert(1)", TStoredLinkOpen::Refuse},
        {"smb://server/share", TStoredLinkOpen::Refuse},
        {note.string(), TStoredLinkOpen::Ask},
        {"file://" + note.string(), TStoredLinkOpen::Ask},
        {script.string(), TStoredLinkOpen::Refuse},
        {"file://" + entry.string(), TStoredLinkOpen::Refuse},
    };
    for (const Case& c : links) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StoredLinkTarget(c.text).How, c.how);
    }
    EXPECT_EQ(StoredLinkTarget(note.string()).Target, note.string());
    // Blanks around a path must not change the answer, so the padded note still asks.
    const std::vector<Case> files = {
        {note.string(), TStoredLinkOpen::Ask},
        {"  " + note.string() + " ", TStoredLinkOpen::Ask},
        {script.string(), TStoredLinkOpen::Refuse},
        {entry.string(), TStoredLinkOpen::Refuse},
        {(dir.path() / "missing.txt").string(), TStoredLinkOpen::Refuse},
        {"", TStoredLinkOpen::Refuse},
    };
    for (const Case& c : files) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StoredFileTarget(c.text).How, c.how);
    }
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// The open dialog of a file value offers the value's own kind of file first.
TEST(SysEditValues, TheFileChooserOffersTheValuesOwnKindFirst) {
    // A label and its mask are joined by "|". A path without an extension gives this pair alone,
    // while "plan.xyzq" puts a pair made from its own extension in front.
    const std::string all = "Všechny soubory (*.*)|*";
    EXPECT_EQ(SysEditFileFilter(""), all);
    EXPECT_EQ(SysEditFileFilter("/data/folder"), all);
    EXPECT_EQ(SysEditFileFilter("/data/plan.xyzq"), "Soubory Xyzq (*.xyzq)|*.xyzq|" + all);
    const std::string pdf = SysEditFileFilter("/data/Smlouva.PDF");
    const QStringList filters = DialogNameFilters(pdf);
    // Two pairs become two dialog entries, with the file's own kind at index 0. The path ends in
    // upper-case "PDF", hence the search that ignores case.
    ASSERT_EQ(filters.size(), 2) << pdf;
    EXPECT_TRUE(filters[0].contains("*.pdf", Qt::CaseInsensitive)) << pdf;
    EXPECT_EQ(pdf.substr(pdf.size() - all.size()), all);
}

}  // namespace
}  // namespace kx
