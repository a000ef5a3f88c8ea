/*
 * Builds table names from the database generation alone: from 4 upwards the name gets the prefix
 * V_, below that it stays bare.
 */
#include "client/core/schema/kept_tables_sql.h"

namespace kx::kept_sql {

namespace {

std::string KeptName(int generation, const char* table) {
    return generation >= 4 ? std::string("V_") + table : std::string(table);
}

}  // namespace

std::string Objects(int generation) { return KeptName(generation, "OBJECTS"); }
std::string ObjectProps(int generation) { return KeptName(generation, "OBJECT_PROPS"); }
std::string Templates(int generation) { return KeptName(generation, "TEMPLATES"); }

}  // namespace kx::kept_sql
