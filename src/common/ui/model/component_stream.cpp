/*
 * Converts live components to component descriptions and back. Writing compares a component with a
 * newly made one of its class and stores what differs, then adds string lists, defined properties
 * and, by recursion, the named children. Reading sets the name, then the properties, then finds or
 * creates each child and descends into it. Both directions share the class registry in
 * StreamClasses, through which CreateComponent makes objects. Stream, file and string entry points
 * all parse the text first and end in ReadComponentFromText.
 */
#include "common/ui/model/component_stream.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <fstream>
#include <istream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>

#include "common/text/text_case.h"
#include "common/ui/model/component_model.h"
#include "common/ui/model/property_paths.h"

namespace kx {

namespace {

// Gives a factory for a widget class. The cast is valid only because isWidgetType is asked first;
// with a null parent or one that is no widget, the object is made without a parent and belongs to
// the caller.
template <class T>
ComponentFactory WidgetOf() {
    return [](QObject* parent) -> QObject* {
        return parent && parent->isWidgetType() ? new T(static_cast<QWidget*>(parent)) : new T();
    };
}

// Built at first use, so a registration made during static initialisation still finds the map.
// Keys are upper case, and each lookup has to convert its name in the same way. Nothing here locks
// the map.
std::map<std::string, ComponentFactory>& StreamClasses() {
    static std::map<std::string, ComponentFactory> registry = {
        {"TFORM", WidgetOf<QDialog>()},         {"TFRAME", WidgetOf<QFrame>()},
        {"TPANEL", WidgetOf<QFrame>()},         {"TLABEL", WidgetOf<QLabel>()},
        {"TBUTTON", WidgetOf<QPushButton>()},   {"TEDIT", WidgetOf<QLineEdit>()},
        {"TMEMO", WidgetOf<QPlainTextEdit>()},  {"TCHECKBOX", WidgetOf<QCheckBox>()},
        {"TRADIOBUTTON", WidgetOf<QRadioButton>()}, {"TCOMBOBOX", WidgetOf<QComboBox>()},
        {"TLISTBOX", WidgetOf<QListWidget>()},  {"TGROUPBOX", WidgetOf<QGroupBox>()},
    };
    return registry;
}

// ---- writing ----

TComponentValue ValueOf(const TPropertyRef& p) {
    const QVariant v = p.Read();
    // Flags come before enums because their value can combine several keys: valueToKeys gives
    // "A|B", which becomes a set of A and B.
    if (p.IsFlags()) {
        std::vector<std::string> items;
        const QString keys = p.Enum().valueToKeys(v.toInt());
        // Splitting an empty string would give one empty item, so no keys must lead to an empty
        // set here.
        if (!keys.isEmpty())
            for (const QString& k : keys.split('|')) items.push_back(FromQString(k));
        return TComponentValue::MakeSet(std::move(items));
    }
    if (p.IsEnum()) return TComponentValue::MakeIdent(p.Enum().valueToKey(v.toInt()));
    switch (p.Type().id()) {
        case QMetaType::Bool: return TComponentValue::MakeIdent(v.toBool() ? "True" : "False");
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong: return TComponentValue::MakeInteger(v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float: return TComponentValue::MakeFloat(v.toDouble());
        case QMetaType::QColor: return TComponentValue::MakeIdent(PropertyText(p));
        default: return TComponentValue::MakeString(PropertyText(p));
    }
}

// Properties of object that differ from those of fresh (null: all).
void AddProperties(QObject* object, QObject* fresh, const std::string& prefix,
                   std::vector<TComponentProperty>& out) {
    // A property that fresh does not have is written too, since there is no default to compare it
    // with.
    for (const std::string& name : StoredPropertyNames(object)) {
        const auto p = FindProperty(object, name);
        if (!p || !p->Type().isValid()) continue;
        const TComponentValue value = ValueOf(*p);
        if (fresh) {
            const auto d = FindProperty(fresh, name);
            if (d && ValueOf(*d).SameAs(value)) continue;
        }
        out.push_back({prefix + name, value});
    }
}

void AddObjectProperties(QObject* object, QObject* fresh, std::vector<TComponentProperty>& out) {
    for (const char* name : {"Font", "Lines", "Items"}) {
        QObject* part = ObjectProperty(object, name);
        if (!part) continue;
        // String lists are stored whole, without comparison with fresh: any list that has lines is
        // written as one "Lines.Strings" entry. Other parts, such as Font, go through
        // AddProperties and store just the differing values, as "Font.Size".
        if (auto* list = qobject_cast<TStrings*>(part)) {
            if (list->Count() == 0) continue;
            std::vector<TComponentValue> lines;
            for (const QString& line : list->Lines()) lines.push_back(TComponentValue::MakeString(FromQString(line)));
            out.push_back({std::string(name) + ".Strings", TComponentValue::MakeList(std::move(lines))});
            continue;
        }
        AddProperties(part, fresh ? ObjectProperty(fresh, name) : nullptr, std::string(name) + ".", out);
    }
}

// A child needs a name, because reading finds it again by that name. It also needs a class: either
// the mark that CreateComponent leaves or a class name found in the registry. This keeps helper
// objects inside widgets out of the text.
bool IsStoredChild(QObject* child) {
    return !child->objectName().isEmpty() &&
           (child->property("kxClassName").isValid() ||
            StreamClasses().count(AsciiUpperCase(ComponentClassName(child))));
}

// ---- reading ----

void ApplyValue(QObject* target, const std::string& name, const TComponentValue& value) {
    QObject* object = target;
    std::string prop = name;
    // For a dotted name, object becomes the part that owns the value and prop the last piece:
    // "Font.Size" ends at the font with "Size". A plain name stays on target.
    if (name.find('.') != std::string::npos) ResolvePropertyPath(target, name, object, prop);
    if (value.kind == TComponentValue::List) {
        // "Lines.Strings" and the like: the whole list of a string list.
        if (auto* list = qobject_cast<TStrings*>(object); list && SameTextAscii(prop, "Strings")) {
            QStringList lines;
            for (const auto& v : value.list) lines << ToQString(v.AsText());
            list->SetLines(lines);
            return;
        }
        throw EComponentError("Property " + name + " of " + ComponentClassName(target) + " takes no list.");
    }
    if (value.kind == TComponentValue::Collection) {
        auto* collection = qobject_cast<TCollection*>(ObjectProperty(object, prop));
        if (!collection) throw EComponentError("Property " + name + " of " + ComponentClassName(target) +
                                               " is not a collection.");
        // Items are matched by position. With two items present and three in the text, the first
        // two are changed and a third is added; items beyond those in the text stay as they are.
        // Names inside an item are resolved from that item, so collections can nest.
        for (size_t i = 0; i < value.items.size(); ++i) {
            QObject* item = collection->Item(static_cast<int>(i));
            if (!item) item = collection->Add();
            for (const auto& p : value.items[i]) ApplyValue(item, p.Name, p.Value);
        }
        return;
    }
    if (value.kind == TComponentValue::Binary) return;  // binary data of the old library: nothing to set here
    const int status = SetPropertyFromText(object, prop, value.AsText());
    if (status != kPropertySet)
        throw EComponentError("Property " + name + " does not exist in " + ComponentClassName(target) + ".");
}

// Changes component step by step: when a value raises, what was set before it stays set. Children
// come last, after the component's own properties.
void ReadInto(QObject* component, const TComponentText& text) {
    if (!text.Name.empty()) component->setObjectName(ToQString(text.Name));
    auto* defined = dynamic_cast<IDefinedProperties*>(component);
    for (const auto& p : text.Properties) {
        // The component gets the first say on each property, so a defined one needs no real
        // property of that name and never reaches ApplyValue, which would raise.
        if (defined && defined->ReadDefinedProperty(p)) continue;
        ApplyValue(component, p.Name, p.Value);
    }
    for (const auto& child : text.Children) {
        QObject* target = nullptr;
        // A child already there under this name, in any case, is updated instead of made twice; if
        // several match, the last one is taken. A child without a name in the text is created each
        // time.
        for (QObject* c : component->children())
            if (!child.Name.empty() && c->objectName().compare(ToQString(child.Name), Qt::CaseInsensitive) == 0)
                target = c;
        if (!target) {
            target = CreateComponent(child.ClassName, component);
            if (!target) throw EComponentError("Class " + child.ClassName + " not found.");
        }
        ReadInto(target, child);
    }
}

}  // namespace

void RegisterComponentClass(std::string_view className, ComponentFactory factory) {
    StreamClasses()[AsciiUpperCase(className)] = std::move(factory);
}

QObject* CreateComponent(std::string_view className, QObject* parent) {
    const auto it = StreamClasses().find(AsciiUpperCase(className));
    if (it == StreamClasses().end()) return nullptr;
    QObject* object = it->second(parent);
    // Keeps the class name as the caller spelled it, not the upper-case key; IsStoredChild takes
    // this property as the sign of a stored component.
    object->setProperty("kxClassName", ToQString(className));
    return object;
}

TComponentText ComponentToText(QObject* component) {
    TComponentText text;
    text.Name = FromQString(component->objectName());
    text.ClassName = ComponentClassName(component);
    // A new component as the form would hold it: a child widget is visible.
    QWidget scratch;
    // Declared after scratch so that it is destroyed first and leaves its parent. In the other
    // order scratch would delete the child and the unique_ptr would delete it again. An
    // unregistered class gives null here, and then all properties are written.
    std::unique_ptr<QObject> fresh(CreateComponent(text.ClassName, &scratch));
    AddProperties(component, fresh.get(), "", text.Properties);
    AddObjectProperties(component, fresh.get(), text.Properties);
    if (auto* defined = dynamic_cast<IDefinedProperties*>(component)) defined->WriteDefinedProperties(text.Properties);
    // Recursion goes through stored children only, so whatever lies below a child that is left out
    // is left out as well.
    for (QObject* child : component->children())
        if (IsStoredChild(child)) text.Children.push_back(ComponentToText(child));
    return text;
}

bool ComponentToTextStream(QObject* component, std::ostream& stream) {
    stream << WriteComponentText(ComponentToText(component));
    return true;
}

void ReadComponentFromText(QObject*& component, const TComponentText& text) {
    // Owns a new component until reading has succeeded: if ReadInto throws, it is deleted and the
    // caller's pointer stays null. A component passed in is used as it is, without comparing its
    // class with the one in the text.
    std::unique_ptr<QObject> created;
    if (!component) {
        created.reset(CreateComponent(text.ClassName, nullptr));
        if (!created) throw EComponentError("Class " + text.ClassName + " not found.");
    }
    ReadInto(component ? component : created.get(), text);
    if (created) component = created.release();
}

void ReadComponentFromTextStream(QObject*& component, std::istream& stream) {
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    // Parsing ends before the component is touched, so a syntax error changes nothing in it.
    ReadComponentFromText(component, ParseComponentText(text));
}

void ReadComponentFromFile(QObject*& component, const std::string& fileName) {
    // Binary mode hands the bytes to the parser without line-end conversion.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EComponentError("Cannot open file \"" + fileName + "\".");
    ReadComponentFromTextStream(component, in);
}

void StringToComponent(QObject*& component, std::string_view text) {
    ReadComponentFromText(component, ParseComponentText(text));
}

}  // namespace kx
