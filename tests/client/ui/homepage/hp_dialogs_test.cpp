// The home page editor's grids, clipboard formats, button, action and
// import dialogs as real widgets offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>
#include <fstream>

#include "client/ui/homepage/edit_action_dialog.h"
#include "client/ui/homepage/edit_button_dialog.h"
#include "client/ui/homepage/home_actions.h"
#include "client/ui/homepage/hp_clipboard.h"
#include "client/ui/homepage/hp_grid.h"
#include "client/ui/homepage/import_homex_dialog.h"
#include "common/templates/homepage/hp_buttons.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// HPGridGeometry() works out columns and rows from a width and an item count, and
// THPGrid::Arrange() applies the same result to a real table. The grid does not rearrange itself:
// it calls its Resized hook, and whoever owns it must call Arrange() again from there with the
// current count.
TEST(HomePageEditorGrids, ColumnsFitTheWidthAndRowsTheItems) {
    struct Case {
        int width, count;
        bool limit;
        int columns, rows;
    };
    // The width gives the columns and the items are spread over them, rounded up: 9 items in 2
    // columns need 5 rows. With the limit there are no more columns than items, so 2 items at
    // width 600 take 2 columns instead of 4. Neither number falls below 1, even with no items or a
    // very narrow grid.
    for (const Case& c : {Case{600, 5, true, 4, 2}, Case{600, 2, true, 2, 1}, Case{600, 0, true, 1, 1},
                          Case{600, 5, false, 4, 2}, Case{600, 2, false, 4, 1}, Case{300, 9, false, 2, 5},
                          Case{100, 3, false, 1, 3}, Case{1000, 8, true, 6, 2}}) {
        const THPGridSize size = HPGridGeometry(c.width, c.count, c.limit);
        EXPECT_EQ(size.Columns, c.columns) << c.width << " " << c.count;
        EXPECT_EQ(size.Rows, c.rows) << c.width << " " << c.count;
    }
    THPGrid grid;
    grid.resize(600, 300);
    grid.Arrange(5, true);
    EXPECT_EQ(grid.columnCount(), 4);
    EXPECT_EQ(grid.rowCount(), 2);
    // The arguments are column and row: the first cell of the second row is item 1 * 4 + 0 = 4.
    EXPECT_EQ(grid.Index(0, 1), 4);
    // A grid lays itself out again when its width changes.
    int arranged = 0;
    grid.Resized = [&] {
        ++arranged;
        grid.Arrange(5, true);
    };
    grid.show();
    grid.resize(300, 300);
    QApplication::processEvents();
    // Only a lower bound is checked, because showing the grid may cause a resize of its own
    // besides the one made here.
    EXPECT_GE(arranged, 1);
    EXPECT_EQ(grid.columnCount(), 2);
    // At width 300 two columns fit, so five items need three rows, the last one half full.
    EXPECT_EQ(grid.rowCount(), 3);
}

TEST(HomePageDialogs, AButtonCrossesTheClipboardAndAnUnknownIconListCopiesNoIcon) {
    THEButtonList list("Default");
    // The base is put in front of icon names without a folder, which is why "a.png" is later found
    // as "D/a.png".
    list.SetBase("D");
    auto button = list.NewButton();
    button->SetCaption("Přehled");
    button->Description = "dva\nřádky";
    button->SetIcon("a.png");
    button->Action = "app:showObject 1,2";
    button->StyleClass = "big flat";
    button->Double = true;
    CopyButtonToClipboard(*button);
    ASSERT_TRUE(ClipboardHasButton());
    THEButton pasted("", nullptr, "");
    THEIconList* source = nullptr;
    ASSERT_TRUE(PasteButtonFromClipboard(pasted, source));
    // The clipboard carries only the icon's name. The list it came from is handed back separately,
    // so that the caller can take the image from there.
    EXPECT_EQ(source, &list.Icons);
    EXPECT_EQ(pasted.Owner, "Default");
    EXPECT_EQ(pasted.Name, button->Name);
    EXPECT_EQ(pasted.Description, "dva\nřádky");
    EXPECT_EQ(pasted.Icon, "D/a.png");
    EXPECT_EQ(pasted.StyleClass, "big flat");
    EXPECT_TRUE(pasted.Double);

    // A record of a list that is gone (or of another program) names no live list.
    std::string record;
    {
        // The list lives only in this block. The encoded bytes outlast it and name a list that no
        // longer exists when they are pasted.
        THEButtonList gone("User");
        auto other = gone.NewButton();
        other->SetCaption("x");
        record = EncodeButtonRecord(*other);
    }
    auto* data = new QMimeData;
    data->setData("application/x-homeex-button", QByteArray(record.data(), static_cast<qsizetype>(record.size())));
    // The clipboard takes over ownership of the data object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    THEButton orphan("", nullptr, "");
    // Pasting still succeeds, as the button's own fields are complete. `source` held a valid list
    // from the first paste and must be reset to null, or the caller would look for the icon in the
    // wrong list.
    ASSERT_TRUE(PasteButtonFromClipboard(orphan, source));
    EXPECT_EQ(source, nullptr);
    EXPECT_EQ(orphan.Caption, "x");
    // A short record is no button.
    uint32_t id = 0;
    // Two bytes less are enough to refuse the record.
    EXPECT_FALSE(DecodeButtonRecord(record.substr(0, record.size() - 2), orphan, id));

    // The identifier replaces the whole clipboard content, so the button copied before is no
    // longer offered.
    PutButtonIDToClipboard("E685C7F4");
    EXPECT_TRUE(ClipboardHasButtonID());
    EXPECT_FALSE(ClipboardHasButton());
    EXPECT_EQ(GetButtonIDFromClipboard(), "E685C7F4");
}

