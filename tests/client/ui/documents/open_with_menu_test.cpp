/*
 * Checks which applications the "open with" menu offers for a file extension, how their command
 * lines are cleaned and started, and how menus are copied. The fixture points the XDG variables at
 * folders in a temporary directory, where the tests write desktop entries, MIME globs and
 * association lists. Items() then fills a menu from them and flattens it into plain values. The
 * command and menu copying tests at the end need none of these folders.
 */
#include "client/ui/documents/open_with_menu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QSignalSpy>
#include <cstdlib>

#include "client/ui/documents/xdg_applications.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// XDG folders of a test of their own, put back afterwards.
class OpenWithMenu : public ::testing::Test {
protected:
    // The old values must be saved before the first setenv. The flag beside each value tells an
    // unset variable from one set to an empty string, which TearDown has to restore differently.
    void SetUp() override {
        for (const char* name : kNames) {
            const char* old = std::getenv(name);
            saved_.emplace_back(old ? old : "", old != nullptr);
        }
        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (dir_ / "sysdata").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (dir_ / "sysconfig").c_str(), 1);
        // Each globs2 line holds weight, MIME type and file pattern; this is how an extension gets
        // its type in these tests.
        test::WriteFile(dir_ / "sysdata" / "mime" / "globs2",
                  "# types of the test\n50:application/pdf:*.pdf\n50:text/plain:*.txt\n50:image/png:*.png\n");
    }
    // saved_ was filled in the order of kNames, so one index serves both.
    void TearDown() override {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i].second) setenv(kNames[i], saved_[i].first.c_str(), 1);
            else unsetenv(kNames[i]);
        }
    }
    // The folder chooses the precedence: "data" is the user's own XDG folder, "sysdata" the
    // system-wide one.
    void Desktop(const std::string& folder, const std::string& id, const std::string& body) {
        test::WriteFile(dir_ / folder / "applications" / id, "[Desktop Entry]\nType=Application\n" + body);
    }

    static constexpr const char* kNames[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
    test::TempDir dir_;
    std::vector<std::pair<std::string, bool>> saved_;
};

struct Item {
    std::string text, hint;
    bool isDefault;
};

// The menu is local, so texts, hints and the default mark are copied out before it goes.
std::vector<Item> Items(std::string_view ext) {
    QMenu menu;
    FillOpenWithMenu(ext, menu);
    std::vector<Item> items;
    for (QAction* a : menu.actions())
        items.push_back({a->text().toStdString(), a->toolTip().toStdString(), menu.defaultAction() == a});
    return items;
}

// Editor declares only text/plain and reaches PDF through the added association. It becomes the
// default because missing.desktop, listed before it, has no file. The entry that runs this very
// test program is left out, which leaves two items of three candidates.
TEST_F(OpenWithMenu, OffersTheApplicationsOfTheExtensionsType) {
    Desktop("sysdata", "viewer.desktop",
            "Name=Viewer\nExec=/usr/bin/viewer --page 1 \"%f\"\nMimeType=application/pdf;\n");
    Desktop("data", "editor.desktop", "Name=Editor\nExec=editor %U\nMimeType=text/plain;\n");
    Desktop("data", "self.desktop",
            "Name=Ourselves\nExec=\"" + QCoreApplication::applicationFilePath().toStdString() +
                "\" %f\nMimeType=application/pdf;\n");
    test::WriteFile(dir_ / "config" / "mimeapps.list",
              "[Default Applications]\napplication/pdf=missing.desktop;editor.desktop\n"
              "[Added Associations]\napplication/pdf=editor.desktop;\n"
              "[Removed Associations]\ntext/plain=editor.desktop\n");

    const auto pdf = Items(".pdf");
    ASSERT_EQ(pdf.size(), 2u);
    EXPECT_EQ(pdf[0].text, "Editor");
    EXPECT_EQ(pdf[0].hint, "editor");
    EXPECT_TRUE(pdf[0].isDefault);
    EXPECT_EQ(pdf[1].text, "Viewer");
    // The quoted "%f" disappears together with its quotes, while the fixed arguments stay.
    EXPECT_EQ(pdf[1].hint, "/usr/bin/viewer --page 1");
    EXPECT_FALSE(pdf[1].isDefault);
    // The extension works with or without its leading dot.
    EXPECT_EQ(Items("pdf").size(), 2u);

    EXPECT_TRUE(Items("txt").empty());  // removed in the user's list
    EXPECT_TRUE(Items("").empty());
    EXPECT_TRUE(Items("zzqxunknown").empty());
}

