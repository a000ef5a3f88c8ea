#include "common/ui/components/component_factory.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

#include <algorithm>

#include "common/logging/logger.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory_events.h"
#include "common/ui/components/component_factory_finish.h"
#include "common/ui/components/component_factory_props.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/components/component_window_frame.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/components/component_layout.h"
#include "common/ui/model/component_model.h"
#include "common/ui/components/component_registry.h"

namespace kx {

namespace {

// Deeper than the reader lets a text go; guards descriptions built in code.
constexpr int kMaxDepth = 256;

int NextSequence() {
    static int sequence = 0;
    return ++sequence;
}

bool IsEventName(std::string_view name) {
    return name.size() > 2 && (name[0] == 'O' || name[0] == 'o') && (name[1] == 'n' || name[1] == 'N') &&
           name.find('.') == std::string_view::npos;
}

// The widget that holds the child widgets of a container.
QWidget* ChildHost(QObject* parent) {
    if (auto* box = qobject_cast<TVclScrollBox*>(parent)) return box->Inner();
    if (auto* main = qobject_cast<QMainWindow*>(parent)) {
        if (!main->centralWidget()) main->setCentralWidget(new QWidget);
        return main->centralWidget();
    }
    return qobject_cast<QWidget*>(parent);
}

QMenu* SubMenu(QAction* action) {
    if (!action->menu<QMenu*>()) {
        auto* menu = new QMenu;
        QObject::connect(action, &QObject::destroyed, menu, &QObject::deleteLater);
        action->setMenu(menu);
    }
    return action->menu<QMenu*>();
}

// Puts a new component in its place under parent; false when it cannot
// live there (a control under a menu item, say).
bool Attach(QObject* parent, QObject* child) {
    if (auto* action = qobject_cast<QAction*>(child)) {
        if (auto* parentAction = qobject_cast<QAction*>(parent)) {
            SubMenu(parentAction)->addAction(action);
        } else if (auto* widget = qobject_cast<QWidget*>(parent)) {
            widget->addAction(action);
        } else {
            return false;
        }
        action->setParent(parent);
        return true;
    }
    if (!child->isWidgetType()) {
        child->setParent(parent);
        return true;
    }
    auto* widget = static_cast<QWidget*>(child);
    QWidget* host = ChildHost(parent);
    if (!host) return false;
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        menu->setParent(host, menu->windowFlags());
        return true;
    }
    if (qobject_cast<QMenuBar*>(widget)) {
        widget->setParent(host);
        widget->hide();  // shown by the root's Menu
        return true;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(host)) {
        tabs->addTab(widget, QString());
        return true;
    }
    if (auto* bar = qobject_cast<QToolBar*>(host)) {
        bar->addWidget(widget);
        return true;
    }
    widget->setParent(host);
    widget->show();
    return true;
}

QObject* MakeComponent(const TComponentClass& cls, QObject* parent, std::string_view name, TReadContext* ctx) {
    QObject* object = cls.Make();
    object->setObjectName(ToQString(name));
    TComponentState* state = TComponentState::Ensure(object, cls.Name);
    state->Placeholder = cls.Placeholder;
    state->Align = static_cast<TAlign>(cls.DefaultAlign);
    state->Sequence = NextSequence();
    if (!Attach(parent, object)) {
        if (ctx) ctx->Note(parent, "cannot hold " + cls.Name + " '" + std::string(name) + "'; left out");
        delete object;
        return nullptr;
    }
    return object;
}

void Remember(TComponentState& state, const TComponentProperty& property) {
    for (auto& p : state.Stored)
        if (SameTextAscii(p.Name, property.Name)) {
            p.Value = property.Value;
            return;
        }
    state.Stored.push_back(property);
}

void ReadProperty(QObject* component, TComponentState& state, const TComponentProperty& p, TReadContext& ctx) {
    Remember(state, p);
    if (IsEventName(p.Name) && p.Value.kind == TComponentValue::Ident) return;  // bound when reading ends
    const TPropertyMap* map = FindPropertyMap(component, p.Name);
    if (!map) {
        if (!state.Placeholder) ctx.Note(component, "unknown property '" + p.Name + "' skipped");
        return;
    }
    if (map->Reference) {
        ctx.References.push_back({component, p.Name, p.Value});
        return;
    }
    try {
        map->Set(component, p.Value, ctx);
    } catch (const std::exception& e) {
        ctx.Note(component, "bad value of '" + p.Name + "' skipped: " + e.what());
    }
}

QObject* FindStoredChild(QObject* parent, const std::string& name) {
    if (name.empty()) return nullptr;
    for (QObject* child : StoredChildren(parent))
        if (child->objectName().compare(ToQString(name), Qt::CaseInsensitive) == 0) return child;
    return nullptr;
}

void ReadTree(QObject* component, const TComponentText& text, TReadContext& ctx, int depth) {
    TComponentState* state = TComponentState::Ensure(component, text.ClassName);
    if (component->objectName().isEmpty() && !text.Name.empty()) component->setObjectName(ToQString(text.Name));
    state->Kind = text.Kind;
    state->Index = text.Index;
    ctx.Read.push_back(component);
    for (const auto& p : text.Properties) ReadProperty(component, *state, p, ctx);
    if (depth >= kMaxDepth) {
        if (!text.Children.empty()) ctx.Note(component, "components nested too deeply; children left out");
        return;
    }
    for (const auto& child : text.Children) {
        QObject* target = FindStoredChild(component, child.Name);
        if (!target) {
            const TComponentClass* cls = FindFormComponentClass(child.ClassName);
            TComponentClass stand;
            if (!cls) {
                ctx.Note(component, "unknown class " + child.ClassName + " of '" + child.Name + "'; placeholder");
                stand = PlaceholderClass(child.ClassName);
                cls = &stand;
            }
            target = MakeComponent(*cls, component, child.Name, &ctx);
            if (!target) continue;
            TComponentState::Of(target)->ClassName = child.ClassName;
        }
        ReadTree(target, child, ctx, depth + 1);
    }
}

void FixReferences(TReadContext& ctx) {
    for (const auto& pending : ctx.References) {
        const TPropertyMap* map = FindPropertyMap(pending.Component, pending.Property);
        try {
            map->Set(pending.Component, pending.Value, ctx);
        } catch (const std::exception& e) {
            ctx.Note(pending.Component, "reference '" + pending.Property + "' not set: " + e.what());
        }
    }
}

// The values of the mapped properties as they stand.
std::map<std::string, TComponentValue> Snapshot(const QObject* component) {
    std::map<std::string, TComponentValue> values;
    for (const TPropertyMap* map : PropertyMapsOf(component))
        if (map->Get)
            if (auto value = map->Get(component)) values[AsciiUpperCase(map->Name)] = *value;
    return values;
}

TComponentNotes FinishReading(TReadContext& ctx) {
    FixReferences(ctx);
    ApplyLabelAutoSize(ctx.Read);
    LayoutTree(ctx.Root);
    ApplyTabOrder(ctx.Read);
    ApplyHints(ctx.Read);
    for (QObject* component : ctx.Read) {
        BindEvents(ctx.Root, component, ctx.Notes);
        TComponentState::Of(component)->Loaded = Snapshot(component);
    }
    for (const std::string& note : ctx.Notes) LogMsg("Form loading: " + note);
    return std::move(ctx.Notes);
}

}  // namespace

