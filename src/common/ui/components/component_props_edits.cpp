// Properties of labels, buttons, edits, memos, check boxes, the date
// picker and the month calendar.
#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <cmath>

#include "common/ui/components/component_factory_props.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/model/component_model.h"
#include "common/ui/model/component_pictures.h"
#include "common/ui/controls/date_time_picker_ex.h"

namespace kx {

namespace {

template <class T>
T* As(QObject* o) {
    // No check at run time: the entry's class test, or the qobject_cast tests before the call,
    // must already have settled the type.
    return static_cast<T*>(o);
}

// A memo may be either of two unrelated Qt classes, so every memo setter has to handle both.
bool IsMemo(const QObject* o) { return Is<QPlainTextEdit>(o) || Is<QTextEdit>(o); }
bool IsPush(const QObject* o) { return Is<QPushButton>(o); }

// A stored date: days since 1899-12-30 (a number or a whole number).
QDate DateOf(const TComponentValue& v) {
    double days = 0;
    // A date without a time of day may be stored as a whole number, so both kinds are accepted.
    if (v.kind == TComponentValue::Integer) days = static_cast<double>(v.integer);
    else if (v.kind == TComponentValue::Float) days = v.number;
    else throw EConvertError("'" + v.AsText() + "' is not a date");
    // Written as a negated "in range" so that NaN is refused too: every comparison with NaN is
    // false.
    if (!(days > -657434 && days < 2958466)) throw EConvertError("date out of range");
    // The cast cuts off the time of day: 45000.75 gives 2023-03-15. It cuts towards zero, so -1.25
    // gives 1899-12-29, one day before the base date.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
}

// The first glyph of a button's strip, by its NumGlyphs (as stored so far).
void ShowGlyph(QObject* o, const QImage& image) {
    // Null when NumGlyphs has not been read yet; the whole image then counts as one glyph. The
    // NumGlyphs setter calls this function again once the count is known.
    const TComponentValue* count = TComponentState::Of(o)->KeptValue("NumGlyphs");
    const int glyphs = count && count->kind == TComponentValue::Integer
                           ? static_cast<int>(std::clamp<int64_t>(count->integer, 1, 4)) : 1;
    // A null image clears the icon instead of leaving an earlier one in place.
    As<QAbstractButton>(o)->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(GlyphImage(image, glyphs))));
}

void SetLabelLayout(QObject* o, const TComponentValue& v, TReadContext&) {
    static const Qt::Alignment kinds[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    auto* label = As<QLabel>(o);
    const Qt::Alignment vertical = kinds[EnumOf(v, {"tlTop", "tlCenter", "tlBottom"})];
    // setAlignment replaces both directions at once, so the horizontal part is carried over.
    // SetLabelAlignment does the same for the vertical part, and the two properties can come in
    // either order.
    label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | vertical);
}

void SetLabelAlignment(QObject* o, const TComponentValue& v, TReadContext&) {
    static const Qt::Alignment kinds[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    auto* label = As<QLabel>(o);
    const Qt::Alignment horizontal = kinds[EnumOf(v, {"taLeftJustify", "taRightJustify", "taCenter"})];
    label->setAlignment((label->alignment() & Qt::AlignVertical_Mask) | horizontal);
}

void SetFocusControl(QObject* o, const TComponentValue& v, TReadContext& ctx) {
    auto* target = qobject_cast<QWidget*>(FindComponent(ctx.Root, IdentOf(v)));
    // Null for an unknown name and for a component that is not a widget alike.
    if (!target) throw EConvertError("no control named '" + v.text + "'");
    As<QLabel>(o)->setBuddy(target);
}

void SetCharCase(QObject* o, const TComponentValue& v, TReadContext&) {
    const int kind = EnumOf(v, {"ecNormal", "ecUpperCase", "ecLowerCase"});
    auto* edit = As<QLineEdit>(o);
    // Removes the handler of an earlier call first. Otherwise a second value would add to the
    // first one, and ecNormal could not switch the change of case off.
    QObject::disconnect(edit, &QLineEdit::textEdited, edit, nullptr);
    if (kind == 0) return;
    // Typed text takes the case as the class library's edit gives it.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, kind](const QString& text) {
        // textEdited comes only from the user's typing and not from setText, so the call below
        // does not start this handler again.
        const QString cased = kind == 1 ? text.toUpper() : text.toLower();
        if (cased != text) {
            // setText puts the cursor at the end, which would throw the user out of the middle of
            // a word. It also clears the undo history, so it is skipped when the case already
            // fits.
            const int at = edit->cursorPosition();
            edit->setText(cased);
            edit->setCursorPosition(at);
        }
    });
}

