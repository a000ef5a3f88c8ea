/*
 * Fills a two-column table with the properties that the inspected components share and writes an
 * edited value back to all of them. SetObjects and the setters for hidden names, colours and
 * translations end in Rebuild, which works out rows_ again and refills the table; Refresh only
 * refills the rows already there. SetValue and SetPicture both go through Apply, which catches a
 * refused value, refreshes the cells and emits Changed or Refused. Without a root there are no
 * rows and no change is accepted. A table row and its index in rows_ are the same number.
 */
#include "common/ui/designer/property_inspector.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "common/language/language_manager.h"
#include "common/text/colour_utils.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/designer/inspector_editors.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

// Key form of the caption, colour and translation maps. Storing and looking up must both apply it,
// or entries that differ only in ASCII case are missed.
std::string InspectorUpper(const std::string& s) { return AsciiUpperCase(s); }

}  // namespace

TPropertyInspector::TPropertyInspector(QWidget* parent) : QWidget(parent) {
    table_ = new QTableWidget(0, 2, this);
    table_->setHorizontalHeaderLabels({ToQString(LangConst("UF_INSP_PROPERTY", "Vlastnost")),
                                       ToQString(LangConst("UF_INSP_VALUE", "Hodnota"))});
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    delegate_ = new TInspectorDelegate(this);
    // Only the value column gets the delegate; FillRow gives the captions no editable flag.
    table_->setItemDelegateForColumn(1, delegate_);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    layout->addWidget(message_);
}

// Only stores the root. Rows worked out before stay as they are until the next call that rebuilds,
// so set it before SetObjects.
void TPropertyInspector::SetRoot(QWidget* root) { root_ = root; }

void TPropertyInspector::SetObjects(const std::vector<QObject*>& objects) {
    // These are plain pointers that every refresh follows, so the caller must pass a new list
    // before an inspected component is destroyed.
    objects_ = objects;
    // A root set earlier is kept. Otherwise the climb from the first object goes on while the
    // parent has a stored class name: for a button in a panel on a form it ends at the form, if
    // whatever holds the form has no such name.
    if (!root_ && !objects.empty()) {
        QObject* top = objects[0];
        while (top->parent() && !StoredClassName(top->parent()).empty()) top = top->parent();
        // A topmost object that is no widget leaves the root null, and the table then stays empty.
        root_ = qobject_cast<QWidget*>(top);
    }
    Rebuild();
}

void TPropertyInspector::SetHiddenProperties(const std::string& className, const std::vector<std::string>& names) {
    // Replaces the earlier list for this class. Names are kept as given, since Hidden compares
    // them exactly, case included.
    hidden_[className] = names;
    Rebuild();
}

void TPropertyInspector::SetCaptionColour(const std::string& property, const QColor& colour) {
    captionColours_[InspectorUpper(property)] = colour;
    Rebuild();
}

void TPropertyInspector::SetTranslations(const TInspectorTranslations& translations) {
    // Starts from an empty table, so entries missing from the new one disappear. Keys that differ
    // only in case fall together here, and the later text wins.
    translations_ = {};
    for (const auto& [name, shown] : translations.Names) translations_.Names[InspectorUpper(name)] = shown;
    for (const auto& [name, values] : translations.Values)
        for (const auto& [ident, shown] : values) translations_.Values[InspectorUpper(name)][InspectorUpper(ident)] = shown;
    Rebuild();
}

bool TPropertyInspector::Hidden(const QObject* object, const std::string& name) const {
    const auto it = hidden_.find(StoredClassName(object));
    return it != hidden_.end() && std::find(it->second.begin(), it->second.end(), name) != it->second.end();
}

std::vector<TDesignProperty> TPropertyInspector::CommonProperties() const {
    if (objects_.empty() || !root_) return {};
    // The first object's list sets the order and the kinds; the other objects can only remove
    // entries. With Caption, Color and Name on one and Color, Name and Text on the other, only
    // Color is left. A single object skips the loop and so keeps its Name.
    std::vector<TDesignProperty> common = DesignProperties(root_, objects_[0]);
    for (size_t i = 1; i < objects_.size(); ++i) {
        std::set<std::string> names;
        for (const TDesignProperty& p : DesignProperties(root_, objects_[i])) names.insert(InspectorUpper(p.Name));
        // A name is no property to set on several components at once.
        common.erase(std::remove_if(common.begin(), common.end(),
                                    [&](const TDesignProperty& p) {
                                        return !names.count(InspectorUpper(p.Name)) || SameTextAscii(p.Name, "Name");
                                    }),
                     common.end());
    }
    // Hiding a property for the class of one inspected object removes it for the whole selection.
    common.erase(std::remove_if(common.begin(), common.end(),
                                [this](const TDesignProperty& p) {
                                    return std::any_of(objects_.begin(), objects_.end(),
                                                       [&](const QObject* o) { return Hidden(o, p.Name); });
                                }),
                 common.end());
    return common;
}

void TPropertyInspector::Rebuild() {
    // Must come before the loop, because RowCount and FillRow read rows_. Shrinking the table
    // deletes the surplus items, and new rows start without items until FillRow makes them.
    rows_ = CommonProperties();
    table_->setRowCount(static_cast<int>(rows_.size()));
    for (int row = 0; row < RowCount(); ++row) FillRow(row);
}

