#pragma once
// The names by which the client's own statements read the tables the
// server's commands keep. On 4.x databases the SQL a user's client sends may
// read those tables only through views that show what his rights (and his
// groups') let him read; 3.x databases keep the tables.
#include <string>

namespace kx::kept_sql {

std::string Objects(int generation);      // V_OBJECTS or OBJECTS
std::string ObjectProps(int generation);  // V_OBJECT_PROPS or OBJECT_PROPS
std::string Templates(int generation);    // V_TEMPLATES or TEMPLATES

}  // namespace kx::kept_sql
