// Document windows through the main window's desktop: opened on a value they
// are numbered by the desktop manager, and a desktop that lists one restores
// an (empty) document window that closes cleanly.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <set>

#include "client/ui/framework/desktop_manager.h"
#include "client/ui/documents/doc_form.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/main_form_boxes.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Opens document windows in two ways, by a direct call with a bound value and by loading a desktop
// file, and checks that both end up as children of the main window. DocForms picks them out of all
// child windows, and CloseAndWait ends each one and waits until it is really deleted. The tests
// close their forms that way before the fixture takes the main window down.
class MainFormDocForm : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        main = std::make_unique<TfrmMain>();
        test::RecordMainFormBoxes(*main, boxes);
    }

    std::vector<TfrmDocForm*> DocForms() const {
        std::vector<TfrmDocForm*> forms;
        for (TQVC_Form* form : main->ChildForms())
            if (auto* doc = qobject_cast<TfrmDocForm*>(form)) forms.push_back(doc);
        return forms;
    }

    static void CloseAndWait(QPointer<TfrmDocForm> form) {
        // The form may be deleted only after close returns, so events are run until the QPointer
        // turns null. A plain pointer could not tell that the form is gone.
        form->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.isNull(); }));
    }

    test::TestFolderRoots roots;
    std::unique_ptr<TfrmMain> main;
    std::vector<std::string> boxes;
};

TEST_F(MainFormDocForm, OpenedValuesAreNumberedDesktopWindows) {
    TObjPropData data;
    data.Kind = 7;
    data.Name = "Foto";
    data.OwnerKey = {1, 2};
    TfrmDocFrame::TBinding binding;
    binding.PropData = &data;
    QPointer<TfrmDocForm> first = OpenDocumentForm(nullptr, binding, {});
    QPointer<TfrmDocForm> second = OpenDocumentForm(nullptr, binding, {});
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // No owner was passed, yet the form belongs to the main window and is still a top-level window
    // of its own.
    EXPECT_EQ(first->parent(), main.get());
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->ClassName(), "TfrmDocForm");
    EXPECT_EQ(DocForms().size(), 2u);
    TDesktopManager& desktop = *main->DesktopManager();
    // Sets are compared, so the forms must hold numbers 1 and 2 but either may have either. A
    // number without a form would put a null into the set and fail.
    const std::set<QWidget*> numbered{desktop.FindDesktopForm("TfrmDocForm", 1),
                                      desktop.FindDesktopForm("TfrmDocForm", 2)};
    EXPECT_EQ(numbered, (std::set<QWidget*>{first.data(), second.data()}));
    ASSERT_NE(first->Host(), nullptr);
    EXPECT_EQ(first->Host()->Kind(), 7);
    EXPECT_TRUE(boxes.empty());
    CloseAndWait(first);
    CloseAndWait(second);
}

TEST_F(MainFormDocForm, ADesktopRestoresAnEmptyDocumentWindow) {
    const std::string file = ClientFolders().DesktopsFolder + "Docs.dsk";
    // The key is the class name and the window's number, the same pair that FindDesktopForm takes.
    test::WriteFile(file, "[Kartex4.VisibleForms]\r\nTfrmDocForm.1=1\r\n");
    main->DesktopManager()->SetFileName(file);
    main->DesktopManager()->Load();  // the first load opens only the main windows
    main->DesktopManager()->Load();
    EXPECT_TRUE(boxes.empty());
    const std::vector<TfrmDocForm*> forms = DocForms();
    ASSERT_EQ(forms.size(), 1u);
    QPointer<TfrmDocForm> form = forms[0];
    // The file names only the window and no value, so there is neither a host nor a connection,
    // unlike a form opened with a binding.
    EXPECT_EQ(form->Host(), nullptr);
    EXPECT_EQ(form->GetConnection(), nullptr);
    CloseAndWait(form);
}

}  // namespace
}  // namespace kx
