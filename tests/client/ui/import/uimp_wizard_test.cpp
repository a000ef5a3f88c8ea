// The universal import wizard offscreen: how it ends on each page, the
// generation check, the unattended mode and the private settings, over
// schemes and sources in a test's own plug-in folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

#include <tuple>
#include <QLineEdit>
#include <QTabWidget>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTest>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/scripting/find_replace_dialogs.h"
#include "client/ui/scripting/script_catalogue.h"
#include "common/ui/dialogs/confirm_replace_dialog.h"
#include "client/core/import/import_scheme.h"
#include "client/ui/import/uimp_wizard.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::OnModal;

// rec_ carries little more than a database version and is never connected, so these tests go no
// further than the ready page. The folder roots are members and thus in place before SetUp asks
// for the client folders.
class ImportWizard : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        folder_ = ClientFolders().UserPlugInsFolder;
        // ShowUniversalImportWizard4 accepts a major version of 4 and ShowUniversalImportWizard
        // one of 3; each throws for the other. Tests of the older window change this field first.
        rec_.DbVersion.a = 4;
    }
    std::string ini(const std::string& key) const {
        return IniReadString(folder_ + kImportPrivateSettings, "Options", key, "<none>");
    }
    // Clicks a button of the wizard once it runs; the wizard is the modal window.
    static void ClickWhenShown(const char* button) {
        // Has to be set up before the wizard is opened, because the opening call returns only once
        // the window has closed. The handler keeps just the pointer to the button name, so callers
        // pass literals.
        OnModal([button](QWidget* modal) {
            auto* wizard = qobject_cast<TfrmUImpWiz*>(modal);
            ASSERT_NE(wizard, nullptr);
            wizard->findChild<QPushButton*>(button)->click();
        });
    }

    test::TestFolderRoots roots_;
    std::string folder_;
    TConnectionRec rec_;
};

TEST_F(ImportWizard, BackOnTheFirstPageGivesOneAndCancelTwo) {
    std::string report = "old";
    ClickWhenShown("sbBack");
    // The old report text is cleared even though no import took place.
    EXPECT_EQ(ShowUniversalImportWizard4("", report, &rec_, {}, false, ""), 1);
    EXPECT_EQ(report, "");
    ClickWhenShown("sbCancel");
    EXPECT_EQ(ShowUniversalImportWizard4("", report, &rec_, {}, false, ""), 2);
    // Without a connection nothing shows and the report stays.
    report = "kept";
    // No click is prepared here because no window opens: a null connection returns 1 at once, the
    // same value as Back.
    EXPECT_EQ(ShowUniversalImportWizard4("", report, nullptr, {}, false, ""), 1);
    EXPECT_EQ(report, "kept");
}

TEST_F(ImportWizard, TheWindowFitsOnlyItsGeneration) {
    std::string report;
    rec_.DbVersion.a = 3;
    // Caught by hand, since EXPECT_THROW would compare the type but not the message. ADD_FAILURE
    // covers the case that nothing is thrown.
    try {
        ShowUniversalImportWizard4("", report, &rec_, {}, false, "");
        ADD_FAILURE() << "no error";
    } catch (const EKxError& error) {
        EXPECT_STREQ(error.what(), "TfrmUImpWiz: ONLY for 4.x databases (internal error).");
    }
    rec_.DbVersion.a = 4;
    try {
        ShowUniversalImportWizard("", report, &rec_, {}, false, "");
        ADD_FAILURE() << "no error";
    } catch (const EKxError& error) {
        EXPECT_STREQ(error.what(), "TfrmUImpWiz: ONLY for 3.x databases (internal error).");
    }
}

TEST_F(ImportWizard, UnattendedWithoutSourceEndsWithOne) {
    std::string report;
    // The fifth argument turns on the unattended mode, so no modal window has to be answered.
    EXPECT_EQ(ShowUniversalImportWizard4("", report, &rec_, {}, true, ""), 1);
    EXPECT_EQ(ini("LastSource"), "");
}

