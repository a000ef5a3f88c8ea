#pragma once
// The property values of the group actions: which parts of a value apply,
// the texts their cells show, what an entered text stores, and the
// parameter texts of the add, change and delete property commands. Pure
// functions of the value records.
#include <string>

#include "common/records/object_records.h"

namespace kx {

// Value parts of the wizard's value grids.
enum TGroupValuePart : int { gvpData = 0, gvpDataTo = 1, gvpExtension = 2 };

// Which of the three parts a value filter or a new value gives.
struct TGroupValueTicks {
    bool Data = false, DataTo = false, Extension = false;
    bool Any() const { return Data || DataTo || Extension; }
};

// With a property (the chooser's result) the value takes all its fields and
// allowed values; without one it is emptied to a plain text value.
void InitValue(TObjPropData& value, const TObjPropData* property);
void SetValueKind(TObjPropData& value, int kind);

bool ValueCarriesExtension(const TObjPropData& value);
bool ValuePartApplicable(const TObjPropData& value, int part);
bool ValuePartEditable(const TObjPropData& value, int part);
std::string ValuePartText(const TObjPropData& value, int part);
// Stores what the user typed into the part (converted to the stored form;
// a restricted value takes the allowed value it names, the first when it
// names none).
void StoreEnteredValueText(TObjPropData& value, int part, const std::string& text);

// condition: 0 if not empty, 1 if not there, 2 always.
std::string AddPropertyParams(const TRPL_KEY& property, const TObjPropData& value, int condition);

struct TChangePropertyRequest {
    TRPL_KEY OldProperty, NewProperty;
    const TObjPropData* OldValue = nullptr;
    const TObjPropData* NewValue = nullptr;
    bool FindByValue = false;
    TGroupValueTicks OldTicks;
    bool SetNewValue = false;
    TGroupValueTicks NewTicks;
    bool CreateIfNeed = false;
};
std::string ChangePropertyParams(const TChangePropertyRequest& request);
std::string DeletePropertyParams(const TRPL_KEY& property, const TObjPropData& value, bool findByValue,
                                 const TGroupValueTicks& ticks);

}  // namespace kx
