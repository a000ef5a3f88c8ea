#pragma once
// Texts the provider reads: connect strings and SQL statements.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kx::fb {

// "name=value;name=value;..." with the names lower-cased. A ";" ends a value;
// ";;" stands for a ";" inside one, so no value (a user's password or role)
// can add a parameter of its own. A name given twice raises FbError.
std::map<std::string, std::string> ParseConnectString(std::string_view text);

// Replaces the named parameters ":NAME" of a statement by "?" and returns
// their names in order (upper-cased unless quoted; a "?" of the text is named
// after its position, "1", "2", ...). Literals, quoted names and comments are
// left alone. Statements that may carry a PSQL body (CREATE, ALTER, RECREATE,
// EXECUTE BLOCK) keep their ":" references: those name local variables.
std::string PreprocessParams(std::string_view sql, std::vector<std::string>& names);

// True for a statement that changes definitions (CREATE, ALTER, DROP, GRANT, ...).
bool ChangesDefinitions(std::string_view sql);
// True for SET ROLE: the engine reports it as a definition statement, though
// it changes only the attachment's current role.
bool SetsRole(std::string_view sql);

// The statement without a trailing ";" and blanks (DSQL takes no terminator).
std::string_view StripTerminator(std::string_view sql);

// A quoted SQL literal: 'text' with single quotes doubled.
std::string QuoteLiteral(std::string_view text);

// True for a plain identifier (letters, digits, "_", "$"; not starting with a digit).
bool IsPlainIdentifier(std::string_view name);

}  // namespace kx::fb