void TReadContext::Note(const QObject* component, const std::string& text) {
    const std::string name = component ? FromQString(component->objectName()) : std::string();
    Notes.push_back((name.empty() ? std::string("(unnamed)") : name) + ": " + text);
}

TComponentNotes ReadComponentInto(QWidget* root, QObject* target, const TComponentText& text) {
    TReadContext ctx;
    ctx.Root = root;
    ctx.PixelsPerInch = PixelsPerInchOf(root);
    ReadTree(target, text, ctx, 0);
    return FinishReading(ctx);
}

TComponentNotes LoadComponentText(QWidget* root, const TComponentText& text) {
    if (const TComponentProperty* ppi = text.FindProperty("PixelsPerInch");
        ppi && ppi->Value.kind == TComponentValue::Integer && ppi->Value.integer >= 24 && ppi->Value.integer <= 960)
        root->setProperty("kxPixelsPerInch", static_cast<int>(ppi->Value.integer));
    TComponentState* state = TComponentState::Ensure(root, text.ClassName);
    if (state->Stored.empty()) state->ClassName = text.ClassName;
    TComponentNotes notes = ReadComponentInto(root, root, text);
    ApplyWindowFrame(root);
    return notes;
}

TComponentNotes LoadComponentText(QWidget* root, std::string_view text) {
    return LoadComponentText(root, ParseComponentText(text));
}