TEST_F(ImportWizard, SchemeAndSourceChoiceAndTheSettingsKept) {
    test::TempDir data;
    TImportScheme scheme;
    scheme.source = (data / "from-scheme.csv").string();
    SaveImportSchemeFile(folder_, "Adresy", 167, 4, scheme);
    SaveImportSchemeFile(folder_, "Jiné", 167, 4, TImportScheme());
    // The name differs in case from the saved "Adresy". The scheme is found all the same, and the
    // settings get the spelling of the file back. The last source given here has to lose against
    // the one in the scheme.
    SaveImportPrivateSettings(folder_, {"adresy", "/last/source.csv"});

    std::string source;
    // Capturing by reference is fine because the handler runs inside the Show call below, while
    // these locals are alive. The fields are read before the click, which ends the window.
    OnModal([&](QWidget* modal) {
        auto* wizard = qobject_cast<TfrmUImpWiz*>(modal);
        source = wizard->edSource->text().toStdString();
        EXPECT_EQ(wizard->cbScheme->currentItem()->text().toStdString(), "Adresy");
        wizard->sbBack->click();
    });
    std::string report;
    EXPECT_EQ(ShowUniversalImportWizard4("", report, &rec_, {}, false, ""), 1);
    EXPECT_EQ(source, scheme.source);
    EXPECT_EQ(ini("LastScheme"), "Adresy");
    EXPECT_EQ(ini("LastSource"), scheme.source);

    // The caller's scheme and source win; a scheme without a source takes
    // the last source.
    ClickWhenShown("sbBack");
    // The scheme may be named with its extension: "Jiné.imp" selects and stores "Jiné". That
    // scheme holds no source, so the one stored by the run before is used again.
    EXPECT_EQ(ShowUniversalImportWizard4("Jiné.imp", report, &rec_, {}, false, ""), 1);
    EXPECT_EQ(ini("LastScheme"), "Jiné");
    EXPECT_EQ(ini("LastSource"), scheme.source);
    ClickWhenShown("sbBack");
    // An empty scheme argument falls back to the last scheme, and only the source comes from the
    // caller.
    EXPECT_EQ(ShowUniversalImportWizard4("", report, &rec_, {}, false, "/caller/file.csv"), 1);
    EXPECT_EQ(ini("LastSource"), "/caller/file.csv");
}

TEST_F(ImportWizard, UnattendedRunReadsTheSourceAndStopsAtTheMapping) {
    test::TempDir data;
    // Without an end on the ready check the two rows would go on to an import, for which rec_ has
    // no connection.
    test::WriteFile(data / "rows.csv", "a;b\r\nc;d\r\n");
    TImportScheme scheme;
    scheme.source = (data / "rows.csv").string();
    SaveImportSchemeFile(folder_, "Rows", 167, 4, scheme);
    SaveImportPrivateSettings(folder_, {"Rows", ""});
    std::string report;
    // Every item imports nothing: the ready check fails once and the run ends.
    EXPECT_EQ(ShowUniversalImportWizard4("", report, &rec_, {}, true, ""), 1);
    // The warning is the whole report: the source was read, and the run got as far as the mapping
    // before it ended with 1.
    EXPECT_EQ(report, LangFormat("UIMP_WARN_1", {""}));
    // The caller's path replaces the existing file of the scheme, so the run ends at the source
    // and the report of the previous call is overwritten.
    EXPECT_EQ(ShowUniversalImportWizard4("", report, &rec_, {}, true, (data / "nothing.csv").string()), 1);
    EXPECT_EQ(report, LangConst("MC_FILENOTEXISTS"));
    // The older generation reads no xlsx workbooks.
    test::WriteFile(data / "book.xlsx", "PK");
    // The file holds just the two letters "PK" and is no readable workbook. The 3.x window refuses
    // the format itself, while the 4.x window accepts it and then fails on reading, so the two
    // reports differ.
    rec_.DbVersion.a = 3;
    EXPECT_EQ(ShowUniversalImportWizard("", report, &rec_, {}, true, (data / "book.xlsx").string()), 1);
    EXPECT_EQ(report, LangConst("STR_FORMATNOTSUPPORTED"));
    rec_.DbVersion.a = 4;
    EXPECT_EQ(ShowUniversalImportWizard4("", report, &rec_, {}, true, (data / "book.xlsx").string()), 1);
    // rfind with position 0 tests for a prefix. Only the start of the report is fixed; the text
    // after the line break is left open and printed on failure.
    EXPECT_EQ(report.rfind(LangConst("UIMP_ERR_SOURCEREAD") + "\r\n", 0), 0u) << report;
}

TEST_F(ImportWizard, TheSourceFilterOffersTheGenerationsFormats) {
    TfrmUImpWiz older;
    TfrmUImpWiz4 newer;
    EXPECT_EQ(older.SourceFilter().find("*.xlsx"), std::string::npos);
    const std::string filter = newer.SourceFilter();
    // Checks the first entry of the filter, which joins all formats, in order and up to its
    // closing bar. Entries after it are not looked at.
    EXPECT_EQ(filter.rfind(LangConst("FF_ALL_SUPPORTED") + "|*.csv;*.dbf;*.sml;*.txt;*.xls;*.xlsx;*.xml|", 0), 0u) << filter;
}

