#pragma once
// What a component made from a stored text remembers: its stored class
// name and properties (for writing back), the values of stored properties
// that Qt widgets have no place for, the values of the mapped properties as
// they stood when loading ended (to tell a changed value from an unchanged
// one), its layout rules and its bound events.
#include <QObject>
#include <QRect>
#include <QSize>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/files/component_text.h"
#include "common/ui/controls/splitter_ex.h"

namespace kx {

enum TAnchor : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };

class TComponentState : public QObject {
    Q_OBJECT
public:
    explicit TComponentState(QObject* component, std::string className);

    // The state of component; null when it was not made by reading.
    static TComponentState* Of(const QObject* component);
    static TComponentState* Ensure(QObject* component, std::string_view className);

    std::string ClassName;
    // "object", "inherited" or "inline", and the "[n]" after the class.
    std::string Kind = "object";
    std::optional<int> Index;
    bool Placeholder = false;
    // Place among its siblings: creation order.
    int Sequence = 0;
    // The stored properties in stored order, as read.
    std::vector<TComponentProperty> Stored;
    // Values kept for mapped properties that the widget holds nowhere
    // (upper-case name).
    std::map<std::string, TComponentValue> Kept;
    // Values of the mapped properties when loading ended (upper-case name).
    std::map<std::string, TComponentValue> Loaded;
    // Event name (upper case) to the root method bound.
    std::map<std::string, std::string> Bound;

    // Layout rules of the control.
    TAlign Align = alNone;
    int Anchors = akLeft | akTop;
    bool AnchorsRecorded = false;
    QRect AnchorRect;
    QSize AnchorParentSize;

    const TComponentValue* KeptValue(std::string_view name) const;
    void Keep(std::string_view name, const TComponentValue& value);
    const TComponentProperty* StoredProperty(std::string_view name) const;
};

}  // namespace kx
