#pragma once
// Forms of stored component text for the binding tests, shown as a person
// sees them, and the tree fixture: Alpha, Beta, Bet on top; Alpha holds A1,
// which holds A11.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "client/ui/client_component_classes.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "script_glue_test_engine.h"

namespace kx::script_glue_test {

inline std::unique_ptr<QWidget> Form(const std::string& text) {
    RegisterClientComponentClasses();
    auto form = std::make_unique<QWidget>();
    LoadComponentText(form.get(), text);
    return form;
}

// A stored form holding one control of a stored class, the control and an
// engine of the form.
template <class W>
struct TOneControlForm {
    TOneControlForm(const std::string& storedClass, const std::string& name)
        : Form(script_glue_test::Form("object frmC: TForm\n  object " + name + ": " + storedClass + "\n  end\nend\n")),
          Control(Form->findChild<W*>(QString::fromStdString(name))),
          Engine(std::make_unique<TGlueEngine>(Form.get())) {}
    std::unique_ptr<QWidget> Form;
    W* Control;
    std::unique_ptr<TGlueEngine> Engine;
};

// Shows the form with the control filling size, as a person sees it.
inline void ShowForm(QWidget& form, QWidget& control, QSize size) {
    form.resize(size);
    control.setGeometry(QRect(QPoint(0, 0), size));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
}

class ScriptTreeBindings : public ::testing::Test {
protected:
    void SetUp() override {
        form_ = Form("object frmT: TForm\n  object vst: TVirtualStringTree\n  end\nend\n");
        tree_ = form_->findChild<TVirtualStringTree*>("vst");
        ASSERT_NE(tree_, nullptr);
        engine_ = std::make_unique<TGlueEngine>(form_.get());
    }
    void TearDown() override { engine_.reset(); }

    // Alpha, Beta, Bet on top; Alpha holds A1, which holds A11.
    std::string Run(const std::string& body, const std::string& vars = {}) {
        return engine_->Run("var A, B, C, A1, A11, N: PVirtualNode;\r\n" + vars +
                            "function T(X: PVirtualNode): string;\r\nbegin\r\n"
                            "  if X = 0 then Result := '0' else Result := vst.Text[X, 0];\r\nend;\r\nbegin\r\n"
                            "vst.Clear; A := vst.AddChild(0, 0); vst.Text[A, 0] := 'Alpha'; B := vst.AddChild(0, 0);\r\n"
                            "vst.Text[B, 0] := 'Beta'; C := vst.AddChild(0, 0); vst.Text[C, 0] := 'Bet';\r\n"
                            "A1 := vst.AddChild(A, 0); vst.Text[A1, 0] := 'A1'; A11 := vst.AddChild(A1, 0);\r\n"
                            "vst.Text[A11, 0] := 'A11';\r\n" +
                            body + "\r\nend.");
    }

    struct TTreeCase {
        std::string body, output;
    };
    // Each body, run after before (with the variables vars), writes output or
    // an error that begins with it.
    void ExpectOutputs(const std::vector<TTreeCase>& cases, const std::string& before = {}, const std::string& vars = {}) {
        for (const TTreeCase& c : cases) {
            const std::string out = Run(before + c.body, vars);
            EXPECT_EQ(out.rfind(c.output, 0), 0u) << c.body << "\n" << out;
        }
    }

    std::unique_ptr<QWidget> form_;
    TVirtualStringTree* tree_ = nullptr;
    std::unique_ptr<TGlueEngine> engine_;
};

}  // namespace kx::script_glue_test
