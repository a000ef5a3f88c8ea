#pragma once
// Files that hold stored passwords (ProductSrv.ini, conn_srv.xml, the
// client's connection list) are never for everyone: the stored form is a
// scramble, not encryption.
#include <string>

namespace kx {

// Drops the group and other permissions of an existing file (mode 0600 for
// a plain settings file) before it is rewritten, so the new content is never
// readable by others, not even for a moment. Nothing for a missing file;
// false when the mode cannot be changed. For a user's own files.
bool RestrictToOwner(const std::string& fileName);

// Drops only the others' permissions of an existing file: its owner, group
// and their permissions stay as the administrator set them (the server's
// files are root's to write and the service's group's to read). Nothing for
// a missing file; false when the mode cannot be changed.
bool RestrictToOwnerAndGroup(const std::string& fileName);

}  // namespace kx