TEST_F(ImportWizard, NextReadsTheSourceIntoThePreview) {
    test::TempDir data;
    test::WriteFile(data / "rows.csv", "a;b\r\nc;d\r\n");
    TfrmUImpWiz4 wizard;
    // Used without the modal Show function, the wizard takes the caller's source from this field,
    // which is set before show().
    wizard.CallerSource = (data / "rows.csv").string();
    wizard.show();
    ASSERT_EQ(wizard.pcUImp->currentWidget(), wizard.tsSource);
    // The preview grid shows only on the options page that holds it.
    EXPECT_FALSE(wizard.vstTable->isVisible());
    wizard.sbNext->click();
    ASSERT_EQ(wizard.pcUImp->currentWidget(), wizard.tsRC_TXT);
    // Both lines count as data: the first line of the file is not taken as column names.
    EXPECT_EQ(wizard.SourceTable().dataRowCount(), 2);
    EXPECT_TRUE(wizard.vstTable->isVisible());
    // The grid becomes a child of the options page in use, which is why its visibility follows
    // that page.
    EXPECT_EQ(wizard.vstTable->parentWidget(), wizard.tsRC_TXT);
    wizard.sbNext->click();
    ASSERT_EQ(wizard.pcUImp->currentWidget(), wizard.tsMapping);
    // One mapping item for each of the two source columns. They are numbered from 0 here, though
    // the mapping shows them from 1.
    ASSERT_EQ(wizard.Items().size(), 2u);
    wizard.sbBack->click();
    EXPECT_EQ(wizard.pcUImp->currentWidget(), wizard.tsRC_TXT);
    wizard.sbBack->click();
    EXPECT_EQ(wizard.pcUImp->currentWidget(), wizard.tsSource);
    // Back on the source page the table that was read is dropped, so the next click on Next reads
    // the file afresh.
    EXPECT_EQ(wizard.SourceTable().dataRowCount(), 0);
    EXPECT_FALSE(wizard.vstTable->isVisible());
}

TEST_F(ImportWizard, ImportGridsFixedWidthColumnsByButtonsWidthDialogAndDraggedBorders) {
    test::TempDir data;
    // Both lines are 12 characters long, which the widths 5, 3 and 4 used below divide exactly.
    test::WriteFile(data / "fixed.txt", "AAAAABBBCCCC\r\naaaaabbbcccc\r\n");
    TfrmUImpWiz4 wizard;
    wizard.CallerSource = (data / "fixed.txt").string();
    wizard.show();
    wizard.sbNext->click();
    ASSERT_EQ(wizard.pcUImp->currentWidget(), wizard.tsRC_TXT);
    EXPECT_FALSE(wizard.sbAddCol->isVisible());
    // Switching to fixed widths exchanges the controls: the column buttons appear and the
    // separator field goes.
    wizard.cbTxtFixed->setChecked(true);
    EXPECT_TRUE(wizard.sbAddCol->isVisible());
    EXPECT_FALSE(wizard.edTxtSep->isVisible());
    EXPECT_EQ(wizard.vstTable->textElideMode(), Qt::ElideNone);
    EXPECT_TRUE(wizard.btnHelp->isVisible());  // the help page of 4.x
    // Writes the widths as "5,3,4" and reads the source again. Each case below calls it first, so
    // that no case starts from the widths the one before left behind.
    const auto set = [&](const std::vector<int>& widths) {
        std::string text;
        for (int w : widths) text += (text.empty() ? "" : ",") + std::to_string(w);
        wizard.edTxtFixedCols->setText(QString::fromStdString(text));
        wizard.UpdateSource();
    };
    set({5, 3, 4});
    // The first line of the file is rows[1], not rows[0]. The grid is shifted in the same way: its
    // column 2 is the second width.
    ASSERT_EQ(wizard.SourceTable().rows[1], (TImportRow{"AAAAA", "BBB", "CCCC"}));
    QHeaderView* header = wizard.vstTable->horizontalHeader();
    // Dragging the border of column 2 to 5 and to 8 characters: the next column absorbs it.
    for (const auto& [chars, widths] : {std::pair{5, std::vector<int>{5, 5, 2}}, std::pair{8, std::vector<int>{5, 8, 1}}}) {
        set({5, 3, 4});
        // From {5, 3, 4}, a border at 5 characters takes 2 from the next column and gives {5, 5,
        // 2}. At 8 the next column would be left with -1, but it keeps at least 1, which gives {5,
        // 8, 1} and a sum of 14 instead of 12.
        header->resizeSection(2, wizard.FixedColumnPixels(chars));
        EXPECT_EQ(wizard.ResizedColumn, 2);
        // The resize alone only notes the column in ResizedColumn. The widths are checked after
        // this release of the left button, sent to the viewport of the header, which also puts
        // ResizedColumn back to -1.
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header->viewport(), &up);
        EXPECT_EQ(wizard.FixedWidths(), widths) << chars;
        EXPECT_EQ(wizard.ResizedColumn, -1);
    }
    // The last case left {5, 8, 1}. After the 5 characters of the first column only 7 remain, so
    // the second takes them all and the third is empty.
    EXPECT_EQ(wizard.SourceTable().rows[1], (TImportRow{"AAAAA", "BBBCCCC", ""}));
    // The width dialog on column 2: 6 is taken; no number, 0 or Cancel change nothing.
    std::string answer;
    bool ok = true;
    // Answers in place of the width dialog. It gets the current width as text, here the 3 of
    // column 2, and a result of false means Cancel.
    wizard.AskColumnWidth = [&](const std::string&, const std::string&, std::string& value) {
        EXPECT_EQ(value, "3");
        value = answer;
        return ok;
    };
    // Unlike a dragged border, the dialog changes one width and leaves the neighbour alone: 6
    // gives {5, 6, 4}, with a sum of 15. The last case offers the same 6 but cancels it.
    for (const auto& [given, accepted, widths] :
         {std::tuple{"6", true, std::vector<int>{5, 6, 4}}, std::tuple{"x", true, std::vector<int>{5, 3, 4}},
          std::tuple{"0", true, std::vector<int>{5, 3, 4}}, std::tuple{"6", false, std::vector<int>{5, 3, 4}}}) {
        set({5, 3, 4});
        answer = given;
        ok = accepted;
        wizard.vstTableHeaderClick(2);
        EXPECT_EQ(wizard.FixedWidths(), widths) << given << accepted;
    }
    // Deleting the focused column passes its characters on; adding appends one of 1.
    for (const auto& [column, widths] : {std::pair{1, std::vector<int>{8, 4}}, std::pair{3, std::vector<int>{5, 3}}}) {
        set({5, 3, 4});
        // The focus decides which column goes. Column 1 of {5, 3, 4} hands its 5 characters to the
        // next, giving {8, 4}; column 3 has no next one, so its 4 are dropped and {5, 3} stays.
        wizard.vstTable->setCurrentIndex(wizard.vstTable->model()->index(0, column));
        wizard.sbDelCol->click();
        EXPECT_EQ(wizard.FixedWidths(), widths) << column;
    }
    set({12});
    wizard.vstTable->setCurrentIndex(wizard.vstTable->model()->index(0, 1));
    wizard.sbDelCol->click();
    // The last remaining column cannot be deleted, so the text keeps at least one.
    EXPECT_EQ(wizard.FixedWidths(), std::vector<int>{12});
    wizard.sbAddCol->click();
    EXPECT_EQ(wizard.FixedWidths(), (std::vector<int>{12, 1}));
    // A delimited text takes no widths from the header.
    wizard.cbTxtFixed->setChecked(false);
    set({5, 3, 4});
    // Column 1 is 5 wide, so a dialog opened here would also fail the check for "3" in
    // AskColumnWidth.
    wizard.vstTableHeaderClick(1);
    EXPECT_EQ(wizard.FixedWidths(), (std::vector<int>{5, 3, 4}));
}