TEST(HomePageDialogs, TheButtonDialogKeepsTheCaptionAndRebasesTheIcon) {
    test::TempDir dir;
    // The content is no image on purpose: the dialog goes by the extension, and the bytes are
    // stored as they are.
    std::ofstream(dir / "b.png", std::ios::binary) << "not really a png";
    std::ofstream(dir / "c.xyz") << "x";
    THEButtonList list("Default");
    list.SetBase("Default");
    auto button = list.NewButton();
    button->SetCaption("Objekty");
    button->SetIcon("Default/a.png");
    const std::string name = button->Name;
    {
        TfrmEditButton dialog(*button);
        // A button that already has a caption cannot be renamed, while a new one has to be given
        // its name first, as the second half of the test shows.
        EXPECT_FALSE(dialog.edtName->isEnabled());
        dialog.ChooseIcon((dir / "b.png").string());
        EXPECT_EQ(dialog.IconReference(), "Default/b.png");
        dialog.chkFlatButton->setChecked(true);
        // Text can be set from code even in a disabled field, so this checks that Apply() itself
        // ignores it.
        dialog.edtName->setText("Jiný");
        // The base changes while the dialog is open. Apply() uses the one valid at that moment,
        // turning "Default/b.png" into "Home/b.png".
        list.SetBase("Home");
        dialog.Apply();
    }
    EXPECT_EQ(button->Caption, "Objekty");
    EXPECT_EQ(button->Name, name);
    EXPECT_EQ(button->Icon, "Home/b.png");
    ASSERT_NE(button->GetIconStream(), nullptr);
    EXPECT_EQ(*button->GetIconStream(), "not really a png");
    EXPECT_TRUE(button->IsFlat());

    auto fresh = list.NewButton();
    TfrmEditButton dialog(*fresh);
    std::vector<std::string> infos;
    // Catches the message that would otherwise be shown to the user, so it can be counted.
    dialog.Information = [&](const std::string& text) { infos.push_back(text); };
    EXPECT_TRUE(dialog.edtName->isEnabled());
    EXPECT_FALSE(dialog.btnOK->isEnabled());
    dialog.edtName->setText("Nový");
    EXPECT_TRUE(dialog.btnOK->isEnabled());
    dialog.ChooseIcon((dir / "c.xyz").string());
    // The refused file leaves no reference behind, and the dialog can still be applied without an
    // icon.
    EXPECT_EQ(dialog.IconReference(), "");
    EXPECT_EQ(infos.size(), 1u);
    dialog.Apply();
    EXPECT_EQ(fresh->Caption, "Nový");
    EXPECT_EQ(fresh->Icon, "");
}

TEST(HomePageDialogs, TheActionDialogShowsParametersAndDropsSubCommands) {
    TfrmEditAction dialog;
    THEAction action;
    ParseHomeAction("app:showObject 3,44", action);
    dialog.SetAction(action);
    ASSERT_EQ(dialog.vstParams->rowCount(), 2);
    EXPECT_EQ(dialog.vstParams->item(0, 0)->text(), "db:");
    EXPECT_EQ(dialog.vstParams->item(1, 0)->text(), "id:");
    EXPECT_EQ(dialog.vstParams->item(0, 1)->text(), "3");
    EXPECT_EQ(dialog.vstParams->item(1, 1)->text(), "44");
    // isHidden() is asked because the dialog itself is never shown, and isVisible() would be false
    // for every child.
    EXPECT_TRUE(dialog.pnlSubCommand->isHidden());
    EXPECT_EQ(BuildAction(dialog.GetAction()), "app:showObject 3,44");

    THEAction oms;
    ParseHomeAction("app:OMSCommand_Execute system.showData server=srv", oms);
    // The text gives one parameter, server. The others come from the definition of the command, so
    // the dialog can offer them empty.
    EXPECT_EQ(oms.Params.size(), 4u) << "the parameters of the system command";
    dialog.SetAction(oms);
    EXPECT_FALSE(dialog.pnlSubCommand->isHidden());
    // Parameters left empty are not written, so the text comes back exactly as it was read.
    EXPECT_EQ(BuildAction(dialog.GetAction()), "app:OMSCommand_Execute system.showData server=srv");
    // Another command has no use for the old sub-command, so its kind, its name and the parameters
    // all go.
    dialog.cmbCommand->setCurrentIndex(FindHomeExCommand("showObject"));
    const THEAction changed = dialog.GetAction();
    EXPECT_EQ(changed.Kind, "");
    EXPECT_EQ(changed.Name, "");
    EXPECT_EQ(BuildAction(changed), "app:showObject");

    THEAction unknown;
    ParseHomeAction("app:frobnicate 1", unknown);
    dialog.SetAction(unknown);
    // An unknown command selects nothing, and the parameter rows of the previous action are
    // cleared with it.
    EXPECT_EQ(dialog.cmbCommand->currentIndex(), -1);
    EXPECT_EQ(dialog.vstParams->rowCount(), 0);
}

