/*
 * Checks the about box in its two roles, as splash and as dialog, and then the data module behind
 * the client's windows: its image lists and the values it remembers between runs. Paths such as
 * FavoritesFolder are set before DataModuleCreate, which fills the shell images from them. The
 * remembered values go through the file named by DesktopFileName, so each test that writes points
 * it into a temporary folder.
 */
#include "client/ui/connections/about_box.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include "client/core/connections/connection_rec.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/data_module_images.h"
#include "common/templates/template_kinds.h"
#include "client/core/session/errors_list_rows.h"
#include "common/files/ini_file.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(AboutBoxTest, TheLogoClosesTheBoxButNotTheSplash) {
    TfrmAbout* splash = ShowAbout(true);
    ASSERT_NE(splash, nullptr);
    splash->UpdateMessage("Spouštění...");
    EXPECT_EQ(splash->findChild<QLabel*>("lbMessage")->text(), "Spouštění...");
    // The build line stays hidden until UpdateCaptions gives it a text; UpdateMessage alone does
    // not show it.
    EXPECT_TRUE(splash->findChild<QLabel*>("lbBuild")->isHidden());
    splash->UpdateCaptions("loading Langs ...");
    EXPECT_FALSE(splash->findChild<QLabel*>("lbBuild")->isHidden());
    // Neither a click on the logo nor Escape may close the splash; it stays until its owner
    // deletes it, as is done below.
    QTest::mouseClick(splash->findChild<QLabel*>("imLogo"), Qt::LeftButton);
    QTest::keyClick(splash, Qt::Key_Escape);
    EXPECT_TRUE(splash->isVisible());
    delete splash;

    // Made directly instead of through ShowAbout, the box is an ordinary dialog, and the same
    // click closes it.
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
    // The tolerance of 2 leaves room for rounding when a width or height is even on one side and
    // odd on the other.
    EXPECT_LE((box.frameGeometry().center() - screenCentre).manhattanLength(), 2);
}

TEST(AboutBoxTest, DataModuleGivesTheShellIconsOfFilesAndFolders) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "Favorites");
    test::WriteFile((dir / "a.txt").string(), "a");
    TfrmDM dm;
    dm.FavoritesFolder = (dir / "Favorites").string();
    // An image put in beforehand shows what Tag records: how many images the list held when the
    // module was created, 1 here and 0 for the untouched large list.
    dm.ilPlaces16.Add(QIcon());
    dm.DataModuleCreate();
    EXPECT_EQ(dm.ilPlaces16.Tag, 1);  // the fixed places images
    EXPECT_EQ(dm.ilPlaces32.Tag, 0);
    EXPECT_EQ(dm.ilShell16.Count(), 2);  // the program's folder and Favorites
    EXPECT_EQ(dm.ProgramFolderImage, 0);
    EXPECT_EQ(dm.FavoritesImage, 1);
    const int file = dm.ShellImageIndex((dir / "a.txt").string());
    // Indexes 0 and 1 are taken by the two folders, so the first new path gets 2. It is added to
    // the small and the large list together, which keeps one index valid for both.
    EXPECT_EQ(file, 2);
    EXPECT_EQ(dm.ShellImageIndex((dir / "a.txt").string()), file);  // once per path
    EXPECT_EQ(dm.ilShell32.Count(), dm.ilShell16.Count());
    EXPECT_FALSE(dm.ilShell16.Image(file).isNull());
    EXPECT_EQ(dm.ilShell16.Size(), QSize(16, 16));
    EXPECT_EQ(dm.ilShell32.Size(), QSize(32, 32));
    EXPECT_EQ(dm.ilHistory.Size(), QSize(14, 14));
    // An index past the end gives a null icon, not an error.
    EXPECT_TRUE(dm.ilShell16.Image(99).isNull());

    TfrmDM without;  // no Favorites folder: both indexes 0
    without.FavoritesFolder = (dir / "none").string();
    without.DataModuleCreate();
    EXPECT_EQ(without.ProgramFolderImage, 0);
    EXPECT_EQ(without.FavoritesImage, 0);

    TfrmDM templates;  // the 121st action image joins the template images last, after the kinds'
    templates.DataModuleCreate();
    // The extra image sits at index kTemplateKindCount, just past the kinds' own images, so their
    // indexes do not shift.
    ASSERT_EQ(templates.ilTemplates16.Count(), kTemplateKindCount + 1);
    EXPECT_EQ(templates.ilTemplates16.Pixmap(kTemplateKindCount).toImage(),
              templates.ilActions.Pixmap(aiTemplate).toImage());
}

