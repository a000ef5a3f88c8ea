// The designer window's new form of a class: the style is asked, the
// generated form opens in a design buffer frame, new and modified; a
// cancelled style gives no frame.
#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/client_component_classes.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/generation/ufd_buffer_for_class.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

// Drives BufferFrameForClass with a class description held as XML text, so no server is needed.
// SetUp puts the two template files and the component classes in place, since generation works
// from them. Each test then arms a click for the modal style dialog, calls the function and looks
// at the returned frame or at the null pointer.
class FormDesignerBufferForClass : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(roots.root() / "Forms");
        for (const char* name : {"NEW_SIMPLE_FORM.dfm", "NEW_ELEGANT_FORM.dfm"})
            std::filesystem::copy_file(std::filesystem::path(KX_SOURCE_DIR) / "data/Forms" / name,
                                       roots.root() / "Forms" / name);
        InitClientFolders();
        RegisterClientComponentClasses();
        // The desktop file name is shared through frmDM(), so it is pointed into the test's own
        // folders here and cleared again in TearDown.
        frmDM().DesktopFileName = (roots.user() / "user.dsk").string();
    }
    void TearDown() override { frmDM().DesktopFileName.clear(); }
    test::TestFolderRoots roots;
    QWidget page;
    const std::string description = "<DATASET><CLASS><R><SOL_ID>1</SOL_ID><CLASS_ID>7</CLASS_ID><NAME>Faktura</NAME></R></CLASS></DATASET>";
};

TEST_F(FormDesignerBufferForClass, TheGeneratedFormOpensModifiedInAFrame) {
    // Armed before the call, because the dialog blocks inside BufferFrameForClass until something
    // answers it.
    test::ClickOnModal("sbOK");
    TfrmBuffer* frame = BufferFrameForClass(nullptr, &page, description);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->IsModified());
    EXPECT_EQ(frame->Buffer()->Header().Record().Name, "Faktura");
    EXPECT_EQ(frame->Buffer()->Header().GetSpecialKind(), "OBJFORM");
    // The key joins SOL_ID 1 and CLASS_ID 7 of the description.
    EXPECT_EQ(frame->Buffer()->GetClassKey(), (TRPL_KEY{1, 7}));
    EXPECT_GE(frame->Buffer()->MappingCount(), 2);
    delete frame;
}

TEST_F(FormDesignerBufferForClass, ACancelledStyleOrNoDescriptionGivesNoFrame) {
    test::ClickOnModal("sbCancel");
    EXPECT_EQ(BufferFrameForClass(nullptr, &page, description), nullptr);
    EXPECT_EQ(BufferFrameForClass(nullptr, &page, "not xml"), nullptr);
}

}  // namespace
}  // namespace kx
