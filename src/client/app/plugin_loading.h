#pragma once
// The client's plug-in libraries of a folder into the plug-in cache, as the
// main window loads them at start.
#include <string>
#include <string_view>
#include <vector>

namespace kx {

class TPlugInCache;

// The path ends in the (lower-case) extension, in any case.
bool HasExtension(const std::string& path, std::string_view extension);
// The cache is emptied and takes every ".so" of the files. A library that
// merely fails to load stays marked in the cache with its text and adds no
// error; only an abort of the loading does, one line per text.
void LoadPlugIns(TPlugInCache& cache, const std::vector<std::string>& files, std::vector<std::string>& errors);

}  // namespace kx
