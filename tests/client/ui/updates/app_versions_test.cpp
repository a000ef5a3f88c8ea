// The versions window on a version document of the server: the client's
// label, the notes of its release, the solutions and the server's downloads,
// each in the colour that tells newer patches (red) from newer versions
// (maroon) and from nothing newer (blue).
#include <gtest/gtest.h>

#include <QLabel>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "client/core/net/prc_response.h"
#include "client/ui/updates/app_versions_window.h"
#include "client/ui/updates/rich_runs.h"

namespace kx {
namespace {

// Only 100 occurs as a pid in the document below; 110 has no product there.
constexpr int32_t kBrandel = 100, kPavora = 110;

// Builds one VERSION element by plain concatenation and escapes nothing, so a caller must pass
// notes that are already valid XML text: a line break goes in as &lt;br&gt;. Without patch the
// attribute is left out altogether, not written as 0.
std::string Version(const char* id, const char* note, bool patch = false, const char* patchNote = "") {
    // The first literal is wrapped in std::string because two C strings cannot be joined with +.
    return std::string("<VERSION id=\"") + id + "\"" + (patch ? " patch=\"1\"" : "") + "><UPDATE_NOTE>" + note +
           "</UPDATE_NOTE><PATCH_NOTE>" + patchNote + "</PATCH_NOTE></VERSION>";
}

// Client 4.1.2.30 of the Brandel family with three newer or older versions
// listed, three solutions (one skipped by its id, one without web versions)
// and one download of the server.
std::string GoldenDocument() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><VERSION_INFO>"
           "<UPDATES><UPDATE pid=\"100\" version=\"4.1.2.35\"><FILE>Setup_100_4-1-2-35.exe</FILE></UPDATE>"
           "<OTHER pid=\"100\"/></UPDATES>"
           "<VERSIONS><PRODUCT id=\"Brandel\" pid=\"100\">" +
           Version("4.1.2.28", "Opravy tisku", false, " ") + Version("4.1.2.35", "Nové sestavy&lt;br&gt;a filtry") +
           Version("4.2.0.1", "Nová řada", true, "Oprava řady") +
           "</PRODUCT><PRODUCT id=\"Sklad\" pid=\"488\">" + Version("1.1.0.0", "Příjemky") +
           "</PRODUCT></VERSIONS>"
           "<SOLUTIONS><SOL><SOL_ID>-1</SOL_ID><SOL_VERSION>9.0</SOL_VERSION><NAME>Systém</NAME></SOL>"
           "<SOL><SOL_ID>488</SOL_ID><SOL_VERSION>1.0.0.0</SOL_VERSION><NAME>Sklad</NAME><NOTE>Zásoby</NOTE></SOL>"
           "<SOL><SOL_ID>386</SOL_ID><SOL_VERSION>2.0</SOL_VERSION><NAME>Stáj</NAME></SOL></SOLUTIONS>"
           "<WWW_LAST_UPDATE>2026-12-28 10:00:00</WWW_LAST_UPDATE><DB_VERSION>4.0.0.5</DB_VERSION>"
           "<DB_VERSION>4.0.0.6</DB_VERSION><DBSRV_VERSION></DBSRV_VERSION><SRV_VERSION>4.1.2.40</SRV_VERSION>"
           "</VERSION_INFO>";
}

// The colour of the text run that starts with text, or an invalid colour.
QColor ColourOf(const QTextEdit& edit, const QString& text) {
    // A fragment is a stretch of one character format within a block, so text is found only where
    // a run begins, not in the middle of one. With several matches the first in document order
    // counts.
    for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().startsWith(text)) return it.fragment().charFormat().foreground().color();
    // An invalid colour equals no valid one, so a text that is not found fails the comparison
    // instead of passing by chance.
    return {};
}