// True at the first pixel that is not fully transparent; an image without pixels counts as not
// drawn.
bool Drawn(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0) return true;
    return false;
}

// Every index the windows refer to holds a drawn image of the list's size;
// the indexes with a meaning differ from their neighbours; the disabled set
// is grey.
TEST(AboutBoxTest, DataModuleImagesFillEveryIndexTheWindowsUse) {
    TfrmDM dm;
    struct Case {
        // Held by reference, so that the loop below can recognise the check list by its address.
        const TImageList& list;
        // The count is the least a list must hold; images beyond it are checked as well. The named
        // indexes must all have different pictures, and an empty set skips that comparison.
        int count;
        std::vector<int> named;
    };
    const Case cases[] = {
        {dm.ilActions, 133, {aiObjectsWindow, aiCalendar, aiSystemAccount, aiGroup, aiUser, aiTemplate}},
        {dm.ilActionsGr, 133, {}},
        {dm.ilStates, 50, {siDatabaseRoot, siSecurityRoot, siReminder, siAnyTarget}},
        {dm.ilJournal, 3, {ekMessage, ekWarning, ekError}},
        {dm.ilChecks, kCheckImageCount,
         {ckRadioUncheckedNormal, ckRadioCheckedNormal, ckCheckUncheckedNormal, ckCheckCheckedNormal,
          ckCheckMixedNormal, ckButtonNormal}},
        {dm.ilPropKinds16, 17, {0, 1, 2, 16}},
        // A folder, then one image per template kind.
        {dm.ilTemplates16, kTemplateKindCount, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {dm.ilPropKinds32, 17, {}},
        {dm.ilPropKinds12, 17, {}},
    };
    // DataModuleCreate is not called here: the lists are already filled when the module is
    // constructed.
    for (const Case& c : cases) {
        ASSERT_GE(c.list.Count(), c.count);
        for (int i = 0; i < c.list.Count(); ++i) {
            SCOPED_TRACE(i);
            const QImage image = c.list.Pixmap(i).toImage();
            EXPECT_EQ(image.size(), c.list.Size());
            // The check list's first image is empty on purpose.
            if (&c.list != &dm.ilChecks || i != ckEmpty) EXPECT_TRUE(Drawn(image));
        }
        for (int a : c.named)
            for (int b : c.named)
                if (a != b) EXPECT_NE(c.list.Pixmap(a).toImage(), c.list.Pixmap(b).toImage()) << a << " " << b;
    }
    EXPECT_EQ(dm.ilActions.Count(), dm.ilActionsGr.Count());
    const QImage grey = dm.ilActionsGr.Pixmap(aiUser).toImage();
    EXPECT_NE(grey, dm.ilActions.Pixmap(aiUser).toImage());
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const QColor pixel = grey.pixelColor(x, y);
            // Equal red, green and blue make a grey; only fully opaque pixels are tested.
            if (pixel.alpha() == 255) EXPECT_TRUE(pixel.red() == pixel.green() && pixel.green() == pixel.blue());
        }
}

TEST(AboutBoxTest, DataModuleKeepsTheLastUsedValues) {
    test::TempDir dir;
    TfrmDM dm;
    dm.DesktopFileName = (dir / "desk.dsk").string();
    // Starts as true so that the false below must come from the call, which resets it when nothing
    // is stored.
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
    // A key of zeros is not stored, so reading the section gives back the default "none".
    EXPECT_FALSE(IniReadString(dm.DesktopFileName, "Special.LastUsedClass.srv_DEMO", "RPL_GUID_ID", "none") != "none");
    dm.SetLastUsedClass(rec, TRPL_KEY{5, 42});
    EXPECT_EQ(dm.GetLastUsedClass(rec).ID, 42);
    // The key's first number is the database and its second the ID, so 5 and 42 must not come back
    // swapped.
    EXPECT_EQ(dm.GetLastUsedClass(rec).DbID, 5);
    rec.Server = std::string(60, 's');
    rec.Alias = std::string(60, 'a');  // both cut to 50 by the record
    // The prefix "Special.LastUsedClass." has 22 characters; with two names of 50 and the
    // underscore between them that makes 123. Uncut names of 60 would give 143.
    EXPECT_EQ(LastUsedClassSection(rec).size(), 123u);
}

}  // namespace
}  // namespace kx
