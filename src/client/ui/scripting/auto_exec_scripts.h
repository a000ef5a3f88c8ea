#pragma once
// The scripts marked "{$AUTOEXEC}" after a desktop has been loaded: a script
// that has run and kept its engine gets only its "_AfterLoadDesktop",
// others run whole. One failing script does not stop the next.
#include <functional>
#include <string>

namespace kx {

class TScriptCache;

void RunAutoExecScripts(TScriptCache& cache, const std::function<void(const std::string& error)>& report);

}  // namespace kx
