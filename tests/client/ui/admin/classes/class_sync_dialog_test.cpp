// The class synchronisation dialog offscreen: the parameter texts of every
// choice, the entries it offers, and what each answer shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "client/core/net/prc_response.h"
#include "client/ui/admin/classes/class_sync_dialog.h"
#include "common/files/folders.h"
#include "common/logging/errors.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// The tests follow a choice from the dialog to the command text and the answer back to the user.
// Prepare turns the given class and object into radio entries, Choice reads entry and boxes into a
// record, and ClassSyncParams writes that record as parameters. An entry is only a position, so
// its meaning depends on which keys are given. The dialogs get no connection, and answers are
// passed in by direct calls.
TEST(ClassSyncTest, ParameterTextsAsTable) {
    TClassSyncChoice given;
    given.ClassKey = TRPL_KEY{5, 7};
    given.SolId = 17;
    TClassSyncChoice second = given;
    second.Entry = 1;
    // A switch that is off is left out of the text altogether; it is not written as 0.
    TClassSyncChoice none = given;
    none.Children = none.Data = none.Recycle = false;
    // Without a class key, entry 0 already means all classes, hence ckey=all.
    TClassSyncChoice all;
    all.SolId = 3;
    all.DataIco = all.Delete = true;
    // With an object but no class, the entries are all classes at 0 and the object at 1.
    TClassSyncChoice object;
    object.ObjectKey = TRPL_KEY{0, -5};
    object.Entry = 1;
    // With both keys, the class is entry 0, all classes 1 and the object 2, so the text carries
    // okey and no ckey.
    TClassSyncChoice both = given;
    both.ObjectKey = TRPL_KEY{0, 9};
    both.Entry = 2;
    // A key contains a comma, which also separates parameters, so the whole "ckey=5,7" is put in
    // quotes, while ckey=all needs none.
    const std::pair<TClassSyncChoice, const char*> cases[] = {
        {given, R"(children=1,data=1,recycle=1,"ckey=5,7",SOL_ID=17)"},
        {second, "children=1,data=1,recycle=1,ckey=all,SOL_ID=17"},
        {none, R"("ckey=5,7",SOL_ID=17)"},
        {all, "children=1,data=1,data_ico=1,delete=1,recycle=1,ckey=all,SOL_ID=3"},
        {object, R"(children=1,data=1,recycle=1,"okey=0,-5",SOL_ID=0)"},
        {both, R"(children=1,data=1,recycle=1,"okey=0,9",SOL_ID=17)"},
    };
    for (const auto& [choice, expected] : cases) EXPECT_EQ(ClassSyncParams(choice), expected) << expected;
    TClassSyncChoice bad;
    bad.Entry = 1;  // no class and no object: only the first entry exists
    EXPECT_THROW(ClassSyncParams(bad), EKxError);
    // A class alone gives entries 0 and 1, so 3 is out of range.
    bad.Entry = 3;
    bad.ClassKey = TRPL_KEY{1, 1};
    EXPECT_THROW(ClassSyncParams(bad), EKxError);
}

// A given object is preselected wherever it stands, at 2 after a class or at 1 without one;
// otherwise the first entry is.
struct EntriesCase {
    bool withClass, withObject;
    std::vector<std::string> texts;
    int selected;
};

TEST(ClassSyncTest, EntriesFollowTheGivenRecords) {
    test::QtApp();
    const TRPL_KEY classKey{5, 7}, objectKey{0, 42};
    const EntriesCase cases[] = {
        {false, false, {"všechny typy řešení"}, 0},
        {true, false, {"typ objektu Osoba, [5/7]", "všechny typy řešení"}, 0},
        {true, true, {"typ objektu Osoba, [5/7]", "všechny typy řešení", "objekt Eva [42]"}, 2},
        {false, true, {"všechny typy řešení", "objekt Eva [42]"}, 1},
    };
    for (const EntriesCase& c : cases) {
        TfrmClassSync dialog;
        // The null key alone decides that an entry is missing: both names are passed in every row,
        // and must not show up without their key.
        dialog.Prepare(nullptr, c.withClass ? &classKey : nullptr, "Osoba", c.withObject ? &objectKey : nullptr,
                       "Eva");
        // Stops the test on a wrong count, before the loop could index past the last entry.
        ASSERT_EQ(dialog.EntryCount(), static_cast<int>(c.texts.size()));
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(dialog.rgTypeItems[i]->text().toStdString(), c.texts[i]);
        EXPECT_TRUE(dialog.rgTypeItems[c.selected]->isChecked());
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Doplnění definic");
    }
}

