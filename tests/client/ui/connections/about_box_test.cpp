#include "client/ui/connections/about_box.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "client/core/connection_rec.h"
#include "client/ui/connections/client_data_module.h"
#include "common/files/ini_file.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(AboutBoxTest, TheLogoClosesTheBoxButNotTheSplash) {
    TfrmAbout* splash = ShowAbout(true);
    ASSERT_NE(splash, nullptr);
    splash->UpdateMessage("Spouštění...");
    EXPECT_EQ(splash->findChild<QLabel*>("lbMessage")->text(), "Spouštění...");
    EXPECT_TRUE(splash->findChild<QLabel*>("lbBuild")->isHidden());
    splash->UpdateCaptions("loading Langs ...");
    EXPECT_FALSE(splash->findChild<QLabel*>("lbBuild")->isHidden());
    QTest::mouseClick(splash->findChild<QLabel*>("imLogo"), Qt::LeftButton);
    QTest::keyClick(splash, Qt::Key_Escape);
    EXPECT_TRUE(splash->isVisible());
    delete splash;

    TfrmAbout box;
    box.show();
    QTest::mouseClick(box.findChild<QLabel*>("imLogo"), Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.windowTitle(), "O aplikaci");
}

TEST(AboutBoxTest, TheLogoPictureSizesTheBoxWhichIsCentred) {
    TfrmAbout box;
    box.show();
    auto* logo = box.findChild<QLabel*>("imLogo");
    ASSERT_FALSE(logo->pixmap().isNull());
    EXPECT_EQ(box.width(), logo->pixmap().width());
    EXPECT_GT(box.height(), logo->pixmap().height());  // the lines below the logo
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((box.frameGeometry().center() - screenCentre).manhattanLength(), 2);
}

TEST(AboutBoxTest, DataModuleGivesTheShellIconsOfFilesAndFolders) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "Favorites");
    test::WriteFile((dir / "a.txt").string(), "a");
    TfrmDM dm;
    dm.FavoritesFolder = (dir / "Favorites").string();
    dm.ilPlaces16.Add(QIcon());
    dm.DataModuleCreate();
    EXPECT_EQ(dm.ilPlaces16.Tag, 1);  // the fixed places images
    EXPECT_EQ(dm.ilPlaces32.Tag, 0);
    EXPECT_EQ(dm.ilShell16.Count(), 2);  // the program's folder and Favorites
    EXPECT_EQ(dm.ProgramFolderImage, 0);
    EXPECT_EQ(dm.FavoritesImage, 1);
    const int file = dm.ShellImageIndex((dir / "a.txt").string());
    EXPECT_EQ(file, 2);
    EXPECT_EQ(dm.ShellImageIndex((dir / "a.txt").string()), file);  // once per path
    EXPECT_EQ(dm.ilShell32.Count(), dm.ilShell16.Count());
    EXPECT_FALSE(dm.ilShell16.Image(file).isNull());
    EXPECT_EQ(dm.ilShell16.Size(), QSize(16, 16));
    EXPECT_EQ(dm.ilShell32.Size(), QSize(32, 32));
    EXPECT_EQ(dm.ilHistory.Size(), QSize(14, 14));
    EXPECT_TRUE(dm.ilShell16.Image(99).isNull());

    TfrmDM without;  // no Favorites folder: both indexes 0
    without.FavoritesFolder = (dir / "none").string();
    without.DataModuleCreate();
    EXPECT_EQ(without.ProgramFolderImage, 0);
    EXPECT_EQ(without.FavoritesImage, 0);

    TfrmDM templates;  // the 121st action image joins the template images
    for (int i = 0; i <= 120; ++i) templates.ilActions.Add(QIcon());
    templates.DataModuleCreate();
    EXPECT_EQ(templates.ilTemplates16.Count(), 1);
}

TEST(AboutBoxTest, DataModuleKeepsTheLastUsedValues) {
    test::TempDir dir;
    TfrmDM dm;
    dm.DesktopFileName = (dir / "desk.dsk").string();
    bool sysInfo = true;
    EXPECT_EQ(dm.GetLastUsedFormStyle(sysInfo), 0);
    EXPECT_FALSE(sysInfo);
    dm.SetLastUsedFormStyle(-1, true);  // nothing for a style below 0
    EXPECT_FALSE(std::filesystem::exists(dm.DesktopFileName));
    dm.SetLastUsedFormStyle(3, true);
    EXPECT_EQ(dm.GetLastUsedFormStyle(sysInfo), 3);
    EXPECT_TRUE(sysInfo);

    TConnectionRec rec;
    rec.Server = "srv";
    rec.Alias = "DEMO";
    dm.SetLastUsedClass(rec, TRPL_KEY{0, 0});
    EXPECT_FALSE(IniReadString(dm.DesktopFileName, "Special.LastUsedClass.srv_DEMO", "RPL_GUID_ID", "none") != "none");
    dm.SetLastUsedClass(rec, TRPL_KEY{5, 42});
    EXPECT_EQ(dm.GetLastUsedClass(rec).ID, 42);
    EXPECT_EQ(dm.GetLastUsedClass(rec).DbID, 5);
    rec.Server = std::string(60, 's');
    rec.Alias = std::string(60, 'a');  // both cut to 50 by the record
    EXPECT_EQ(LastUsedClassSection(rec).size(), 123u);
}

}  // namespace
}  // namespace kx