TEST_F(ImportWizard, ImportGridsPickersSetTheRowAndACancelledPickChangesNothing) {
    test::TempDir data;
    test::WriteFile(data / "rows.csv", "a;b\r\n");
    TfrmUImpWiz4 wizard;
    wizard.CallerSource = (data / "rows.csv").string();
    wizard.show();
    wizard.sbNext->click();
    wizard.sbNext->click();
    ASSERT_EQ(wizard.pcUImp->currentWidget(), wizard.tsMapping);
    // The pickers below return this flag, so one variable switches between a taken and a cancelled
    // choice.
    bool pick = true;
    TRPL_KEY started;
    // Notes the key the picker is opened at and fills in its answer even when it returns false.
    // That way the test shows that the data of a cancelled pick is ignored.
    wizard.Pickers.Class = [&](QPoint, const TRPL_KEY& start, TClassData& picked) {
        started = start;
        picked.Key = {1, 100};
        picked.Name = "Contact";
        return pick;
    };
    wizard.Pickers.Property = [&](QPoint, const TRPL_KEY& start, TPropertyData& picked) {
        started = start;
        picked.Key = {0, -2};
        picked.Name = "Count";
        picked.Kind = 1;
        return pick;
    };
    wizard.acAddConstExecute();
    // Adding a constant opens an editor on the new row, which is closed before the row is changed
    // further.
    wizard.vstMapping->EndEditNode();
    // A new constant goes to the end, so with two source columns its index is 2 and its shown
    // number 3.
    const int constant = int(wizard.Items().size()) - 1;
    // A constant class row picks its class; a text row picks nothing.
    EXPECT_FALSE(wizard.PickForRow(constant, 0, {}));
    wizard.vstMapping->OnNewText(wizard.vstMapping, wizard.vstMapping->FocusedNode(), 1, LangConst("UIMP_COL_OPT_1"));
    // The option text entered in column 1 is turned into ioClass, and only with this option does
    // column 0 of the row open the class picker.
    ASSERT_EQ(wizard.Items()[size_t(constant)].Option, ioClass);
    pick = false;
    EXPECT_FALSE(wizard.PickForRow(constant, 0, {}));
    // The cancelled pick had {1, 100} filled in, yet the key stays empty.
    EXPECT_TRUE(wizard.Items()[size_t(constant)].ConstKey.IsEmpty());
    pick = true;
    ASSERT_TRUE(wizard.PickForRow(constant, 0, {}));
    EXPECT_EQ(wizard.Items()[size_t(constant)].ConstVal, "Contact");
    EXPECT_EQ(wizard.MappingCellText(constant, 0), std::to_string(constant + 1) + ". Contact");
    // Column 3 shows the identification switch, which stands at 1 for the picked class.
    EXPECT_EQ(wizard.MappingCellText(constant, 3), "1");
    // Picking it again starts at its key and changes nothing.
    EXPECT_FALSE(wizard.PickForRow(constant, 0, {}));
    // PickForRow returns false although the pick was accepted: its result tells whether the row
    // changed, not whether the user confirmed.
    EXPECT_EQ(started, (TRPL_KEY{1, 100}));
    // The first source column takes a property by the picker of column 2.
    wizard.vstMapping->OnNewText(wizard.vstMapping, wizard.vstMapping->GetFirst(), 1, LangConst("UIMP_COL_OPT_4"));
    ASSERT_TRUE(wizard.PickForRow(0, 2, {}));
    EXPECT_EQ(wizard.MappingCellText(0, 2), "Count");
    // The kind of the picked property is stored with its name.
    EXPECT_EQ(wizard.Items()[0].OptPropKind, 1);
    EXPECT_EQ(wizard.MappingCellText(0, 4), LangConst("UIMP_COL_UPD_2"));
}

