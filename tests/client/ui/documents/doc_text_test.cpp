/*
 * Tests the text frame from file to editor and back. Loading picks the encoding from the bytes and
 * the highlighter from the extension; saving has to return the same bytes unless the text no
 * longer fits its encoding. The remaining tests cover the highlighter menu, search and replace,
 * the enabled state of commands, the caret panel and a large file. Replace runs go through shared
 * settings and a shared search service, so TReplaceRun sets what it needs and takes its callback
 * out again.
 */
#include "client/ui/documents/doc_text.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include <Qsci/qsciscintilla.h>

#include <map>

#include "client/core/options/kartex_conf.h"
#include "client/ui/documents/doc_text_highlighters.h"
#include "client/ui/scripting/editor_search_actions.h"
#include "client/ui/scripting/script_catalogue.h"
#include "common/text/code_pages.h"
#include "common/ui/dialogs/confirm_replace_dialog.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// A negative index means plain text, which has no catalogue entry to look up, so it is reported as
// an empty name.
std::string LanguageOf(const TfrmDocText& frame) {
    const int index = frame.CurrentHighlighter();
    return index < 0 ? "" : TextHighlighterAt(index).Language;
}

TEST(DocText, FilesLoadAndSaveByteForByte) {
    test::TempDir dir;
    // The cases differ in encoding and line ends. The second has a UTF-8 mark, a character that
    // windows-1250 lacks, and both CR LF and a bare LF, so converting line ends to one style would
    // change its bytes.
    const std::pair<const char*, std::string> cases[] = {
        {"cp1250.txt", Utf8ToCp1250("Příliš žluťoučký kůň\r\núpěl ďábelské ódy\r\n")},
        {"bom.txt", "\xEF\xBB\xBF\xC5\x98\xC3\xADjen \xE2\x82\xAC \xE4\xB8\xAD\r\nline two\n"},
        {"lf.txt", "only\nline feeds\n"},
    };
    for (const auto& [name, bytes] : cases) {
        test::WriteFile(dir / name, bytes);
        TfrmDocText frame;
        ASSERT_TRUE(frame.LoadFromFile((dir / name).string())) << name;
        // Sets the mark without touching the text, so the save has something to clear while the
        // expected bytes stay those of the source.
        frame.SetSelfModified(true);
        const auto copy = dir / (std::string("copy_") + name);
        ASSERT_TRUE(frame.SaveToFile(copy.string())) << name;
        EXPECT_EQ(test::ReadFile(copy), bytes) << name;
        const auto same = test::RunProcess({"cmp", (dir / name).string(), copy.string()});
        EXPECT_EQ(same.exitCode, 0) << name << ": " << same.output;
        EXPECT_FALSE(frame.SelfModified());
    }
}

TEST(DocText, ACp1250TextWithForeignCharactersIsSavedAsUtf8) {
    test::TempDir dir;
    // Byte 9A is š in windows-1250, and the file has no byte order mark.
    test::WriteFile(dir / "a.txt", "\x9Aiml\r\n");
    TfrmDocText frame;
    ASSERT_TRUE(frame.LoadFromFile((dir / "a.txt").string()));
    frame.seDocument->append(QString::fromUtf8("\xE4\xB8\xAD"));
    ASSERT_TRUE(frame.SaveToFile((dir / "a.txt").string()));
    // The appended character does not exist in windows-1250, so the whole text changes encoding.
    // The file gains the mark EF BB BF, and š grows from the single byte 9A to C5 A1.
    EXPECT_EQ(test::ReadFile(dir / "a.txt"), "\xEF\xBB\xBF\xC5\xA1iml\r\n\xE4\xB8\xAD");
    // The frame keeps the new encoding after the save, so it matches what is now on disk.
    EXPECT_EQ(frame.Encoding(), TStoredTextEncoding::Utf8Bom);
}

TEST(DocText, AFailedSaveKeepsTheOldFileAndTheModifiedMark) {
    test::TempDir dir;
    test::WriteFile(dir / "old.txt", "old\r\n");
    TfrmDocText frame;
    ASSERT_TRUE(frame.LoadFromFile((dir / "old.txt").string()));
    frame.seDocument->append("new");
    EXPECT_TRUE(frame.SelfModified());
    // A folder where the file would go: the rename cannot replace it.
    std::filesystem::create_directory(dir / "blocked.txt");
    // The mark must survive the failure, or the user's change would look saved and could be lost
    // on closing.
    EXPECT_FALSE(frame.SaveToFile((dir / "blocked.txt").string()));
    EXPECT_TRUE(frame.SelfModified());
    // The parent folders do not exist, so there is nowhere to create the file.
    EXPECT_FALSE(frame.SaveToFile((dir / "missing" / "x" / "\0bad").string()));
    EXPECT_EQ(test::ReadFile(dir / "old.txt"), "old\r\n");
}

// Returns the first checked entry of the menu, or an empty text when none is checked.
std::string CheckedCaption(const TfrmDocText& frame) {
    for (QAction* item : frame.miHighlighter->actions())
        if (item->isChecked()) return item->text().toStdString();
    return {};
}

