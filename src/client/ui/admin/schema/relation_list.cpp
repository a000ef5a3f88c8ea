/*
 * Supplies the relation-specific half of a definition list whose loading, sorting, filtering and
 * deleting are run by the shared base class. kRelationKind gives that base the command and answer
 * names, the columns and the texts. The overrides turn an answer row into a TRelationData, a
 * stored record into column texts, and a row into an editor window. TakeRow prepares the joined
 * property names once, and RowTexts shows them on each refill.
 */
#include "client/ui/admin/schema/relation_list.h"

#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_readers.h"
#include "client/core/schema/schema_sql.h"
#include "client/ui/admin/schema/relation_editor.h"
#include "client/ui/connections/client_data_module.h"
#include "common/language/language_manager.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/model/translate_form.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace relation_list {

// The relation image of the client's action images.
constexpr int kRelationImage = 49;

// The values are matched to the fields of TSchemaDefKind by position, so they have to stay in the
// order of its declaration. The six column captions stand in the order in which RowTexts returns
// its texts.
const TSchemaDefKind kRelationKind{"getRelations",
                                   "getRelationsByThemes",
                                   "deleteRelation",
                                   "removeRelation",
                                   "deleteRelations",
                                   "relations",
                                   "deletedRelations",
                                   "relationDeleted",
                                   "RELATION_ID",
                                   "STR_REMOVE_RELATION",
                                   "POZOR: Smazáním smazané vazby dojde k jejímu odstranění,\na to včetně "
                                   "odpovídajících hodnot vazeb a jejich vlastností v datech.\n\nTento krok NENÍ "
                                   "vratný, doporučuje se záloha databáze.",
                                   "securityRelation",
                                   "rkey",
                                   kListTagRelations,
                                   15,
                                   8,
                                   4,
                                   false,
                                   false,
                                   "TfrmRelations",
                                   11,
                                   4,
                                   0,
                                   false,
                                   {"ID", "Name", "BiDi", "Pole", "Empty", "Prop list"},
                                   {0, 2, 12, 14, 15, 16},
                                   RelationsOfSolutionSql,
                                   &TKartexConf::WColor_Relations,
                                   "frmRelations",
                                   "Vazby",
                                   kRelationImage};

QString RelListYes(bool yes) { return yes ? QString::fromStdString(LangConst("STR_YES", "Ano")) : QString(); }

}  // namespace relation_list

using namespace relation_list;

TfrmRelations::TfrmRelations(QWidget* parent)
    : TSchemaRowList(kRelationKind, &TSchemaRowsMime::Relations, parent) {
    // The base constructor leaves the header texts, the first sort order and the list colour
    // unset; the calls here supply them once the widgets exist.
    TranslateForm(this);
    AfterLanguageChange();
    AfterOptionsChange();
}

QStringList TfrmRelations::RowTexts(int row) const {
    const TRelationData& r = Rows[row];
    const char* arrays[] = {"", "Pole", "Hodnota", "Nepovinná"};
    // The order must match the captions in kRelationKind. FlagArray picks its text by index, so 2
    // shows "Hodnota", and a value above 3 shows nothing rather than reading past the array.
    return {QString::number(r.Key.ID),
            QString::fromStdString(r.Name),
            RelListYes(r.Bidirectional != 0),
            QString::fromUtf8(r.FlagArray <= 3 ? arrays[r.FlagArray] : ""),
            RelListYes(r.FlagEmpty),
            QString::fromStdString(r.PropertyNames)};
}

int TfrmRelations::TakeRow(const XmlNode& row) {
    TRelationData data;
    // A negative result makes ReadList stop at this row and keep the ones before it.
    if (!ReadRelationData(GetDbVersion(), row, &data)) return -1;
    std::string names;
    for (const XmlNode& link : row.children("RPROP")) names += link.child("NAME").text() + ", ";
    // Each name was added with a trailing ", ", so the last two characters go: "A, B, " becomes
    // "A, B". The test keeps a relation without properties from shrinking an empty string.
    if (!names.empty()) names.resize(names.size() - 2);
    data.PropertyNames = names;
    // The index returned lets ReadList tell a new row from one that replaced a row already listed.
    return PutRow(std::move(data));
}

void TfrmRelations::OpenEditor(int row) {
    // The editor saves under this list's id: the saved rows come back here.
    if (Connection) ShowRelationEditor(RowOrNew(row), row < 0 ? 0 : 1, Connection, RequesterId, nullptr);
}

}  // namespace kx
