#pragma once
// Names the installer makes up for foreign keys and indices that the schema
// description leaves unnamed.
#include <string>

namespace kx::schemer {

// First letters of the parts of a name split at "_" ("OBJECT_TREE" -> "OT").
std::string Initials(const std::string& name);

// "FK_<table>_<referenced>", or "FK_<initials>_<initials>" when the long
// form exceeds 31 characters.
std::string ForeignKeyName(const std::string& table, const std::string& refTable);

// "IDX_<table or its initials>_<column part>": a column holding "_ID"
// contributes its first letter, one holding "_FLAG" its name without
// "_FLAG", any other its whole name; OBJECT_TREE(OBJECT_ID, PARENT_ID) gives
// "IDX_OT_O_P".
std::string IndexName(const std::string& table, const std::string& columns);

// Longest identifier Firebird 3 accepts.
inline constexpr size_t kMaxIdentifier = 31;

}  // namespace kx::schemer
