// The template tree frame and picker without a server: what the load dialog
// offers, the actions without a connection, and where the picker goes.
#include <gtest/gtest.h>

#include <QAction>

#include "client/ui/framework/popup_bounds.h"
#include "client/ui/templates/template_tree_frame.h"

namespace kx {
namespace {

// Builds the frame with a null connection and checks what it offers in that state, then tests the
// popup's placement as plain rectangle arithmetic. The load filter depends only on the kinds in
// the settings: reports alone also admit *.qry and *.gph, while reports with filters list just
// their own two patterns.
TEST(TemplateTreeFrame, OnlyReportsWidenTheLoadFilterToQueriesAndGraphs) {
    TTemplTreeSettings settings;
    settings.Kinds = TemplateKindBit(tkReport);
    TfrmTemplTree reports(nullptr, settings, nullptr);
    EXPECT_NE(reports.LoadFileFilter().find("(*.rpt;*.qry;*.gph)|*.rpt;*.qry;*.gph|"), std::string::npos)
        << reports.LoadFileFilter();
    settings.Kinds = TemplateKindBit(tkReport) | TemplateKindBit(tkFilter);
    TfrmTemplTree mixed(nullptr, settings, nullptr);
    EXPECT_NE(mixed.LoadFileFilter().find("(*.rpt;*.flt)|"), std::string::npos) << mixed.LoadFileFilter();
}

TEST(TemplateTreeFrame, WithoutAConnectionNothingApplies) {
    TTemplTreeSettings settings;
    settings.Kinds = TemplateKindBit(tkReport);
    TfrmTemplTree frame(nullptr, settings, nullptr);
    // With both handlers set, a missing handler cannot be the reason why adding and executing are
    // disabled.
    frame.OnAddTemplate = [](TfrmTemplTree&, TTemplateStorage&, TTemplateHeader&) {};
    frame.OnExecute = [](TfrmTemplTree&, const TTemplateStorage&) {};
    frame.UpdateActions();
    for (QAction* action : {frame.acRefreshTemplates, frame.acLoadFromFile, frame.acAddTemplate, frame.acExecute,
                            frame.acDelTemplate})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    frame.RefreshTemplates();  // only clears
    EXPECT_FALSE(frame.HeadersLoaded);
}

TEST(TemplateTreePopup, PlacedAtAPointCentredOrTakenAndKeptInTheWorkArea) {
    const QRect work(0, 0, 1000, 800);
    const QSize own(300, 400);
    // This rectangle and the default QRect() in the next check both have zero width and height, so
    // only the position tells them apart: a point is used as the top left corner, while the
    // default centres the popup at (1000 - 300) / 2 = 350 and (800 - 400) / 2 = 200.
    EXPECT_EQ(PlacePopupRect(QRect(QPoint(100, 50), QSize(0, 0)), own, work), QRect(100, 50, 300, 400));
    EXPECT_EQ(PlacePopupRect(QRect(), own, work), QRect(350, 200, 300, 400));
    EXPECT_EQ(PlacePopupRect(QRect(10, 20, 200, 100), own, work), QRect(10, 20, 200, 100));
    // Past the bottom by 150: moved up by as much.
    EXPECT_EQ(PlacePopupRect(QRect(10, 700, 200, 250), own, work), QRect(10, 550, 200, 250));
}

}  // namespace
}  // namespace kx
