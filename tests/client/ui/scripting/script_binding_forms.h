#pragma once
// Forms of stored component text for the binding tests, and the tree
// fixture: Alpha, Beta, Bet on top; Alpha holds A1, which holds A11.
#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>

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

    std::unique_ptr<QWidget> form_;
    TVirtualStringTree* tree_ = nullptr;
    std::unique_ptr<TGlueEngine> engine_;
};

}  // namespace kx::script_glue_test
