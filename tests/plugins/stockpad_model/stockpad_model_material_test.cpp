// Materials as the wizard makes and compares them: copies of another
// material, materials of a type, the rule of the same material with its
// extended values by property kind, and who frees what.
#include <gtest/gtest.h>

#include <map>

#include "plugins/stockpad/model/class_db.h"
#include "plugins/stockpad/model/display_format.h"
#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/model/stockpad_dm.h"
#include "plugins/stockpad/model/stockpad_ids.h"

namespace kx::stockpad {
namespace {

// Counts how often it is freed.
template <class Base>
class TCounted : public Base {
public:
    // The counter is held by reference, so it has to outlive the counted object: the tests declare
    // `frees` before the store or manager that owns the objects, or outside that owner's block.
    explicit TCounted(int& frees) : frees_(frees) {}
    // `override` compiles only while Base has a virtual destructor. That is what makes the count
    // work when an owner deletes the object through a TMaterial or TObjectDB pointer.
    ~TCounted() override { ++frees_; }

private:
    int& frees_;
};

// One row of a test's value list, turned into one TExProp by Material(). `dataTo` is the second
// end of a range and stays empty where a value has only one part.
struct TValue {
    int32_t propertyId;
    std::string data, dataTo;
};

// Builds a material with a fixed class key (solution constant, -120), so two results differ in
// class only when a test changes the key afterwards. The one `property` pointer is shared by all
// the values and is not owned here; the definition has to stay alive as long as the material uses
// it.
std::unique_ptr<TMaterial> Material(const std::string& className, const std::string& name,
                                    const std::vector<TValue>& values = {}, const TPropertyDB* property = nullptr) {
    auto material = std::make_unique<TMaterial>();
    material->ClassSolID = kStockpadSolutionID;
    material->ClassID = -120;
    material->ClassName = className;
    material->Name = name;
    for (const TValue& v : values) {
        auto value = std::make_unique<TExProp>();
        value->PropertyID = v.propertyId;
        value->Property = property;
        value->Data = v.data;
        value->DataTo = v.dataTo;
        // The material takes over the value and appends it, so GetExProp(i) answers values[i]. The
        // order matters because SameMaterial pairs values by position.
        material->AddExProp(std::move(value));
    }
    return material;
}

// When the source is not new, AssignFrom cuts the first case-sensitive occurrence of the class
// name out of the name and trims the rest: "M6 Šroub " gives "M6", and "Šroub Šroub" still keeps
// one "Šroub". A new source, a class name that does not occur or an empty one leaves the name
// whole.
TEST(StockpadModelMaterial, ACopyOfALoadedMaterialDropsItsClassNameOnceFromTheName) {
    const struct {
        bool sourceIsNew;
        const char* name;
        const char* className;
        const char* copied;
    } cases[] = {
        {false, "Šroub M6", "Šroub", "M6"},
        {true, "Šroub M6", "Šroub", "Šroub M6"},
        {false, "Matice M6", "Šroub", "Matice M6"},
        {false, "Šroub Šroub", "Šroub", "Šroub"},
        {false, "M6 Šroub ", "Šroub", "M6"},
        {false, "šroub M6", "Šroub", "šroub M6"},
        {false, "M6", "", "M6"},
    };
    for (const auto& c : cases) {
        auto source = Material(c.className, c.name);
        source->IsNew = c.sourceIsNew;
        TMaterial copy;
        EXPECT_TRUE(copy.AssignFrom(*source));
        EXPECT_EQ(copy.Name, c.copied) << c.name << " / " << c.className;
        EXPECT_EQ(copy.ClassName, c.className);
    }
}

// Separates two ways of copying. AssignFrom carries over class, icon, image and extended values,
// but leaves the target's own keys, quantity, price and units alone. Clone also brings the parent,
// figures and units. Neither takes over ObjectID, so the result does not pass for the stored
// object 55.
TEST(StockpadModelMaterial, ACopyTakesTheKindAndOwnValuesButKeepsItsFiguresAndKeys) {
    // Declared before the materials, so it is destroyed after them; their values point to it
    // without owning it.
    TPropertyDB colour;
    colour.Kind = 0;
    auto source = Material("Šroub", "Šroub M6", {{-500, "Modrá", ""}, {-501, "7", ""}}, &colour);
    source->IsNew = false;
    source->ObjectID = 55;
    source->ParentID = 10;
    source->ClassSolID = 384;
    source->IconID = -60;
    source->ImageIndex = 4;
    // 12.5 and 3.25 are exact in binary, so the comparisons further down need no tolerance.
    source->Quantity = 12.5L;
    source->Price = 3.25L;
    source->QuantityUnit = "ks";
    source->PriceUnit = "Kč";

    TMaterial copy;
    copy.AssignFrom(*source);
    EXPECT_EQ(copy.ClassSolID, 384);
    EXPECT_EQ(copy.ClassID, -120);
    EXPECT_EQ(copy.IconID, -60);
    EXPECT_EQ(copy.ImageIndex, 4);
    EXPECT_EQ(copy.ObjectID, 0);
    EXPECT_EQ(copy.ParentID, 0);
    // The flag is not copied: the source was marked as loaded, yet its copy still counts as new.
    EXPECT_TRUE(copy.IsNew);
    EXPECT_EQ(copy.Quantity, 0.0L);
    EXPECT_EQ(copy.Price, 0.0L);
    EXPECT_EQ(copy.QuantityUnit, "");
    ASSERT_EQ(copy.ExPropCount(), 2);
    // A material owns its values through the pointers given to AddExProp, so sharing one between
    // two materials would free it twice.
    EXPECT_NE(copy.GetExProp(0), source->GetExProp(0)) << "the copy has values of its own";
    EXPECT_EQ(copy.GetExProp(0)->Data, "Modrá");
    // The definition, unlike the value, is shared: both values point to the same TPropertyDB.
    EXPECT_EQ(copy.GetExProp(0)->Property, &colour);
    EXPECT_EQ(copy.GetExProp(1)->PropertyID, -501);

    const auto clone = TMaterial::Clone(*source);
    EXPECT_EQ(clone->ParentID, 10);
    EXPECT_EQ(clone->Quantity, 12.5L);
    EXPECT_EQ(clone->Price, 3.25L);
    EXPECT_EQ(clone->QuantityUnit, "ks");
    EXPECT_EQ(clone->PriceUnit, "Kč");
    EXPECT_EQ(clone->ObjectID, 0);
    // Clone shortens the name by the same rule as AssignFrom: the source is not new, so "Šroub M6"
    // loses its class name.
    EXPECT_EQ(clone->Name, "M6");
    EXPECT_EQ(clone->ExPropCount(), 2);
}

TEST(StockpadModelMaterial, AMaterialOfATypeTakesItsClassUnitsAndClassValues) {
    TStore store;
    store.ObjectID = 10;
    // No class key is set on this type. AddMaterialOfType answers nullptr for it and leaves the
    // list and HasMaterials untouched, so a caller has to check the result before using it.
    TMaterialType none;
    none.Name = "Bez třídy";
    EXPECT_EQ(store.AddMaterialOfType(none), nullptr);
    EXPECT_EQ(store.MaterialCount(), 0);
    EXPECT_FALSE(store.HasMaterials);

    TPropertyDB colour;
    TMaterialType type;
    type.SolID = 384;
    type.ClassID = -121;
    type.IconID = -61;
    type.ImageIndex = 8;
    type.Name = "Matice";
    type.QuantityUnit = "ks";
    type.PriceUnit = "Kč";
    // A type can hold class values and object values in one list. The class value's own key, 77,
    // must not end up as an object value's key: the material's value has OPropID 0, while
    // property, data and data-to are carried over.
    auto classValue = std::make_unique<TClassPropDB>();
    classValue->CPropID = 77;
    classValue->PropertyID = -500;
    classValue->Property = &colour;
    classValue->Data = "Bílá";
    classValue->DataTo = "x";
    type.AddExProp(std::move(classValue));
    auto objectValue = std::make_unique<TExProp>();  // as read from a report row
    objectValue->OPropID = 5;
    objectValue->PropertyID = -501;
    objectValue->Extension = "mm";
    type.AddExProp(std::move(objectValue));

    TMaterial* material = store.AddMaterialOfType(type);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(store.GetMaterial(0), material);
    EXPECT_TRUE(store.HasMaterials);
    EXPECT_EQ(material->ParentID, 10);
    EXPECT_EQ(material->ClassSolID, 384);
    EXPECT_EQ(material->ClassID, -121);
    EXPECT_EQ(material->IconID, -61);
    EXPECT_EQ(material->ImageIndex, 8);
    EXPECT_EQ(material->Caption(), "Matice");
    EXPECT_EQ(material->QuantityUnit, "ks");
    EXPECT_EQ(material->PriceUnit, "Kč");
    EXPECT_TRUE(material->IsNew);
    ASSERT_EQ(material->ExPropCount(), 2);
    const TExProp& fromClass = *material->GetExProp(0);
    EXPECT_EQ(fromClass.OPropID, 0);
    EXPECT_EQ(fromClass.PropertyID, -500);
    EXPECT_EQ(fromClass.Property, &colour);
    EXPECT_EQ(fromClass.Data, "Bílá");
    EXPECT_EQ(fromClass.DataTo, "x");
    EXPECT_EQ(fromClass.Extension, "");
    EXPECT_EQ(material->GetExProp(1)->Extension, "mm");
}

// The store owns its materials: removing one, clearing the list and destroying the store all free
// them, and `frees` is checked after each of these to catch a leak or a double delete.
// HasMaterials has to follow the list through all of it.
TEST(StockpadModelMaterial, AnObjectFreesTheMaterialsItRemovesAndKnowsWhenItHasNone) {
    int frees = 0;
    TStore store;
    store.ObjectID = 10;
    TMaterial* first = store.AddMaterial(std::make_unique<TCounted<TMaterial>>(frees));
    TMaterial* second = store.AddMaterial(std::make_unique<TCounted<TMaterial>>(frees));
    EXPECT_EQ(store.AddMaterial(nullptr), nullptr);
    ASSERT_EQ(store.MaterialCount(), 2);
    EXPECT_EQ(first->ParentID, 10);
    // A marker: AddMaterial sets ParentID to the store's 10, so a 3 that survives the next call
    // shows that the listed material was left alone.
    first->ParentID = 3;
    // This second unique_ptr wraps a pointer the store already owns. AddMaterial has to let go of
    // it without deleting; otherwise `frees` would become 1 and the list would keep a dangling
    // pointer.
    EXPECT_EQ(store.AddMaterial(std::unique_ptr<TMaterial>(first)), first) << "a listed material is not added again";
    EXPECT_EQ(store.MaterialCount(), 2);
    EXPECT_EQ(first->ParentID, 3);
    EXPECT_EQ(frees, 0);
    EXPECT_EQ(store.GetMaterial(2), nullptr);
    EXPECT_EQ(store.GetMaterial(-1), nullptr);

    // Lives on the stack, so RemoveMaterial must look a material up in its list before deleting
    // anything; deleting this one would be undefined behaviour.
    TMaterial outsider;
    store.RemoveMaterial(&outsider);
    EXPECT_EQ(store.MaterialCount(), 2);
    store.RemoveMaterial(first);
    EXPECT_EQ(frees, 1);
    // One material is left, so the flag stays set; it drops only when the last one goes.
    EXPECT_TRUE(store.HasMaterials);
    store.RemoveMaterial(second);
    EXPECT_EQ(frees, 2);
    EXPECT_FALSE(store.HasMaterials);

    store.AddMaterial(std::make_unique<TCounted<TMaterial>>(frees));
    store.ClearMaterials();
    EXPECT_EQ(frees, 3);
    EXPECT_FALSE(store.HasMaterials);
    {
        TStore other;
        other.AddMaterial(std::make_unique<TCounted<TMaterial>>(frees));
    }
    EXPECT_EQ(frees, 4);
}

// QuantityText and PriceText join the formatted figure and the unit with one space. That space
// stays when the unit is empty, hence "0.5 " at the end.
TEST(StockpadModelMaterial, FiguresAreShownByTheDisplayPattern) {
    TMaterial material;
    material.Quantity = 1234.5L;
    material.QuantityUnit = "ks";
    material.Price = 0.5L;
    material.PriceUnit = "Kč";
    // The pattern is shared state reached through a reference, not a setting of this material. It
    // pads 1234.5 to "1234.50".
    FloatDisplayFormat() = "0.00";
    EXPECT_EQ(material.QuantityText(), "1234.50 ks");
    EXPECT_EQ(material.PriceText(), "0.50 Kč");
    // Clearing gives the output without a pattern, and also keeps "0.00" from reaching tests that
    // run later in the same process.
    FloatDisplayFormat().clear();
    EXPECT_EQ(material.QuantityText(), "1234.5 ks");
    material.PriceUnit.clear();
    EXPECT_EQ(material.PriceText(), "0.5 ") << "not trimmed";
}

// Property definitions of every kind the rule knows, by id.
class StockpadModelSameMaterial : public ::testing::Test {
protected:
    // The ids mirror the kinds, which makes the case table readable: -500 has kind 0, -506 has
    // kind 6, -509 has kind 9. An id not listed here, such as -700, stands for an unknown
    // property.
    void SetUp() override {
        for (const auto& [id, kind] : std::map<int32_t, int32_t>{
                 {-500, 0}, {-501, 1}, {-506, 6}, {-502, 2}, {-503, 3}, {-505, 5}, {-509, 9}}) {
            auto property = std::make_unique<TPropertyDB>();
            property->PropertyID = id;
            property->Kind = kind;
            properties[id] = std::move(property);
        }
    }
    // Material() is called without a property, then each value gets the definition that matches
    // its id, or nullptr when there is none. The values point into `properties`, so the material
    // must not outlive the fixture.
    std::unique_ptr<TMaterial> With(const std::string& name, const std::vector<TValue>& values) {
        auto material = Material("Šroub", name, values);
        for (int i = 0; i < material->ExPropCount(); ++i) {
            TExProp* value = material->GetExProp(i);
            const auto it = properties.find(value->PropertyID);
            value->Property = it == properties.end() ? nullptr : it->second.get();
        }
        return material;
    }
    std::map<int32_t, std::unique_ptr<TPropertyDB>> properties;
};

// Values are paired by position, and both the property ids and the number of values have to agree
// before the kind decides. Kinds 1 and 6 compare as integers, where "nic" reads as 0; kind 2
// compares numbers but does not take "x" for 0. Kinds 3 and 5 compare moments, and two different
// texts that are no date are not the same.
TEST_F(StockpadModelSameMaterial, CaptionsIgnoreCaseAndValuesCompareByTheirPropertysKindInOrder) {
    const struct {
        const char* what;
        const char* heldName;
        std::vector<TValue> held;
        const char* givenName;
        std::vector<TValue> given;
        bool same;
    } cases[] = {
        {"captions differ in case only", "Žlutý M6", {}, "žLUTÝ m6", {}, true},
        {"captions differ", "Žlutý M6", {}, "Žlutý M8", {}, false},
        {"kind 1: 007 and 7", "M6", {{-501, "007", ""}}, "m6", {{-501, "7", ""}}, true},
        {"kind 1: 7 and 8", "M6", {{-501, "7", ""}}, "M6", {{-501, "8", ""}}, false},
        {"kind 1: no number counts as 0", "M6", {{-501, "nic", ""}}, "M6", {{-501, "0", ""}}, true},
        {"kind 6: range as integers", "M6", {{-506, "01", "020"}}, "M6", {{-506, "1", "20"}}, true},
        {"kind 0: case only", "M6", {{-500, "Červená", "a"}}, "M6", {{-500, "ČERVENÁ", "A"}}, true},
        {"kind 0: beyond case", "M6", {{-500, "Červená", ""}}, "M6", {{-500, "Červený", ""}}, false},
        {"kind 0: 007 and 7", "M6", {{-500, "007", ""}}, "M6", {{-500, "7", ""}}, false},
        {"kind 0: data-to differs", "M6", {{-500, "a", "b"}}, "M6", {{-500, "a", "c"}}, false},
        {"kind 2: same number", "M6", {{-502, "1.50", ""}}, "M6", {{-502, "1.5", ""}}, true},
        {"kind 2: other number", "M6", {{-502, "1.5", ""}}, "M6", {{-502, "1.6", ""}}, false},
        {"kind 2: a text is no 0", "M6", {{-502, "x", ""}}, "M6", {{-502, "0", ""}}, false},
        {"kind 3: same moment", "M6", {{-503, "2026-05-01 10:00:00", ""}}, "M6",
         {{-503, "2026-05-01 10:00:00.000", ""}}, true},
        {"kind 5: other day", "M6", {{-505, "2026-05-01", ""}}, "M6", {{-505, "2026-05-02", ""}}, false},
        {"kind 5: texts that are no date", "M6", {{-505, "brzy", ""}}, "M6", {{-505, "pozdě", ""}}, false},
        {"other kinds: always", "M6", {{-509, "a", "b"}}, "M6", {{-509, "c", "d"}}, true},
        {"other properties", "M6", {{-500, "a", ""}}, "M6", {{-501, "a", ""}}, false},
        {"unknown property: as texts", "M6", {{-700, "a", ""}}, "M6", {{-700, "b", ""}}, false},
        {"more values", "M6", {{-501, "1", ""}}, "M6", {{-501, "1", ""}, {-500, "a", ""}}, false},
        {"same values", "M6", {{-501, "1", ""}, {-500, "a", ""}}, "M6", {{-501, "01", ""}, {-500, "A", ""}}, true},
        {"other order", "M6", {{-501, "1", ""}, {-500, "a", ""}}, "M6", {{-500, "a", ""}, {-501, "1", ""}}, false},
    };
    for (const auto& c : cases) {
        const auto held = With(c.heldName, c.held);
        const auto given = With(c.givenName, c.given);
        EXPECT_EQ(SameMaterial(*held, *given), c.same) << c.what;
    }
}

// "m6" and "M6" are the same material here, so the earlier of the two in the list is the answer.
// The class key is the pair ClassSolID and ClassID; a difference in either one rules a match out.
TEST_F(StockpadModelSameMaterial, FindMaterialGivesTheFirstSameOneInListOrderAndNeedsTheSameClass) {
    TStore store;
    TMaterial* other = store.AddMaterial(With("M8", {}));
    TMaterial* first = store.AddMaterial(With("m6", {}));
    store.AddMaterial(With("M6", {}));
    EXPECT_EQ(store.FindMaterial(*With("M6", {})), first);
    EXPECT_EQ(store.FindMaterial(*With("M8", {})), other);
    EXPECT_EQ(store.FindMaterial(*With("M10", {})), nullptr);
    auto otherClass = With("M6", {});
    otherClass->ClassID = -121;
    EXPECT_EQ(store.FindMaterial(*otherClass), nullptr);
    auto otherSolution = With("M6", {});
    otherSolution->ClassSolID = 0;
    EXPECT_EQ(store.FindMaterial(*otherSolution), nullptr);
    // AddMaterialCopy appends without looking for a same material first: the copy becomes the
    // fourth entry, at index 3, although `first` is already listed.
    const TMaterial* copy = store.AddMaterialCopy(*first);
    EXPECT_EQ(store.MaterialCount(), 4);
    EXPECT_EQ(store.GetMaterial(3), copy);
}

// In transfer the destinations are the very stores the sources own, so a second owning list would
// free them twice. In the other two modes the destinations are objects of their own and need an
// owner.
TEST(StockpadModelManager, ANewManagerIsIdleAndEmptyAndOwnsItsDestinationsExceptInTransfer) {
    const struct {
        uint8_t mode;
        bool destinationsOwned;
    } cases[] = {{kModeIncoming, true}, {kModeTransfer, false}, {kModeDistribution, true}};
    for (const auto& c : cases) {
        const TStockpadDM dm(c.mode, kStockpadSolutionID);
        EXPECT_EQ(dm.Mode(), c.mode);
        EXPECT_EQ(dm.SolutionID, 384);
        EXPECT_EQ(dm.Operation + dm.Step + dm.SubStep, 0);
        EXPECT_TRUE(dm.AllowPrice);
        EXPECT_TRUE(dm.WorkStack.empty());
        EXPECT_EQ(dm.Destinations.OwnsObjects(), c.destinationsOwned) << int(c.mode);
        EXPECT_TRUE(dm.Sources.OwnsObjects());
        EXPECT_EQ(dm.Location, nullptr);
        EXPECT_EQ(dm.Generator, nullptr);
        EXPECT_EQ(dm.Report, nullptr);
        // Counts are not negative, so a sum of 0 means that all of these lists are empty.
        EXPECT_EQ(dm.SourceCount() + dm.DestinationCount() + dm.MaterialTypeCount() + dm.GeneratorCount() +
                      dm.ReportCount() + dm.MoveableCount() + dm.ExProps.Count(),
                  0);
    }
}

TEST(StockpadModelManager, InTransferTheStoresAreFreedOnceByTheSources) {
    int frees = 0;
    {
        TStockpadDM dm(kModeTransfer, kStockpadSolutionID);
        TObjectDB* kept = dm.Sources.Add(std::make_unique<TCounted<TStore>>(frees));
        TObjectDB* removed = dm.Sources.Add(std::make_unique<TCounted<TStore>>(frees));
        dm.Destinations.AddReference(kept);
        dm.Destinations.AddReference(removed);
        // A list that does not own refuses Add, and one that owns refuses AddReference, both with
        // std::logic_error. Accepting either would leave a store that is freed by nobody or by two
        // owners.
        EXPECT_THROW(dm.Destinations.Add(std::make_unique<TStore>()), std::logic_error);
        EXPECT_THROW(dm.Sources.AddReference(kept), std::logic_error);
        EXPECT_TRUE(dm.Destinations.Remove(removed));
        EXPECT_EQ(frees, 0) << "removing a destination store does not free it";
        EXPECT_EQ(dm.GetSource(1), removed);
        dm.Destinations.Clear();
        EXPECT_EQ(frees, 0);
        // Puts the reference back so that the manager is destroyed while both lists hold `kept`;
        // the final count of 2 then shows one free for each store.
        dm.Destinations.AddReference(kept);
    }
    EXPECT_EQ(frees, 2);
}

TEST(StockpadModelManager, OtherModesFreeWhatTheirListsDropAndAllOfItWithTheManager) {
    int frees = 0;
    {
        TStockpadDM dm(kModeIncoming, kStockpadSolutionID);
        TObjectDB* store = dm.Destinations.Add(std::make_unique<TCounted<TStore>>(frees));
        dm.Destinations.Add(std::make_unique<TCounted<TStore>>(frees));
        dm.Sources.Add(std::make_unique<TCounted<TSupplier>>(frees));
        // An owning list frees on Remove, so `store` dangles from here on and must not be used
        // again.
        EXPECT_TRUE(dm.Destinations.Remove(store));
        EXPECT_EQ(frees, 1);
        dm.Moveables.Add(std::make_unique<TCounted<TIncoming>>(frees));
        dm.Generators.Add(std::make_unique<TCounted<TGenerator>>(frees));
        dm.MaterialTypes.Add(std::make_unique<TCounted<TMaterialType>>(frees));
        dm.ExProps.Add(std::make_unique<TCounted<TPropertyDB>>(frees));
        dm.Location = std::make_unique<TCounted<TObjectDB>>(frees);
        dm.Moveables.Delete(5);  // outside: nothing
        EXPECT_EQ(frees, 1);
    }
    // One store was freed by Remove. The manager frees the other seven: a store, the supplier, the
    // document, the generator, the material type, the property and the location.
    EXPECT_EQ(frees, 8);
}

// Each list holds exactly one entry, so index 1 is the first position past the end and -1 the last
// one before the start. Both must give nullptr, not an out-of-range access.
TEST(StockpadModelManager, ListGettersAnswerNothingOutsideTheirLists) {
    TStockpadDM dm(kModeDistribution, kStockpadSolutionID);
    dm.Sources.Add(std::make_unique<TStore>());
    dm.Destinations.Add(std::make_unique<TCustomer>());
    dm.MaterialTypes.Add(std::make_unique<TMaterialType>());
    dm.Generators.Add(std::make_unique<TGenerator>());
    dm.Reports.Add(std::make_unique<TReport>(TTemplateHeader{}, TTemplateStorage{}));
    dm.Moveables.Add(std::make_unique<TDistribution>());
    const struct {
        const char* list;
        // The getters return different types; a const void* result lets them share one table,
        // since only null or not null matters.
        std::function<const void*(int)> get;
        int count;
    } cases[] = {
        {"sources", [&](int i) { return dm.GetSource(i); }, dm.SourceCount()},
        {"destinations", [&](int i) { return dm.GetDestination(i); }, dm.DestinationCount()},
        {"material types", [&](int i) { return dm.GetMaterialType(i); }, dm.MaterialTypeCount()},
        {"generators", [&](int i) { return dm.GetGenerator(i); }, dm.GeneratorCount()},
        {"reports", [&](int i) { return dm.GetReport(i); }, dm.ReportCount()},
        {"documents", [&](int i) { return dm.GetMoveable(i); }, dm.MoveableCount()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.count, 1) << c.list;
        EXPECT_NE(c.get(0), nullptr) << c.list;
        EXPECT_EQ(c.get(1), nullptr) << c.list;
        EXPECT_EQ(c.get(-1), nullptr) << c.list;
    }
}

// LoadTemplate takes the kind from the first MAIN in document order, at any depth and including
// the root: of "xsl" and "fo" the first wins, and an outer "html" goes before a nested "xsl". No
// attribute, no MAIN or text that does not parse gives an empty kind.
TEST(StockpadModelManager, AReportTakesItsTemplateAndTheKindOfItsMainElement) {
    TTemplateHeader header;
    header.Name = "Příjemka";
    TTemplateStorage storage;
    storage.Location = "reports/prijem.rpt";
    TReport report(header, storage);
    EXPECT_EQ(report.Header.Name, "Příjemka");
    EXPECT_EQ(report.Storage.Location, "reports/prijem.rpt");
    const struct {
        const char* text;
        const char* kind;
    } cases[] = {
        {"<REPORT><HEAD/><BODY><MAIN kind=\"xsl\"/><MAIN kind=\"fo\"/></BODY></REPORT>", "xsl"},
        {"<MAIN kind=\"html\"><MAIN kind=\"xsl\"/></MAIN>", "html"},
        {"<REPORT><MAIN/></REPORT>", ""},
        {"<REPORT/>", ""},
        {"no XML at all", ""},
    };
    for (const auto& c : cases) {
        // A stale value, so that the cases expecting "" show the kind being reset and not merely
        // left unset.
        report.Kind = "old";
        report.LoadTemplate(c.text);
        // The text is kept as given even when it is no XML; only the kind depends on parsing.
        EXPECT_EQ(report.TemplateText, c.text);
        EXPECT_EQ(report.Kind, c.kind) << c.text;
    }
}

}  // namespace
}  // namespace kx::stockpad
