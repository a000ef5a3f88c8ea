// The shared file dialogs of the data module: filters, default extension,
// overwrite prompt and the folder where the next use starts.
#include "client/ui/connections/file_dialog.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>

#include <set>

#include "client/ui/connections/client_data_module.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(AboutBoxTest, DialogFiltersComeFromDescriptionAndPatternPairs) {
    struct Case {
        std::string filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"Seznam spojení (*.xml)|*.xml|Vše|*.*", {"Seznam spojení (*.xml)", "Vše (*.*)"}},
        {"Obrázky|*.ico;*.bmp;*.gif", {"Obrázky (*.ico *.bmp *.gif)"}},
        {"|*.log", {"*.log"}},
        {"", {}},
        {"Bez vzoru", {}},  // a description without patterns is no filter
    };
    for (const Case& c : cases) EXPECT_EQ(DialogNameFilters(c.filter), c.expected) << c.filter;
}

TEST(AboutBoxTest, DataModuleSaveDialogAddsItsExtensionAndStartsWhereTheLastChoiceWas) {
    test::TempDir dir;
    TfrmDM dm;
    TFileDialog& dialog = dm.SSD;
    dialog.Title = "Uložit";
    dialog.Filter = "XML|*.xml|Vše|*.*";
    dialog.InitialDir = dir.path().string();
    dialog.FileName = "conns";
    test::OnModal([&](QWidget* modal) {
        auto* fd = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->windowTitle(), "Uložit");
        EXPECT_EQ(fd->nameFilters(), QStringList({"XML (*.xml)", "Vše (*.*)"}));
        EXPECT_EQ(fd->directory().absolutePath().toStdString(), dir.path().string());
        static_cast<QDialog*>(fd)->accept();  // as the dialog's own button does
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, (dir / "conns.xml").string());
    EXPECT_EQ(dialog.LastFolder(), dir.path().string());

    // Without a folder of its own the next use starts in the last one;
    // cancelling keeps the file name.
    dialog.InitialDir = (dir / "missing").string();
    test::OnModal([&](QWidget* modal) {
        EXPECT_EQ(qobject_cast<QFileDialog*>(modal)->directory().absolutePath().toStdString(), dir.path().string());
        modal->close();
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, (dir / "conns.xml").string());
}

// With several files allowed for one use, every chosen file comes back and
// the first is the file name.
TEST(AboutBoxTest, DataModuleOpenDialogGivesSeveralFiles) {
    test::TempDir dir;
    test::WriteFile((dir / "a.txt").string(), "a");
    test::WriteFile((dir / "b.txt").string(), "b");
    TfrmDM dm;
    dm.OSD.MultiSelect = true;
    dm.OSD.InitialDir = dir.path().string();
    test::OnModal([](QWidget* modal) {
        auto* fd = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->fileMode(), QFileDialog::ExistingFiles);
        fd->selectFile("\"a.txt\" \"b.txt\"");
        static_cast<QDialog*>(fd)->accept();
    });
    ASSERT_TRUE(dm.OSD.Execute());
    ASSERT_EQ(dm.OSD.Files.size(), 2u);
    EXPECT_EQ(dm.OSD.FileName, dm.OSD.Files.front());
    EXPECT_EQ(std::set<std::string>(dm.OSD.Files.begin(), dm.OSD.Files.end()),
              (std::set<std::string>{(dir / "a.txt").string(), (dir / "b.txt").string()}));
}

TEST(AboutBoxTest, DataModuleSaveDialogAsksBeforeOverwriting) {
    test::TempDir dir;
    test::WriteFile((dir / "kept.xml").string(), "old");
    TfrmDM dm;
    dm.SSD.InitialDir = dir.path().string();
    dm.SSD.FileName = "kept.xml";
    bool asked = false;
    test::OnModal([&](QWidget* modal) {
        auto* fd = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(fd, nullptr);
        test::OnModal([&](QWidget* box) {
            asked = qobject_cast<QMessageBox*>(box) != nullptr;
            box->close();  // not overwritten: the dialog stays
            test::OnModal([](QWidget* again) { again->close(); });
        });
        static_cast<QDialog*>(fd)->accept();  // as the dialog's own button does
    });
    EXPECT_FALSE(dm.SSD.Execute());
    EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace kx
