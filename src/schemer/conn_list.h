#pragma once
// The server's database list conn_srv.xml as connection lines: reading its
// localhost databases, and writing a list of lines back into it.
#include <string>

namespace kx::schemer {

// The DATABASE entries of CONNECTION[@server="localhost"] as lines, each
// ended by CR LF; false when the file cannot be read or has no root.
bool GetConnList(const std::string& fileName, std::string& lines);

// Adds or updates one DATABASE per line (by alias), removes the others and
// writes the whole file or nothing (a temporary file renamed over it, for
// its owner only, passwords scrambled). A file that cannot be read starts
// afresh; false when there is no localhost CONNECTION or writing failed.
bool UpdateConnList(const std::string& fileName, const std::string& lines);

}  // namespace kx::schemer
