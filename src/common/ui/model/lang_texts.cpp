// Language constants bound to the objects that show them.
#include "common/ui/model/lang_texts.h"

#include <QObject>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QVariantMap>

#include <optional>
#include <string>

#include "common/language/language_manager.h"

namespace kx {
namespace {

// The dynamic property that holds property name -> [constant name, default].
constexpr const char* kLangTexts = "kxLangTexts";

// The constant's text as the language's constants give it, else the default.
QString Text(TLanguageManager* manager, const std::string& name, const std::string& def) {
    // Falls back in steps: the constant, the default, then the constant's name. A constant that
    // exists but is empty is shown empty.
    std::optional<std::string> text = (manager ? *manager : LanguageManager()).FindConst(name);
    return QString::fromStdString(text ? *text : def.empty() ? name : def);
}

void Show(QObject* object, const char* property, const QString& text) {
    if (std::string_view(property) != "tabText") {
        object->setProperty(property, text);
        return;
    }
    // A page sits in the tab widget's stack.
    auto* page = qobject_cast<QWidget*>(object);
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the page's
    // grandparent. For an object placed elsewhere nothing is shown.
    QWidget* stack = page ? page->parentWidget() : nullptr;
    auto* tabs = stack && qobject_cast<QStackedWidget*>(stack) ? qobject_cast<QTabWidget*>(stack->parentWidget())
                                                                 : nullptr;
    if (tabs && tabs->indexOf(page) >= 0) tabs->setTabText(tabs->indexOf(page), text);
}

void Retranslate(QObject* object, TLanguageManager* manager) {
    // An object without bindings gives an empty map, so this can be called on any object.
    const QVariantMap bound = object->property(kLangTexts).toMap();
    for (auto it = bound.begin(); it != bound.end(); ++it) {
        const QStringList constant = it.value().toStringList();
        // Both the name and the default are read below; an entry of another length is passed over.
        if (constant.size() != 2) continue;
        const QByteArray property = it.key().toUtf8();
        Show(object, property.constData(), Text(manager, constant[0].toStdString(), constant[1].toStdString()));
    }
}

}  // namespace

QString BindLangText(QObject* object, const TLangKey& key, const char* property, TLanguageManager* manager) {
    if (key.Name.empty()) return {};
    const std::string name(key.Name), def(key.Default);
    const QString text = Text(manager, name, def);
    if (!object) return text;
    // One map serves all properties of the object, so it is read, extended and stored back.
    // Binding a property again replaces its entry and leaves the others. The binding is kept even
    // when Show finds no tab yet, and a later retranslation tries again.
    QVariantMap bound = object->property(kLangTexts).toMap();
    bound.insert(QString::fromLatin1(property), QStringList{QString::fromStdString(name), QString::fromStdString(def)});
    object->setProperty(kLangTexts, bound);
    Show(object, property, text);
    return text;
}

void RetranslateLangTexts(QObject* root, TLanguageManager* manager) {
    if (!root) return;
    Retranslate(root, manager);
    // findChildren reaches all depths but leaves out root itself, which is why root is handled
    // first.
    for (QObject* child : root->findChildren<QObject*>()) Retranslate(child, manager);
}

}  // namespace kx
