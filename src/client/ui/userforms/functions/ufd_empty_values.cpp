// Emptying a user form: every control of the form definition by its class
// (ResetFields after a post that keeps the form open), one control from the
// date pickers' menu, and that menu attached to the pickers.
#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>

#include "client/ui/userforms/functions/ufd_link_targets.h"
#include "client/ui/userforms/ufd_binding_rules.h"
#include "client/ui/userforms/ufd_controls.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/controls/date_time_picker_ex.h"

namespace kx {

namespace {

constexpr const char* kDateTimePopupProperty = "kxUfdDateTimePopup";

bool Writable(const QWidget& w) { return w.isEnabled() && !IsReadOnlyEdit(&w); }

// A combo box that takes only its items selects the first; one that takes
// any text is left empty.
void EmptyCombo(QComboBox& combo) {
    if (combo.isEditable()) combo.setEditText({});
    else if (combo.count() > 0) combo.setCurrentIndex(0);
}

}  // namespace

bool TfrmUFDForm::EmptyComponentValue(QObject* control) {
    auto* w = qobject_cast<QWidget*>(control);
    if (!w || !w->isEnabled()) return false;
    const std::string cls = ControlClass(control);
    if (auto* picker = qobject_cast<TDateTimePickerEx*>(w)) {
        picker->SetDateTime(0);
        ExtraCheckModified(picker);
        if (picker->OnChange) picker->OnChange(picker);
    } else if (auto* calendar = qobject_cast<QCalendarWidget*>(w)) {
        calendar->setSelectedDate(DateTimeToQDateTime(0).date());
        ExtraCheckModified(calendar);
    } else if (IsControlClass(w, {"TEDIT", "TMEMO", "TRICHEDIT30"})) {
        if (!Writable(*w)) return false;
        SetControlText(w, {});
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        EmptyCombo(*combo);
    } else if (auto* list = qobject_cast<QListWidget*>(w); list && cls == "TLISTBOX") {
        if (list->count() == 0) return false;
        list->setCurrentRow(0);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setChecked(false);
    } else if (auto* group = qobject_cast<TVclRadioGroup*>(w)) {
        if (group->Items().isEmpty()) return false;
        group->SetItemIndex(0);
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        radio->setChecked(true);
    } else if (auto* frame = qobject_cast<TfrmDocFrame*>(w)) {
        if (frame->ReadOnly()) return false;
        frame->Clear();
    } else {
        // Other controls, the rights frame among them (its clear action has
        // no handler), keep what they show.
        return false;
    }
    return true;
}

void TfrmUFDForm::ResetFields() {
    // Last to first: of a group of radio buttons the first ends checked.
    const QList<QWidget*> all = findChildren<QWidget*>();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        QWidget* w = *it;
        if (StoredClassName(w).empty() || !Writable(*w)) continue;
        if (EmptyComponentValue(w)) ExtraCheckModified(w);
    }
}

void TfrmUFDForm::miEmptyValueClick(QObject* sender) { EmptyComponentValue(UfdPopupComponentOf(sender)); }

void TfrmUFDForm::AttachDateTimePopup(QObject* picker) {
    auto* w = qobject_cast<QWidget*>(picker);
    if (!w || !pumDateTimeEdit || w->property(kDateTimePopupProperty).toBool()) return;
    w->setProperty(kDateTimePopupProperty, true);
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    QMenu* menu = pumDateTimeEdit;
    connect(w, &QWidget::customContextMenuRequested, menu, [w, menu](const QPoint& at) {
        menu->setProperty("kxPopupComponent", QVariant::fromValue<QObject*>(w));
        menu->popup(w->mapToGlobal(at));
    });
}

}  // namespace kx