// Every test gets its own fixture, hence a fresh window and an empty error list. Documents and
// answers are handed straight to the window; no server takes part.
class AppVersions : public ::testing::Test {
protected:
    AppVersions() {
        // Set before a test loads a document, because the newer and older versions are judged
        // against it.
        window.ClientVersion = {"4.1.2.30", "01.12.2026"};
        window.OnErrorLine = [this](const std::string& line) { errors.push_back(line); };
    }
    std::string Plain(const QTextEdit* edit) const { return edit->toPlainText().toStdString(); }

    TfrmAppVersions window{nullptr, TVersionSettings{kPavora, kBrandel, "https://example.org/"}};
    std::vector<std::string> errors;
};

TEST_F(AppVersions, TheGoldenDocumentShowsTheNewestPatchAndTheNotesOfTheClientsRelease) {
    window.LoadVersionInfo(GoldenDocument());
    EXPECT_EQ(window.lbClientVersion->text().toStdString(), "4.1.2.30, 01.12.2026 (ke stažení 4.2.0.1)");
    EXPECT_TRUE(window.lbClientVersion->font().bold());
    // Looks for the colour's name anywhere in the style sheet, so other style settings do not
    // matter.
    EXPECT_NE(window.lbClientVersion->styleSheet().indexOf(RunColour(TRunColour::Red).name()), -1);
    // The notes of the client's release, last listed first; the next release's note is not shown.
    EXPECT_EQ(Plain(window.reUpdateInfo),
              "Verze Brandel:\n4.1.2.35: \nNové sestavy\na filtry\n4.1.2.28: \nOpravy tisku\n"
              "Stažené aktualizace na aplikačním serveru: \nSetup_100_4-1-2-35.exe\n4.1.2.35: \nNové sestavy\na filtry\n\n");
    EXPECT_EQ(ColourOf(*window.reUpdateInfo, "Verze Brandel"), RunColour(TRunColour::Blue));
    // This version stands on the page twice, in the release notes and again under the downloaded
    // files; the lookup reaches the notes first.
    EXPECT_EQ(ColourOf(*window.reUpdateInfo, "4.1.2.35"), RunColour(TRunColour::Red));
    EXPECT_EQ(ColourOf(*window.reUpdateInfo, "4.1.2.28"), RunColour(TRunColour::Black));
    EXPECT_EQ(window.lbServerVersion->text().toStdString(), "4.1.2.40");
    EXPECT_EQ(window.lbDatabaseVersion->text().toStdString(), "4.0.0.6");  // the last one wins
    // isHidden() is asked because the window is never shown: isVisible() would be false here even
    // for a label that nobody hid.
    EXPECT_TRUE(window.lbDBServerVersion->isHidden());
    EXPECT_TRUE(window.lbDBServerVersionCap->isHidden());
    EXPECT_EQ(window.lbVersionsLastUpdate->text().toStdString(), "Načtení dostupných verzí proběhlo 2026-12-28 10:00:00");
}

