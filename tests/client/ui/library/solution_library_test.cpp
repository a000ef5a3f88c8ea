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

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include "client/core/library/library_documents.h"
#include "client/core/net/prc_response.h"
#include "client/ui/library/library_window.h"
#include "common/xml/xml_document.h"
#include "library_fixture.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Walks the whole tree, children included, and compares the first column. The first match wins;
// without one the result is null, so callers assert it before use where a crash would hide the
// cause.
QTreeWidgetItem* ItemNamed(QTreeWidget* list, const QString& text) {
    for (QTreeWidgetItemIterator it(list); *it; ++it)
        if ((*it)->text(0) == text) return *it;
    return nullptr;
}

// Each test gets a new window, with no connection and no description loaded, so every test sets up
// what it needs itself.
class SolutionLibrary : public ::testing::Test {
protected:
    TfrmLibrary window;
};

TEST_F(SolutionLibrary, WithoutAnAdministratorsDatabaseTheWizardRefuses) {
    EXPECT_EQ(window.Page(), TLibPage::Welcome);
    EXPECT_FALSE(window.sbNext->isEnabled());
    // Next is called directly because the button is disabled; the refusal must hold on this way
    // too.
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
    // Only the child is checked by hand. The parent's check on the next line must come from the
    // wizard's own handling of the tree's change.
    firma->setCheckState(0, Qt::Checked);
    EXPECT_EQ(ItemNamed(window.Lists[TLibView::Classes], "Subjekt")->checkState(0), Qt::Checked);
    window.Lists[TLibView::Classes]->setCurrentItem(firma);
    // Making Firma the current item fills the list of its properties: links 8 and 18 of the
    // description lead to Telefon and Od, hence two.
    EXPECT_EQ(window.Lists[TLibView::ClassProps]->topLevelItemCount(), 2);
    EXPECT_EQ(window.Lists[TLibView::ClassProps]->topLevelItem(0)->checkState(0), Qt::Checked);
    // The pages must come in exactly this order, one for each Next. Nothing is checked on the way,
    // so the summary below rests on the class alone.
    for (TLibPage expected : {TLibPage::Relations, TLibPage::Properties, TLibPage::Icons, TLibPage::Templates,
                              TLibPage::AddOns, TLibPage::Data, TLibPage::Ready}) {
        window.Next();
        EXPECT_EQ(window.Page(), expected);
    }
    const std::string summary = window.mReady->toPlainText().toStdString();
    // Two classes are Firma and the parent Subjekt that came with it. The one template was not
    // checked by hand on its page; it too came along with the class.
    EXPECT_NE(summary.find("Typy objektů: 2"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Šablony: 1"), std::string::npos) << summary;
    window.Back();
    EXPECT_EQ(window.Page(), TLibPage::Data);
}

// Server answers are handed straight to the window, with neither a connection nor a loaded
// description. The second answer arrives on the same window, and the exact comparison shows that
// its text replaces the first report and is not appended to it.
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

// CheckEntry takes a position in the description's class list, so tests look the position up by
// name and do not depend on the loaded order. The result is -1 when no class has the name, which
// must not be passed on as an index.
int ClassIndex(const TLibraryDescription& d, const std::string& name) {
    for (size_t i = 0; i < d.Classes.size(); ++i)
        if (d.Classes[i].Data.Name == name) return static_cast<int>(i);
    return -1;
}

// Shift takes a class's subclasses along; without it only the parents follow.
TEST_F(SolutionLibrary, ShiftChecksAClassWithItsSubclasses) {
    window.LoadCompInfo(test::GoldenLibrary());
    const int subjekt = ClassIndex(window.Library, "Subjekt"), firma = ClassIndex(window.Library, "Firma");
    ASSERT_GE(subjekt, 0);
    ASSERT_GE(firma, 0);
    struct Case {
        bool shift;
        bool firmaChecked;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        // Clears what the previous round checked, so each case starts with the parent unchecked.
        window.CheckEntry(TLibView::Classes, subjekt, false);
        window.CheckEntry(TLibView::Classes, subjekt, true, c.shift);
        EXPECT_TRUE(window.Library.Classes[subjekt].Checked) << c.shift;
        EXPECT_EQ(window.Library.Classes[firma].Checked, c.firmaChecked) << c.shift;
    }
    // unchecking the parent takes the subclass along, with or without Shift
    window.CheckEntry(TLibView::Classes, subjekt, false);
    // The last case of the loop left Firma checked through Shift, so this proves that unchecking
    // Subjekt reaches it. With the two cases swapped, Firma would already be unchecked here and
    // the line would prove nothing.
    EXPECT_FALSE(window.Library.Classes[firma].Checked);
}

// "Uložit schéma do souboru": the name dialog, then the file dialog; the
// file holds the scheme document of the checked components under that name.
TEST_F(SolutionLibrary, TheSchemeIsWrittenToATlsFile) {
    test::TestFolderRoots roots;
    test::TempDir dir;
    const std::string file = (dir / "schema.tls").string();
    window.SetAdminMode();
    window.LoadCompInfo(test::GoldenLibrary());
    window.CheckEntry(TLibView::Classes, ClassIndex(window.Library, "Firma"), true);
    bool named = false, saved = false;
    // Runs from timers inside the event loops of the modal dialogs, since the click below does not
    // return until they close. Each call handles the dialog it finds on top and sets the timer
    // again, until the file dialog is accepted. It is a std::function so that the lambda can name
    // itself, and it holds references to the test's locals.
    std::function<void()> drive = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!named && modal && modal->objectName() == "frmInputNameNote") {
            modal->findChild<QLineEdit*>("edInput")->setText("Základ, firmy");
            modal->findChild<QPushButton*>("sbOK")->click();
            named = true;
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); named && dialog) {
            dialog->selectFile(QString::fromStdString(file));
            // accept is protected in QFileDialog, so it is called by name through the meta object.
            QMetaObject::invokeMethod(dialog, "accept");
            saved = true;
            return;
        }
        QTimer::singleShot(10, drive);
    };
    // Has to be set before the click, which blocks in the first dialog.
    QTimer::singleShot(10, drive);
    window.sbSaveSchToFile->click();
    ASSERT_TRUE(saved);
    // The file must match the document built from the same checked components byte for byte;
    // reading it back as XML then shows that the name with its comma and accents survives parsing.
    EXPECT_EQ(test::ReadFile(file), WriteSchemeDocument(window.Library, "Základ, firmy", "", ""));
    EXPECT_EQ(XmlDocument::LoadFile(file).root().attr("name"), "Základ, firmy");
    EXPECT_TRUE(window.sbSaveSchToFile->isEnabled());
}

// From the crossroad, schemes being the default choice, the first Next opens their page and the
// second goes straight to the last page, because an empty selection leaves nothing to prepare.
TEST_F(SolutionLibrary, NothingCheckedEndsWithTheNoSelectionText) {
    window.LoadCompInfo(test::GoldenLibrary());
    window.Next();  // the schemes, none checked
    window.Next();
    EXPECT_EQ(window.Page(), TLibPage::Finish);
    EXPECT_EQ(window.reReport->toPlainText().toStdString(), "Nebylo nic vybráno.");
}

}  // namespace
}  // namespace kx
