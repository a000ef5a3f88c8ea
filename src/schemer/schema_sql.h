#pragma once
// Statements of the schema items, built from the attributes of the schema
// description. Names and clauses are checked before they go into a
// statement (EBadSchemaItem), values of existence tests are bound, texts are
// quoted: the description cannot smuggle a second statement in.
#include <cstdint>
#include <string>

namespace kx::schemer {

// Raises EBadSchemaItem unless name is a plain Firebird identifier.
const std::string& CheckIdentifier(const std::string& name, const char* what);
// Column lists ("A, B"), privilege texts ("SELECT, UPDATE"), grant objects
// and grantees ("PROCEDURE X", "PUBLIC"): words, commas, blanks, brackets.
const std::string& CheckClause(const std::string& text, const char* what);

// Quoted SQL text literal: single quotes doubled.
std::string SqlQuote(const std::string& text);

// Existence tests; each takes the name as the parameter NAME.
inline constexpr const char* kGeneratorExistsSql =
    "SELECT cast(1 as smallint) as Exists1 FROM RDB$GENERATORS where RDB$GENERATOR_NAME=:NAME";
inline constexpr const char* kTriggerExistsSql =
    "SELECT cast(1 as smallint) as Exists1 FROM RDB$TRIGGERS where RDB$TRIGGER_NAME=:NAME";
inline constexpr const char* kExceptionExistsSql =
    "SELECT cast(1 as smallint) as Exists1 FROM RDB$EXCEPTIONS where RDB$EXCEPTION_NAME=:NAME";
// Index test also takes TABLE_NAME; CONSTRAINT_NAME is not null when the
// index belongs to a constraint (unique indices are made as constraints);
// the other columns fill a TStoredIndex.
inline constexpr const char* kIndexExistsSql =
    "SELECT cast(1 as smallint) as Exists1, rc.RDB$CONSTRAINT_NAME as CONSTRAINT_NAME, "
    "cast(substring(i.RDB$EXPRESSION_SOURCE from 1 for 2000) as varchar(2000)) as EXPRESSION_SOURCE, "
    "coalesce(i.RDB$INDEX_TYPE, 0) as DESCENDING, coalesce(i.RDB$UNIQUE_FLAG, 0) as IS_UNIQUE, "
    "coalesce(i.RDB$INDEX_INACTIVE, 0) as INACTIVE "
    "FROM RDB$INDICES i left join RDB$RELATION_CONSTRAINTS rc on rc.RDB$INDEX_NAME = i.RDB$INDEX_NAME "
    "where i.RDB$INDEX_NAME=:NAME and i.RDB$RELATION_NAME=:TABLE_NAME";

// Value of a generator element: the integer of `from`, 1 when empty or not a number.
int64_t GeneratorValue(const std::string& from);

std::string CreateGeneratorSql(const std::string& name);
std::string SetGeneratorSql(const std::string& name, int64_t value);
// A row when the generator stands below value (raise-only upgrades).
std::string GeneratorBelowSql(const std::string& name, int64_t value);
std::string DropTriggerSql(const std::string& name);
std::string CreateExceptionSql(const std::string& name, const std::string& message);
std::string AlterExceptionSql(const std::string& name, const std::string& message);
// " WITH GRANT OPTION" for the grantee DBADMIN.
std::string GrantSql(const std::string& object, const std::string& grantee, const std::string& privilege);
std::string CreateRoleSql(const std::string& name);
std::string GrantExecuteToPublicSql(const std::string& procedure);

struct TForeignKeyDef {
    std::string name;
    std::string table;
    std::string columns;
    std::string refTable;
    std::string refColumns;
    std::string updateRule;
    std::string deleteRule;
};
// Fills the defaults: columns from the referenced columns, rules CASCADE,
// the name by ForeignKeyName.
TForeignKeyDef CompleteForeignKey(TForeignKeyDef fk);
std::string ForeignKeySql(const TForeignKeyDef& fk);

struct TIndexDef {
    std::string name;
    std::string table;
    std::string columns;
    bool unique = false;
    bool descending = false;
    // The expression of an index computed by it ("LOWER(NAME)"); such an
    // index has no columns, is never unique and is always named.
    std::string computed;
};
// Fills an empty name of a column index by IndexName.
TIndexDef CompleteIndex(TIndexDef idx);
std::string IndexSql(const TIndexDef& idx);

// An index as the catalogue holds it under a definition's name.
struct TStoredIndex {
    std::string constraint;  // the constraint it belongs to, if any
    std::string expression;  // the source of a computed index as stored ("(lower(name))")
    bool descending = false;
    bool unique = false;
    bool inactive = false;
};
// True when the stored index is the computed index of the definition: same
// expression (letter case and blanks aside), order and kind, and active.
bool SameComputedIndex(const TIndexDef& idx, const TStoredIndex& stored);
std::string DropIndexSql(const std::string& name);
std::string DropConstraintSql(const std::string& table, const std::string& name);

// Statement text of an element: lines trimmed, empty lines dropped.
std::string ElementStatement(const std::string& text);
// Statement text of a procedure or trigger file: the terminator switches of
// isql ("SET TERM ^ ;", "SET TERM ; ^", "END^") are taken out.
std::string FileStatement(const std::string& text);

}  // namespace kx::schemer
