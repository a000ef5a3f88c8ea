#include "common/records/db_version_sql.h"

namespace kx {
namespace {

const char* const kDbVersionTemplate[] = {
    "ALTER PROCEDURE DBVERSION",
    "RETURNS (",
    "    DBVERSION Varchar(31),",
    "    DBTYPE Varchar(31),",
    "    DBPLATFORM Varchar(31) )",
    "AS",
    "begin",
    "  dbversion='$DBVERSION$';",
    "  dbtype='$DBTYPE$';",
    "  dbplatform='$DBPLATFORM$';",
    "  suspend;",
    "end",
};

std::string DoubledQuotes(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out;
}

}  // namespace

std::string DbVersionProcedureSql(const std::vector<std::pair<std::string, std::string>>& values) {
    std::string sql;
    for (const char* line : kDbVersionTemplate) {
        std::string text = line;
        for (const char* name : {"DBVERSION", "DBTYPE", "DBPLATFORM"}) {
            const std::string key = std::string("$") + name + "$";
            const size_t pos = text.find(key);
            if (pos == std::string::npos) continue;
            std::string value;
            for (const auto& [n, v] : values)
                if (n == name) value = DoubledQuotes(v);
            text.replace(pos, key.size(), value);
        }
        sql += text + "\n";
    }
    return sql;
}

}  // namespace kx
