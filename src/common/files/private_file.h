#pragma once
// Files that hold stored passwords (ProductSrv.ini, conn_srv.xml) are for
// their owner only: the stored form is a scramble, not encryption.
#include <string>

namespace kx {

// Drops the group and other permissions of an existing file (mode 0600 for
// a plain settings file) before it is rewritten, so the new content is never
// readable by others, not even for a moment. Nothing for a missing file;
// false when the mode cannot be changed.
bool RestrictToOwner(const std::string& fileName);

}  // namespace kx