TEST(HomePageDialogs, TheImportDialogChecksTheFilesOfASet) {
    test::TempDir dir;
    // Returns the full path, so that a file can be created right inside the table of cases.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    const std::string plain = write("plain.rpt", "<REPORT special=\"HOME_CZ\"/>");
    // The report names its companions by location only: a query Data and a button template Btn.
    // The dialog has to find the files itself.
    const std::string homex = write("homex.rpt", "<REPORT special=\"HOMEX_CZ\"><QUERY location=\"Data\"/><TEMPLATE "
                                                 "ext=\"hpb\" execute=\"1\" flag=\"def_btns\" location=\"Btn\"/></REPORT>");
    struct Case {
        std::string file, status;
        bool ready;
    };
    const std::vector<Case> cases = {
        {"", "Vyberte šablonu sestavy.", false},
        {(dir / "missing.rpt").string(), "Soubor šablony sestavy neexistuje.", false},
        {write("bad.rpt", "<REPORT"), "Soubor šablony nelze přečíst.", false},
        {write("query.rpt", "<QUERY/>"), "Soubor není šablona sestavy.", false},
        {write("other.rpt", "<REPORT special=\"LIST_CZ\"/>"), "Šablona sestavy není úvodní stránka.", false},
        {plain, "Vybrané soubory jsou kompletní", true},
        // Both named files are missing: the later message stands.
        {homex, "Soubor šablony tlačítek neexistuje.", false},
    };
    for (const Case& c : cases) {
        // A new dialog for each case, so no paths or status remain from the one before.
        TfrmImportHomex dialog;
        dialog.edRPT->setText(QString::fromStdString(c.file));
        EXPECT_EQ(dialog.Status(), c.status) << c.file;
        EXPECT_EQ(dialog.Ready(), c.ready) << c.file;
        EXPECT_EQ(dialog.btnOK->isEnabled(), c.ready) << c.file;
    }
    TfrmImportHomex dialog;
    dialog.edRPT->setText(QString::fromStdString(plain));
    // The plain report names neither a query nor buttons, so both fields are disabled and the set
    // is complete with one file.
    EXPECT_FALSE(dialog.edQRY->isEnabled());
    EXPECT_FALSE(dialog.edHPB->isEnabled());
    // The buttons file is written before the path is set, because changing the text is what
    // triggers the check.
    write("Btn.hpb", "<BUTTONS/>");
    dialog.edRPT->setText(QString::fromStdString(homex));
    // The suggested path is the folder of the report, the location and the extension: Data becomes
    // Data.qry beside homex.rpt.
    EXPECT_EQ(dialog.edQRY->text().toStdString(), (dir / "Data.qry").string());
    EXPECT_EQ(dialog.edHPB->text().toStdString(), (dir / "Btn.hpb").string());
    EXPECT_EQ(dialog.Status(), "Soubor šablony dotazu neexistuje.");
    EXPECT_FALSE(dialog.Ready());
    // The query file comes: a path changed to it completes the set.
    write("Data2.qry", "<QUERY/>");
    dialog.edQRY->setText(QString::fromStdString((dir / "Data2.qry").string()));
    EXPECT_TRUE(dialog.Ready());
    EXPECT_EQ(dialog.Status(), "Vybrané soubory jsou kompletní");
    // The order is fixed: report, query, buttons. The query is the path the user entered, not the
    // suggested one.
    EXPECT_EQ(dialog.Files(), (std::vector<std::string>{homex, (dir / "Data2.qry").string(), (dir / "Btn.hpb").string()}));
    // Emptying the report clears ready and disables nothing else.
    dialog.edRPT->setText("");
    EXPECT_FALSE(dialog.Ready());
    EXPECT_TRUE(dialog.edQRY->isEnabled());
    EXPECT_EQ(dialog.Status(), "Vyberte šablonu sestavy.");
}

}  // namespace
}  // namespace kx
