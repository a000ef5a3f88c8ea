/*
 * Builds a tool bar of mutually exclusive buttons and tells a form designer which class to insert.
 * Each action carries its type code as data; when the designer asks through OnInserting, the code
 * of the checked action is turned into a class name. The ControlInserted signal then checks the
 * arrow again, so one press on a button serves one insert.
 */
#include "client/ui/designer/ufd_palette_bar.h"

#include <QAction>
#include <QActionGroup>

#include "client/ui/designer/ufd_palette.h"
#include "client/ui/designer/ufd_type_codes.h"
#include "common/ui/components/component_registry.h"
#include "common/ui/designer/form_designer.h"

namespace kx {

namespace {

QAction* PaletteAction(QToolBar* bar, QActionGroup* group, std::string_view name, const QString& text, int tag) {
    QAction* action = bar->addAction(text);
    action->setObjectName(QString::fromUtf8(name.data(), int(name.size())));
    action->setCheckable(true);
    action->setData(tag);
    action->setToolTip(text);
    group->addAction(action);
    return action;
}

}  // namespace

TDesignPaletteBar::TDesignPaletteBar(QWidget* parent) : QToolBar(parent), group_(new QActionGroup(this)) {
    setObjectName("tlbPalette");
    // PointerDown relies on this: checking the arrow releases whichever class button was down.
    group_->setExclusive(true);
    tbPointer = PaletteAction(this, group_, "tbPointer", QStringLiteral("↖"), 0);
    for (const TDesignPaletteButton& button : DesignPaletteButtons()) {
        const TComponentClass* cls = ControlClassOfTypeCode(button.TypeCode);
        // A code with no registered class still gets its button, with an empty text, and
        // InsertClassName then gives an empty name for it.
        PaletteAction(this, group_, button.Name, cls ? QString::fromStdString(cls->Name) : QString(), button.TypeCode);
    }
    PointerDown();
}

void TDesignPaletteBar::Bind(TFormDesigner& designer) {
    // The callback holds a plain pointer to this bar, so the bar must exist for as long as the
    // designer can call it. The connection below ends with either object.
    designer.OnInserting = [this](std::string& className) { className = InsertClassName(); };
    connect(&designer, &TFormDesigner::ControlInserted, this, [this] { PointerDown(); });
}

std::string TDesignPaletteBar::InsertClassName() const {
    const QAction* down = group_->checkedAction();
    if (!down || down == tbPointer) return {};
    const TComponentClass* cls = ControlClassOfTypeCode(down->data().toInt());
    return cls ? cls->Name : std::string();
}

void TDesignPaletteBar::PointerDown() { tbPointer->setChecked(true); }

QAction* TDesignPaletteBar::Button(std::string_view name) const {
    for (QAction* action : group_->actions())
        if (action->objectName().toStdString() == name) return action;
    return nullptr;
}

}  // namespace kx
