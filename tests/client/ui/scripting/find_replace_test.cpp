// Find and replace of the code editors on a real QScintilla editor: the
// text the dialog offers, the replace run's questions, the histories and the
// options section of Product.ini.
#include <gtest/gtest.h>

#include <QComboBox>

#include <Qsci/qsciscintilla.h>

#include "client/core/options/kartex_conf.h"
#include "client/ui/scripting/find_replace_dialogs.h"
#include "client/ui/scripting/script_catalogue.h"
#include "common/files/ini_file.h"
#include "common/text/param_list.h"
#include "common/ui/dialogs/confirm_replace_dialog.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// The dialogs and the search share the one global KartexConf(), so the fixture copies it first,
// gives each test the same starting state and puts the copy back in TearDown. Without that, a
// test's search text, history or switches would leak into the next.
class FindReplace : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = KartexConf();
        TKartexConf& c = KartexConf();
        // A word that does not occur in the editor's text, so an offered "last" can only come from
        // the stored search.
        c.gsSearchText = "last";
        c.gsSearchTextHistory.clear();
        c.gsReplaceText.clear();
        c.gsReplaceTextHistory.clear();
        c.fSearchFromCaret = c.gbSearchBackwards = c.gbSearchCaseSensitive = c.gbSearchFromCaret =
            c.gbSearchSelectionOnly = c.gbSearchWholeWords = c.gbSearchRegex = false;
        window.resize(400, 300);
        editor = new QsciScintilla(&window);
        editor->resize(400, 300);
        // Positions in the tests count lines and columns from 0: "beta" stands at 0:6 and 1:6,
        // "gamma" at 1:0, "delta" at 2:0.
        editor->setText("alpha beta\ngamma beta\ndelta");
        window.show();
        // Stands in for the confirmation dialog: records the hit as text@line:column and hands out
        // the queued answers in order. An unplanned question gets crCancel, so it is recorded but
        // never approves a replacement.
        dm.ConfirmReplace = [this](QsciScintilla*, const std::string& found, int line, int column) {
            asked.push_back(found + "@" + std::to_string(line) + ":" + std::to_string(column));
            const int answer = answers.empty() ? crCancel : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return answer;
        };
    }
    void TearDown() override { KartexConf() = saved_; }

    // The search text the dialog offers (it is cancelled).
    std::string OfferedText(bool replace) {
        std::string offered;
        // Registered before the dialog is shown, because ShowSearchDialog does not return until
        // the modal window closes. The handler closes whatever window it gets; another kind of
        // dialog leaves the offered text empty.
        test::OnModal([&](QWidget* w) {
            if (auto* d = qobject_cast<TTextSearchDialog*>(w)) offered = d->SearchText();
            w->close();
        });
        dm.ShowSearchDialog(editor, replace);
        return offered;
    }

    QWidget window;
    // Owned by window as its Qt parent, so it is not deleted here.
    QsciScintilla* editor = nullptr;
    Tscr_func_dm dm;
    std::vector<std::string> asked;
    std::vector<int> answers;

private:
    TKartexConf saved_;
};

TEST_F(FindReplace, TheDialogOffersTheSelectionOnOneLineElseTheLastSearchOrTheWordAtTheCaret) {
    struct TCase {
        int lineFrom, indexFrom, lineTo, indexTo;  // lineFrom -1: the caret at lineTo:indexTo
        const char* offered;
    };
    // A selection within one line is offered, one that spans 0:6 to 1:5 falls back to "last".
    // Without a selection the word at the caret wins over the stored search, both from its middle
    // (1:2) and from directly behind its last letter (0:5).
    for (const TCase& t : std::vector<TCase>{{0, 6, 0, 10, "beta"},
                                             {0, 6, 1, 5, "last"},
                                             {-1, 0, 1, 2, "gamma"},
                                             {-1, 0, 0, 5, "alpha"}}) {
        if (t.lineFrom < 0) {
            // Drops the selection left by the previous case, which would otherwise be offered
            // instead of the word at the caret.
            editor->setSelection(-1, -1, -1, -1);
            editor->setCursorPosition(t.lineTo, t.indexTo);
        } else {
            editor->setSelection(t.lineFrom, t.indexFrom, t.lineTo, t.indexTo);
        }
        EXPECT_EQ(OfferedText(false), t.offered) << t.lineFrom << ":" << t.indexFrom << "-" << t.lineTo << ":" << t.indexTo;
    }
}

TEST_F(FindReplace, AReplacementEqualToTheSearchAsksNothingAndChangesNothing) {
    KartexConf().gsSearchText = "beta";
    KartexConf().gsReplaceText = "beta";
    dm.DoSearchReplace(editor, true, false);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(editor->text().toStdString(), "alpha beta\ngamma beta\ndelta");

    // Another replacement asks at each hit: No keeps the first, Yes replaces the second.
    KartexConf().gsReplaceText = "BETA";
    // The run goes from the start of the text: No leaves 0:6 alone, Yes changes 1:6. As the first
    // hit keeps its text, the second is still reported at its original position.
    answers = {crNo, crYes};
    dm.DoSearchReplace(editor, true, false);
    EXPECT_EQ(asked, (std::vector<std::string>{"beta@0:6", "beta@1:6"}));
    EXPECT_EQ(editor->text().toStdString(), "alpha beta\ngamma BETA\ndelta");
}

