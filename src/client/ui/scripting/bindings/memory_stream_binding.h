#pragma once
// The memory stream of scripts (TStream, TMemoryStream): bytes with a
// position, which the tree saves its nodes into and loads them from.
#include <string>

#include "common/script/script_binding.h"

namespace kx {

struct TScriptMemoryStream {
    std::string Bytes;
    size_t Position = 0;
};

void DeclareMemoryStreams(TScriptBinding& unit);
// Writes bytes at the stream's position (over what stands there) and moves past them.
void StreamWrite(TScriptMemoryStream& s, const std::string& bytes);
// The stream of argument arg; fails the script for anything else.
TScriptMemoryStream& ScriptStream(TScriptCall& c, size_t arg);

}  // namespace kx
