/*
 * Gives the form code one way to read and write the class, tag, hint, colour, text and read-only
 * state of a control, whichever Qt widget stands behind it. Tag, hint and colour set at run time
 * are kept as dynamic properties on the object; for tag and hint these take precedence over the
 * values kept from the form's definition. Class names are handled in upper case. A null or
 * unsuitable object gives a neutral result, and setters ignore it.
 */
#include "client/ui/userforms/ufd_controls.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVariant>

#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/model/component_model.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

namespace {

constexpr const char* kTagProperty = "kxUfdTag";
constexpr const char* kHintProperty = "kxUfdHint";
constexpr const char* kColourProperty = "kxUfdColour";

// The fallback for widgets without a stored class name. It can be less exact than a stored name:
// each QListWidget is a TLISTBOX here, so a TCHECKLISTBOX is known only by its stored name. An
// unlisted widget gives an empty text.
std::string QtClass(const QObject* o) {
    if (qobject_cast<const TDateTimePickerEx*>(o)) return "TDATETIMEPICKEREX";
    if (qobject_cast<const QLineEdit*>(o)) return "TEDIT";
    if (qobject_cast<const QPlainTextEdit*>(o)) return "TMEMO";
    if (qobject_cast<const QTextEdit*>(o)) return "TRICHEDIT30";
    if (qobject_cast<const QComboBox*>(o)) return "TCOMBOBOX";
    if (qobject_cast<const QListWidget*>(o)) return "TLISTBOX";
    if (qobject_cast<const QTableWidget*>(o)) return "TADVSTRINGGRID";
    if (qobject_cast<const QTreeWidget*>(o)) return "TLISTVIEW";
    if (qobject_cast<const TVirtualStringTree*>(o)) return "TVIRTUALSTRINGTREE";
    if (qobject_cast<const QCalendarWidget*>(o)) return "TMONTHCALENDAR";
    if (qobject_cast<const QLabel*>(o)) return "TLABEL";
    if (qobject_cast<const QTabWidget*>(o)) return "TPAGECONTROL";
    if (qobject_cast<const QGroupBox*>(o)) return "TGROUPBOX";
    return {};
}

// Gives nothing when the object has no component state, lacks the value or holds it as another
// kind, so that the caller can choose the default.
std::optional<int64_t> KeptInt(const QObject* o, std::string_view name) {
    const TComponentState* state = TComponentState::Of(o);
    const TComponentValue* value = state ? state->KeptValue(name) : nullptr;
    if (value && value->kind == TComponentValue::Integer) return value->integer;
    return std::nullopt;
}

}  // namespace

// The stored name wins, because several component classes can share one Qt widget.
std::string ControlClass(const QObject* control) {
    if (!control) return {};
    const std::string stored = StoredClassName(control);
    return stored.empty() ? QtClass(control) : AsciiUpperCase(stored);
}

// The comparison is exact, so the names passed in must be in upper case.
bool IsControlClass(const QObject* control, std::initializer_list<std::string_view> classes) {
    const std::string own = ControlClass(control);
    for (std::string_view c : classes)
        if (own == c) return true;
    return false;
}

// A control defined with Tag 5 reads 5 until SetControlTag is first called; after
// SetControlTag(control, 0) it reads 0, because a property that is set wins even when it is 0.
int ControlTag(const QObject* control) {
    if (!control) return 0;
    const QVariant tag = control->property(kTagProperty);
    if (tag.isValid()) return tag.toInt();
    return static_cast<int>(KeptInt(control, "Tag").value_or(0));
}

void SetControlTag(QObject* control, int tag) {
    if (control) control->setProperty(kTagProperty, tag);
}

std::string ControlHint(const QObject* control) {
    if (!control) return {};
    // The test is for a property that exists, not for one with text: a hint set to empty stays
    // empty and doesn't bring back the one from the form's definition.
    const QVariant own = control->property(kHintProperty);
    if (own.isValid()) return own.toString().toStdString();
    const TComponentState* state = TComponentState::Of(control);
    const TComponentValue* hint = state ? state->KeptValue("Hint") : nullptr;
    if (hint && hint->kind == TComponentValue::String) return hint->text;
    if (const auto* w = qobject_cast<const QWidget*>(control)) return w->toolTip().toStdString();
    return {};
}

void SetControlHint(QObject* control, const std::string& hint) {
    if (!control) return;
    control->setProperty(kHintProperty, QString::fromStdString(hint));
    // The tooltip is what the user sees, while the property is what ControlHint reads first; both
    // are written so that they agree.
    if (auto* w = qobject_cast<QWidget*>(control)) w->setToolTip(QString::fromStdString(hint));
}

void SetControlColour(QObject* control, TColor colour) {
    auto* w = qobject_cast<QWidget*>(control);
    if (!w) return;
    // The palette always holds some colour, so it can't tell whether one was set. The property
    // can, and ControlColour relies on it.
    w->setProperty(kColourProperty, static_cast<int>(colour));
    QPalette palette = w->palette();
    const QColor c = ToQColor(colour);
    // Input fields paint their background with Base, labels and panels with Window; setting both
    // serves every class.
    palette.setColor(QPalette::Base, c);
    palette.setColor(QPalette::Window, c);
    w->setPalette(palette);
}

