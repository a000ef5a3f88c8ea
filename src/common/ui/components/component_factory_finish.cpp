#include "common/ui/components/component_factory_finish.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <map>

#include "common/text/text_case.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

std::optional<bool> KeptBool(const TComponentState* state, std::string_view name) {
    const TComponentValue* v = state->KeptValue(name);
    if (!v || v->kind != TComponentValue::Ident) return std::nullopt;
    return SameTextAscii(v->text, "True");
}

TComponentState* ParentState(const QObject* o) {
    for (const QObject* p = o->parent(); p; p = p->parent())
        if (TComponentState* state = TComponentState::Of(p)) return state;
    return nullptr;
}

bool ShowsHint(const QObject* o) {
    // Walks up while ParentShowHint holds; depth is bounded by the form's.
    for (const QObject* at = o; at;) {
        const TComponentState* state = TComponentState::Of(at);
        if (!state) return false;
        if (const auto own = KeptBool(state, "ShowHint"); own && !KeptBool(state, "ParentShowHint").value_or(true))
            return *own;
        if (state->StoredProperty("ShowHint")) return KeptBool(state, "ShowHint").value_or(false);
        if (!KeptBool(state, "ParentShowHint").value_or(true)) return false;
        const TComponentState* parent = ParentState(at);
        at = parent ? parent->parent() : nullptr;
    }
    return false;
}

}  // namespace

void ApplyTabOrder(const std::vector<QObject*>& read) {
    std::map<QWidget*, std::vector<std::pair<int64_t, QWidget*>>> byParent;
    for (QObject* o : read) {
        auto* w = qobject_cast<QWidget*>(o);
        const TComponentState* state = TComponentState::Of(o);
        const TComponentValue* order = state ? state->KeptValue("TabOrder") : nullptr;
        if (w && w->parentWidget() && order && order->kind == TComponentValue::Integer)
            byParent[w->parentWidget()].emplace_back(order->integer, w);
    }
    for (auto& [parent, controls] : byParent) {
        std::stable_sort(controls.begin(), controls.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 1; i < controls.size(); ++i) QWidget::setTabOrder(controls[i - 1].second, controls[i].second);
    }
}

void ApplyHints(const std::vector<QObject*>& read) {
    for (QObject* o : read) {
        auto* w = qobject_cast<QWidget*>(o);
        const TComponentState* state = TComponentState::Of(o);
        const TComponentValue* hint = state ? state->KeptValue("Hint") : nullptr;
        if (!w || !hint || hint->kind != TComponentValue::String) continue;
        w->setToolTip(ShowsHint(o) ? ToQString(hint->text) : QString());
    }
}

void ApplyLabelAutoSize(const std::vector<QObject*>& read) {
    for (QObject* o : read) {
        auto* label = qobject_cast<QLabel*>(o);
        const TComponentState* state = TComponentState::Of(o);
        if (!label || !state || !KeptBool(state, "AutoSize").value_or(true)) continue;
        const QSize text = label->sizeHint();
        const bool width = !state->StoredProperty("Width") && !label->wordWrap();
        const bool height = !state->StoredProperty("Height");
        label->resize(width ? text.width() : label->width(), height ? text.height() : label->height());
    }
}

}  // namespace kx
