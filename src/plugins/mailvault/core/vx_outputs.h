#pragma once
// What the window does with the output records of libVX.so: their status
// read as text, and the blocks the library allocated for them (lists and
// byte contents, taken from the plug-in's allocator) given back once the
// window has taken what it keeps. The texts stay the library's.
#include <string>

#include "vx/vx_types.h"

namespace mailvault {

std::string VXText(const char16_t* text);
// The status code is "0000".
bool StatusOk(const TVXStatus& status);
bool StatusOk(const TVXDbStatus& status);

void ReleaseOutputFiles(TVXFile*& files, uint16_t& count);
void ReleaseOutput(TVXListOfMessOutput& out);
void ReleaseOutput(TVXMessDownOutput& out);
void ReleaseOutput(TVXDeliveryMessageOutput& out);
void ReleaseOutput(TVXSignedMessDownOutput& out);
void ReleaseOutput(TVXMultipleMessageCreateOutput& out);
void ReleaseOutput(TVXFindDBOutput& out);

}  // namespace mailvault
