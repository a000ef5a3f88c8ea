#pragma once
// A 4.x database as an older structure leaves it: without the constraint
// table of valid children (the procedures that use it lose their bodies
// first, so that the table can go).
#include <fstream>
#include <sstream>
#include <string>

#include "support/fb_test_db.h"
#include "support/schema_db.h"

namespace kx::test {

// False (with the reason in error) when a procedure header is not found.
inline bool DropValidChildrenTable(const std::string& database, std::string& error) {
    std::string script;
    for (const char* name : {"OBJECT_TREE_CHECK", "MAKE_COPY_CLASS"}) {
        std::ifstream in(SchemaFolder(SchemaGeneration::V4) + "procedures/" + name + ".SQLH");
        std::stringstream text;
        text << in.rdbuf();
        std::string header = text.str();
        const size_t create = header.find("CREATE PROCEDURE");
        if (create == std::string::npos) {
            error = std::string("no procedure header of ") + name;
            return false;
        }
        header.replace(create, 6, "ALTER");
        script += header + "\n";
    }
    script += "COMMIT;\nDROP TABLE CLASS_CN_CHILDREN;\nCOMMIT;\n";
    FbTestDb(FbTestDb::ExistingFile{}, database).Run(script);
    return true;
}

}  // namespace kx::test