TEST_F(ImportWizard, SchemeButtonsDeleteImportAndExportSchemeFiles) {
    test::TempDir outside;
    SaveImportSchemeFile(folder_, "Adresy", 167, 4, TImportScheme());
    SaveImportSchemeFile(folder_, "Jiné", 167, 4, TImportScheme());
    TfrmUImpWiz4 wizard;
    std::vector<std::string> asked;
    int answer = IDYES;
    // Collects every text the wizard shows and answers with the current value of answer. Plain
    // notices, such as the one after an export, come through here too.
    wizard.AskUser = [&](const std::string& text, int) {
        asked.push_back(text);
        return answer;
    };
    std::string chosen;
    std::string proposed;
    // An empty chosen means that the file dialog was cancelled. The offered name is kept to check
    // what an export proposes.
    wizard.ChooseSchemeFile = [&](bool, const std::string& offered, std::string& file) {
        proposed = offered;
        file = chosen;
        return !chosen.empty();
    };
    wizard.show();
    const auto names = [&] {
        std::vector<std::string> list;
        // Starts at 1 because entry 0 stands for a new scheme and not for a file.
        for (int i = 1; i < wizard.cbScheme->count(); ++i) list.push_back(wizard.cbScheme->item(i)->text().toStdString());
        return list;
    };
    ASSERT_EQ(names(), (std::vector<std::string>{"Adresy", "Jiné"}));

    // Export copies the file byte for byte and says where it went.
    wizard.cbScheme->setCurrentRow(1);
    chosen = (outside / "copy.imp").string();
    wizard.sbExportScheme->click();
    EXPECT_EQ(test::ReadFile(chosen), test::ReadFile(ImportSchemeFile(folder_, "Adresy")));
    // The export asked nothing beforehand; its one text is the notice of where the file went.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.back(), "Schéma Adresy bylo uloženo jako " + chosen + ".");
    EXPECT_EQ(proposed, "Adresy.imp");

    // Delete asks first; No keeps the file.
    answer = IDNO;
    wizard.sbDeleteScheme->click();
    EXPECT_EQ(asked.back(), "Opravdu smazat importní schéma Adresy?");
    EXPECT_EQ(names(), (std::vector<std::string>{"Adresy", "Jiné"}));
    answer = IDYES;
    wizard.sbDeleteScheme->click();
    EXPECT_EQ(names(), (std::vector<std::string>{"Jiné"}));
    EXPECT_FALSE(std::filesystem::exists(ImportSchemeFile(folder_, "Adresy")));
    // The first entry (a new scheme) is no file.
    wizard.cbScheme->setCurrentRow(0);
    const size_t questions = asked.size();
    wizard.sbDeleteScheme->click();
    // Compares the number of questions, since asked.back() would still show an older text and
    // prove nothing.
    EXPECT_EQ(asked.size(), questions);

    // Import brings the copy back under its own name; an existing one is overwritten only on Yes.
    wizard.sbImportScheme->click();
    // chosen still holds the path of the exported copy.imp, and the scheme takes its name from
    // that file name.
    EXPECT_EQ(names(), (std::vector<std::string>{"Jiné", "copy"}));
    // Content that a saved scheme does not have, so that reading the file shows whether it was
    // overwritten.
    test::WriteFile(outside / "Jiné.imp", "[Options]\r\n");
    chosen = (outside / "Jiné.imp").string();
    answer = IDNO;
    wizard.sbImportScheme->click();
    EXPECT_EQ(asked.back(), "Schéma 'Jiné' již existuje, přepsat?");
    EXPECT_NE(test::ReadFile(ImportSchemeFile(folder_, "Jiné")), "[Options]\r\n");
    answer = IDYES;
    wizard.sbImportScheme->click();
    EXPECT_EQ(test::ReadFile(ImportSchemeFile(folder_, "Jiné")), "[Options]\r\n");
    // Cancelled: nothing.
    chosen.clear();
    wizard.sbImportScheme->click();
    EXPECT_EQ(names(), (std::vector<std::string>{"Jiné", "copy"}));
}

