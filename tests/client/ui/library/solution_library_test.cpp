// The library wizard offscreen on the golden description: refused without
// an administrator's database, the crossroad's way through the pages, a
// checked class with its parent shown in the tree, the ready summary and
// the import's warning on the last page.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

#include "client/core/net/prc_response.h"
#include "client/ui/library/library_window.h"
#include "library_fixture.h"

namespace kx {
namespace {

QTreeWidgetItem* ItemNamed(QTreeWidget* list, const QString& text) {
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        if ((*it)->text(0) == text) return *it;
    return nullptr;
}

class SolutionLibrary : public ::testing::Test {
protected:
    TfrmLibrary window;
};

TEST_F(SolutionLibrary, WithoutAnAdministratorsDatabaseTheWizardRefuses) {
    EXPECT_EQ(window.Page(), TLibPage::Welcome);
    EXPECT_FALSE(window.sbNext->isEnabled());
    window.Next();
    EXPECT_EQ(window.Page(), TLibPage::Finish);
    EXPECT_EQ(window.reReport->toPlainText().toStdString(), "Knihovnu řešení může používat jen správce databáze.");
}

TEST_F(SolutionLibrary, AClassCheckedInTheTreeReachesTheReadyPageWithItsParent) {
    window.LoadCompInfo(test::GoldenLibrary());
    EXPECT_EQ(window.Page(), TLibPage::Crossroad);
    EXPECT_TRUE(window.Choices[TLibChoice::Schemes]->isChecked());
    window.Choices[TLibChoice::Classes]->setChecked(true);
    window.Next();
    ASSERT_EQ(window.Page(), TLibPage::Classes);
    QTreeWidgetItem* firma = ItemNamed(window.Lists[TLibView::Classes], "Firma");
    ASSERT_TRUE(firma);
    firma->setCheckState(0, Qt::Checked);
    EXPECT_EQ(ItemNamed(window.Lists[TLibView::Classes], "Subjekt")->checkState(0), Qt::Checked);
    window.Lists[TLibView::Classes]->setCurrentItem(firma);
    EXPECT_EQ(window.Lists[TLibView::ClassProps]->topLevelItemCount(), 2);
    EXPECT_EQ(window.Lists[TLibView::ClassProps]->topLevelItem(0)->checkState(0), Qt::Checked);
    for (TLibPage expected : {TLibPage::Relations, TLibPage::Properties, TLibPage::Icons, TLibPage::Templates,
                              TLibPage::AddOns, TLibPage::Data, TLibPage::Ready}) {
        window.Next();
        EXPECT_EQ(window.Page(), expected);
    }
    const std::string summary = window.mReady->toPlainText().toStdString();
    EXPECT_NE(summary.find("Typy objektů: 2"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Šablony: 1"), std::string::npos) << summary;
    window.Back();
    EXPECT_EQ(window.Page(), TLibPage::Data);
}

TEST_F(SolutionLibrary, AnImportWithWarningsShowsThemOnTheLastPage) {
    TPrcResponse done;
    done.Event = "importFromTypeLibDone";
    done.Params = "Třída Firma již existuje";
    window.ProcessCommand(done);
    EXPECT_EQ(window.Page(), TLibPage::Finish);
    EXPECT_EQ(window.reReport->toPlainText().toStdString(),
              "Import byl dokončen.\n\nUpozornění:\nTřída Firma již existuje");
    TPrcResponse failed;
    failed.Event = "importFromTypeLibFailed";
    failed.Params = "chyba";
    window.ProcessCommand(failed);
    EXPECT_EQ(window.reReport->toPlainText().toStdString(), "Import se nezdařil:\nchyba");
}

TEST_F(SolutionLibrary, NothingCheckedEndsWithTheNoSelectionText) {
    window.LoadCompInfo(test::GoldenLibrary());
    window.Next();  // the schemes, none checked
    window.Next();
    EXPECT_EQ(window.Page(), TLibPage::Finish);
    EXPECT_EQ(window.reReport->toPlainText().toStdString(), "Nebylo nic vybráno.");
}

}  // namespace
}  // namespace kx
