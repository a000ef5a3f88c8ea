#pragma once
// Objects that hold materials: stores, and partners (suppliers and
// customers) with their address.
#include <memory>
#include <string>

#include "plugins/stockpad/model/material.h"
#include "plugins/stockpad/model/object_db.h"
#include "plugins/stockpad/model/object_list.h"

namespace kx::stockpad {

class TMaterialType;

class TObjectWithMaterial : public TObjectDB {
public:
    TObjectList<TMaterial> Materials;
    // After loading: the object has materials in the database; while
    // editing: the list is not empty.
    bool HasMaterials = false;

    bool LoadFromRow(const XmlNode& row) override;

    // Takes material over as one of this object's; nothing for none or a
    // material already listed.
    TMaterial* AddMaterial(std::unique_ptr<TMaterial> material);
    // Frees a listed material.
    void RemoveMaterial(const TMaterial* material);
    void ClearMaterials();
    TMaterial* GetMaterial(int index) const { return Materials.Get(index); }
    int MaterialCount() const { return Materials.Count(); }
    // The first listed material that is the same material as the given one
    // (class, caption ignoring case, extended values in order).
    TMaterial* FindMaterial(const TMaterial& material) const;
    // A new material of material's kind.
    TMaterial* AddMaterialCopy(const TMaterial& material);
    // A new material of the type; none for a type without a class id.
    TMaterial* AddMaterialOfType(const TMaterialType& type);
};

class TObjectWithAddress : public TObjectWithMaterial {
public:
    std::string Street, HouseNumber, PostCode, Town;

    bool LoadFromRow(const XmlNode& row) override;
    // The common columns and the address.
    bool WriteReportRow(XmlNode row) override;
};

class TSupplier : public TObjectWithAddress {};
class TCustomer : public TObjectWithAddress {};
class TStore : public TObjectWithMaterial {};

// Whether two materials are the same material.
bool SameMaterial(const TMaterial& held, const TMaterial& given);

}  // namespace kx::stockpad