TEST_F(ImportWizard, AScriptSchemeIsReadyWithoutItemsAndSavesItsLines) {
    test::TempDir data;
    test::WriteFile(data / "rows.csv", "a;b\r\nc;d\r\n");
    TImportScheme scheme;
    scheme.source = (data / "rows.csv").string();
    scheme.dbs = true;
    // The text ends in a line break and uses CRLF. The editor shows it with LF and without the
    // last break, and saving has to bring both back.
    scheme.dbsText = "insert\r\nx\r\n";
    SaveImportSchemeFile(folder_, "Skript", 167, 4, scheme);
    SaveImportPrivateSettings(folder_, {"Skript", ""});
    TfrmUImpWiz4 wizard;
    wizard.show();
    wizard.sbNext->click();
    wizard.sbNext->click();
    ASSERT_EQ(wizard.pcUImp->currentWidget(), wizard.tsMapping);
    EXPECT_EQ(wizard.pcMapping->currentWidget(), wizard.tsRecDBS);
    EXPECT_EQ(wizard.seDBS->text().toStdString(), "insert\nx");
    wizard.edSaveScheme->setText("Kopie");
    wizard.cbSaveScheme->setChecked(true);
    // This click leaves the mapping page and, with cbSaveScheme checked, writes the scheme file. A
    // scheme of items that import nothing would be held back here, but a script needs none.
    wizard.sbNext->click();
    ASSERT_EQ(wizard.pcUImp->currentWidget(), wizard.tsReady);
    EXPECT_EQ(wizard.meReady->toPlainText().toStdString(), LangFormat("UIMP_READY", {2}));
    TImportScheme copy;
    ReadImportScheme(TIniDocument::Load(folder_ + "Kopie.imp"), 167, 4, copy);
    EXPECT_EQ(copy.dbsText, scheme.dbsText);
    EXPECT_TRUE(copy.dbs);
    // The copy also takes over the source, which ReadImportSchemeSource reads separately from the
    // rest of the scheme.
    EXPECT_EQ(ReadImportSchemeSource(TIniDocument::Load(folder_ + "Kopie.imp")), scheme.source);
}

// The wizard's script page with a script scheme, the search state of the
// program cleared for the test and put back after it.
class ImportWizardScript : public ImportWizard {
protected:
    // The base SetUp comes first, since it fills folder_, where the scheme is saved below. The
    // settings are copied before they are cleared, because KartexConf() is shared by the whole
    // program.
    void SetUp() override {
        ImportWizard::SetUp();
        saved_ = KartexConf();
        TKartexConf& c = KartexConf();
        c.gsSearchText.clear();
        c.gsSearchTextHistory.clear();
        c.gsReplaceText.clear();
        c.gsReplaceTextHistory.clear();
        // With every option off, the tests do not depend on what an earlier search left behind.
        c.fSearchFromCaret = c.gbSearchBackwards = c.gbSearchCaseSensitive = c.gbSearchFromCaret =
            c.gbSearchSelectionOnly = c.gbSearchWholeWords = c.gbSearchRegex = false;
        test::WriteFile(data_ / "rows.csv", "a;b\r\n");
        TImportScheme scheme;
        scheme.source = (data_ / "rows.csv").string();
        scheme.dbs = true;
        // $C1 stands once on each of two lines, so the line of a selection tells which hit was
        // found.
        scheme.dbsText = "<DBSETUP><SELECT name=\"A\">$C1</SELECT>\r\n<SELECT name=\"B\">$C1</SELECT></DBSETUP>\r\n";
        SaveImportSchemeFile(folder_, "Skript", 167, 4, scheme);
        SaveImportPrivateSettings(folder_, {"Skript", ""});
    }
    void TearDown() override { KartexConf() = saved_; }
    // The wizard on its script page, the editor focused in an active window.
    void OpenScriptPage(TfrmUImpWiz& wizard) {
        // A failed ASSERT returns from this method only, so the tests call it within
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        wizard.show();
        wizard.sbNext->click();
        wizard.sbNext->click();
        ASSERT_EQ(wizard.pcMapping->currentWidget(), wizard.tsRecDBS);
        // Key presses and their shortcuts need an active window and a focused editor.
        wizard.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
        wizard.seDBS->setFocus();
        wizard.seDBS->setCursorPosition(0, 0);
    }
    // Answers the search (replace: the replace) dialog with these texts.
    static void AnswerDialog(const std::string& search, const std::string& replacement = {}) {
        // The texts are captured by value because this method returns before the dialog opens. It
        // has to be called ahead of the key press, which does not return while the dialog is up.
        OnModal([search, replacement](QWidget* modal) {
            auto* dialog = qobject_cast<TTextSearchDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->SetSearchText(search);
            // A replace dialog passes both casts, as it is a search dialog too. In a plain search
            // this cast gives null and the replacement is left unused.
            if (auto* replace = qobject_cast<TTextReplaceDialog*>(modal)) replace->SetReplaceText(replacement);
            dialog->btnOK->click();
        });
    }
    // A key pressed in the editor, its window active again after a dialog.
    static void Press(TfrmUImpWiz& wizard, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        wizard.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
        wizard.seDBS->setFocus();
        // The key is handled before keyClick returns, so a dialog it opens has also been answered
        // by then.
        QTest::keyClick(wizard.seDBS, key, modifiers);
    }
    std::string Selected(const TfrmUImpWiz& wizard) const { return wizard.seDBS->selectedText().toStdString(); }
    // Lines count from 0, and QScintilla gives -1 when nothing is selected.
    int SelectedLine(const TfrmUImpWiz& wizard) const {
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        wizard.seDBS->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        return lineFrom;
    }

