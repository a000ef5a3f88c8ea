/*
 * Loads a form from its stored text, checks that the TWebBrowser in it becomes a TKxWebBrowser
 * with an empty address, and saves the form again to see that ControlData is still written.
 */
#include "client/ui/browser/browser_component_class.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "client/ui/browser/kx_web_browser.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/model/component_model.h"

namespace kx {
namespace {

TEST(ComponentWidgetsBrowserClass, StoredBrowserIsTheBrowserAndNavigatesNowhere) {
    // Done before loading, so that the class name in the text can be resolved.
    RegisterBrowserComponentClass();
    QWidget root;
    const TComponentNotes notes = LoadComponentText(&root, R"(object frmX: TForm
  ClientWidth = 300
  ClientHeight = 200
  object wbPage: TWebBrowser
    Left = 0
    Top = 0
    Width = 300
    Height = 200
    Align = alClient
    TabOrder = 0
    ControlData = {4C00000000}
  end
end
)");
    auto* browser = qobject_cast<TKxWebBrowser*>(FindComponent(&root, "wbPage"));
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->url().isEmpty());
    EXPECT_NE(std::string::npos, SaveComponentText(&root).find("ControlData = {"));
}

}  // namespace
}  // namespace kx
