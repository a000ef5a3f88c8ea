// The list view's canvas, hot-track styles and the data scripts keep with
// its items.
#include <QCursor>

#include "client/ui/scripting/bindings/graphics_binding.h"
#include "client/ui/scripting/bindings/list_view_parts.h"
#include "client/ui/scripting/bindings/script_values.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

// Past the roles of the items' other members.
constexpr int kItemDataRole = Qt::UserRole + 20;
enum THotTrackStyle : int { htHandPoint, htUnderlineCold, htUnderlineHot };

}  // namespace

void DeclareListViewLooks(TScriptBinding& unit, TScriptEngine& engine) {
    unit.Type("___Pointer = Cardinal");
    unit.Type("TListHotTrackStyle = ( htHandPoint, htUnderlineCold, htUnderlineHot )");
    unit.Type("TListHotTrackStyles = set of TListHotTrackStyle");
    unit.Property("TCustomListView", "Canvas", "TCanvas", A::ReadOnly,
                  [&engine](TScriptCall& c) { c.Result() = WidgetPartValue(engine, c, View(c), "TCanvas"); });
    // The hand over the items shows at once; the underlines are kept for scripts.
    unit.Property(
        "TCustomListView", "HotTrackStyles", "TListHotTrackStyles", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = SetValue(KeptBits(View(c), "kxHotTrackStyles")); },
        [](TScriptCall& c) {
            const std::bitset<256> bits = SetBits(c.Arg(1));
            KeepBits(View(c), "kxHotTrackStyles", bits);
            View(c).viewport()->setCursor(bits.test(htHandPoint) ? Qt::PointingHandCursor : Qt::ArrowCursor);
        });
    unit.Property(
        "TListItem", "Data", "___Pointer", A::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::Int(Item(c).data(0, kItemDataRole).toUInt()); },
        [](TScriptCall& c) { Item(c).setData(0, kItemDataRole, static_cast<uint32_t>(c.Arg(1).i)); });
}

}  // namespace kx