TEST(ClassSyncTest, UncheckedBoxesLeaveOnlyTheKeyAndSolution) {
    test::QtApp();
    const TRPL_KEY classKey{5, 7};
    TfrmClassSync dialog;
    dialog.Prepare(nullptr, &classKey, "Osoba", nullptr, {});
    dialog.SetSolId(17);
    EXPECT_EQ(ClassSyncParams(dialog.Choice()), R"(children=1,data=1,recycle=1,"ckey=5,7",SOL_ID=17)");
    // Checking one radio button unchecks the other, so the key changes to all while the boxes keep
    // their state.
    dialog.rgTypeItems[1]->setChecked(true);
    EXPECT_EQ(ClassSyncParams(dialog.Choice()), "children=1,data=1,recycle=1,ckey=all,SOL_ID=17");
    for (QCheckBox* box : {dialog.chChildren, dialog.chData, dialog.chRecycle}) box->setChecked(false);
    dialog.rgTypeItems[0]->setChecked(true);
    EXPECT_EQ(ClassSyncParams(dialog.Choice()), R"("ckey=5,7",SOL_ID=17)");
}

// The texts of the message box that the answer brings up; it is closed.
std::string ShownTexts(QWidget* modal) {
    std::string texts;
    // The bar after each label keeps a search from matching across two texts.
    for (QLabel* label : modal->findChildren<QLabel*>()) texts += label->text().toStdString() + "|";
    for (QPushButton* button : modal->findChildren<QPushButton*>())
        if (button->isVisible()) {
            // The texts are collected before the click that closes the box, and one click is
            // enough.
            button->click();
            break;
        }
    return texts;
}

// The flag stream picks ProcessStream or ProcessCommand, and modalResult is 1 where the dialog
// must end with mrOk.
struct AnswerCase {
    bool stream;
    const char* name;
    const char* body;
    const char* shown;
    int modalResult;
};

TEST(ClassSyncTest, AnswersShowTheirTextAndCloseTheDialog) {
    test::QtApp();
    // Closing saves the dialog's place in the user's desktop file: a folder of this test's own.
    test::TestFolderRoots roots;
    // Runs after the test's own roots are in place and before a dialog can save its position.
    InitClientFolders();
    const AnswerCase cases[] = {
        {false, "DefsSynchronized", "", "Dokončeno, žádné změny", 0},
        {false, "DefsSynchronizeFailed", "no rights", "Doplnění definic selhalo.", 0},
        {true, "DefsSynchronized", "class 5,7: 2 links added\r\nobject -5: icon", "Provedeno", 1},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new TfrmClassSync;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->Prepare(nullptr, nullptr, {}, nullptr, {});
        dialog->show();
        std::string shown;
        // Registered before the answer is processed, so that it is ready when the message box
        // opens.
        test::OnModal([&](QWidget* modal) { shown = ShownTexts(modal); });
        TPrcResponse r;
        if (c.stream) {
            r.StreamName = c.name;
            r.Stream = c.body;
            dialog->ProcessStream(r);
        } else {
            r.Event = c.name;
            r.Params = c.body;
            dialog->ProcessCommand(r);
        }
        const QPointer<TfrmClassSync> alive(dialog);
        bool ok = false;
        ASSERT_TRUE(test::WaitUntil([&] {
            // The result is copied while the dialog exists, because closing it also deletes it.
            if (alive) ok = dialog->ModalResult() == mrOk;
            return !alive || !dialog->isVisible();
        }));
        EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
        // A failure must show the server's reason next to the dialog's own sentence.
        if (*c.body && !c.stream) EXPECT_NE(shown.find(c.body), std::string::npos) << shown;
        EXPECT_EQ(ok, c.modalResult == 1);
        // The guarded pointer is null once the dialog has deleted itself, and deleting null does
        // nothing.
        delete alive.data();
    }
}

}  // namespace
}  // namespace kx
