#pragma once
// The merge of a form text that a plug-in returns when it takes a window
// (common/ui/component_merge.h): each "object ... end" block goes into the
// window's component of that name, into the window itself, or becomes a new
// component of the window. A block that fails shows an error box naming the
// plug-in; the next block is still merged.
#include <string>

class QObject;

namespace kx {

class TPlugInCache;
class TPlugInItem;

void MergePlugInFormText(TPlugInItem& item, QObject* window, const std::string& formText);
// Makes the cache merge returned form texts into windows.
void InstallPlugInFormMerger(TPlugInCache& cache);
// What the main window gives the cache: the merge above, the host interface
// text (with the current language) and the connection lines of a client
// window (TCP_Connection=0 for any other window).
void InstallPlugInHostProviders(TPlugInCache& cache);

}  // namespace kx