void SetScrollBars(QObject* o, const TComponentValue& v, TReadContext&) {
    const int kind = EnumOf(v, {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
    auto* area = As<QAbstractScrollArea>(o);
    // The position in the list doubles as two bits: 1 is horizontal, 2 is vertical, and ssBoth at
    // position 3 has both. Changing the order of the names breaks this.
    area->setHorizontalScrollBarPolicy(kind & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(kind & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QStringList MemoLines(const QObject* o) {
    const QString text = Is<QPlainTextEdit>(o) ? As<QPlainTextEdit>(const_cast<QObject*>(o))->toPlainText()
                                               : As<QTextEdit>(const_cast<QObject*>(o))->toPlainText();
    // Splitting an empty text would give a list with one empty line; an empty memo has to give no
    // lines.
    return text.isEmpty() ? QStringList() : text.split('\n');
}

void SetMemoLines(QObject* o, const TComponentValue& v, TReadContext&) {
    // The same separator as in MemoLines, so lines come back as they were set.
    const QString text = QLinesOf(v).join('\n');
    if (auto* e = qobject_cast<QPlainTextEdit*>(o)) return e->setPlainText(text);
    As<QTextEdit>(o)->setPlainText(text);
}

double DaysOf(const TComponentValue& v) {
    if (v.kind == TComponentValue::Integer) return static_cast<double>(v.integer);
    // Keeps the fraction, unlike DateOf, because Time needs it. A Float outside the range, or NaN,
    // fails the test and reaches the throw.
    if (v.kind == TComponentValue::Float && v.number > -657434 && v.number < 2958466) return v.number;
    throw EConvertError("'" + v.AsText() + "' is not a date or time");
}

TDateTimePickerEx* Picker(QObject* o) { return static_cast<TDateTimePickerEx*>(o); }

// Our date picker takes the stored kind, format and value as they are.
void AddDatePickerProperties(TPropertyMaps& m) {
    using P = TDateTimePickerEx;
    m.push_back(Kept("Kind", Is<P>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        Picker(o)->TimeKind = EnumOf(v, {"dtkDate", "dtkTime"}) == 1;
        Picker(o)->SetDateTime(Picker(o)->DateTime());
    }));
    m.push_back(Kept("Format", Is<P>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        Picker(o)->SetFormatString(StringOf(v));
    }));
    m.push_back(Kept("ShowCheckbox", Is<P>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        Picker(o)->ShowCheckbox = BoolOf(v);
    }));
    m.push_back(Kept("Date", Is<P>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        // Takes the day from the stored value and the time from the picker: with 45000.25 in the
        // picker, a stored 45010.75 gives 45010.25.
        const double days = DaysOf(v), value = Picker(o)->DateTime();
        Picker(o)->SetDateTime(std::trunc(days) + (value - std::trunc(value)));
    }));
    m.push_back(Kept("Time", Is<P>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        // The counterpart of Date: the picker's day stays and only the fraction is replaced, so
        // 45000.25 with a stored 0.5 gives 45000.5. Date and Time can thus be read in either
        // order.
        const double time = DaysOf(v), value = Picker(o)->DateTime();
        Picker(o)->SetDateTime(std::trunc(value) + (time - std::trunc(time)));
    }));
}

}  // namespace