QObject* CreateFormComponent(std::string_view className, QObject* parent, std::string_view name) {
    const TComponentClass* cls = FindFormComponentClass(className);
    if (!cls || !parent) return nullptr;
    QObject* object = MakeComponent(*cls, parent, name, nullptr);
    if (object) TComponentState::Of(object)->Loaded = Snapshot(object);
    return object;
}

std::string StoredClassName(const QObject* component) {
    const TComponentState* state = TComponentState::Of(component);
    return state ? state->ClassName : std::string();
}

std::vector<QObject*> StoredChildren(const QObject* component) {
    std::vector<QObject*> found;
    std::vector<const QObject*> pending{component};
    while (!pending.empty()) {
        const QObject* current = pending.back();
        pending.pop_back();
        for (QObject* child : current->children()) {
            if (qobject_cast<TComponentState*>(child)) continue;
            if (TComponentState::Of(child))
                found.push_back(child);
            else
                pending.push_back(child);
        }
        // Submenus of menu items hang off the action, not its children.
        if (auto* action = qobject_cast<const QAction*>(current); action && action->menu<QMenu*>() && current == component)
            pending.push_back(action->menu<QMenu*>());
    }
    std::sort(found.begin(), found.end(), [](QObject* a, QObject* b) {
        return TComponentState::Of(a)->Sequence < TComponentState::Of(b)->Sequence;
    });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::string BoundHandler(const QObject* component, std::string_view eventName) {
    const TComponentState* state = TComponentState::Of(component);
    if (!state) return {};
    const auto it = state->Bound.find(AsciiUpperCase(eventName));
    return it == state->Bound.end() ? std::string() : it->second;
}

TComponentText ComponentTextOf(QObject* component) {
    TComponentText text;
    text.Name = FromQString(component->objectName());
    const TComponentState* state = TComponentState::Of(component);
    text.ClassName = state ? state->ClassName : ComponentClassName(component);
    if (!state) return text;
    text.Kind = state->Kind;
    text.Index = state->Index;
    for (const auto& p : state->Stored) {
        const TPropertyMap* map = IsEventName(p.Name) ? nullptr : FindPropertyMap(component, p.Name);
        std::optional<TComponentValue> now = map && map->Get ? map->Get(component) : std::nullopt;
        const auto loaded = state->Loaded.find(AsciiUpperCase(map ? map->Name : p.Name));
        const bool unchanged = !now || (loaded != state->Loaded.end() && now->SameAs(loaded->second));
        text.Properties.push_back(unchanged ? p : TComponentProperty{p.Name, *now});
    }
    // Mapped values that were not stored and changed since.
    for (const TPropertyMap* map : PropertyMapsOf(component)) {
        if (!map->Get || state->StoredProperty(map->Name)) continue;
        const auto now = map->Get(component);
        const auto loaded = state->Loaded.find(AsciiUpperCase(map->Name));
        if (now && loaded != state->Loaded.end() && !now->SameAs(loaded->second))
            text.Properties.push_back({map->Name, *now});
    }
    for (QObject* child : StoredChildren(component)) text.Children.push_back(ComponentTextOf(child));
    return text;
}

std::string SaveComponentText(QObject* component) { return WriteComponentText(ComponentTextOf(component)); }

}  // namespace kx
