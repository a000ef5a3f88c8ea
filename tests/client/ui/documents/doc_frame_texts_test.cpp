/*
 * Builds a bare document host and checks that its actions carry readable captions and tooltips.
 */
#include <gtest/gtest.h>

#include <QAction>

#include "client/ui/documents/doc_frame.h"

namespace kx {
namespace {

TEST(DocFrame, TheHostsActionsShowCaptionsNotTheirNames) {
    TfrmDocFrame host;
    EXPECT_EQ(host.acPost->text().toStdString(), "Uložit");
    for (QAction* action : {host.acPost, host.acClear, host.acNewWindow, host.acOpenWith, host.acOpen, host.acSaveCopy,
                            host.acPrintPreview, host.acPrint, host.acPrintDirect, host.acCut, host.acCopy, host.acPaste}) {
        // An action whose caption was never set from the language texts could show its own
        // identifier, such as acPost. The comparison is case-sensitive, so a caption that starts
        // with "Ac" still passes.
        EXPECT_FALSE(action->text().startsWith("ac")) << action->objectName().toStdString();
        EXPECT_FALSE(action->toolTip().isEmpty()) << action->objectName().toStdString();
    }
}

}  // namespace
}  // namespace kx