TEST_F(AppVersions, SolutionsSkipNegativeIdsAndColourTheirNewerVersion) {
    window.LoadVersionInfo(GoldenDocument());
    const std::string text = Plain(window.reSolutions);
    EXPECT_EQ(text.find("Systém"), std::string::npos);
    EXPECT_NE(text.find("Sklad\nZásoby\nID: 488\nVerze: 1.0.0.0 (ke stažení 1.1.0.0)"), std::string::npos) << text;
    // The line break right after 2.0 proves that nothing was appended.
    EXPECT_NE(text.find("Stáj\nID: 386\nVerze: 2.0\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("2.0 (ke stažení"), std::string::npos) << "a solution not listed has no newer version";
    EXPECT_EQ(ColourOf(*window.reSolutions, "Sklad"), RunColour(TRunColour::Maroon));
    EXPECT_EQ(ColourOf(*window.reSolutions, "Stáj"), RunColour(TRunColour::Blue));
    EXPECT_NE(text.find("Verze Sklad:\n1.1.0.0: \nPříjemky"), std::string::npos) << text;
    // The colon and space keep the match on the heading of the note; in the solution's own line a
    // bracket follows the number.
    EXPECT_EQ(ColourOf(*window.reSolutions, "1.1.0.0: "), RunColour(TRunColour::Red));
}

TEST_F(AppVersions, ARefreshReplacesTheInformationInsteadOfRepeatingIt) {
    window.LoadVersionInfo(GoldenDocument());
    const std::string first = Plain(window.reUpdateInfo) + Plain(window.reSolutions);
    TPrcResponse checked;
    checked.Event = "WWWChecked";
    window.ProcessCommand(checked);
    EXPECT_EQ(Plain(window.reUpdateInfo), "");
    window.LoadVersionInfo(GoldenDocument());
    // Comparing both pages with the first load catches text that was appended a second time as
    // well as text that got lost.
    EXPECT_EQ(Plain(window.reUpdateInfo) + Plain(window.reSolutions), first);
}

TEST_F(AppVersions, AnotherStreamIsAnErrorLineAndLoadsNothing) {
    TPrcResponse answer;
    answer.StreamName = "typeLibCompInfo";
    answer.Stream = GoldenDocument();
    window.ProcessStream(answer);
    // An assertion that ends the test, since the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("typeLibCompInfo"), std::string::npos);
    EXPECT_EQ(Plain(window.reUpdateInfo), "");
    // Only the name changes and the stream stays the same, so the name alone decides whether it is
    // loaded.
    answer.StreamName = "WWWVersionInfo";
    window.ProcessStream(answer);
    EXPECT_NE(Plain(window.reUpdateInfo), "");
}

TEST_F(AppVersions, FailureAnswersShowTheirTexts) {
    const struct {
        const char* event;
        const char* params;
        // A pointer to member lets the table name a label without having a window yet.
        QLabel* TfrmAppVersions::*label;
        const char* shown;
    } cases[] = {
        {"WWWVersionInfoFailed", "bez databáze", &TfrmAppVersions::lbNoConnection, "Chyba při zpracování. bez databáze"},
        {"WWWCheckFailed", "timeout", &TfrmAppVersions::lbVersionsLastUpdate, "Chyba přístupu na WWW: timeout"},
        {"unknownAnswer", "", &TfrmAppVersions::lbNoConnection, "Aplikační server nepodporuje informace o verzích."},
    };
    // The cases share one window with no reset between them: the third must replace the text that
    // the first left in lbNoConnection.
    for (const auto& c : cases) {
        TPrcResponse answer;
        answer.Event = c.event;
        answer.Params = c.params;
        window.ProcessCommand(answer);
        // The brackets are needed because -> binds tighter than .* does.
        EXPECT_EQ((window.*c.label)->text().toStdString(), c.shown) << c.event;
    }
    EXPECT_EQ(window.pgMain->currentWidget(), window.tsUpdatesInfo) << "a failed check brings the updates page up";
}

TEST_F(AppVersions, AnErrorOfTheUpdateServiceIsShownInRed) {
    window.LoadVersionInfo("<VERSION_INFO><VERSIONS><ERROR>NOCONNECT</ERROR></VERSIONS></VERSION_INFO>");
    // The code from the ERROR element appears with WWW_ in front. Comparing the whole text also
    // shows that nothing else is written to the page.
    EXPECT_EQ(Plain(window.reUpdateInfo), "Chyba zjištění verzí na WWW:\nWWW_NOCONNECT");
    EXPECT_EQ(ColourOf(*window.reUpdateInfo, "Chyba"), RunColour(TRunColour::Red));
}

TEST_F(AppVersions, TheComponentsPageListsSixPacks) {
    // No document is loaded first, so this page must not depend on the server's answer.
    const std::string text = Plain(window.reComponents);
    for (const char* pack : {"Jedi JVCL", "Unified Interbase", "VirtualTree", "WSocket", "SynEdit", "CoolTrayIcon"})
        EXPECT_NE(text.find(pack), std::string::npos) << pack;
}

}  // namespace
}  // namespace kx
