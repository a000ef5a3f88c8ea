// The palette over the real design surface on the design host.
#include <gtest/gtest.h>

#include <QAction>

#include "client/ui/client_component_classes.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "client/ui/designer/ufd_palette_bar.h"
#include "common/ui/designer/design_fixture.h"

namespace kx {
namespace {

using namespace design_test;

// Drives the palette and the designer together: a triggered button sets the class to insert, a
// drag on the design surface creates the control, and the palette then returns to the arrow.
// Controls are counted through the root's stored children before and after a drag.
size_t ControlCount(QWidget* root) { return StoredChildren(root).size(); }

TEST(FormDesignerPaletteBar, AClassButtonInsertsOneControlAndTheArrowComesBack) {
    RegisterClientComponentClasses();
    TDesigned d(kPlainForm, new TfrmUFDFormD);
    TDesignPaletteBar palette;
    palette.Bind(*d.Designer);
    ASSERT_TRUE(palette.tbPointer->isChecked());
    EXPECT_EQ(palette.InsertClassName(), "");
    const size_t before = ControlCount(d.Root.get());
    Drag(d.Root.get(), {13, 200}, {90, 230});
    EXPECT_EQ(ControlCount(d.Root.get()), before);  // the arrow only selects

    struct TCase {
        const char* Button;
        std::string ClassName;
    };
    // The drags start at y 13, 53, 93 and 133 and are 20 high, so a new control does not cover the
    // start of the next drag.
    int y = 13;
    // Button names and class names are not derived from each other: tbTStringGrid inserts a
    // TAdvStringGrid.
    for (const TCase& c : {TCase{"tbTEdit", "TEdit"}, TCase{"tbTStringGrid", "TAdvStringGrid"},
                           TCase{"tbVirtualStringTree", "TVirtualStringTree"}, TCase{"tbCheckListBox", "TCheckListBox"}}) {
        QAction* button = palette.Button(c.Button);
        ASSERT_NE(button, nullptr) << c.Button;
        button->trigger();
        EXPECT_EQ(palette.InsertClassName(), c.ClassName);
        const size_t count = ControlCount(d.Root.get());
        Drag(d.Root.get(), {13, y}, {60, y + 20});
        ASSERT_EQ(ControlCount(d.Root.get()), count + 1) << c.Button;
        // The new control is expected as the last stored child, so its class is read from the end
        // of the list.
        EXPECT_EQ(StoredClassName(StoredChildren(d.Root.get()).back()), c.ClassName);
        EXPECT_TRUE(palette.tbPointer->isChecked()) << c.Button;
        y += 40;
    }
    // Back on the arrow a press inserts nothing.
    const size_t count = ControlCount(d.Root.get());
    // The same drag as at the start, now after four insertions, shows that the last class is not
    // inserted again.
    Drag(d.Root.get(), {13, 200}, {90, 230});
    EXPECT_EQ(ControlCount(d.Root.get()), count);
}

}  // namespace
}  // namespace kx
