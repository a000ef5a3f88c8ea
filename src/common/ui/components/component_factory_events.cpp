#include "common/ui/components/component_factory_events.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <map>
#include <vector>

#include "common/text/text_case.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

QMetaMethod FindHandler(const QObject* root, std::string_view name) {
    const QMetaObject* meta = root->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() != QMetaMethod::Slot && m.methodType() != QMetaMethod::Method) continue;
        if (!SameTextAscii(m.name().toStdString(), name)) continue;
        if (m.parameterCount() == 0 ||
            (m.parameterCount() == 1 && m.parameterMetaType(0) == QMetaType::fromType<QObject*>()))
            return m;
    }
    return {};
}

// Widget events that have no signal: clicks on labels and panels, double
// clicks, focus. Each handler lives as long as its context object.
class TEventRelay : public QObject {
public:
    explicit TEventRelay(QObject* parent) : QObject(parent) {}
    struct THandler {
        QPointer<QObject> Context;
        std::function<void()> Call;
    };
    std::multimap<QEvent::Type, THandler> Handlers;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent()) return false;
        std::vector<std::function<void()>> calls;
        const auto [from, to] = Handlers.equal_range(event->type());
        for (auto it = from; it != to; ++it)
            if (it->second.Context) calls.push_back(it->second.Call);
        for (const auto& call : calls) call();
        return false;
    }
};

bool Relay(QObject* component, QEvent::Type type, QObject* context, std::function<void()> call) {
    TEventRelay* relay = nullptr;
    for (QObject* child : component->children())
        if (auto* r = dynamic_cast<TEventRelay*>(child)) relay = r;
    if (!relay) {
        relay = new TEventRelay(component);
        component->installEventFilter(relay);
    }
    relay->Handlers.insert({type, TEventRelay::THandler{context, std::move(call)}});
    return true;
}

}  // namespace

const std::vector<std::string>& ComponentEventNames() {
    static const std::vector<std::string> names{"OnClick", "OnChange", "OnDblClick", "OnEnter", "OnExit"};
    return names;
}

// Focus events run the handler from the event loop: a window being destroyed
// moves the focus away from its controls, and its handler must not run then
// (the posted call dies with the context).
bool ConnectComponentEvent(QObject* c, std::string_view event, QObject* context, std::function<void()> call) {
    if (SameTextAscii(event, "OnClick")) {
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            return QObject::connect(b, &QAbstractButton::clicked, context, call);
        if (auto* a = qobject_cast<QAction*>(c)) return QObject::connect(a, &QAction::triggered, context, call);
        return c->isWidgetType() && Relay(c, QEvent::MouseButtonRelease, context, call);
    }
    if (SameTextAscii(event, "OnChange")) {
        if (auto* e = qobject_cast<QLineEdit*>(c)) return QObject::connect(e, &QLineEdit::textChanged, context, call);
        if (auto* e = qobject_cast<QPlainTextEdit*>(c))
            return QObject::connect(e, &QPlainTextEdit::textChanged, context, call);
        if (auto* e = qobject_cast<QTextEdit*>(c)) return QObject::connect(e, &QTextEdit::textChanged, context, call);
        if (auto* e = qobject_cast<QComboBox*>(c))
            return QObject::connect(e, &QComboBox::currentIndexChanged, context, call);
        if (auto* e = qobject_cast<QDateTimeEdit*>(c))
            return QObject::connect(e, &QDateTimeEdit::dateTimeChanged, context, call);
        if (auto* e = qobject_cast<QTabWidget*>(c)) return QObject::connect(e, &QTabWidget::currentChanged, context, call);
        if (auto* e = qobject_cast<QListWidget*>(c))
            return QObject::connect(e, &QListWidget::currentRowChanged, context, call);
        return false;
    }
    if (!c->isWidgetType()) return false;
    const QPointer<QObject> alive(context);
    const auto deferred = [alive, call] {
        if (alive) QTimer::singleShot(0, alive.data(), call);
    };
    if (SameTextAscii(event, "OnDblClick")) return Relay(c, QEvent::MouseButtonDblClick, context, call);
    if (SameTextAscii(event, "OnEnter")) return Relay(c, QEvent::FocusIn, context, deferred);
    if (SameTextAscii(event, "OnExit")) return Relay(c, QEvent::FocusOut, context, deferred);
    return false;
}

void BindEvents(QObject* root, QObject* component, TComponentNotes& notes) {
    TComponentState* state = TComponentState::Of(component);
    if (!state || !root) return;
    const std::string who = FromQString(component->objectName());
    for (const auto& p : state->Stored) {
        if (p.Value.kind != TComponentValue::Ident || p.Name.size() < 3 || !SameTextAscii(p.Name.substr(0, 2), "On") ||
            p.Name.find('.') != std::string::npos)
            continue;
        const std::string key = AsciiUpperCase(p.Name);
        if (state->Bound.count(key)) continue;
        const QMetaMethod handler = FindHandler(root, p.Value.text);
        if (!handler.isValid()) {
            notes.push_back(who + ": handler '" + p.Value.text + "' of " + p.Name + " not found; left unassigned");
            continue;
        }
        QObject* sender = component;
        const auto call = [root, handler, sender] {
            if (handler.parameterCount() == 0)
                handler.invoke(root, Qt::DirectConnection);
            else
                handler.invoke(root, Qt::DirectConnection, Q_ARG(QObject*, sender));
        };
        if (!ConnectComponentEvent(component, p.Name, root, call)) {
            notes.push_back(who + ": event " + p.Name + " is not raised by " + state->ClassName + "; left unassigned");
            continue;
        }
        state->Bound[key] = p.Value.text;
    }
}

}  // namespace kx
