/*
 * Works out which value operations a drop allows and keeps the entered values in range.
 * ReadBObjInfo turns the XML answer into source and destination rows, and BObjHiddenOperations
 * derives from these a bit mask of operations to hide. BObjFallback and BObjPreferred then pick a
 * replacement from the mask of visible operations, the opposite sense of the hidden one. The
 * clamping functions compare values in stored form by the source property's own kind. The
 * functions share no mutable state.
 */
#include "client/ui/admin/classes/bobj_wizard_rules.h"

#include <cstdlib>

#include "client/core/records/record_readers.h"
#include "client/core/records/typed_values.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

bool BObjHasKind(const std::vector<TBObjPropRow>& rows, int specialKind) {
    for (const TBObjPropRow& r : rows)
        if (r.Data.SpecialKind == specialKind) return true;
    return false;
}

// Operation 7 gives 128 and 12 gives 4096, so all codes below kBObjOperationCount fit the 16 bits.
uint16_t BObjBit(int operation) { return static_cast<uint16_t>(1u << operation); }

// Both values are read as p's type; callers use only the sign of the result.
int BObjCompare(const std::string& a, const std::string& b, const TObjPropData& p) {
    return CompareValues(a, {}, b, {}, p.Kind, p.SpecialKind);
}

}  // namespace

int BObjOperationImage(int operation) {
    // Indexed by operation code, so a new operation needs an entry here and in the two candidate
    // tables below.
    static constexpr int kImages[kBObjOperationCount] = {-1, 77, 77, 48, -1, 78, 78, 81, 81, 81, 81, 116, 116};
    return operation >= 0 && operation < kBObjOperationCount ? kImages[operation] : -1;
}

void ClearBObjWizOperation(TBObjWizOperation& operation) {
    // The pointers are only reset; the objects behind them are not deleted.
    operation.Source = nullptr;
    operation.TargetTree = nullptr;
    operation.TargetNode = nullptr;
    operation.DropMode = 0;
    operation.Action = 0;
    operation.FirstKey = {};
    operation.SecondKey = {};
    operation.Copies = 0;
    operation.Value.clear();
    operation.ValueTo.clear();
    operation.SourceObjects.clear();
    operation.TargetObject = {};
}

bool BObjIsPair(const TBObjPropRow& s, const TBObjPropRow& d, int specialKind, const std::string& firstCaption) {
    if (s.Data.SpecialKind != specialKind || d.Data.SpecialKind != specialKind) return false;
    if (!(s.Data.PropertyKey == d.Data.PropertyKey)) return false;
    // Must match the name ReadBObjInfo builds for child rows: with first caption "Box", source
    // "Weight" pairs with "Box (Weight)".
    if (d.Data.Name.find(" (") != std::string::npos) return d.Data.Name == firstCaption + " (" + s.Data.Name + ")";
    return d.Data.Name == s.Data.Name;
}

bool BObjPairExists(const TBObjInfo& info, int specialKind, const std::string& firstCaption) {
    for (const TBObjPropRow& s : info.Source)
        for (const TBObjPropRow& d : info.Destination)
            if (BObjIsPair(s, d, specialKind, firstCaption)) return true;
    return false;
}

// With a kind 1 row in the source and no destination rows, 7, 8, 11 and 12 are hidden, while 9 and
// 10 stay.
uint16_t BObjHiddenOperations(const TBObjInfo& info, const std::string& firstCaption, bool sameClassSource) {
    const bool src1 = BObjHasKind(info.Source, 1), dst1 = BObjHasKind(info.Destination, 1);
    const bool src2 = BObjHasKind(info.Source, 2), dst2 = BObjHasKind(info.Destination, 2);
    uint16_t hidden = 0;
    if (!src1 || !dst1 || !BObjPairExists(info, 1, firstCaption)) hidden |= BObjBit(7);
    if (!dst1 || !sameClassSource) hidden |= BObjBit(8);
    if (!src1) hidden |= BObjBit(9) | BObjBit(10);
    if (!src2 || !dst2 || !BObjPairExists(info, 2, firstCaption)) hidden |= BObjBit(11);
    if (!src2) hidden |= BObjBit(12);
    return hidden;
}

