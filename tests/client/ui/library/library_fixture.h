/*
 * Builds the library description that the wizard tests load, as one XML string in memory. Small
 * helpers wrap columns in a row, write a two-part key and write a link row that joins an owner to
 * a target. The document is put together from these in a fixed order of sections. The texts go in
 * unescaped, since the arguments carry markup themselves, so a name with an ampersand or an angle
 * bracket would have to be escaped by the caller.
 */
#pragma once
// A library description as the server writes it (3.x keys of database 900):
// a parent and a child class, the child with a property, a relation and a
// theme link and an icon; a form template of the child; a scheme.
#include <string>

namespace kx::test {

inline std::string Row(const std::string& columns) { return "<R>" + columns + "</R>"; }
inline std::string Key(int id) {
    return "<RPL_GUID_DB>900</RPL_GUID_DB><RPL_GUID_ID>" + std::to_string(id) + "</RPL_GUID_ID>";
}
// Link(8, "CLASSES", 7, "PROPERTIES", 3) gives a row with its own key 900/8, then CLASSES_DB 900
// and CLASSES_ID 7, then PROPERTIES_DB 900 and PROPERTIES_ID 3.
inline std::string Link(int id, const char* owner, int ownerId, const char* target, int targetId) {
    return Row(Key(id) + "<" + owner + "_DB>900</" + owner + "_DB><" + owner + "_ID>" + std::to_string(ownerId) + "</" +
               owner + "_ID><" + target + "_DB>900</" + target + "_DB><" + target + "_ID>" + std::to_string(targetId) +
               "</" + target + "_ID>");
}

// The ids are unique across all sections, so a new row needs an unused one. Class 7 names class 6
// as its parent, while class 30 names parent 31, which has no row. Theme 20 and icon 21 are used
// by no class. Names, property counts and links are repeated as expected values in the tests, so a
// change here has to be carried over there.
inline std::string GoldenLibrary() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATASET>"
           "<THEMES>" + Row("<NAME>Obchod</NAME>" + Key(1)) + Row("<NAME>Archiv</NAME>" + Key(20)) + "</THEMES>"
           "<ICONS>" + Row(Key(2) + "<NAME>Firma</NAME>") + Row(Key(21) + "<NAME>Volná</NAME>") + "</ICONS>"
           "<PROPERTIES>" + Row("<NAME>Telefon</NAME>" + Key(3) + "<KIND>0</KIND>") +
           Row("<NAME>Od</NAME>" + Key(4) + "<KIND>3</KIND>") + "</PROPERTIES>"
           "<PROPERTY_THEMES/>"
           "<RELATIONS>" + Row("<NAME>Zaměstnanec</NAME>" + Key(5)) + "</RELATIONS>"
           "<RELATION_PROPS>" + Link(14, "RELATIONS", 5, "PROPERTIES", 4) + "</RELATION_PROPS><RELATION_THEMES/>"
           "<CLASSES>" + Row(Key(6) + "<NAME>Subjekt</NAME>") +
           Row(Key(7) + "<PARENT_CLASSES_DB>900</PARENT_CLASSES_DB><PARENT_CLASSES_ID>6</PARENT_CLASSES_ID>"
                        "<ICONS_DB>900</ICONS_DB><ICONS_ID>2</ICONS_ID><NAME>Firma</NAME>") +
           Row(Key(30) + "<PARENT_CLASSES_DB>900</PARENT_CLASSES_DB><PARENT_CLASSES_ID>31</PARENT_CLASSES_ID>"
                         "<NAME>Sirotek</NAME>") +
           "</CLASSES>"
           "<CLASS_PROPS>" + Link(8, "CLASSES", 7, "PROPERTIES", 3) + Link(18, "CLASSES", 7, "PROPERTIES", 4) +
           "</CLASS_PROPS>"
           "<CLASS_RELS>" + Link(12, "CLASSES", 7, "RELATIONS", 5) + "</CLASS_RELS>"
           "<CLASS_THEMES>" + Link(9, "CLASSES", 7, "THEMES", 1) + "</CLASS_THEMES>"
           "<TEMPLATE_HEADERS><FORM name=\"Karta firmy\" special=\"OBJFORM_CZ_900_7\" location=\"KartaFirmy\"/>"
           "<QUERY name=\"Firmy\" cathegory=\"Obchod\\Seznamy\" location=\"Firmy\" user=\"EVA\"/>"
           "<QUERY name=\"Firmy\" location=\"Firmy\"/><UNKNOWN name=\"x\"/></TEMPLATE_HEADERS>"
           "<ADDONS><ADDON location=\"tool.sh\">Nástroj</ADDON><SHORTCUT location=\"Obchod.sml\">Zástupci</SHORTCUT></ADDONS>"
           "<SCHEMES><SCHEME name=\"Základ\" note=\"Firmy\"><CLASS key_db=\"900\" key_id=\"6\"/>"
           "<TEMPLATE location=\"Firmy\" kind=\"qry\"/><TEMPLATE location=\"Firmy\" kind=\"xyz\"/>"
           "<ADDON location=\"TOOL.SH\"/></SCHEME></SCHEMES>"
           "</DATASET>";
}

}  // namespace kx::test
