#pragma once
// The merge of a form text that a plug-in returns when it takes a window:
// each "object ... end" block goes into the window's component of that name,
// into the window itself, or becomes a new component of the window. A block
// that fails shows an error box naming the plug-in; the next block is still
// merged.
#include <string>

class QObject;

namespace kx {

class TPlugInCache;
class TPlugInItem;

void MergePlugInFormPiece(TPlugInItem& item, QObject* window, const std::string& piece);
// Makes the cache merge returned form texts into windows.
void InstallPlugInFormMerger(TPlugInCache& cache);

}  // namespace kx
