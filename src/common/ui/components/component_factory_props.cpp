#include "common/ui/components/component_factory_props.h"

#include <QColor>
#include <QLayout>
#include <QWidget>

#include <set>

#include "common/text/colour_utils.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

const TPropertyMaps& AllMaps() {
    static const TPropertyMaps maps = [] {
        TPropertyMaps m;
        AddControlProperties(m);
        AddRootProperties(m);
        AddContainerProperties(m);
        AddButtonAndEditProperties(m);
        AddListProperties(m);
        AddViewProperties(m);
        AddMenuAndMiscProperties(m);
        return m;
    }();
    return maps;
}

bool IsWildcard(const std::string& name) { return name.size() > 2 && name.compare(name.size() - 2, 2, ".*") == 0; }

bool NameMatches(const std::string& mapName, std::string_view name) {
    if (!IsWildcard(mapName)) return SameTextAscii(mapName, name);
    const size_t stem = mapName.size() - 1;  // keeps the dot
    return name.size() > stem && SameTextAscii(mapName.substr(0, stem), name.substr(0, stem));
}

[[noreturn]] void Refuse(const TComponentValue& v, const char* what) {
    throw EConvertError("'" + v.AsText() + "' is not " + what);
}

}  // namespace

const TPropertyMap* FindPropertyMap(const QObject* component, std::string_view name) {
    for (const TPropertyMap& map : AllMaps())
        if (NameMatches(map.Name, name) && map.Applies(component)) return &map;
    return nullptr;
}

std::vector<const TPropertyMap*> PropertyMapsOf(const QObject* component) {
    // The first map of a name that applies is the one reading uses (the
    // tables list wildcards after the names they hold).
    std::vector<const TPropertyMap*> maps;
    std::set<std::string> seen;
    for (const TPropertyMap& map : AllMaps())
        if (!IsWildcard(map.Name) && map.Applies(component) && seen.insert(AsciiUpperCase(map.Name)).second)
            maps.push_back(&map);
    return maps;
}

bool IsStoredClass(const QObject* o, std::initializer_list<std::string_view> names) {
    const TComponentState* state = TComponentState::Of(o);
    if (!state) return false;
    for (std::string_view name : names)
        if (SameTextAscii(state->ClassName, name)) return true;
    return false;
}

bool IsRootComponent(const QObject* o) {
    if (!o->isWidgetType() || !TComponentState::Of(o)) return false;
    for (const QObject* p = o->parent(); p; p = p->parent())
        if (TComponentState::Of(p)) return false;
    return true;
}

bool IsPage(const QObject* o) { return IsStoredClass(o, {"TTabSheet"}); }

bool IsPlacedByQt(const QObject* o) {
    if (!o->isWidgetType() || !TComponentState::Of(o)) return false;
    const QWidget* parent = static_cast<const QWidget*>(o)->parentWidget();
    return IsPage(o) || (parent && parent->layout());
}

void CheckBool(QObject*, const TComponentValue& v, TReadContext&) { BoolOf(v); }
void CheckInt(QObject*, const TComponentValue& v, TReadContext&) { IntOf(v); }

int64_t IntOf(const TComponentValue& v) {
    if (v.kind != TComponentValue::Integer) Refuse(v, "a whole number");
    return v.integer;
}

bool BoolOf(const TComponentValue& v) {
    if (v.kind == TComponentValue::Ident) {
        if (SameTextAscii(v.text, "True")) return true;
        if (SameTextAscii(v.text, "False")) return false;
    }
    Refuse(v, "a boolean value");
}

std::string IdentOf(const TComponentValue& v) {
    if (v.kind != TComponentValue::Ident) Refuse(v, "an identifier");
    return v.text;
}

std::string StringOf(const TComponentValue& v) {
    if (v.kind != TComponentValue::String) Refuse(v, "a text");
    return v.text;
}

std::vector<std::string> SetOf(const TComponentValue& v) {
    if (v.kind != TComponentValue::Set) Refuse(v, "a set");
    return v.setItems;
}

std::vector<std::string> LinesOf(const TComponentValue& v) {
    if (v.kind != TComponentValue::List) Refuse(v, "a list of lines");
    std::vector<std::string> lines;
    for (const auto& item : v.list) {
        if (item.kind != TComponentValue::String) Refuse(item, "a text");
        lines.push_back(item.text);
    }
    return lines;
}

std::string BinaryOf(const TComponentValue& v) {
    if (v.kind != TComponentValue::Binary) Refuse(v, "binary data");
    return v.text;
}

QString QStringOf(const TComponentValue& v) { return ToQString(StringOf(v)); }

QStringList QLinesOf(const TComponentValue& v) {
    QStringList lines;
    for (const std::string& line : LinesOf(v)) lines << ToQString(line);
    return lines;
}

int EnumOf(const TComponentValue& v, std::initializer_list<std::string_view> names) {
    const std::string ident = IdentOf(v);
    int index = 0;
    for (std::string_view name : names) {
        if (SameTextAscii(name, ident)) return index;
        ++index;
    }
    Refuse(v, "a known value");
}

TComponentValue IntValue(int64_t v) { return TComponentValue::MakeInteger(v); }
TComponentValue BoolValue(bool v) { return TComponentValue::MakeIdent(v ? "True" : "False"); }
TComponentValue StringValue(const QString& v) { return TComponentValue::MakeString(FromQString(v)); }

TComponentValue LinesValue(const QStringList& lines) {
    std::vector<TComponentValue> items;
    for (const QString& line : lines) items.push_back(StringValue(line));
    return TComponentValue::MakeList(std::move(items));
}

TPropertyMap Kept(std::string name, std::function<bool(const QObject*)> applies, TEffect effect) {
    TPropertyMap map;
    map.Name = name;
    map.Applies = std::move(applies);
    map.Set = [name, effect](QObject* o, const TComponentValue& v, TReadContext& ctx) {
        if (effect) effect(o, v, ctx);
        TComponentState::Ensure(o, ComponentClassName(o))->Keep(name, v);
    };
    if (name.size() < 2 || name.compare(name.size() - 2, 2, ".*") != 0)
        map.Get = [name](const QObject* o) -> std::optional<TComponentValue> {
            const TComponentState* state = TComponentState::Of(o);
            const TComponentValue* v = state ? state->KeptValue(name) : nullptr;
            if (v) return *v;
            return std::nullopt;
        };
    return map;
}

QColor ColorOf(const TComponentValue& v) {
    std::optional<TColor> colour;
    if (v.kind == TComponentValue::Ident) colour = StringToColor(v.text);
    if (v.kind == TComponentValue::Integer) colour = static_cast<TColor>(static_cast<uint32_t>(v.integer));
    if (!colour) Refuse(v, "a colour");
    const TColor rgb = ColorToRGB(*colour);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

int PixelsPerInchOf(const QObject* component) {
    for (const QObject* o = component; o; o = o->parent()) {
        const QVariant ppi = o->property("kxPixelsPerInch");
        if (ppi.isValid()) return ppi.toInt();
    }
    return 96;
}

}  // namespace kx
