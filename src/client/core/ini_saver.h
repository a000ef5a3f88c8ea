#pragma once
// Saving a per-user INI file that another instance or a virus scanner may
// hold for a moment: a few tries with a pause between them. The caller
// waits until the file is written or the tries are used up.
#include <string>

namespace kx {

class TIniDocument;

// True once the file is written; false when every try failed.
bool SaveIniRetrying(const TIniDocument& doc, const std::string& fileName, int tries = 10, int pauseMs = 100);

}  // namespace kx