TEST(DocText, TheExtensionChoosesTheHighlighter) {
    test::TempDir dir;
    // Extensions match in either case of letters. An unknown one such as xyz falls back to plain
    // text, just as txt does.
    const std::pair<const char*, std::string> cases[] = {
        // file, language (none: plain text checked)
        {"notes.TXT", ""}, {"script.py", "Python"}, {"data.xyz", ""}, {"query.sql", "SQL"}, {"page.HTML", "HTML"},
    };
    for (const auto& [name, language] : cases) {
        test::WriteFile(dir / name, "x = 1\r\n");
        TfrmDocText frame;
        std::vector<std::string> extensions;
        // Attached before loading, so that a report made during the load would be recorded.
        frame.OnExtensionChanged = [&](const std::string& ext) { extensions.push_back(ext); };
        ASSERT_TRUE(frame.LoadFromFile((dir / name).string())) << name;
        EXPECT_EQ(LanguageOf(frame), language) << name;
        EXPECT_EQ(CheckedCaption(frame), language.empty() ? "Text documents" : language) << name;
        EXPECT_TRUE(extensions.empty()) << name;  // loading renames nothing
        EXPECT_FALSE(frame.SelfModified()) << name;
    }
    TfrmDocText frame;
    // A missing file loads as an empty document and is no error.
    EXPECT_TRUE(frame.LoadFromFile((dir / "absent.txt").string()));
    EXPECT_TRUE(frame.seDocument->text().isEmpty());
}

TEST(DocText, TheMenuListsPlainTextThenTheHighlightersBackwards) {
    TfrmDocText frame;
    const QList<QAction*> items = frame.miHighlighter->actions();
    // One plain text entry and 32 others. HTML comes right after plain text and Python at the end
    // because the list runs backwards.
    ASSERT_EQ(items.size(), 33);
    EXPECT_EQ(items.front()->text(), "Text documents");
    EXPECT_EQ(items[1]->text(), "HTML");
    EXPECT_EQ(items.back()->text(), "Python");
    EXPECT_TRUE(items.front()->isChecked());
}

TEST(DocText, ChoosingAHighlighterReportsItsExtension) {
    const std::pair<std::string, std::string> cases[] = {
        {"SQL", "sql"}, {"Python", "py"}, {"C/C++", "c"}, {"MS-DOS Batch Language", "bat"},
        {"x86 Assembly", "asm"}, {"Text documents", "txt"},
    };
    TfrmDocText frame;
    std::string reported;
    frame.OnExtensionChanged = [&](const std::string& ext) { reported = ext; };
    // The reported value is not reset between rounds. That is sound because the six extensions all
    // differ, so one left over from the previous round fails the comparison.
    for (const auto& [caption, ext] : cases) {
        for (QAction* item : frame.miHighlighter->actions())
            if (item->text().toStdString() == caption) item->trigger();
        EXPECT_EQ(reported, ext) << caption;
        EXPECT_EQ(CheckedCaption(frame), caption);
        // The last case goes back from a highlighter to plain text, where the index must turn
        // negative again.
        EXPECT_EQ(frame.CurrentHighlighter() < 0, caption == "Text documents");
    }
}

TEST(DocText, HighlighterPatternsMatchWholeExtensions) {
    // Only a whole extension matches: "htm" is HTML, but its beginning "ht" finds nothing. Several
    // extensions may share a language, as h and cpp do.
    const std::pair<const char*, const char*> cases[] = {
        {"py", "Python"}, {"inc", "CA-Clipper"}, {"h", "C/C++"}, {"cpp", "C/C++"}, {"XSLT", "XML"},
        {"htm", "HTML"},  {"ht", nullptr},       {"p", nullptr}, {"", nullptr},
    };
    for (const auto& [ext, language] : cases) {
        const int found = FindHighlighterForExtension(ext);
        if (!language) {
            EXPECT_EQ(found, -1) << ext;
        } else {
            // Stops here on a failed search, before -1 could be used as a catalogue index.
            ASSERT_GE(found, 0) << ext;
            EXPECT_STREQ(TextHighlighterAt(found).Language, language) << ext;
        }
    }
}

// The replace runs of the frame go through the program's search service;
// its question is answered here.
struct TReplaceRun {
    TfrmDocText frame;
    int asked = 0;
    // One answer of yes to all covers the rest of a run, so asked stays at 1 however many matches
    // follow.
    int answer = crYesToAll;

    explicit TReplaceRun(const QString& text) {
        frame.seDocument->setText(text);
        // The callback captures this object, so it is valid only while the object lives.
        frame.Search->Services()->ConfirmReplace = [this](QsciScintilla*, const std::string&, int, int) {
            ++asked;
            return answer;
        };
    }
    // The service is shared and would otherwise keep a callback into a destroyed object. The body
    // runs before the members are destroyed, so the frame can still be used here.
    ~TReplaceRun() { frame.Search->Services()->ConfirmReplace = nullptr; }
    void Run(const char* search, const char* replacement) {
        // The settings are shared by the whole program. Both range flags are set on each run, so a
        // value left by an earlier one cannot narrow the search to the selection or start it at
        // the caret.
        TKartexConf& c = KartexConf();
        c.gsSearchText = search;
        c.gsReplaceText = replacement;
        c.fSearchFromCaret = false;
        c.gbSearchSelectionOnly = false;
        frame.Search->Services()->DoSearchReplace(frame.seDocument, true, false);
    }
};

