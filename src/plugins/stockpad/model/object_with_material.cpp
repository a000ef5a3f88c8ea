#include "plugins/stockpad/model/object_with_material.h"

#include "plugins/stockpad/model/model_text.h"
#include "plugins/stockpad/model/row_columns.h"

namespace kx::stockpad {

bool SameMaterial(const TMaterial& held, const TMaterial& given) {
    if (held.ClassSolID != given.ClassSolID || held.ClassID != given.ClassID) return false;
    if (!SameUserText(held.Caption(), given.Caption())) return false;
    if (held.ExPropCount() != given.ExPropCount()) return false;
    for (int i = 0; i < held.ExPropCount(); ++i)
        if (!TObjectPropDB::SameValue(*held.GetExProp(i), *given.GetExProp(i))) return false;
    return true;
}

bool TObjectWithMaterial::LoadFromRow(const XmlNode& row) {
    const bool usable = TObjectDB::LoadFromRow(row);
    HasMaterials = GetChildNodeInt(row, "ISMAT") == 1;
    const bool nested = LoadNestedRows<TMaterial>(
        row, "MATERIAL", [this](std::unique_ptr<TMaterial> material) { Materials.Add(std::move(material)); });
    return usable && nested;
}

TMaterial* TObjectWithMaterial::AddMaterial(std::unique_ptr<TMaterial> material) {
    if (material && !Materials.Contains(material.get())) {
        material->ParentID = ObjectID;
        HasMaterials = true;
    }
    return Materials.AddOnce(std::move(material));
}

void TObjectWithMaterial::RemoveMaterial(const TMaterial* material) {
    if (Materials.Remove(material)) HasMaterials = !Materials.Empty();
}

void TObjectWithMaterial::ClearMaterials() {
    Materials.Clear();
    HasMaterials = false;
}

TMaterial* TObjectWithMaterial::FindMaterial(const TMaterial& material) const {
    for (TMaterial* held : Materials)
        if (SameMaterial(*held, material)) return held;
    return nullptr;
}

TMaterial* TObjectWithMaterial::AddMaterialCopy(const TMaterial& material) {
    auto copy = std::make_unique<TMaterial>();
    copy->AssignFrom(material);
    return AddMaterial(std::move(copy));
}

TMaterial* TObjectWithMaterial::AddMaterialOfType(const TMaterialType& type) {
    std::unique_ptr<TMaterial> material = TMaterial::CreateFromType(type);
    return material->ClassID != 0 ? AddMaterial(std::move(material)) : nullptr;
}

bool TObjectWithAddress::LoadFromRow(const XmlNode& row) {
    const bool usable = TObjectWithMaterial::LoadFromRow(row);
    Street = GetChildNodeText(row, "ULICE");
    HouseNumber = GetChildNodeText(row, "CP");
    PostCode = GetChildNodeText(row, "PSC");
    Town = GetChildNodeText(row, "OBEC");
    return usable;
}

}  // namespace kx::stockpad
