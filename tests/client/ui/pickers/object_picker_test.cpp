// The object picker without a server: the parameters of its requests and
// what its empty lists say.
#include <gtest/gtest.h>

#include <QLabel>

#include "client/ui/pickers/object_popup.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

TEST(ObjectPickerRequests, KeyAndSolutionParameters) {
    EXPECT_EQ(ObjectKeySolParams({}, 17), ",SOL_ID=17");
    EXPECT_EQ(ObjectKeySolParams({17, -20}, 17), "\"key=17,-20\",SOL_ID=17");
    TRPL_KEY key{3, 4};
    ClearObjectKey(key);
    EXPECT_TRUE(IsEmptyKey(key));
}

TEST(ObjectPickerEmptyLists, WithoutADatabaseEveryListSaysSo) {
    TfrmObjectPopup2 picker;
    picker.ShowEmptyTexts();
    for (TVirtualStringTree* list : {picker.vstTree, picker.vstSecond, picker.vstList, picker.vstSelTree}) {
        auto* label = list->viewport()->findChild<QLabel*>("lbEmptyList");
        ASSERT_NE(label, nullptr) << list->objectName().toStdString();
        EXPECT_EQ(label->text().toStdString(), LangConst("STR_NODBSELECTED", "Není vybrána databáze"));
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
    // A shown row hides the text.
    TObjectData row;
    row.Name = "Row";
    picker.SelectPlaceKind(4);
    picker.AddSecondRow(-1, row);
    picker.vstSecond->SetVisible(picker.vstSecond->GetFirst(), true);
    picker.ShowEmptyTexts();
    EXPECT_TRUE(picker.vstSecond->viewport()->findChild<QLabel*>("lbEmptyList")->isHidden());
}

}  // namespace
}  // namespace kx
