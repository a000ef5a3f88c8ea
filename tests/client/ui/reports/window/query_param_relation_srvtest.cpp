// A RELATION parameter of the query form against the real KxSrv4: its
// button and Alt+Down open the relation picker over the server's relations,
// the picker starts at the current key, and the chosen relation reaches the
// query as the two integers of its key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "client/ui/pickers/rel_popup.h"
#include "client/ui/reports/query_params_form.h"
#include "client/ui/solution_session.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::WaitUntil;

class ReportParamsRelation : public ::testing::Test, protected test::TSolutionSession {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start("INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 1);\n"
                                      "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-2, 'Owner', 0);\n"));
        storage.Location = "Prodej";
    }
    // Picks the relation named name once the picker lists the server's rows;
    // started is the key the picker was opened at.
    void PickOnModal(const std::string& name) {
        test::OnModal([this, name](QWidget* modal) {
            auto* popup = qobject_cast<TfrmRelPopup*>(modal);
            ASSERT_NE(popup, nullptr);
            ASSERT_TRUE(WaitUntil([&] { return popup->Outstanding == 0 && popup->vstList->GetFirst(); }));
            started = popup->InitialKey;
            for (PVirtualNode n = popup->vstList->GetFirst(); n; n = popup->vstList->GetNextSibling(n))
                if (popup->NodeData(n)->Name == name) popup->vstList->SetFocusedNode(n);
            popup->Choose();
        });
    }
    std::string File() const { return (dir.path() / "desk.dsk").string(); }

    test::TempDir dir;
    TTemplateStorage storage;
    TRPL_KEY started;
};

TEST_F(ReportParamsRelation, TheChosenRelationIsShownAndPostedAsTwoIntegers) {
    TQueryParam param;
    param.Name = "R";
    param.Type = qptString;
    param.Special = "RELATION";
    TQueryParamList list{param};
    const std::string colleague = Value("select RELATION_ID as V from RELATIONS where NAME='Colleague'");
    const std::string owner = Value("select RELATION_ID as V from RELATIONS where NAME='Owner'");
    {
        TfrmKxdQryPrm form(&rec, list, storage, {}, File());
        form.show();
        auto* edit = form.Inputs[0]->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        PickOnModal("Owner");
        form.Inputs[0]->findChild<QToolButton*>()->click();
        EXPECT_EQ(edit->text().toStdString(), "Owner");
        EXPECT_TRUE(started.IsEmpty());
        // Alt+Down opens it again, at the relation chosen before.
        form.activateWindow();
        edit->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return edit->hasFocus(); }));
        PickOnModal("Colleague");
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        EXPECT_EQ(edit->text().toStdString(), "Colleague");
        EXPECT_EQ(std::to_string(started.ID), owner);
        ASSERT_TRUE(form.TakeValues());
    }
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Name, "R_DB");
    EXPECT_EQ(list[1].Name, "R_ID");
    EXPECT_EQ(list[1].Value, colleague);
}

}  // namespace
}  // namespace kx
