/*
 * Walks a dotted path from a root object to the object that holds the last-named property, then
 * reads or writes that property. ResolvePropertyPath does the walk, and the setters and getters
 * start from it, so they share its outcome: false for a missing root or path, an exception for a
 * step that leads nowhere. The walk does not check the last name; that happens when a caller looks
 * the property up or sets it.
 */
#include "common/ui/model/property_paths.h"

#include <charconv>

#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

// The whole text must be the number: from_chars stops at the first character that does not fit, so
// "2x" leaves end short and raises. "-1" passes here and is left to the collection.
int StrictIndex(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

TPropertyRef RequireProperty(QObject* target, const std::string& name, std::string_view path) {
    const auto p = FindProperty(target, name);
    if (!p) throw EComponentError("Property " + name + ", " + std::string(path) + " not found.");
    return *p;
}

}  // namespace

bool ResolvePropertyPath(QObject* root, std::string_view path, QObject*& target, std::string& propName) {
    propName.clear();
    target = nullptr;
    if (!root || path.empty()) return false;
    const StringList parts = SplitStr(path, ".", false);
    if (parts.empty()) return false;
    const std::string p(path);
    propName = parts.back();
    target = root;
    // The last part stays out of the loop: "pnlTop.btnSave.Font.Size" walks three parts and leaves
    // "Size" in propName. A path of one part never enters it, and the target is root itself.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (const size_t open = part.find('['); open != std::string::npos) {
            // For "Columns[2]" the bracket is at 7 and the size is 10, so 10 - 7 - 2 = 1 character
            // is read.
            const int index = StrictIndex(std::string_view(part).substr(open + 1, part.size() - open - 2));
            const std::string name = part.substr(0, open);
            bool exists = false;
            QObject* value = ObjectProperty(target, name, &exists);
            if (!exists) throw EComponentError("Collection property " + name + ", " + p + " not found.");
            auto* collection = qobject_cast<TCollection*>(value);
            if (!collection)
                throw EComponentError("Collection property " + name + ", " + p + " is not TCollection descendant.");
            target = collection->Item(index);
            if (!target) throw EComponentError("List index out of bounds (" + std::to_string(index) + ")");
            continue;
        }
        // Components are tried first, so one named like an object property hides that property.
        if (QObject* owned = FindComponent(target, part)) {
            target = owned;
            continue;
        }
        target = ObjectProperty(target, part);
        if (!target) throw EComponentError("Property " + part + ", " + p + " not found.");
    }
    return true;
}

QObject* SetPropertyByPath(QObject* root, std::string_view path, const QVariant& value) {
    QObject* target = nullptr;
    std::string prop;
    if (!ResolvePropertyPath(root, path, target, prop)) return nullptr;
    // Must precede the text branch, or a list's "Text" would be looked up as an ordinary property.
    if (auto* list = qobject_cast<TStrings*>(target); list && SameTextAscii(prop, "text")) {
        list->SetText(value.toString());
        return target;
    }
    // Texts are converted to the property's type; other variants go to the typed write below,
    // which also checks for read-only.
    if (value.metaType().id() == QMetaType::QString) {
        if (SetPropertyFromText(target, prop, FromQString(value.toString())) != kPropertySet)
            throw EComponentError("Property " + prop + ", " + std::string(path) + " cannot take a text.");
        return target;
    }
    const TPropertyRef ref = RequireProperty(target, prop, path);
    if (!ref.Writable()) throw EComponentError("Property " + prop + " is read-only.");
    if (!ref.Write(value)) throw EConvertError("Invalid value for property " + prop + ".");
    return target;
}

QObject* SetPropertyByPathStr(QObject* root, std::string_view path, std::string_view value) {
    return SetPropertyByPath(root, path, ToQString(value));
}

QVariant ReadProperty(QObject* root, std::string_view path) {
    QObject* target = nullptr;
    std::string prop;
    if (!ResolvePropertyPath(root, path, target, prop)) return {};
    return PropertyValue(RequireProperty(target, prop, path));
}

void GetPropertyByPath(QObject* root, std::string_view path, std::string& value) {
    // Cleared before the walk, so a missing root, a missing path or an exception leaves an empty
    // text.
    value.clear();
    QObject* target = nullptr;
    std::string prop;
    if (!ResolvePropertyPath(root, path, target, prop)) return;
    value = PropertyText(RequireProperty(target, prop, path));
}

void GetPropertyByPathEx(QObject* root, std::string_view path, std::string& value) {
    // Checked here because GetPropertyByPath would return quietly; value is then left untouched.
    if (!root || path.empty()) throw EComponentError("Property Path \"" + std::string(path) + "\" not found.");
    GetPropertyByPath(root, path, value);
}

}  // namespace kx
