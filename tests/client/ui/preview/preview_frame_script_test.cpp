// A user form's script drives the preview frame it holds: the count and
// names of the previews, the shown location and the list and tool bar.
#include <gtest/gtest.h>

#include <QWidget>

#include "client/ui/preview/preview_frame.h"
#include "client/ui/scripting/script_glue_test_engine.h"
#include "common/ui/components/component_factory.h"

namespace kx {
namespace {

using script_glue_test::TGlueEngine;

TEST(ScriptHostGlueForms, APreviewFrameShowsItsLocationsAndPanels) {
    RegisterPreviewFrame();
    QWidget form;
    LoadComponentText(&form, "object frmD: TForm\n  object pf: TfrmPreviewFrame\n  end\nend\n");
    auto* frame = form.findChild<TfrmPreviewFrame*>("pf");
    ASSERT_NE(frame, nullptr);
    TGlueEngine engine(&form);
    struct TCase {
        std::string text, output;
    } cases[] = {
        {"Writeln(IntToStr(pf.LocationsCount) + '[' + pf.Locations[0] + '][' + pf.Location + ']');", "0[][]\n"},
        {"pf.ToolBarVisible := False; if not pf.ToolBarVisible then Writeln('no bar');", "no bar\n"},
        {"pf.LocationListVisible := False; if not pf.LocationListVisible then Writeln('no list');", "no list\n"},
        {"pf.LocationListVisible := True; if pf.LocationListVisible then Writeln('list');", "list\n"},
        {"pf.LocationsCount := 2;", "compile: "},
    };
    for (const TCase& c : cases) EXPECT_EQ(engine.Run(c.text).substr(0, c.output.size()), c.output) << c.text;
    EXPECT_FALSE(frame->GetToolBarVisible());
    EXPECT_TRUE(frame->GetLocationListVisible());
    // Another control taken for a frame is refused.
    QWidget other;
    LoadComponentText(&other, "object frmE: TForm\n  object pf: TEdit\n  end\nend\n");
    TGlueEngine wrong(&other);
    EXPECT_EQ(wrong.Run("var P: TfrmPreviewFrame;\r\nP := TfrmPreviewFrame(pf); Writeln(P.Location);"),
              "error: Neplatný objekt: není to TfrmPreviewFrame.");
}

}  // namespace
}  // namespace kx