// Two entries share the id b.desktop; the one in the user's folder hides the system one, so Bee
// and Ant remain. With no default configured, the first item takes that role.
TEST_F(OpenWithMenu, FirstAssociationOpensWithoutADefault) {
    Desktop("data", "b.desktop", "Name=Bee\nExec=bee %F\nMimeType=image/png;\n");
    Desktop("sysdata", "a.desktop", "Name=Ant\nExec=ant\nMimeType=image/png;\n");
    Desktop("sysdata", "b.desktop", "Name=Hidden by the user's own\nExec=other\nMimeType=image/png;\n");
    const auto png = Items("png");
    ASSERT_EQ(png.size(), 2u);
    EXPECT_EQ(png[0].text, "Bee");
    EXPECT_TRUE(png[0].isDefault);
    EXPECT_EQ(png[1].text, "Ant");
}

TEST_F(OpenWithMenu, ProgramsAndScriptsAreNeverHandedOn) {
    // Replaces the globs from SetUp, so that scripts and desktop files have a known type and
    // Runner claims it. Their empty menus therefore come from a refusal and not from a missing
    // association.
    test::WriteFile(dir_ / "sysdata" / "mime" / "globs2",
                    "50:application/x-shellscript:*.sh\n50:application/x-desktop:*.desktop\n50:text/plain:*.txt\n");
    Desktop("data", "runner.desktop",
            "Name=Runner\nExec=/bin/touch\nMimeType=application/x-shellscript;application/x-desktop;text/plain;\n");
    EXPECT_TRUE(Items("sh").empty());
    EXPECT_TRUE(Items(".desktop").empty());
    ASSERT_EQ(Items("txt").size(), 1u);

    QMenu menu;
    FillOpenWithMenu("txt", menu);
    QAction& runner = *menu.actions().front();
    EXPECT_EQ(OpenWithCommand(runner), "/bin/touch");
    // A script under a harmless name is not started; a text file is.
    test::WriteFile(dir_ / "script.txt", "#!/bin/sh\n");
    // The content decides here: the name ends in .txt, but the file begins with a "#!" line.
    EXPECT_FALSE(StartOpenWith(runner, (dir_ / "script.txt").string()));
    EXPECT_TRUE(StartOpenWith(runner, (dir_ / "letter.txt").string()));
}

// A quoted field code goes with its quotes, quotes around a path with spaces stay, "%%" turns into
// a single "%", and surplus spaces collapse, so "  a  %F  b " becomes "a b".
TEST(OpenWithCommand, StripsFieldCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"gimp-2.10 %U", "gimp-2.10"},
        {"\"/opt/My App/run\" \"%f\" --dde", "\"/opt/My App/run\" --dde"},
        {"sh -c 'x' %i %c %k", "sh -c 'x'"},
        {"printf 100%%", "printf 100%"},
        {"  a  %F  b ", "a b"},
    };
    for (const auto& [exec, command] : cases) EXPECT_EQ(StripExecFieldCodes(exec), command) << exec;
}

TEST(CopyMenuItems, CopiesTheTreeAndItsHandlers) {
    QObject owner;
    QMenu source("Source");
    QAction* bold = source.addAction("Bold");
    bold->setCheckable(true);
    bold->setChecked(true);
    bold->setShortcut(QKeySequence("Ctrl+B"));
    source.addSeparator();
    QMenu* sub = source.addMenu("More");
    QAction* hidden = sub->addAction("Hidden");
    hidden->setVisible(false);
    hidden->setEnabled(false);

    QMenu dest;
    dest.addAction("old");
    // With false as the last argument the old content of dest is dropped and the source's title
    // taken over: "old" is gone and three entries remain, namely Bold, the separator and More.
    CopyMenuItems(&owner, source, dest, false);
    EXPECT_EQ(dest.title(), "Source");
    const auto copies = dest.actions();
    ASSERT_EQ(copies.size(), 3);
    EXPECT_EQ(copies[0]->text(), "Bold");
    EXPECT_TRUE(copies[0]->isChecked());
    EXPECT_EQ(copies[0]->shortcut(), QKeySequence("Ctrl+B"));
    EXPECT_EQ(copies[0]->parent(), &owner);
    EXPECT_TRUE(copies[1]->isSeparator());
    ASSERT_NE(copies[2]->menu(), nullptr);
    EXPECT_EQ(copies[2]->text(), "More");
    ASSERT_EQ(copies[2]->menu()->actions().size(), 1);
    EXPECT_FALSE(copies[2]->menu()->actions()[0]->isVisible());
    EXPECT_FALSE(copies[2]->menu()->actions()[0]->isEnabled());

    // The spy watches the source action while the copy is triggered, so the count proves that the
    // copy passes its trigger on, and does so once.
    QSignalSpy fired(bold, &QAction::triggered);
    copies[0]->trigger();
    EXPECT_EQ(fired.count(), 1);

    QMenu kept("Kept");
    // With true the target keeps its own title but still receives the three entries.
    CopyMenuItems(&owner, source, kept, true);
    EXPECT_EQ(kept.title(), "Kept");
    EXPECT_EQ(kept.actions().size(), 3);
}

}  // namespace
}  // namespace kx
