/*
 * Loads one form text twice, before and after the client classes are registered, and checks that
 * placeholders give way to the real widgets. The order matters: registration lasts for the rest of
 * the process, so the placeholder half must come first.
 */
#include "client/ui/client_component_classes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/doc_image.h"
#include "client/ui/pickers/object_select_edit.h"
#include "common/files/component_text.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/model/component_model.h"
#include "common/ui/components/component_placeholders.h"

namespace kx {
namespace {

const char* kForm = R"(object frmDoc: TfrmUFDForm
  ClientWidth = 400
  ClientHeight = 300
  object fraDoc: TfrmDocFrame
    Left = 8
    Top = 8
    Width = 200
    Height = 150
    TabOrder = 0
  end
  object fraImage: TfrmDocImage
    Left = 210
    Top = 8
    Width = 180
    Height = 150
    Anchors = [akTop, akRight]
    TabOrder = 1
  end
  object soeCustomer: TSelectObjectEdit
    Left = 8
    Top = 170
    Width = 200
    Height = 21
    TabOrder = 2
  end
end
)";

TEST(ComponentWidgetsClientClasses, DocumentFramesReplaceTheirPlaceholders) {
    {
        // The inner scope ends this window before registration, so nothing of it is carried into
        // the second load.
        QWidget root;
        LoadComponentText(&root, kForm);
        EXPECT_TRUE(qobject_cast<TComponentPlaceholder*>(FindComponent(&root, "fraDoc")));
        EXPECT_TRUE(qobject_cast<TComponentPlaceholder*>(FindComponent(&root, "soeCustomer")));
    }
    RegisterClientComponentClasses();
    QWidget root;
    const TComponentNotes notes = LoadComponentText(&root, kForm);
    auto* frame = qobject_cast<TfrmDocFrame*>(FindComponent(&root, "fraDoc"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(QRect(8, 8, 200, 150), frame->geometry());
    auto* image = qobject_cast<TfrmDocImage*>(FindComponent(&root, "fraImage"));
    ASSERT_TRUE(image);
    EXPECT_EQ("TfrmDocImage", StoredClassName(image));
    EXPECT_TRUE(qobject_cast<TSelectObjectEdit*>(FindComponent(&root, "soeCustomer")));
    // The source text is parsed and written again before comparing, so only content counts, not
    // layout.
    EXPECT_EQ(WriteComponentText(ParseComponentText(kForm)), SaveComponentText(&root));
    root.show();
    root.resize(500, 300);
    QApplication::processEvents();
    // Anchored to the right but not the left, the image moves with the edge: the window grows from
    // 400 to 500, so 210 becomes 310 and the width stays 180.
    EXPECT_EQ(QRect(310, 8, 180, 150), image->geometry());
}

}  // namespace
}  // namespace kx
