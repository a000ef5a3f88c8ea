#pragma once
// The stored properties the factory maps onto widgets, by stored name, both
// ways: Set applies a stored value (raising EConvertError for a value it
// cannot take), Get gives the current value in stored notation. Properties
// a widget has no place for are kept in the component's state (with their
// visible effect applied). Each family of classes adds its own table
// (component_props_*.cpp).
#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/component_text.h"
#include "common/logging/errors.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/model/component_model.h"

namespace kx {

struct TReadContext {
    QWidget* Root = nullptr;
    TComponentNotes Notes;
    int PixelsPerInch = 96;
    struct TPending {
        QObject* Component;
        std::string Property;
        TComponentValue Value;
    };
    // References to other components, set once every component exists.
    std::vector<TPending> References;
    std::vector<QObject*> Read;
    void Note(const QObject* component, const std::string& text);
};

struct TPropertyMap {
    // "Font.Height"; a name ending in ".*" takes every name under it.
    std::string Name;
    std::function<bool(const QObject*)> Applies;
    std::function<void(QObject*, const TComponentValue&, TReadContext&)> Set;
    std::function<std::optional<TComponentValue>(const QObject*)> Get;
    // The value names another component: set after reading.
    bool Reference = false;
};
using TPropertyMaps = std::vector<TPropertyMap>;

const TPropertyMap* FindPropertyMap(const QObject* component, std::string_view name);
// Every map that applies to component (wildcards left out).
std::vector<const TPropertyMap*> PropertyMapsOf(const QObject* component);

void AddControlProperties(TPropertyMaps& maps);
void AddRootProperties(TPropertyMaps& maps);
void AddContainerProperties(TPropertyMaps& maps);
void AddButtonAndEditProperties(TPropertyMaps& maps);
void AddListProperties(TPropertyMaps& maps);
void AddViewProperties(TPropertyMaps& maps);
void AddMenuAndMiscProperties(TPropertyMaps& maps);

// ---- helpers of the tables ----

// The stored class is one of names (any case).
bool IsStoredClass(const QObject* o, std::initializer_list<std::string_view> names);
// The window a stored text was read into: the topmost component with state.
bool IsRootComponent(const QObject* o);
// A page of a page control or a tool bar button: a Qt layout places it.
bool IsPlacedByQt(const QObject* o);
bool IsPage(const QObject* o);
// Effects that only check the kind of a kept value.
void CheckBool(QObject*, const TComponentValue& v, TReadContext&);
void CheckInt(QObject*, const TComponentValue& v, TReadContext&);

int64_t IntOf(const TComponentValue& v);
bool BoolOf(const TComponentValue& v);
std::string IdentOf(const TComponentValue& v);
std::string StringOf(const TComponentValue& v);
std::vector<std::string> SetOf(const TComponentValue& v);
std::vector<std::string> LinesOf(const TComponentValue& v);
// The bytes of a binary value ("{0A0B}").
std::string BinaryOf(const TComponentValue& v);
QString QStringOf(const TComponentValue& v);
QStringList QLinesOf(const TComponentValue& v);
// An identifier among names: its position.
int EnumOf(const TComponentValue& v, std::initializer_list<std::string_view> names);

TComponentValue IntValue(int64_t v);
TComponentValue BoolValue(bool v);
TComponentValue StringValue(const QString& v);
TComponentValue LinesValue(const QStringList& lines);

// A property kept in the component's state; effect (may be empty) gives it
// its visible effect and may raise EConvertError to refuse the value.
using TEffect = std::function<void(QObject*, const TComponentValue&, TReadContext&)>;
TPropertyMap Kept(std::string name, std::function<bool(const QObject*)> applies, TEffect effect = {});
// A property read and written on the widget itself.
template <class W>
TPropertyMap Live(std::string name, std::function<void(W*, const TComponentValue&)> set,
                  std::function<TComponentValue(const W*)> get) {
    return {std::move(name), [](const QObject* o) { return Is<W>(o); },
            [set](QObject* o, const TComponentValue& v, TReadContext&) { set(static_cast<W*>(o), v); },
            [get](const QObject* o) -> std::optional<TComponentValue> { return get(static_cast<const W*>(o)); }};
}

// Colours: "clRed", "clBtnFace" or "$00BBGGRR"; raises EConvertError.
QColor ColorOf(const TComponentValue& v);
// The root's pixels per inch that font heights are given at.
int PixelsPerInchOf(const QObject* component);

}  // namespace kx