TEST_F(FindReplace, YesToAllReplacesTheRestWithoutAskingAgain) {
    editor->setText("x x x x");
    KartexConf().gsSearchText = "x";
    KartexConf().gsReplaceText = "yy";
    // No keeps the first x, Yes to all takes the second and the two after it, so just two
    // questions are recorded. The replacement is longer than the search text, so each one shifts
    // the hits behind it, and the run has to allow for that.
    answers = {crNo, crYesToAll};
    dm.DoSearchReplace(editor, true, false);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(editor->text().toStdString(), "x yy yy yy");
}

TEST_F(FindReplace, AnEleventhHistoryEntryDropsTheOldest) {
    StringList history;
    // The list is full with ten entries, newest first: h0 is the latest and h9 the oldest. Once
    // "delta" goes in at the front, h9 falls out and h8 becomes the last.
    for (int i = 0; i < 10; ++i) history.push_back("h" + std::to_string(i));
    KartexConf().gsSearchTextHistory = JoinCommaQuoted(history);
    editor->setSelection(2, 0, 2, 5);  // "delta"
    test::OnModal([](QWidget* w) {
        auto* d = qobject_cast<TTextSearchDialog*>(w);
        ASSERT_NE(d, nullptr);
        // OK stores what the dialog shows. The search text is not typed here: it is the selected
        // "delta" that the dialog offers.
        d->SetSearchRegularExpression(false);
        d->btnOK->click();
    });
    dm.ShowSearchDialog(editor, false);
    const StringList stored = SplitCommaQuoted(KartexConf().gsSearchTextHistory);
    ASSERT_EQ(stored.size(), 10u);
    EXPECT_EQ(stored.front(), "delta");
    EXPECT_EQ(stored.back(), "h8");
    EXPECT_EQ(KartexConf().gsSearchText, "delta");
    EXPECT_TRUE(KartexConf().fSearchFromCaret);  // set after a search from the dialog
}

TEST_F(FindReplace, TheRegularExpressionBoxStartsUncheckedButFindNextKeepsTheStoredChoice) {
    KartexConf().gbSearchRegex = true;
    // Starts as true, so the false expected below also proves that the handler reached the search
    // dialog.
    bool checked = true;
    test::OnModal([&](QWidget* w) {
        if (auto* d = qobject_cast<TTextSearchDialog*>(w)) checked = d->SearchRegularExpression();
        w->close();
    });
    dm.ShowSearchDialog(editor, false);
    EXPECT_FALSE(checked);
    // Matches "gamma" as a regular expression only; a literal search would find nothing to select.
    // The hit shows that closing the dialog without OK left the stored choice switched on.
    KartexConf().gsSearchText = "g.mma";
    dm.DoSearchReplace(editor, false, false);
    EXPECT_EQ(editor->selectedText().toStdString(), "gamma");
}

TEST_F(FindReplace, SelectedTextOnlyWithTheSearchTextSelectedSearchesTheWholeTextAndSwitchesOff) {
    KartexConf().gbSearchSelectionOnly = true;
    KartexConf().fSearchFromCaret = true;
    KartexConf().gsSearchText = "beta";
    // The selection is exactly the search text, so a search limited to it could find nothing but
    // itself. The limit is dropped and the search goes on from the caret at 1:10, where just
    // "delta" follows. It does not wrap round to the "beta" at 0:6.
    editor->setSelection(1, 6, 1, 10);  // the second "beta"
    dm.DoSearchReplace(editor, false, false);
    EXPECT_FALSE(KartexConf().gbSearchSelectionOnly);
    // Not found after the caret: the selection collapses to its end.
    EXPECT_FALSE(editor->hasSelectedText());
    int line = 0, index = 0;
    editor->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(index, 10);
}

TEST_F(FindReplace, SavedOptionsAreTheElevenKeysOfTheSection) {
    test::TempDir dir;
    const std::string file = (dir.path() / "Product.ini").string();
    // Stale and the old search text show that saving replaces the whole section instead of merging
    // into it, while [Misc] has to survive.
    test::WriteFile(dir.path() / "Product.ini", "[Misc]\r\nA=1\r\n[ScrFuncDM]\r\nStale=1\r\ngsSearchText=old\r\n");
    KartexConf().gsSearchText = "needle";
    // The second entry contains a comma and quotes, the characters that would split or damage the
    // list if the entries were joined without quoting.
    KartexConf().gsSearchTextHistory = JoinCommaQuoted({"needle", "a, \"b\""});
    ASSERT_TRUE(dm.SaveSearchOptions(file));
    const TIniDocument ini = TIniDocument::Load(file);
    const auto values = ini.ReadSectionValues("ScrFuncDM");
    std::vector<std::string> keys;
    for (const auto& [key, value] : values) keys.push_back(key);
    // An exact comparison, so a leftover Stale key, a missing key or a changed order fails it.
    EXPECT_EQ(keys, (std::vector<std::string>{"gsSearchText", "gsSearchTextHistory", "gsReplaceText",
                                              "gsReplaceTextHistory", "fSearchFromCaret", "gbSearchBackwards",
                                              "gbSearchCaseSensitive", "gbSearchFromCaret", "gbSearchSelectionOnly",
                                              "gbSearchWholeWords", "gbSearchRegex"}));
    EXPECT_EQ(ini.ReadString("Misc", "A", ""), "1");
    // Loading gives the history back entry by entry.
    KartexConf().gsSearchTextHistory.clear();
    // The history was emptied just before, so the entries compared next can come only from the
    // file.
    dm.LoadSearchOptions(file);
    EXPECT_EQ(SplitCommaQuoted(KartexConf().gsSearchTextHistory), (StringList{"needle", "a, \"b\""}));
}

}  // namespace
}  // namespace kx
