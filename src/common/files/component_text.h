#pragma once
// The text form of component descriptions in which stored user forms, graph
// templates and plug-in forms are kept:
//
//   object frmOrder: TfrmOrder
//     Caption = 'Objedn'#225'vka'
//     Font.Size = 10
//     Anchors = [akLeft, akTop]
//     Lines.Strings = (
//       'first'
//       'second')
//     Columns = <
//       item
//         Width = 40
//       end>
//     Data = {0A0B}
//     object btnOk: TButton
//       Caption = 'OK'
//     end
//   end
//
// This unit only reads and writes the notation (no GUI); the component
// model applies it to objects (common/ui/component_stream.h). In "#nnn"
// character codes, 128..255 are windows-1250 bytes (the stored texts' code
// page) and larger values Unicode code points. A value read from a text
// keeps the text it was stored as and is written back exactly so while it
// still holds what that text says; other values are written in the same
// notation, characters outside ASCII as "#nnn" codes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/errors.h"

namespace kx {

// A text that does not follow the notation; the message names the line.
class EComponentTextError : public EKxError {
public:
    using EKxError::EKxError;
};

struct TComponentProperty;

struct TComponentValue {
    enum Kind { Integer, Float, String, Ident, Set, List, Binary, Collection };
    Kind kind = Ident;
    int64_t integer = 0;
    double number = 0;
    // String: the text; Ident: the identifier; Binary: the bytes; Float:
    // the number as written (kept for round trips).
    std::string text;
    std::vector<std::string> setItems;
    std::vector<TComponentValue> list;
    // Collection: one property list per item.
    std::vector<std::vector<TComponentProperty>> items;
    // The value's text as stored, from just after the "=" (lines after the
    // first without the property's own indent); empty for values not read
    // from a text.
    std::string source;

    static TComponentValue MakeInteger(int64_t v);
    static TComponentValue MakeFloat(double v);
    static TComponentValue MakeString(std::string v);
    static TComponentValue MakeIdent(std::string v);
    static TComponentValue MakeSet(std::vector<std::string> v);
    static TComponentValue MakeList(std::vector<TComponentValue> v);
    // The value as the text the component model converts from: numbers in
    // decimal, sets as "[a,b]", lists as their lines joined by LF.
    std::string AsText() const;
    // Same kind and same text: values the component model cannot tell apart.
    bool SameAs(const TComponentValue& other) const { return kind == other.kind && AsText() == other.AsText(); }
};

struct TComponentProperty {
    std::string Name;  // may be dotted: "Font.Size"
    TComponentValue Value;
};

struct TComponentText {
    std::string Kind = "object";  // "object", "inherited" or "inline"
    std::string Name;
    std::string ClassName;
    std::optional<int> Index;  // "[n]" after the class name
    std::vector<TComponentProperty> Properties;
    std::vector<TComponentText> Children;

    const TComponentProperty* FindProperty(std::string_view name) const;  // ASCII case ignored
};

TComponentText ParseComponentText(std::string_view text);
std::string WriteComponentText(const TComponentText& component);

}  // namespace kx
