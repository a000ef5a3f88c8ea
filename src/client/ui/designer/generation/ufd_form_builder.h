#pragma once
// The groups of controls a form generated for a class gets: one per
// property (label, data control, a second control for an interval's upper
// bound or a display edit, an extension edit) and one per relation (label,
// edit and button in a panel), each control named after its property and
// given its data mapping. The mappings are collected by component name and
// made into the buffer's once the form is complete.
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/ui/designer/generation/ufd_component_tree.h"

namespace kx {

// The extent of the controls placed so far.
struct TPlaceRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    void Extend(const TComponentText& control);
};

struct TGeneratedMapping {
    std::string Component;
    std::string SourceObject, SourceField;
    TRPL_KEY Key;
    std::string Title, DataPart;
};

class TFormBuilder {
public:
    explicit TFormBuilder(TComponentText& form) : Form(form) {}

    // The data control's name; empty when the property gets none.
    std::string AddPropertyGroup(const TPropertyData& property, bool hasValues, TPlaceRect& rect, int top, int left,
                                 const std::string& parent);
    // The relation's edit.
    std::string AddRelationGroup(const TRelationData& relation, const std::string& parent, TPlaceRect& rect, int top,
                                 int left);
    // Object fields by code (2 NAME, 3 NOTE, ...); unknown codes and
    // components the form lacks map nothing.
    void MapObjectField(int code, const std::string& component);
    void MapPropertyControl(const std::string& part, const std::string& control, const TPropertyData& property);
    void MapRelationControl(const std::string& control, const TRelationData& relation);

    TComponentText& Form;
    std::vector<TGeneratedMapping> Mappings;
    int GridX = 8, GridY = 8;
    std::string DateFormat = "d.M.yyyy", TimeFormat = "H:mm";
    // The last control a property group added.
    std::string LastAdded;

private:
    TComponentText* Place(const std::string& parent, const char* cls, const std::string& base, int left, int top,
                          int width, int height, TPlaceRect& rect);
    TComponentText* AddDataControl(const TPropertyData& p, bool hasValues, const std::string& parent, int left,
                                   int top, TPlaceRect& rect, std::string& second);
    void AddSecondControl(const TPropertyData& p, const std::string& second, TComponentText& data,
                          const std::string& parent, TPlaceRect& rect);
};

// The property name with plain letters and only letters and digits.
std::string PlainComponentName(const std::string& name);

}  // namespace kx