void AddButtonAndEditProperties(TPropertyMaps& m) {
    m.push_back(Kept("Layout", Is<QLabel>, SetLabelLayout));
    m.push_back(Kept("Alignment", Is<QLabel>, SetLabelAlignment));
    m.push_back({"WordWrap", Is<QLabel>,
                 [](QObject* o, const TComponentValue& v, TReadContext&) { As<QLabel>(o)->setWordWrap(BoolOf(v)); },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     return BoolValue(static_cast<const QLabel*>(o)->wordWrap());
                 }});
    m.push_back(Kept("Transparent", Is<QLabel>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        // SetColour switches the same flag on, so of Transparent and Color the one read later
        // decides whether the label fills its background.
        As<QWidget>(o)->setAutoFillBackground(!BoolOf(v));
    }));
    m.push_back(Kept("AutoSize", Is<QLabel>, CheckBool));
    TPropertyMap focus = Kept("FocusControl", Is<QLabel>, SetFocusControl);
    // The label's target may come after the label in the form, and SetFocusControl throws when it
    // does not find it.
    focus.Reference = true;
    m.push_back(focus);
    m.push_back(Kept("Default", IsPush, [](QObject* o, const TComponentValue& v, TReadContext&) {
        As<QPushButton>(o)->setDefault(BoolOf(v));
    }));
    m.push_back(Kept("Cancel", IsPush, CheckBool));
    m.push_back(Kept("ModalResult", IsPush, CheckInt));
    m.push_back(Kept("Glyph.Data", Is<QAbstractButton>, [](QObject* o, const TComponentValue& v, TReadContext& ctx) {
        const TStoredPicture glyph = ReadGlyphData(BinaryOf(v));
        // A picture that cannot be shown is noted and reading goes on; it does not fail the
        // component.
        if (!glyph.Note.empty()) ctx.Note(o, "glyph not shown: " + glyph.Note);
        ShowGlyph(o, glyph.Image);
    }));
    // The same name as the label's Layout above but with other values, so buttons have their own
    // entry, which leaves the widget unchanged.
    m.push_back(Kept("Layout", Is<QAbstractButton>));
    m.push_back(Kept("NumGlyphs", Is<QAbstractButton>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        // The result is not used; ShowGlyph takes the count from the kept values.
        IntOf(v);
        // Covers the order Glyph.Data before NumGlyphs, where the glyph was first cut with a count
        // of 1. The data is decoded again from its kept form, and the note about it is not
        // repeated.
        if (const TComponentValue* data = TComponentState::Of(o)->KeptValue("Glyph.Data"))
            ShowGlyph(o, ReadGlyphData(BinaryOf(*data)).Image);
    }));
    m.push_back({"ReadOnly", [](const QObject* o) { return Is<QLineEdit>(o) || IsMemo(o); },
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     if (auto* e = qobject_cast<QLineEdit*>(o)) return e->setReadOnly(BoolOf(v));
                     if (auto* e = qobject_cast<QPlainTextEdit*>(o)) return e->setReadOnly(BoolOf(v));
                     // The class test admits three classes, so once the two casts above have
                     // failed a QTextEdit is all that is left.
                     As<QTextEdit>(o)->setReadOnly(BoolOf(v));
                 },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     if (auto* e = qobject_cast<const QLineEdit*>(o)) return BoolValue(e->isReadOnly());
                     if (auto* e = qobject_cast<const QPlainTextEdit*>(o)) return BoolValue(e->isReadOnly());
                     return BoolValue(static_cast<const QTextEdit*>(o)->isReadOnly());
                 }});
    m.push_back(Kept("MaxLength", [](const QObject* o) { return Is<QLineEdit>(o) || IsMemo(o); },
                     [](QObject* o, const TComponentValue& v, TReadContext&) {
                         const int64_t n = IntOf(v);
                         // Zero and below lift the limit, which for a QLineEdit means 32767; 10
                         // stays 10 and 40000 becomes 32767. For a memo the number is read but
                         // nothing is limited.
                         if (auto* e = qobject_cast<QLineEdit*>(o)) e->setMaxLength(n > 0 ? static_cast<int>(std::min<int64_t>(n, 32767)) : 32767);
                     }));
    m.push_back(Kept("PasswordChar", Is<QLineEdit>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        // A number counts only as zero or not zero. The character itself is not passed on: it just
        // switches to password mode, where Qt's style picks the character shown.
        const std::string c = v.kind == TComponentValue::Integer ? std::string(v.integer ? "*" : "") : StringOf(v);
        As<QLineEdit>(o)->setEchoMode(c.empty() || c == "\0" ? QLineEdit::Normal : QLineEdit::Password);
    }));
    m.push_back(Kept("CharCase", Is<QLineEdit>, SetCharCase));
    m.push_back(Kept("AutoSelect", Is<QLineEdit>, CheckBool));
    m.push_back({"Lines.Strings", IsMemo, SetMemoLines,
                 [](const QObject* o) -> std::optional<TComponentValue> { return LinesValue(MemoLines(o)); }});
    m.push_back(Kept("ScrollBars", IsMemo, SetScrollBars));
    m.push_back(Kept("WantReturns", IsMemo, CheckBool));
    m.push_back(Kept("WantTabs", IsMemo, [](QObject* o, const TComponentValue& v, TReadContext&) {
        // Negated: a memo that wants tabs must not let Tab move the focus.
        if (auto* e = qobject_cast<QPlainTextEdit*>(o)) return e->setTabChangesFocus(!BoolOf(v));
        As<QTextEdit>(o)->setTabChangesFocus(!BoolOf(v));
    }));
    // Labels have their own WordWrap entry above, which reads the live widget; this one has no
    // reader.
    m.push_back(Kept("WordWrap", IsMemo, [](QObject* o, const TComponentValue& v, TReadContext&) {
        if (auto* e = qobject_cast<QPlainTextEdit*>(o))
            return e->setLineWrapMode(BoolOf(v) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        As<QTextEdit>(o)->setLineWrapMode(BoolOf(v) ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    }));
    m.push_back({"Checked", Is<QAbstractButton>,
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     auto* b = As<QAbstractButton>(o);
                     // Must come first: setChecked does nothing on a button that is not checkable.
                     b->setCheckable(true);
                     b->setChecked(BoolOf(v));
                 },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     return BoolValue(static_cast<const QAbstractButton*>(o)->isChecked());
                 }});
    m.push_back({"State", Is<QCheckBox>,
                 [](QObject* o, const TComponentValue& v, TReadContext&) {
                     // Qt numbers its states unchecked, partly checked, checked, while the stored
                     // names put grayed last. The table translates the position, and a plain cast
                     // would swap checked and grayed.
                     static const Qt::CheckState kinds[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
                     As<QCheckBox>(o)->setCheckState(kinds[EnumOf(v, {"cbUnchecked", "cbChecked", "cbGrayed"})]);
                 },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     const Qt::CheckState s = static_cast<const QCheckBox*>(o)->checkState();
                     return TComponentValue::MakeIdent(s == Qt::Checked ? "cbChecked"
                                                       : s == Qt::Unchecked ? "cbUnchecked" : "cbGrayed");
                 }});
    m.push_back({"AllowGrayed", Is<QCheckBox>,
                 [](QObject* o, const TComponentValue& v, TReadContext&) { As<QCheckBox>(o)->setTristate(BoolOf(v)); },
                 [](const QObject* o) -> std::optional<TComponentValue> {
                     return BoolValue(static_cast<const QCheckBox*>(o)->isTristate());
                 }});
    // These entries share names such as Kind, Format and Date with the ones for QDateTimeEdit
    // below; the class test decides which of them applies.
    AddDatePickerProperties(m);
    m.push_back(Kept("Kind", Is<QDateTimeEdit>, [](QObject* o, const TComponentValue& v, TReadContext&) {
        const bool time = EnumOf(v, {"dtkDate", "dtkTime"}) == 1;
        // The display follows Kind alone; the Format entry below reads its text but does not
        // change the widget.
        As<QDateTimeEdit>(o)->setDisplayFormat(time ? "HH:mm:ss" : "dd.MM.yyyy");
    }));
    m.push_back(Kept("Format", Is<QDateTimeEdit>, [](QObject*, const TComponentValue& v, TReadContext&) { StringOf(v); }));
    m.push_back(Kept("ShowCheckbox", Is<QDateTimeEdit>, CheckBool));
    m.push_back(Kept("CalAlignment", Is<QDateTimeEdit>));
    m.push_back(Kept("DateFormat", Is<QDateTimeEdit>));
    m.push_back(Kept("DateMode", Is<QDateTimeEdit>));
    m.push_back(Kept("Date", [](const QObject* o) { return Is<QDateTimeEdit>(o) || Is<QCalendarWidget>(o); },
                     [](QObject* o, const TComponentValue& v, TReadContext&) {
                         // Converted before a widget is touched, so a value that is refused leaves
                         // the old date. QDateTimeEdit keeps its time of day in setDate.
                         const QDate date = DateOf(v);
                         if (auto* e = qobject_cast<QDateTimeEdit*>(o)) return e->setDate(date);
                         As<QCalendarWidget>(o)->setSelectedDate(date);
                     }));
    m.push_back(Kept("Time", Is<QDateTimeEdit>, [](QObject*, const TComponentValue& v, TReadContext&) {
        // Only the kind of value is tested; the time is not passed on to the widget.
        if (v.kind != TComponentValue::Float && v.kind != TComponentValue::Integer)
            throw EConvertError("'" + v.AsText() + "' is not a time");
    }));
    // Called for its checks alone: a wrong kind or a date out of range throws, while the calendar
    // goes on showing the single date from Date.
    m.push_back(Kept("EndDate", Is<QCalendarWidget>, [](QObject*, const TComponentValue& v, TReadContext&) { DateOf(v); }));
    m.push_back(Kept("MultiSelect", Is<QCalendarWidget>, CheckBool));
}

}  // namespace kx
