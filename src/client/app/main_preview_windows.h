#pragma once
// The home page and bookmarks windows of the running client: their classes
// for the desktops and the main window's home page command.

namespace kx {

class TfrmMain;

void InstallPreviewWindows(TfrmMain& main);

}  // namespace kx