    test::TempDir data_;

private:
    TKartexConf saved_;
};

TEST_F(ImportWizardScript, TheScriptEditorIsTheXmlHighlightedEditorOfTheSharedService) {
    // Created before the wizard, which then takes this service instead of making its own.
    Tscr_func_dm services;
    TfrmUImpWiz4 wizard;
    ASSERT_NO_FATAL_FAILURE(OpenScriptPage(wizard));
    EXPECT_EQ(wizard.ScriptServices(), &services);
    // Compares pointers: the editor uses the service's own highlighter, not a copy with the same
    // settings.
    EXPECT_EQ(wizard.seDBS->lexer(), services.XmlHighlighter());
    EXPECT_EQ(wizard.seDBS->text().toStdString(),
              "<DBSETUP><SELECT name=\"A\">$C1</SELECT>\n<SELECT name=\"B\">$C1</SELECT></DBSETUP>");
    // The popup menu holds the three actions.
    EXPECT_EQ(wizard.pumDBS->actions(), (QList<QAction*>{wizard.acFind, wizard.acFindNext, wizard.acReplace}));
    // Without a service the window has its own.
    TfrmUImpWiz4 alone;
    EXPECT_NE(alone.ScriptServices(), nullptr);
}

TEST_F(ImportWizardScript, CtrlFFindsF3FindsAgainAndCtrlRReplacesWithTheRememberedOptions) {
    TfrmUImpWiz4 wizard;
    ASSERT_NO_FATAL_FAILURE(OpenScriptPage(wizard));
    // Nothing searched yet: find next is off and F3 does nothing.
    EXPECT_FALSE(wizard.acFindNext->isEnabled());
    EXPECT_TRUE(wizard.acReplace->isEnabled());
    Press(wizard, Qt::Key_F3);
    EXPECT_FALSE(wizard.seDBS->hasSelectedText());

    // Prepared before the shortcut, because the dialog opens inside the key press.
    AnswerDialog("$C1");
    Press(wizard, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(KartexConf().gsSearchText, "$C1");
    EXPECT_EQ(Selected(wizard), "$C1");
    EXPECT_EQ(SelectedLine(wizard), 0);
    EXPECT_TRUE(wizard.acFindNext->isEnabled());
    Press(wizard, Qt::Key_F3);
    EXPECT_EQ(Selected(wizard), "$C1");
    EXPECT_EQ(SelectedLine(wizard), 1);

    // Replace asks at each hit through the service; all of them.
    std::vector<std::string> asked;
    // Notes the hit as text and line and answers "yes to all". So it is asked once, for "$C1@0",
    // while both lines are replaced.
    wizard.ScriptServices()->ConfirmReplace = [&](QsciScintilla*, const std::string& found, int line, int) {
        asked.push_back(found + "@" + std::to_string(line));
        return static_cast<int>(crYesToAll);
    };
    wizard.seDBS->setCursorPosition(0, 0);
    AnswerDialog("$C1", "$C2");
    Press(wizard, Qt::Key_R, Qt::ControlModifier);
    // The handler refers to the local list asked, which is destroyed before the wizard, so it is
    // removed after use.
    wizard.ScriptServices()->ConfirmReplace = nullptr;
    EXPECT_EQ(asked, (std::vector<std::string>{"$C1@0"}));
    EXPECT_EQ(wizard.seDBS->text().toStdString(),
              "<DBSETUP><SELECT name=\"A\">$C2</SELECT>\n<SELECT name=\"B\">$C2</SELECT></DBSETUP>");
    EXPECT_EQ(KartexConf().gsReplaceText, "$C2");
    // The scheme keeps the replaced script.
    wizard.edSaveScheme->setText("Nahrazeno");
    wizard.cbSaveScheme->setChecked(true);
    // Leaving the script page writes the scheme from the text in the editor, and the file gets
    // CRLF and the final line break again.
    wizard.sbNext->click();
    TImportScheme saved;
    ReadImportScheme(TIniDocument::Load(folder_ + "Nahrazeno.imp"), 167, 4, saved);
    EXPECT_EQ(saved.dbsText,
              "<DBSETUP><SELECT name=\"A\">$C2</SELECT>\r\n<SELECT name=\"B\">$C2</SELECT></DBSETUP>\r\n");
}

TEST_F(ImportWizardScript, AReadOnlyEditorOffersNoReplace) {
    TfrmUImpWiz4 wizard;
    ASSERT_NO_FATAL_FAILURE(OpenScriptPage(wizard));
    wizard.seDBS->setReadOnly(true);
    // Called so that the actions follow the new state of the editor before they are checked.
    wizard.UpdateScriptActions();
    EXPECT_FALSE(wizard.acReplace->isEnabled());
    // Replace opens nothing: the first dialog that shows is Find's.
    bool replaceShown = true;
    // One handler serves whichever dialog opens first. replaceShown starts as true, so the test
    // also fails if no dialog comes at all.
    OnModal([&](QWidget* modal) {
        replaceShown = qobject_cast<TTextReplaceDialog*>(modal) != nullptr;
        auto* dialog = qobject_cast<TTextSearchDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->SetSearchText("SELECT");
        dialog->btnOK->click();
    });
    // Calls the method directly, past the disabled action, so the method has to check for itself
    // that the editor is read-only. The shortcut after it tries the usual way.
    wizard.acReplaceExecute();
    Press(wizard, Qt::Key_R, Qt::ControlModifier);
    wizard.acFind->trigger();
    EXPECT_FALSE(replaceShown);
    EXPECT_EQ(Selected(wizard), "SELECT");
}

TEST_F(ImportWizard, ImportGridsMappingRowsSwitchEditAddAndDelete) {
    test::TempDir data;
    test::WriteFile(data / "rows.csv", "a;b\r\nc;d\r\n");
    TfrmUImpWiz4 wizard;
    wizard.CallerSource = (data / "rows.csv").string();
    wizard.show();
    wizard.sbNext->click();
    wizard.sbNext->click();
    ASSERT_EQ(wizard.pcUImp->currentWidget(), wizard.tsMapping);
    TVirtualStringTree& grid = *wizard.vstMapping;
    // One row for each source column; constants are added after them.
    ASSERT_EQ(grid.TotalCount(), 2u);
    PVirtualNode first = grid.GetFirst();
    EXPECT_EQ(wizard.MappingCellText(0, 1), LangConst("UIMP_COL_OPT_0"));

    // The option list of an object row; choosing "Name" (2) stores it.
    const auto options = wizard.GetMapItemList(0, 1);
    // The label passed to SetText below is one of these ten entries, and the row stores the option
    // it belongs to.
    ASSERT_EQ(options.size(), 10u);
    grid.SetText(first, 1, LangConst("UIMP_COL_OPT_2"));
    EXPECT_EQ(wizard.Items()[0].Option, ioName);
    // The identification switch: 0, 1, 2, 3, 0; the update switch has none for a name.
    std::vector<int> idents;
    for (int i = 0; i < 5; ++i) {
        // The value is noted before the click, so the five entries show four steps and the return
        // to 0. The fifth click moves on to 1 without being noted.
        idents.push_back(wizard.Items()[0].Ident);
        grid.EditNode(first, 3);
    }
    EXPECT_EQ(idents, (std::vector<int>{0, 1, 2, 3, 0}));
    // In this column EditNode moves the switch on and opens no editor.
    EXPECT_FALSE(grid.IsEditing());
    grid.EditNode(first, 4);
    EXPECT_EQ(wizard.Items()[0].UpdOpt, 0);
    // Source-column rows keep their names; only constants are deleted.
    grid.SetFocusedNode(first);
    EXPECT_FALSE(wizard.acDelColumnEnabled());

    wizard.acAddConstExecute();
    ASSERT_EQ(wizard.Items().size(), 3u);
    // The shown number is the index plus one, and the question mark stands for a constant with no
    // value yet.
    EXPECT_EQ(wizard.MappingCellText(2, 0), "3. ?");
    EXPECT_TRUE(grid.IsEditing());
    grid.EndEditNode();
    // The new row has taken the focus from the first one, and as a constant it may be deleted.
    EXPECT_TRUE(wizard.acDelColumnEnabled());
    wizard.acDelColumnExecute();
    EXPECT_EQ(wizard.Items().size(), 2u);
    // Items and grid rows have to shrink together, since a row of the grid is matched to its item
    // by index.
    EXPECT_EQ(grid.TotalCount(), 2u);
}

}  // namespace
}  // namespace kx
