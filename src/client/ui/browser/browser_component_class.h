#pragma once
// The web browser as a class of stored forms (TWebBrowser), registered with
// the form factory in place of its placeholder. A browser made from a form
// shows nothing until its form navigates it.

namespace kx {

void RegisterBrowserComponentClass();

}  // namespace kx
