/*
 * Builds the XML list of writes that stores a finished set of documents. BuildSaveScript lays down
 * the root and then lets the generator, the materials and the documents append their own
 * statements, each document writing its items in turn. Objects that do not exist yet are addressed
 * through variables, so the order is part of the meaning: a NEW_OBJECT has to stand before the
 * values and links that use its variable. New materials get their variable numbers from SolID,
 * which is overwritten here for that purpose.
 */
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

// A new object of the class under parent (an id or "$" and a variable),
// its id kept in the variable var.
void AddNewObject(XmlNode writes, const std::string& var, const std::string& parent, int32_t classSolId,
                  int32_t classId, const std::string& name) {
    XmlNode object = writes.appendChild("NEW_OBJECT");
    // The name is given here without "$"; the places that use the variable put the sign in front.
    object.setAttr("var", var);
    object.setAttr("parent", parent);
    object.setAttr("class", Dec(classSolId) + "," + Dec(classId));
    object.appendChild("NAME", name);
}

void AddFigure(XmlNode writes, const std::string& object, int32_t propertyId, long double value) {
    AddValueWrite(writes, object, propertyId).appendChild("DATA", Dot(value));
}

// A loaded figure, written only over the value that was loaded.
void AddLoadedFigure(XmlNode writes, int32_t objectId, int32_t propertyId, long double value,
                     const std::string& loaded, const std::string& changedMessage) {
    XmlNode write = AddValueWrite(writes, Dec(objectId), propertyId);
    write.appendChild("DATA", Dot(value));
    // The check carries the text that was loaded, not the number formatted anew, so rounding
    // cannot make an unchanged value look changed.
    AddLoadedCheck(write, "DATA", loaded, changedMessage);
}

// A link of the relation from an object to another: by its object id, or
// by the variable of one the list makes.
void AddLink(XmlNode writes, const std::string& from, const std::string& to, int32_t relationId) {
    XmlNode link = writes.appendChild("LINK");
    link.setAttr("from", from);
    link.setAttr("to", to);
    link.setAttr("relation", Dec(relationId));
}

// Links the current item to a material. ObjectID 0 means one the list creates, reached by its
// variable: SolID 2 gives $NEW_MATERIAL2_ID. The name must match the one built in
// TMaterial::WriteStatements, and that method goes by IsNew, so IsNew and an ObjectID of 0 have to
// go together.
void AddMaterialRelation(XmlNode writes, const TMaterial& material, int32_t relationId) {
    AddLink(writes, "$OBJECT_ID",
            material.ObjectID != 0 ? Dec(material.ObjectID) : "$NEW_MATERIAL" + Dec(material.SolID) + "_ID",
            relationId);
}

// A document without a partner still gets its link, with 0 as the target.
void AddDocumentRelation(XmlNode writes, const TObjectDB* partner, int32_t relationId) {
    AddLink(writes, "$MOVEABLE_ID", Dec(partner ? partner->ObjectID : 0), relationId);
}

