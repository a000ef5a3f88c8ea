#pragma once
// Connection lines, the one-line form in which setup programs describe a
// database: ALIAS[:USE]=[USER[/PASSWORD][:ROLE]@][SERVER[/PORT]:]DATABASE
#include <string>

namespace kx::schemer {

struct TConnectionLine {
    std::string alias;
    std::string use;
    std::string user;
    std::string password;
    std::string role;
    std::string server;
    std::string port;
    std::string database;
};

// Builds the line from right to left; true when alias and database are set.
bool ComposeConnectionLine(std::string& line, const TConnectionLine& parts);

// Never fails; false marks a line without alias, server or database.
bool ParseConnectionLine(const std::string& line, TConnectionLine& parts);

// SERVER[/PORT]:DATABASE, the form the rest of the library calls the database.
std::string ComposeDatabaseName(const std::string& server, const std::string& port,
                                const std::string& database);

}  // namespace kx::schemer
