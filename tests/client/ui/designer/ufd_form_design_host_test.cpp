// The design host offscreen: the type codes of the control classes, the
// classes a designed form may hold, handlers bound to the host's empty
// methods, and the focus an activation gives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "client/ui/client_component_classes.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "client/ui/designer/ufd_type_codes.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_registry.h"
#include "common/ui/model/component_model.h"

namespace kx {
namespace {

class FormDesignerHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterClientComponentClasses(); }
};

TEST_F(FormDesignerHost, TypeCodesNameExactlyTheirClasses) {
    struct TCase {
        std::string ClassName;
        int Code;
    };
    for (const TCase& c : {TCase{"TLabel", 1}, TCase{"TEdit", 2}, TCase{"TfrmDocFrame", 20}, TCase{"TTabSheet", 24},
                           TCase{"TVirtualStringTree", 28}, TCase{"TSelectObjectEdit", 32},
                           TCase{"TCheckListBox", 34}, TCase{"tlabel", 1}, TCase{"TToolBar", -1},
                           TCase{"TForm", -1}, TCase{"", -1}}) {
        EXPECT_EQ(TypeCodeOfControlClass(c.ClassName), c.Code) << c.ClassName;
        EXPECT_EQ(TypeCodeOfControlClass(FindFormComponentClass(c.ClassName)), c.ClassName.empty() ? -1 : c.Code)
            << c.ClassName;
    }
    // 33 is the tree's second code: it gives the tree, the tree gives 28.
    ASSERT_NE(ControlClassOfTypeCode(33), nullptr);
    EXPECT_EQ(ControlClassOfTypeCode(33), ControlClassOfTypeCode(28));
    EXPECT_EQ(TypeCodeOfControlClass(ControlClassOfTypeCode(33)), 28);
    for (int code : {0, -1, 35, 1000}) EXPECT_EQ(ControlClassOfTypeCode(code), nullptr) << code;
    // Every other code names its own registered class.
    for (int code = 1; code <= 34; ++code) {
        const TComponentClass* cls = ControlClassOfTypeCode(code);
        ASSERT_NE(cls, nullptr) << code;
        if (code != 33) {
            EXPECT_EQ(TypeCodeOfControlClass(cls), code) << cls->Name;
        }
    }
    // A class of its own made from the edit's widget is no edit.
    RegisterFormComponentClass("TMaskEditOfTest", [] { return static_cast<QObject*>(new QLineEdit); });
    EXPECT_EQ(TypeCodeOfControlClass(FindFormComponentClass("TMaskEditOfTest")), -1);
}

TEST_F(FormDesignerHost, EveryClassADesignedFormMayHoldIsRegistered) {
    const std::vector<std::string>& names = DesignHostClassNames();
    ASSERT_EQ(names.size(), 42u);
    EXPECT_EQ(names.front(), "TPanel");
    EXPECT_EQ(names[39], "TSelectObjectEdit");
    EXPECT_EQ(names.back(), "TCheckListBox");
    for (const std::string& name : names) EXPECT_NE(FindFormComponentClass(name), nullptr) << name;
    // The object select edit is the real one, not a stand-in.
    EXPECT_FALSE(FindFormComponentClass("TSelectObjectEdit")->Placeholder);
}

// A button per handler name a stored form may give.
std::string FormOfHandlers(const std::vector<std::string>& handlers) {
    std::string text = "object frmTest: TfrmUFDForm\n  ClientWidth = 400\n  ClientHeight = 300\n";
    for (size_t i = 0; i < handlers.size(); ++i)
        text += "  object btn" + handlers[i] + ": TButton\n    Left = 8\n    Top = " + std::to_string(8 + 24 * i) +
                "\n    Width = 200\n    Height = 22\n    Caption = '" + handlers[i] + "'\n    TabOrder = " +
                std::to_string(i) + "\n    OnClick = " + handlers[i] + "\n  end\n";
    return text + "end\n";
}

TEST_F(FormDesignerHost, AStoredFormsHandlersBindToTheHostAndDoNothing) {
    const std::vector<std::string> handlers = {
        "RecalcComponents",     "PostChanges", "CloseWindow",   "SelectAnIcon",
        "SelectAFileReference", "ShellExecAFileReference",     "PostChangesDontClose",
        "PostChangesAndResetFields", "ResetFields", "ScriptFunction", "PlugInFunction", "DirectScript"};
    TfrmUFDFormD host;
    const TComponentNotes notes = LoadComponentText(&host, FormOfHandlers(handlers));
    EXPECT_TRUE(notes.empty()) << notes.front();
    host.show();
    const std::string saved = SaveComponentText(&host);
    for (const std::string& handler : handlers) {
        auto* button = qobject_cast<QPushButton*>(FindComponent(&host, "btn" + handler));
        ASSERT_NE(button, nullptr) << handler;
        EXPECT_EQ(BoundHandler(button, "OnClick"), handler);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Nothing ran: the host is open and the form as loaded.
    EXPECT_TRUE(host.isVisible());
    EXPECT_EQ(SaveComponentText(&host), saved);
    // A handler no runtime window offers stays unassigned.
    TfrmUFDFormD other;
    LoadComponentText(&other, FormOfHandlers({"DeleteEverything"}));
    EXPECT_EQ(BoundHandler(FindComponent(&other, "btnDeleteEverything"), "OnClick"), "");
}

TEST_F(FormDesignerHost, AClickOnTheHostGivesItTheFocus) {
    QWidget area;
    area.resize(300, 200);
    auto* before = new QLineEdit(&area);
    auto* host = new TfrmUFDFormD(&area);
    host->setGeometry(0, 40, 300, 160);
    area.show();
    QApplication::setActiveWindow(&area);
    before->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    ASSERT_FALSE(host->hasFocus());
    QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_TRUE(host->hasFocus());
    // A disabled host takes none.
    before->setFocus();
    host->setEnabled(false);
    QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_FALSE(host->hasFocus());
}

}  // namespace
}  // namespace kx
