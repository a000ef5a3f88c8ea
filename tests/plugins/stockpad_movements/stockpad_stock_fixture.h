#pragma once
// A database with the operative store's fixture package (solution 384, as
// the loading tests install it) and the objects of the sample saves (two
// suppliers, two stores, two materials with their figures, a folder and a
// generator), whose ids replace the sample ids of the JSON files. The
// package's own objects have negative ids; what the tests and the scripts
// make gets positive ones.
#include <map>
#include <regex>
#include <string>

#include "server/runtime/commands/records_server_fixture.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace kx::stockpad::test {

class StockServer : public kx::test::RecordsServer {
protected:
    void BeforeStart() override {
        std::string output;
        ASSERT_EQ(kx::test::RunSchemer({"--log", server.Root().string(), "--solution",
                                        std::string(KX_SOURCE_DIR) + "/tests/fixtures/stockpad", database},
                                       &output),
                  0)
            << output;
        kx::test::SweepDatabase(database);
    }

    void SetUp() override {
        kx::test::RecordsServer::SetUp();
        if (HasFatalFailure()) return;

        ids["400"] = Make("0", -1000, "Doklady");
        ids["501"] = Make("0", -10, "Dodavatel A");
        ids["502"] = Make("0", -10, "Dodavatel B");
        ids["601"] = Make("0", -6, "Sklad 1");
        ids["602"] = Make("0", -6, "Sklad 2");
        ids["701"] = Make(ids["601"], -106, "Šroub M6");
        ids["702"] = Make(ids["601"], -106, "Podložka");
        SetFigures(ids["701"], "10", "3");
        SetFigures(ids["702"], "4", "2.5");
        generator = Make("0", -208, "Příjmy");
        Sql("UPDATE OBJECT_PROPS SET DATA='P', DATA_TO='/2', EXTENSION='7' WHERE OBJECT_ID=" + generator +
            " AND PROPERTY_ID=-86");
        ids["9001"] = Value("select oprop_id from object_props where object_id=" + generator + " and property_id=-86");
    }

    std::string Make(const std::string& parent, int classId, const std::string& name) {
        return Value("select object_id from make_new_object(384, " + parent + ", 384, " + std::to_string(classId) +
                     ", '" + name + "', null)");
    }
    void SetFigures(const std::string& object, const std::string& quantity, const std::string& price) {
        Sql("UPDATE OBJECT_PROPS SET DATA='" + quantity + "' WHERE OBJECT_ID=" + object + " AND PROPERTY_ID=-17");
        Sql("UPDATE OBJECT_PROPS SET DATA='" + price + "' WHERE OBJECT_ID=" + object + " AND PROPERTY_ID=-19");
    }
    // The sample file with the ids of this database.
    std::string Sample(const std::string& name) {
        std::string json = kx::test::ReadFile(std::string(KX_STOCKPAD_TEST_DIR) + "/data/" + name);
        std::string out;
        const std::regex number("\\b(400|501|502|601|602|701|702|9001)\\b");
        std::sregex_iterator it(json.begin(), json.end(), number), end;
        size_t last = 0;
        for (; it != end; ++it) {
            out += json.substr(last, static_cast<size_t>(it->position()) - last) + ids.at(it->str());
            last = static_cast<size_t>(it->position() + it->length());
        }
        return out + json.substr(last);
    }
    // The current value of a property of an object, as isql-fb reads it.
    std::string Prop(const std::string& object, int property, const char* column = "DATA") {
        const auto rows = Rows("select " + std::string(column) + " as V from object_props where object_id=" + object +
                               " and property_id=" + std::to_string(property) + " and state_flag=0;");
        return rows.size() == 1 ? rows[0].at("V") : "<" + std::to_string(rows.size()) + " rows>";
    }
    std::vector<kx::test::IsqlRow> Rows(const std::string& select) {
        return kx::test::FbTestDb(kx::test::FbTestDb::ExistingFile{}, database).Query(select);
    }
    std::string Count(const std::string& where) {
        return Rows("select count(*) as N from " + where + ";").at(0).at("N");
    }
    // The relations of the kind made since the package was installed; a
    // new object's empty relation rows of its class do not count.
    std::string NewRelations(const std::string& relation, const std::string& where = {}) {
        return Count("object_rels where relation_id=" + relation + " and orel_id>0 and object_id_to is not null" +
                     where);
    }

    std::map<std::string, std::string> ids;
    std::string generator;
};

}  // namespace kx::stockpad::test
