#include "plugins/stockpad/model/object_with_material.h"

#include "common/logging/errors.h"
#include "common/text/text_case.h"
#include "plugins/stockpad/model/row_columns.h"

namespace kx::stockpad {
namespace {

bool SameCaption(const std::string& a, const std::string& b) {
    try {
        return SameTextUser(a, b);
    } catch (const EKxError&) {
        return a == b;  // bytes that are no UTF-8
    }
}

}  // namespace

bool SameMaterial(const TMaterial& held, const TMaterial& given) {
    if (held.ClassSolID != given.ClassSolID || held.ClassID != given.ClassID) return false;
    if (!SameCaption(held.Caption(), given.Caption())) return false;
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
    if (!material) return nullptr;
    if (Materials.Contains(material.get())) return material.release();  // listed already: the list keeps owning it
    material->ParentID = ObjectID;
    HasMaterials = true;
    return Materials.Add(std::move(material));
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