void TPropertyInspector::Refresh() {
    for (int row = 0; row < RowCount(); ++row) FillRow(row);
}

// Items are kept and refilled, so that an editor open on a row stays on it.
void TPropertyInspector::FillRow(int row) {
    QTableWidgetItem* caption = table_->item(row, 0);
    if (!caption) {
        caption = new QTableWidgetItem;
        caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table_->setItem(row, 0, caption);
    }
    caption->setText(RowCaption(row));
    const QColor colour = RowCaptionColour(row);
    // An empty variant takes an earlier colour away, so the caption returns to the table's normal
    // text colour.
    caption->setData(Qt::ForegroundRole, colour.isValid() ? QVariant(colour) : QVariant());
    QTableWidgetItem* value = table_->item(row, 1);
    if (!value) {
        value = new QTableWidgetItem;
        value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        table_->setItem(row, 1, value);
    }
    const QString text = RowValue(row);
    value->setText(text);
    // Stays empty for other kinds, for differing values and for text that is no colour, which
    // clears a swatch left from the row's earlier content.
    QVariant swatch;
    if (RowProperty(row).Kind == TValueKind::Colour && !text.isEmpty())
        if (const auto c = StringToColor(FromQString(text))) {
            const TColor rgb = ColorToRGB(*c);
            swatch = QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
        }
    value->setData(Qt::DecorationRole, swatch);
}

int TPropertyInspector::RowOf(const std::string& name) const {
    for (int row = 0; row < RowCount(); ++row)
        if (SameTextAscii(rows_[static_cast<size_t>(row)].Name, name)) return row;
    return -1;
}

QString TPropertyInspector::RowCaption(int row) const {
    const std::string& name = RowProperty(row).Name;
    const auto it = translations_.Names.find(InspectorUpper(name));
    return ToQString(it == translations_.Names.end() ? name : it->second);
}

QColor TPropertyInspector::RowCaptionColour(int row) const {
    const auto it = captionColours_.find(InspectorUpper(RowProperty(row).Name));
    return it == captionColours_.end() ? QColor() : it->second;
}

QString TPropertyInspector::ShownValue(int row, const std::string& identifier) const {
    const auto values = translations_.Values.find(InspectorUpper(RowProperty(row).Name));
    if (values != translations_.Values.end())
        if (const auto it = values->second.find(InspectorUpper(identifier)); it != values->second.end())
            return ToQString(it->second);
    return ToQString(identifier);
}

QString TPropertyInspector::RowValue(int row) const {
    const TDesignProperty& p = RowProperty(row);
    // Unset means that no object was looked at, which differs from a shared empty text. A property
    // without a value counts as empty text: "True" and "True" show the value, "True" and "False"
    // give a blank.
    std::optional<std::string> shared;
    for (size_t i = 0; i < objects_.size(); ++i) {
        const std::string v = DesignValueText(objects_[i], p.Name).value_or("");
        if (i == 0)
            shared = v;
        else if (v != *shared)
            return {};
    }
    if (!shared) return {};
    if (p.Kind == TValueKind::Enumeration || p.Kind == TValueKind::Boolean) return ShownValue(row, *shared);
    // Shows a colour in the spelling ColorToString gives it; text that does not parse falls
    // through and is shown as stored.
    if (p.Kind == TValueKind::Colour)
        if (const auto colour = StringToColor(*shared); colour && !shared->empty()) return ToQString(ColorToString(*colour));
    // A cell has one line, so the stored lines "a" and "b" show as "a | b". This is for display
    // only.
    if (p.Kind == TValueKind::Lines) return ToQString(*shared).replace('\n', QStringLiteral(" | "));
    return ToQString(*shared);
}

// Calls set for each object in order and stops at the first EDesignError; other exceptions pass to
// the caller.
template <class F>
bool TPropertyInspector::Apply(F&& set) {
    if (!root_) return false;
    // The inspected components share the property's kind: a value one of
    // them refuses, the first refuses.
    try {
        for (QObject* o : objects_) set(o);
    } catch (const EDesignError& e) {
        message_->setText(ToQString(e.what()));
        message_->show();
        // Reads the stored values again, so the refused text does not stay in the cell.
        Refresh();
        emit Refused(message_->text());
        return false;
    }
    // The old message goes before Changed is emitted, so a slot that asks for Message finds none.
    message_->clear();
    message_->hide();
    Refresh();
    emit Changed();
    return true;
}

bool TPropertyInspector::SetValue(const std::string& name, const std::string& text) {
    return Apply([&](QObject* o) { SetDesignValue(root_, o, name, text); });
}

bool TPropertyInspector::SetPicture(const std::string& name, const std::string& fileName) {
    return Apply([&](QObject* o) { SetDesignPicture(root_, o, name, fileName); });
}

QString TPropertyInspector::Message() const { return message_->isVisible() || !message_->text().isEmpty() ? message_->text() : QString(); }

QWidget* TPropertyInspector::ActiveEditor() const { return delegate_->OpenEditor(); }

QWidget* TPropertyInspector::EditRow(int row) {
    // Editing starts on the value cell, whichever column was current; the result is the editor the
    // delegate then reports as open, or null.
    const QModelIndex index = table_->model()->index(row, 1);
    table_->setCurrentIndex(index);
    table_->edit(index);
    return ActiveEditor();
}

}  // namespace kx
