#include "plugins/stockpad/model/stockpad_save_script.h"

#include <algorithm>
#include <vector>

#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/base64.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_utils.h"
#include "plugins/stockpad/model/material.h"
#include "plugins/stockpad/model/moveable.h"
#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/model/stockpad_dm.h"
#include "plugins/stockpad/model/stockpad_ids.h"

namespace kx::stockpad {
namespace {

std::string Dec(int32_t value) { return std::to_string(value); }
std::string Dot(long double value) { return FloatToDotStr(static_cast<double>(value)); }

// "select object_id from make_new_object($SOL_ID,<parent>,<class>,:NAME,null)"
// with the name as its parameter.
void AddNewObject(XmlNode script, const std::string& parent, int32_t classSolId, int32_t classId,
                  const std::string& name) {
    const XmlNode select = AddScriptSelect(script, "OBJECT_ID",
                                           "select object_id from make_new_object($SOL_ID," + parent + "," +
                                               Dec(classSolId) + "," + Dec(classId) + ",:NAME,null)");
    AddScriptData(select, "NAME", name);
}

void AddFigure(XmlNode script, const std::string& object, int32_t propertyId, long double value) {
    AddScriptUpdate(script, "update object_props set data='" + Dot(value) + "' where object_id=" + object +
                                " and property_id=" + Dec(propertyId));
}

// A loaded figure, written only over the value that was loaded.
void AddLoadedFigure(XmlNode script, int32_t objectId, int32_t propertyId, long double value,
                     const std::string& loaded, const std::string& changedMessage) {
    const XmlNode update = AddScriptUpdate(
        script, "update object_props set data='" + Dot(value) + "' where object_id=" + Dec(objectId) +
                    " and property_id=" + Dec(propertyId) + " and state_flag=0 and coalesce(data,'')=:LOADED");
    AddScriptData(update, "LOADED", loaded);
    AddRowsWrittenCheck(script, changedMessage);
}

// The item's relation to a material: by its object id, or by the variable
// of a material the script makes.
void AddMaterialRelation(XmlNode script, const TMaterial& material, int32_t relationId) {
    const std::string target =
        material.ObjectID != 0 ? Dec(material.ObjectID) : "$NEW_MATERIAL" + Dec(material.SolID) + "_ID";
    AddScriptSelect(script, "OREL_ID",
                    "select orel_id from make_new_relation($OBJECT_ID," + target + "," + Dec(relationId) + ")");
}

void AddDocumentRelation(XmlNode script, const TObjectDB* partner, int32_t relationId) {
    AddScriptSelect(script, "OREL_ID",
                    "select orel_id from make_new_relation($MOVEABLE_ID," + Dec(partner ? partner->ObjectID : 0) +
                        "," + Dec(relationId) + ")");
}

// The materials of the items, sources before destinations, each once.
std::vector<TMaterial*> ScriptMaterials(const TStockpadDM& manager) {
    std::vector<TMaterial*> materials;
    const auto add = [&materials](TMaterial* material) {
        if (material && std::find(materials.begin(), materials.end(), material) == materials.end())
            materials.push_back(material);
    };
    for (const TMoveable* document : manager.Moveables)
        for (const TMovement* item : document->Movements) {
            add(item->Source);
            add(item->Destination);
        }
    return materials;
}

}  // namespace

XmlNode AddScriptExpression(XmlNode parent, std::string_view name, std::string_view text) {
    XmlNode expression = parent.appendChild("EXPRESSION", text);
    expression.setAttr("name", name);
    return expression;
}

XmlNode AddScriptSelect(XmlNode parent, std::string_view name, std::string_view sql) {
    XmlNode select = parent.appendChild("SELECT");
    select.setAttr("name", name);
    SetCDATAText(select, sql);
    return select;
}

XmlNode AddScriptUpdate(XmlNode parent, std::string_view sql) {
    XmlNode update = parent.appendChild("UPDATE");
    SetCDATAText(update, sql);
    return update;
}

void AddScriptData(XmlNode statement, std::string_view name, std::string_view value, bool encoded) {
    XmlNode data = statement.appendChild("DATA");
    data.setAttr("name", name);
    if (encoded) data.setAttr("encoded", "1");
    SetCDATAText(data, encoded ? EncodeBase64Lines(value) : std::string(value));
}

void AddRowsWrittenCheck(XmlNode parent, const std::string& message) {
    XmlNode check = parent.appendChild("IF");
    check.setAttr("expr", "'$ROWSAFFECTED'='0'");
    // The message is a parameter: a name in it never becomes SQL. A block
    // takes its parameters by position, so this one is named "1".
    const XmlNode fail = AddScriptUpdate(
        check, "execute block (m varchar(1000) = ?) as begin exception except_invalid_argument m; end");
    AddScriptData(fail, "1", message);
}

bool TGenerator::WriteStatements(XmlNode script) {
    const XmlNode update = AddScriptUpdate(script, "update object_props set extension='" + Dec(Value) +
                                                       "' where oprop_id=" + Dec(ValuePropID) +
                                                       " and coalesce(extension,'')=:LOADED");
    AddScriptData(update, "LOADED", LoadedValue);
    AddRowsWrittenCheck(script, LangFormat("STR_GENERATOR_CHANGED", {Caption()},
                                           "Číselná řada %s byla od načtení změněna, nic nebylo uloženo."));
    return true;
}

bool TMaterial::WriteStatements(XmlNode script) {
    if (!IsNew) {
        const std::string changed = LangFormat("STR_MATERIAL_CHANGED", {Caption()},
                                               "Stav materiálu %s se od načtení změnil, nic nebylo uloženo.");
        AddLoadedFigure(script, ObjectID, kPropQuantity, Quantity, LoadedQuantity, changed);
        AddLoadedFigure(script, ObjectID, kPropUnitPrice, Price, LoadedPrice, changed);
        return true;
    }
    AddNewObject(script, Dec(ParentID), ClassSolID, ClassID, Name);
    AddScriptExpression(script, "NEW_MATERIAL" + Dec(SolID) + "_ID", "$OBJECT_ID");
    AddFigure(script, "$OBJECT_ID", kPropQuantity, Quantity);
    AddFigure(script, "$OBJECT_ID", kPropUnitPrice, Price);
    for (const TExProp* value : ExProps) {
        const XmlNode update = AddScriptUpdate(
            script,
            "update object_props set data=:DATA,data_to=:DATA_TO,extension=:EXTENSION where object_id=$OBJECT_ID "
            "and property_id=" + Dec(value->PropertyID));
        AddScriptData(update, "DATA", value->Data);
        AddScriptData(update, "DATA_TO", value->DataTo);
        AddScriptData(update, "EXTENSION", value->Extension);
    }
    return true;
}

bool TMovement::WriteStatements(XmlNode script) {
    AddNewObject(script, "$MOVEABLE_ID", ClassSolID, ClassID, Name);
    AddFigure(script, "$OBJECT_ID", kPropQuantity, Quantity);
    AddFigure(script, "$OBJECT_ID", kPropUnitPrice, Price);
    if (Source) AddMaterialRelation(script, *Source, kRelItemSource);
    if (Destination) AddMaterialRelation(script, *Destination, kRelItemDestination);
    return true;
}

bool TMoveable::WriteStatements(XmlNode script) {
    AddNewObject(script, Dec(ParentID), ClassSolID, ClassID, Name);
    AddScriptExpression(script, "MOVEABLE_ID", "$OBJECT_ID");
    AddScriptUpdate(script, "update object_props set data='$CREATED' where object_id=$OBJECT_ID and property_id=" +
                                Dec(kPropCreated));
    AddScriptData(AddScriptUpdate(script, "update object_props set data=:NUMBER where object_id=$OBJECT_ID and "
                                          "property_id=" + Dec(kPropDocumentNumber)),
                  "NUMBER", Number);
    const XmlNode attached = AddScriptUpdate(
        script, "update object_props set data=:DOCUMENT_NAME,extension='html',data_binary=:BIN where "
                "object_id=$OBJECT_ID and property_id=" + Dec(kPropAttachedDocument));
    AddScriptData(attached, "DOCUMENT_NAME", DocumentName);
    AddScriptData(attached, "BIN", DocumentHtml, true);
    for (TMovement* item : Movements)
        if (!item->WriteToXML(script)) return false;
    AddDocumentRelation(script, SourceObject(), kRelDocumentSource);
    AddDocumentRelation(script, DestinationObject(), kRelDocumentDestination);
    return true;
}

XmlDocument BuildSaveScript(TStockpadDM& manager, TDateTime saveTime) {
    XmlDocument script = CreateXMLDocument();
    XmlNode root = script.setRoot("DBSETUP");
    AddScriptExpression(root, "SOL_ID", Dec(manager.SolutionID));
    AddScriptExpression(root, "CREATED", DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss", saveTime));
    if (manager.Generator) manager.Generator->WriteToXML(root);
    const std::vector<TMaterial*> materials = ScriptMaterials(manager);
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i]->IsNew) materials[i]->SolID = static_cast<int32_t>(i + 1);
    for (TMaterial* material : materials)
        if (!material->WriteToXML(root))
            throw EKxError(LangFormat("ERR_MATERIAL_NOT_WRITTEN", {material->Caption()},
                                      "Materiál %s nelze zapsat do skriptu."));
    for (TMoveable* document : manager.Moveables)
        if (!document->WriteToXML(root))
            throw EKxError(LangFormat("ERR_DOCUMENT_NOT_WRITTEN", {document->Caption()},
                                      "Doklad %s nelze zapsat do skriptu."));
    return script;
}

}  // namespace kx::stockpad