int BObjFallback(int hidden, uint16_t visible) {
    static const std::vector<int> kCandidates[kBObjOperationCount] = {
        {}, {}, {}, {}, {}, {}, {}, {10, 9, 8}, {7, 10, 9}, {7, 10, 8}, {7, 9, 8}, {12}, {11}};
    if (hidden < 0 || hidden >= kBObjOperationCount) return -1;
    // The first visible candidate wins, so list order is priority: for hidden 7 with 8 and 9
    // visible the result is 9.
    for (int candidate : kCandidates[hidden])
        if (visible & BObjBit(candidate)) return candidate;
    return -1;
}

int BObjPreferred(int focused, uint16_t visible) {
    static const std::vector<int> kPreferred[kBObjOperationCount] = {{}, {}, {}, {}, {}, {}, {}, {}, {7, 10, 9},
                                                                     {7, 10}, {7}, {}, {}};
    if (focused < 0 || focused >= kBObjOperationCount) return focused;
    for (int candidate : kPreferred[focused])
        if (visible & BObjBit(candidate)) return candidate;
    return focused;
}

std::string BObjClampAmount(const std::string& value, const TObjPropData& source) {
    if (BObjCompare(value, source.Data, source) > 0) return source.Data;
    if (BObjCompare(value, "0", source) < 0) return "0";
    return value;
}

void BObjClampInterval(std::string& value, std::string& valueTo, const TObjPropData& source) {
    // Filled before the loop, so that both ends go through the same limits.
    if (valueTo.empty()) valueTo = source.DataTo;
    for (std::string* v : {&value, &valueTo}) {
        if (BObjCompare(*v, source.Data, source) < 0) *v = source.Data;
        // An empty DataTo in the source means no upper limit.
        if (!source.DataTo.empty() && BObjCompare(*v, source.DataTo, source) > 0) *v = source.DataTo;
    }
    // Swapping comes last: for a source of 10 to 20, entered 25 and 5 become 20 and 10, then 10
    // and 20.
    if (BObjCompare(value, valueTo, source) > 0) std::swap(value, valueTo);
}

int BObjCopies(const std::string& text, int upDown) {
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // Trailing characters, as in "12x", reject the whole text. A number too large for long comes
    // back as its limit and fails the range check.
    if (text.empty() || (end && *end != '\0') || n < 1 || n > 32000) return upDown;
    return static_cast<int>(n);
}

TBObjInfo ReadBObjInfo(const std::string& dataset, int generation) {
    TBObjInfo info;
    const XmlDocument doc = XmlDocument::LoadMemory(dataset, "BOInfo");
    for (const char* section : {"SOURCE_PROPERTIES", "DEST_PROPERTIES", "DEST_CHILDREN_PROPS"}) {
        const XmlNode element = doc.root().child(section);
        // A missing section adds no rows, which in turn hides the operations that depend on them.
        if (!element) continue;
        const bool child = std::string(section) == "DEST_CHILDREN_PROPS";
        for (const XmlNode& row : element.children("R")) {
            TBObjPropRow r;
            ReadObjPropData(generation, nullptr, &r.Data, row, nullptr);
            if (child) {
                const XmlNode full = row.child("FULL_NAME");
                r.Child = true;
                // Runs after ReadObjPropData, because it wraps the property name read there.
                r.Data.Name = (full ? full.text() : std::string()) + " (" + r.Data.Name + ")";
            }
            (std::string(section) == "SOURCE_PROPERTIES" ? info.Source : info.Destination).push_back(std::move(r));
        }
    }
    return info;
}

}  // namespace kx