// clDefault stands for "none set here", which ParentColour takes as the sign to look further up.
TColor ControlColour(const QObject* control) {
    const QVariant c = control ? control->property(kColourProperty) : QVariant();
    return c.isValid() ? static_cast<TColor>(c.toInt()) : clDefault;
}

// Takes the nearest ancestor with a colour of its own. For a label in an uncoloured panel on a
// coloured form that is the form's colour; with none on the way up it is clBtnFace.
TColor ParentColour(const QObject* control) {
    for (const QObject* p = control ? control->parent() : nullptr; p; p = p->parent())
        if (const TColor c = ControlColour(p); c != clDefault) return c;
    return clBtnFace;
}

bool EditModified(const QObject* control) {
    if (const auto* e = qobject_cast<const QLineEdit*>(control)) return e->isModified();
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(control)) return m->document()->isModified();
    if (const auto* r = qobject_cast<const QTextEdit*>(control)) return r->document()->isModified();
    return false;
}

// The three widget classes exclude each other, so at most one line takes effect.
void SetEditModified(QObject* control, bool modified) {
    if (auto* e = qobject_cast<QLineEdit*>(control)) e->setModified(modified);
    if (auto* m = qobject_cast<QPlainTextEdit*>(control)) m->document()->setModified(modified);
    if (auto* r = qobject_cast<QTextEdit*>(control)) r->document()->setModified(modified);
}

bool IsReadOnlyEdit(const QObject* control) {
    if (const auto* e = qobject_cast<const QLineEdit*>(control)) return e->isReadOnly();
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(control)) return m->isReadOnly();
    if (const auto* r = qobject_cast<const QTextEdit*>(control)) return r->isReadOnly();
    return false;
}

void SetReadOnly(QObject* control, bool readOnly) {
    if (auto* e = qobject_cast<QLineEdit*>(control)) e->setReadOnly(readOnly);
    if (auto* m = qobject_cast<QPlainTextEdit*>(control)) m->setReadOnly(readOnly);
    if (auto* r = qobject_cast<QTextEdit*>(control)) r->setReadOnly(readOnly);
}

// For a control without an editable text this is its caption, as with SetControlText.
std::string ControlText(const QObject* control) {
    if (const auto* e = qobject_cast<const QLineEdit*>(control)) return e->text().toStdString();
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(control)) return m->toPlainText().toStdString();
    if (const auto* r = qobject_cast<const QTextEdit*>(control)) return r->toPlainText().toStdString();
    if (const auto* c = qobject_cast<const QComboBox*>(control)) return c->currentText().toStdString();
    return ControlCaption(control);
}

void SetControlText(QObject* control, const std::string& text) {
    const QString t = QString::fromStdString(text);
    // setText raises textChanged but not textEdited and clears the modified flag, so an edit
    // filled this way doesn't count as edited by the user.
    if (auto* e = qobject_cast<QLineEdit*>(control)) return e->setText(t);
    if (auto* m = qobject_cast<QPlainTextEdit*>(control)) return m->setPlainText(t);
    if (auto* r = qobject_cast<QTextEdit*>(control)) return r->setPlainText(t);
    if (auto* c = qobject_cast<QComboBox*>(control)) {
        if (c->isEditable()) return c->setEditText(t);
        // A box that isn't editable can only show its own items: a text that isn't among them
        // gives index -1 and leaves nothing chosen.
        const int index = c->findText(t);
        return c->setCurrentIndex(index);
    }
    SetControlCaption(control, text);
}

void SetControlCaption(QObject* control, const std::string& text) {
    if (!control) return;
    // The title of a page belongs to the tab widget. Qt puts the pages into a stacked widget
    // inside it, so the tab widget is the grandparent. For an object that isn't a page indexOf
    // gives -1, and the cases below apply.
    if (auto* tabs = qobject_cast<QTabWidget*>(control->parent() ? control->parent()->parent() : nullptr)) {
        const int index = tabs->indexOf(qobject_cast<QWidget*>(control));
        if (index >= 0) return tabs->setTabText(index, QString::fromStdString(text));
    }
    if (auto* l = qobject_cast<QLabel*>(control)) return l->setText(QString::fromStdString(text));
    if (auto* b = qobject_cast<QAbstractButton*>(control)) return b->setText(QString::fromStdString(text));
    if (auto* g = qobject_cast<QGroupBox*>(control)) return g->setTitle(QString::fromStdString(text));
    try {
        SetPropertyFromText(control, "Caption", text);
    } catch (const std::exception&) {
        // a control without a caption keeps what it shows
    }
}

// A widget of no listed class gives its window title, and a null or non-visual object an empty
// text.
std::string ControlCaption(const QObject* control) {
    if (const auto* l = qobject_cast<const QLabel*>(control)) return l->text().toStdString();
    if (const auto* b = qobject_cast<const QAbstractButton*>(control)) return b->text().toStdString();
    if (const auto* g = qobject_cast<const QGroupBox*>(control)) return g->title().toStdString();
    if (const auto* w = qobject_cast<const QWidget*>(control)) return w->windowTitle().toStdString();
    return {};
}

}  // namespace kx