// The materials of the items, sources before destinations, each once.
std::vector<TMaterial*> ScriptMaterials(const TStockpadDM& manager) {
    // The search keeps the order of first use, from which BuildSaveScript derives the variable
    // numbers. Without it, a material used by two items would be written twice, and a new one
    // created twice. Items lacking a source or destination contribute a null pointer, which is
    // passed over.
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

// object is either a decimal id or "$" and a variable. The new element is returned so that the
// caller can add the columns to write.
XmlNode AddValueWrite(XmlNode writes, const std::string& object, int32_t propertyId) {
    XmlNode write = writes.appendChild("SET_VALUE");
    write.setAttr("object", object);
    write.setAttr("property", Dec(propertyId));
    return write;
}

// Attaches to a write the value its column had when it was loaded, with the message for the case
// that it has changed since.
void AddLoadedCheck(XmlNode write, std::string_view column, std::string_view loaded, const std::string& message) {
    XmlNode check = write.appendChild("LOADED", loaded);
    check.setAttr("column", column);
    check.setAttr("message", message);
}

bool TGenerator::WriteStatements(XmlNode writes) {
    // The number is addressed by the id of the stored value alone, not by object and property, so
    // AddValueWrite does not fit here.
    XmlNode write = writes.appendChild("SET_VALUE");
    write.setAttr("value", Dec(ValuePropID));
    write.appendChild("EXTENSION", Dec(Value));
    // Two users may have loaded the same number; the loaded value lets the second save be
    // recognised as outdated.
    AddLoadedCheck(write, "EXTENSION", LoadedValue,
                   LangFormat("STR_GENERATOR_CHANGED", {Caption()},
                              "Číselná řada %s byla od načtení změněna, nic nebylo uloženo."));
    return true;
}

bool TMaterial::WriteStatements(XmlNode writes) {
    // An existing material has only its quantity and price written, both guarded by the loaded
    // values. Its extended properties are left alone.
    if (!IsNew) {
        const std::string changed = LangFormat("STR_MATERIAL_CHANGED", {Caption()},
                                               "Stav materiálu %s se od načtení změnil, nic nebylo uloženo.");
        AddLoadedFigure(writes, ObjectID, kPropQuantity, Quantity, LoadedQuantity, changed);
        AddLoadedFigure(writes, ObjectID, kPropUnitPrice, Price, LoadedPrice, changed);
        return true;
    }
    // SolID holds the number given by BuildSaveScript, not an id from the server, so the numbering
    // must have run before this.
    const std::string var = "NEW_MATERIAL" + Dec(SolID) + "_ID";
    AddNewObject(writes, var, Dec(ParentID), ClassSolID, ClassID, Name);
    AddFigure(writes, "$" + var, kPropQuantity, Quantity);
    AddFigure(writes, "$" + var, kPropUnitPrice, Price);
    // A new object has no earlier values, so neither these writes nor the two figures carry a
    // loaded check.
    for (const TExProp* value : ExProps) {
        XmlNode write = AddValueWrite(writes, "$" + var, value->PropertyID);
        write.appendChild("DATA", value->Data);
        write.appendChild("DATA_TO", value->DataTo);
        write.appendChild("EXTENSION", value->Extension);
    }
    return true;
}

// Every item uses the same variable OBJECT_ID. Its figures and links must therefore follow its own
// NEW_OBJECT directly, before the next item takes the variable over.
bool TMovement::WriteStatements(XmlNode writes) {
    AddNewObject(writes, "OBJECT_ID", "$MOVEABLE_ID", ClassSolID, ClassID, Name);
    AddFigure(writes, "$OBJECT_ID", kPropQuantity, Quantity);
    AddFigure(writes, "$OBJECT_ID", kPropUnitPrice, Price);
    if (Source) AddMaterialRelation(writes, *Source, kRelItemSource);
    if (Destination) AddMaterialRelation(writes, *Destination, kRelItemDestination);
    return true;
}

// MOVEABLE_ID is reused by each document in the same way, so everything belonging to one document,
// its items included, must be written before the next begins.
bool TMoveable::WriteStatements(XmlNode writes) {
    AddNewObject(writes, "MOVEABLE_ID", Dec(ParentID), ClassSolID, ClassID, Name);
    // The time is read back from the attribute that BuildSaveScript put on the root, so writes has
    // to be that root element.
    AddValueWrite(writes, "$MOVEABLE_ID", kPropCreated).appendChild("DATA", writes.attr("created"));
    AddValueWrite(writes, "$MOVEABLE_ID", kPropDocumentNumber).appendChild("DATA", Number);
    XmlNode attached = AddValueWrite(writes, "$MOVEABLE_ID", kPropAttachedDocument);
    attached.appendChild("DATA", DocumentName);
    attached.appendChild("EXTENSION", "html");
    // Base64 keeps the HTML's markup and bytes apart from the XML of the list; the attribute marks
    // the content as encoded.
    attached.appendChild("DATA_BINARY", EncodeBase64Lines(DocumentHtml)).setAttr("encoded", "1");
    // The items refer to $MOVEABLE_ID as their parent, so they come after the document's
    // NEW_OBJECT. The first one that fails ends the document.
    for (TMovement* item : Movements)
        if (!item->WriteStatements(writes)) return false;
    AddDocumentRelation(writes, SourceObject(), kRelDocumentSource);
    AddDocumentRelation(writes, DestinationObject(), kRelDocumentDestination);
    return true;
}

XmlDocument BuildSaveScript(TStockpadDM& manager, TDateTime saveTime) {
    XmlDocument writes = CreateXMLDocument();
    XmlNode root = writes.setRoot("OBJECT_WRITES");
    root.setAttr("sol", Dec(manager.SolutionID));
    // The save's time, which every document is created at.
    root.setAttr("created", DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss", saveTime));
    // The generator is optional, and its result needs no check because its method only returns
    // true.
    if (manager.Generator) manager.Generator->WriteStatements(root);
    const std::vector<TMaterial*> materials = ScriptMaterials(manager);
    // All numbers are given out before the first statement is written, as items refer to the
    // materials by them. The number is the position in the whole list plus one: for existing, new,
    // new the two new ones get 2 and 3. Gaps do no harm, the numbers only have to differ. Existing
    // materials keep their SolID.
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i]->IsNew) materials[i]->SolID = static_cast<int32_t>(i + 1);
    // Materials come ahead of the documents because the item links use the variables of the new
    // ones.
    for (TMaterial* material : materials)
        if (!material->WriteStatements(root))
            throw EKxError(LangFormat("ERR_MATERIAL_NOT_WRITTEN", {material->Caption()},
                                      "Materiál %s nelze zapsat do skriptu."));
    // A document that fails raises, so the unfinished list is never returned.
    for (TMoveable* document : manager.Moveables)
        if (!document->WriteStatements(root))
            throw EKxError(LangFormat("ERR_DOCUMENT_NOT_WRITTEN", {document->Caption()},
                                      "Doklad %s nelze zapsat do skriptu."));
    return writes;
}

}  // namespace kx::stockpad
