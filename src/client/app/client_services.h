#pragma once
// What the program gives its main window: the stored-form classes of the
// client, the plug-in cache with its host services and update checks, and
// the loading of the common plug-ins and scripts, and the crossroad.
namespace kx {

class TfrmMain;
class TPlugInCache;

void InstallClientServices(TfrmMain& main, TPlugInCache& plugIns);

}  // namespace kx
