/*
 * Lets the form factory build a TKxWebBrowser wherever a stored form names the class TWebBrowser.
 */
#include "client/ui/browser/browser_component_class.h"

#include "client/ui/browser/kx_web_browser.h"
#include "common/ui/components/component_registry.h"

namespace kx {

void RegisterBrowserComponentClass() {
    RegisterFormComponentClass("TWebBrowser", [] { return static_cast<QObject*>(new TKxWebBrowser); });
}

}  // namespace kx