TEST(DocText, ReplacingATextByItselfNeverAsks) {
    TReplaceRun run("abc abc abc");
    run.Run("abc", "abc");
    // The text would stay the same, so the run ends without a question although there are three
    // matches.
    EXPECT_EQ(run.asked, 0);
    EXPECT_EQ(run.frame.seDocument->text(), "abc abc abc");
}

TEST(DocText, ReplaceAllStopsAfterOnePass) {
    TReplaceRun run("a b a\r\naa");
    run.Run("a", "aa");
    EXPECT_EQ(run.asked, 1);
    // The four single letters each become two: "a b a" gives "aa b aa" and "aa" gives "aaaa".
    // Searching the inserted text again would find new matches for ever, so the run must go on
    // behind each replacement.
    EXPECT_EQ(run.frame.seDocument->text(), "aa b aa\r\naaaa");
    EXPECT_TRUE(run.frame.SelfModified());
}

TEST(DocText, AnEmptyDocumentDisablesPrintAndCopy) {
    TfrmDocText frame;
    EXPECT_FALSE(frame.CanPrint());
    EXPECT_FALSE(frame.CanPrintPreview());
    EXPECT_FALSE(frame.CanCopy());
    EXPECT_FALSE(frame.CanCut());
    frame.seDocument->setText("text");
    // Copying needs a selection, while printing needs only some text.
    frame.seDocument->selectAll();
    EXPECT_TRUE(frame.CanPrint());
    EXPECT_TRUE(frame.CanCopy());
    frame.SetReadOnly(true);
    // The text is still selected, so it is the read-only state that rules out cutting.
    EXPECT_FALSE(frame.CanCut());
    EXPECT_FALSE(frame.CanPaste());
    EXPECT_FALSE(frame.acUndo->isEnabled());
}

TEST(DocText, TheCaretPanelAndTheUndoActions) {
    TfrmDocText frame;
    std::map<int, std::string> panels;
    frame.seDocument->setText("one\r\ntwo");
    frame.seDocument->setCursorPosition(1, 2);  // nothing attached: nothing written
    EXPECT_TRUE(panels.empty());
    frame.StatusText = [&](int panel, const std::string& text) { panels[panel] = text; };
    frame.UpdateStatus();
    // The editor counts lines and columns from 0 and the panel from 1, so position (1, 2) shows as
    // "2 : 3".
    EXPECT_EQ(panels[2], "2 : 3");
    EXPECT_EQ(panels[3], "");
    frame.seDocument->insert("x");
    EXPECT_TRUE(frame.acUndo->isEnabled());
    frame.acUndo->trigger();
    // Undo takes back the typed letter only; the text put in by setText stays.
    EXPECT_EQ(frame.seDocument->text(), "one\r\ntwo");
    EXPECT_TRUE(frame.acRedo->isEnabled());
}

TEST(DocText, ViewOptionsWithSizeZeroChangeOnlyTheFontName) {
    TfrmDocText frame;
    const int size = frame.seDocument->font().pointSize();
    // A size of 0 means that the current size is kept.
    frame.SetViewOptions("DejaVu Sans Mono", 0, 1);
    EXPECT_EQ(frame.seDocument->font().family(), "DejaVu Sans Mono");
    EXPECT_EQ(frame.seDocument->font().pointSize(), size);
}

// A 5 MB text is shown whole and saved back as it was read (its speed is
// measured in bench/client/ui/doc_text_bench.cpp).
TEST(DocText, AFiveMegabyteTextIsShownWholeAndSavedByteForByte) {
    test::TempDir dir;
    std::string bytes;
    const std::string line = Utf8ToCp1250("Příliš žluťoučký kůň úpěl ďábelské ódy.\r\n");
    int lines = 0;
    // Adds whole lines until 5 MiB is reached, so the text ends with a complete line and lines
    // holds their exact number.
    for (; bytes.size() < 5u * 1024 * 1024; ++lines) bytes += line;
    test::WriteFile(dir / "big.txt", bytes);
    TfrmDocText frame;
    ASSERT_TRUE(frame.LoadFromFile((dir / "big.txt").string()));
    // The text ends with a line feed, after which the editor counts one more, empty line. The last
    // line with text is therefore at index lines - 1.
    EXPECT_EQ(frame.seDocument->lines(), lines + 1);
    EXPECT_EQ(frame.seDocument->text(lines - 1).toStdString(), "Příliš žluťoučký kůň úpěl ďábelské ódy.\r\n");
    ASSERT_TRUE(frame.SaveToFile((dir / "back.txt").string()));
    // Compared inside EXPECT_TRUE so that a failure does not print both 5 MB texts.
    EXPECT_TRUE(test::ReadFile(dir / "back.txt") == bytes);
}

}  // namespace
}  // namespace kx
