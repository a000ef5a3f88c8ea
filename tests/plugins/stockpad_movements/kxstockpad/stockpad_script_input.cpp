/*
 * Turns a JSON description of one save into a filled TStockpadDM and renders that manager's saving
 * script as bytes. ReadScriptInput checks the root object, then fills the manager in a fixed
 * order: generator, location, sources, destinations, items. The order matters because items look
 * their holders up by id in the lists, and referenced destinations are looked up among the
 * sources. Input of the wrong shape ends in Bad, whose exception leaves the caller without a
 * half-filled result. ScriptOf hands the finished manager and the save time to BuildSaveScript.
 */
#include "plugins/stockpad_movements/kxstockpad/stockpad_script_input.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/logging/errors.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_utils.h"
#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/model/stockpad_ids.h"
#include "plugins/stockpad/model/stockpad_save_script.h"

namespace kx::stockpad::test {
namespace {

// Being noreturn lets FindHolder end in this call without returning a pointer.
[[noreturn]] void Bad(const std::string& what) { throw EKxError(what); }

// A key that is present with a null value passes here; the type checks in the callers then refuse
// it.
QJsonValue Need(const QJsonObject& object, const char* key) {
    if (!object.contains(key)) Bad(std::string("missing \"") + key + "\"");
    return object.value(key);
}
int32_t Int(const QJsonObject& object, const char* key) {
    const QJsonValue value = Need(object, key);
    if (!value.isDouble()) Bad(std::string("\"") + key + "\" is no number");
    return value.toInt();
}
// JSON numbers arrive as double and are widened to the long double the accounting uses.
long double Number(const QJsonObject& object, const char* key) {
    const QJsonValue value = Need(object, key);
    if (!value.isDouble()) Bad(std::string("\"") + key + "\" is no number");
    return value.toDouble();
}
std::string Text(const QJsonObject& object, const char* key) {
    const QJsonValue value = Need(object, key);
    if (!value.isString()) Bad(std::string("\"") + key + "\" is no text");
    return value.toString().toStdString();
}
QJsonArray Array(const QJsonObject& object, const char* key) {
    const QJsonValue value = Need(object, key);
    if (!value.isArray()) Bad(std::string("\"") + key + "\" is no list");
    return value.toArray();
}

void ReadObject(const QJsonObject& json, TObjectDB& object) {
    object.ObjectID = Int(json, "id");
    // Id 0 stands for an object the database does not hold yet, such as a material typed in for
    // the first time.
    object.IsNew = object.ObjectID == 0;
    object.SolID = kStockpadSolutionID;
    object.Name = Text(json, "name");
    const QJsonArray cls = Array(json, "class");
    // The pair is ordered, solution first and class second, and both must be numbers, so the reads
    // below cannot fall back to a default for a wrong type.
    if (cls.size() != 2 || !cls[0].isDouble() || !cls[1].isDouble()) Bad("\"class\" is no [solution, class]");
    object.ClassSolID = cls[0].toInt();
    object.ClassID = cls[1].toInt();
    object.ImageIndex = -1;
}

// The mode and the side decide the type: a supplier is made for a source of an income, a customer
// for a destination of a distribution, and a store for the rest. A transfer therefore gets stores
// on both sides.
std::unique_ptr<TObjectWithMaterial> NewHolder(uint8_t mode, bool source) {
    if (mode == kModeIncoming && source) return std::make_unique<TSupplier>();
    if (mode == kModeDistribution && !source) return std::make_unique<TCustomer>();
    return std::make_unique<TStore>();
}

// Reads the holder's own fields first and then its materials, and returns it unattached, so the
// caller decides whether a list takes it over.
std::unique_ptr<TObjectWithMaterial> ReadHolder(const QJsonValue& value, uint8_t mode, bool source) {
    if (!value.isObject()) Bad("a source or destination is no object");
    const QJsonObject json = value.toObject();
    std::unique_ptr<TObjectWithMaterial> holder = NewHolder(mode, source);
    ReadObject(json, *holder);
    for (const QJsonValue& item : Array(json, "materials")) {
        if (!item.isObject()) Bad("a material is no object");
        auto material = std::make_unique<TMaterial>();
        ReadObject(item.toObject(), *material);
        material->Quantity = Number(item.toObject(), "qty");
        material->Price = Number(item.toObject(), "price");
        // The loaded texts keep the figures as they stood before any item. They have to be taken
        // here, because AddItem later changes Quantity and Price.
        material->LoadedQuantity = FloatToDotStr(static_cast<double>(material->Quantity));
        material->LoadedPrice = FloatToDotStr(static_cast<double>(material->Price));
        holder->AddMaterial(std::move(material));
    }
    return holder;
}

// The cast holds because both lists are filled from ReadHolder, which makes nothing but holders of
// materials. Should two holders share an id, the first one in the list is taken.
TObjectWithMaterial* FindHolder(const TObjectList<TObjectDB>& list, int32_t id) {
    for (TObjectDB* object : list)
        if (object->ObjectID == id) return static_cast<TObjectWithMaterial*>(object);
    Bad("no source or destination with id " + std::to_string(id));
}

void ReadGenerator(const QJsonObject& json, TStockpadDM& manager) {
    auto generator = std::make_unique<TGenerator>();
    generator->ValuePropID = Int(json, "oprop");
    generator->Prefix = Text(json, "prefix");
    generator->Suffix = Text(json, "suffix");
    // All three values start from the same number: Value moves on as documents are numbered, while
    // StartValue and LoadedValue remember where it began.
    generator->Value = generator->StartValue = Int(json, "value");
    generator->LoadedValue = std::to_string(generator->Value);
    generator->Width = Int(json, "width");
    generator->PadChar = Text(json, "pad");
    generator->Side = Text(json, "side");
    // The generator must be complete before it is selected, since selecting numbers documents from
    // its Value. The list owns it from here on.
    manager.SelectGenerator(manager.Generators.Add(std::move(generator)));
}

// As the wizard's Add: income takes a copy of the supplier's material into
// the store unless the store holds the same material; transfer moves the
// source material into the destination's equal one or a copy; distribution
// only takes from the source.
void AddItem(TStockpadDM& manager, const QJsonObject& json) {
    TObjectWithMaterial* source = FindHolder(manager.Sources, Int(json, "from"));
    TObjectWithMaterial* destination = FindHolder(manager.Destinations, Int(json, "to"));
    TMaterial* material = source->GetMaterial(Int(json, "material"));
    if (!material) Bad("the source has no material " + std::to_string(Int(json, "material")));
    // The same pair of source and destination gives the same document, so several items between
    // them gather in one.
    TMoveable* document = manager.GetMoveableFor(source, destination);
    TMovement* item = nullptr;
    if (manager.Mode() == kModeIncoming) {
        const std::unique_ptr<TMaterial> clone = TMaterial::Clone(*material);
        // The source is null, so an income lowers no stock. FindMaterial gives null when the store
        // has no equal material, and the item then comes back without a destination.
        item = document->GetMovement(nullptr, destination->FindMaterial(*clone));
        // Attached only when empty, because a second SetDestination on an item throws
        // std::logic_error. The store gets its own copy; the clone is freed at the end of this
        // block.
        if (!item->Destination) item->SetDestination(destination->AddMaterialCopy(*clone));
    } else if (manager.Mode() == kModeTransfer) {
        // Here the source's own material is passed, so the quantity set below is taken from it.
        item = document->GetMovement(material, destination->FindMaterial(*material));
        if (!item->Destination) item->SetDestination(destination->AddMaterialCopy(*material));
    } else {
        item = document->GetMovement(material, nullptr);
    }
    // Must follow the attaching of the destination: a destination set after the quantity receives
    // the amount but keeps its old price instead of the averaged one.
    item->SetQuantityAndPrice(Number(json, "qty"), Number(json, "price"));
}

}  // namespace

TScriptInput ReadScriptInput(const std::string& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    if (error.error != QJsonParseError::NoError) Bad("the file is no JSON: " + error.errorString().toStdString());
    if (!doc.isObject()) Bad("the file holds no object");
    const QJsonObject root = doc.object();
    const int32_t mode = Int(root, "mode");
    // A fractional mode such as 1.5 comes out of toInt as 0 and is refused here too. Past this
    // check the mode fits the uint8_t cast below.
    if (mode < kModeIncoming || mode > kModeDistribution) Bad("\"mode\" is not 1, 2 or 3");
    TScriptInput input;
    input.Time = IsoStrToDateTime(Text(root, "time"));
    if (input.Time == 0) Bad("\"time\" is not yyyy-mm-dd hh:nn:ss");
    input.Manager = std::make_unique<TStockpadDM>(static_cast<uint8_t>(mode), kStockpadSolutionID);
    TStockpadDM& manager = *input.Manager;
    // The generator may be left out, and the documents then have none selected; if the key is
    // there, it must hold an object.
    if (root.contains("generator")) {
        if (!root.value("generator").isObject()) Bad("\"generator\" is no object");
        ReadGenerator(root.value("generator").toObject(), manager);
    }
    auto location = std::make_unique<TObjectDB>();
    location->ObjectID = Int(root, "location");
    manager.SetLocation(std::move(location));
    for (const QJsonValue& value : Array(root, "sources"))
        manager.Sources.Add(ReadHolder(value, manager.Mode(), true));
    for (const QJsonValue& value : Array(root, "destinations")) {
        std::unique_ptr<TObjectWithMaterial> holder = ReadHolder(value, manager.Mode(), false);
        // In that case the parsed holder serves for its id alone and is dropped afterwards. Its
        // fields and materials are still checked, but the figures in use are those of the store
        // read among the sources.
        if (!manager.Destinations.OwnsObjects())  // transfer: the destinations are stores among the sources
            manager.Destinations.AddReference(FindHolder(manager.Sources, holder->ObjectID));
        else
            manager.Destinations.Add(std::move(holder));
    }
    // Items come last, as both of their holders and the material they move must already be in the
    // manager.
    for (const QJsonValue& value : Array(root, "items")) {
        if (!value.isObject()) Bad("an item is no object");
        AddItem(manager, value.toObject());
    }
    return input;
}

std::string ScriptOf(TScriptInput& input) {
    std::string bytes;
    SaveXMLDocumentToStream(BuildSaveScript(*input.Manager, input.Time), bytes, true);
    return bytes;
}

}  // namespace kx::stockpad::test
