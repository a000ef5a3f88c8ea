#pragma once
// The classes, properties, class defaults and relations of the operative
// store solution (384) that the saving script writes, as an isql-fb script:
// stores, suppliers, a material class, income generators, income and
// transfer documents, items and folders; every document and item property
// gets a default row from make_new_object, so the script's updates find it.
#include <map>
#include <string>

namespace kx::stockpad::test {

inline std::string StockClassesSql() {
    std::string sql = "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (384, 'Operativní sklad', 'h384');\n";
    const std::map<int, std::string> classes{{-6, "Sklad"},   {-10, "Dodavatel"}, {-106, "Spojovací materiál"},
                                             {-208, "Řada příjmů"}, {-354, "Příjem"}, {-355, "Přesun"},
                                             {-358, "Pohyb"},  {-1000, "Složka"}};
    for (const auto& [id, name] : classes)
        sql += "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (384, " + std::to_string(id) + ", '" +
               name + "', 2);\n";
    const std::map<int, std::string> properties{
        {-2, "Číslo dokladu"}, {-3, "Vytvořeno"}, {-17, "Množství"}, {-19, "Cena"}, {-86, "Řada"}};
    for (const auto& [id, name] : properties)
        sql += "UPDATE OR INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (" + std::to_string(id) + ", '" +
               name + "', 0) MATCHING (PROPERTY_ID);\n";
    // The attached document's property -1 may be there already.
    sql += "UPDATE OR INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Doklad', 0) MATCHING (PROPERTY_ID);\n";
    const std::multimap<int, int> defaults{{-106, -17}, {-106, -19}, {-358, -17}, {-358, -19}, {-354, -1}, {-354, -2},
                                           {-354, -3},  {-355, -1},  {-355, -2},  {-355, -3},  {-208, -86}};
    for (const auto& [cls, property] : defaults)
        sql += "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (384, " + std::to_string(cls) +
               ", " + std::to_string(property) + ", '0');\n";
    const std::map<int, std::string> relations{{-4, "Zdroj dokladu"}, {-5, "Cíl dokladu"}, {-84, "Zdroj"}, {-85, "Cíl"}};
    for (const auto& [id, name] : relations)
        sql += "INSERT INTO RELATIONS (RELATION_ID, NAME) VALUES (" + std::to_string(id) + ", '" + name + "');\n";
    return sql + "COMMIT;\n";
}

}  // namespace kx::stockpad::test
