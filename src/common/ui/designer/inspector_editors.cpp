/*
 * Creates the in-place editors of the property inspector and carries their results back to it.
 * createEditor chooses the widget by the kind of value, setEditorData fills it with the text the
 * row shows, and setModelData passes the result to the inspector's SetValue, bypassing the item
 * model. Editors with a button also write on their own: their dialogs call SetValue or SetPicture
 * as soon as they are confirmed. That is why setModelData skips the read-only ones.
 */
#include "common/ui/designer/inspector_editors.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "common/language/language_manager.h"
#include "common/text/colour_utils.h"
#include "common/ui/designer/property_inspector.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

// These are suggestions for the drop-down only; the box is editable, so other colour texts can be
// typed.
const char* const kColourNames[] = {
    "clBlack",     "clMaroon",    "clGreen",         "clOlive",      "clNavy",      "clPurple",   "clTeal",
    "clGray",      "clSilver",    "clRed",           "clLime",       "clYellow",    "clBlue",     "clFuchsia",
    "clAqua",      "clWhite",     "clBtnFace",       "clBtnText",    "clWindow",    "clWindowText", "clHighlight",
    "clHighlightText", "clInfoBk", "clInfoText",     "clGrayText",   "clNone",      "clDefault"};

bool IsListKind(TValueKind kind) {
    return kind == TValueKind::Boolean || kind == TValueKind::Enumeration || kind == TValueKind::Reference;
}

bool IsButtonKind(TValueKind kind) {
    return kind == TValueKind::Font || kind == TValueKind::Lines || kind == TValueKind::Picture;
}

// A text that StringToColor cannot read gives an invalid QColor.
QColor ColourOfText(const QString& text) {
    const auto c = StringToColor(FromQString(text));
    if (!c) return {};
    const TColor rgb = ColorToRGB(*c);
    return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

// The lines of a string list in a dialog of their own.
bool EditLines(QWidget* parent, const QString& title, QString& text) {
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto* edit = new QPlainTextEdit(&dialog);
    edit->setPlainText(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    text = edit->toPlainText();
    return true;
}

// Writes the style as a set in brackets: bold and italic give "[fsBold,fsItalic]", a plain font
// gives "[]".
std::string FontStyleText(const QFont& font) {
    std::string items;
    const auto add = [&](bool on, const char* name) {
        if (on) items += (items.empty() ? "" : ",") + std::string(name);
    };
    add(font.bold(), "fsBold");
    add(font.italic(), "fsItalic");
    add(font.underline(), "fsUnderline");
    add(font.strikeOut(), "fsStrikeOut");
    return "[" + items + "]";
}

}  // namespace

// The custom entry is recognised by comparing texts, both when it is picked and when the value is
// stored, so each place must take the text from here.
QString CustomColourItem() { return ToQString(LangConst("UF_INSP_CUSTOMCOLOR", "Jiná barva…")); }

TInspectorDelegate::TInspectorDelegate(TPropertyInspector* inspector) : QStyledItemDelegate(inspector), inspector_(inspector) {}

QWidget* TInspectorDelegate::ButtonEditor(QWidget* parent, int row) const {
    auto* edit = new QLineEdit(parent);
    // A copy, because the lambda below keeps the property for clicks that come after this call has
    // returned.
    const TDesignProperty p = inspector_->RowProperty(row);
    // A font name may be typed and is stored by setModelData. Lines and pictures change only
    // through their dialogs.
    edit->setReadOnly(p.Kind != TValueKind::Font);
    QAction* more = edit->addAction(QIcon(), QLineEdit::TrailingPosition);
    more->setText(QStringLiteral("…"));
    more->setToolTip(ToQString(LangConst("UF_INSP_EDIT", "Upravit…")));
    TPropertyInspector* inspector = inspector_;
    // The editor is the context object, so the connection ends when the editor is destroyed.
    QObject::connect(more, &QAction::triggered, edit, [inspector, edit, p] {
        QWidget* owner = edit->window();
        if (p.Kind == TValueKind::Lines) {
            // The row shows the lines joined by " | ", and the dialog needs them apart: "a | b"
            // opens as two lines.
            QString text = edit->text().replace(QStringLiteral(" | "), QStringLiteral("\n"));
            if (EditLines(owner, ToQString(p.Name), text)) inspector->SetValue(p.Name, FromQString(text));
        } else if (p.Kind == TValueKind::Picture) {
            const QString file = QFileDialog::getOpenFileName(
                owner, ToQString(LangConst("UF_INSP_PICTURE", "Obrázek")), QString(),
                ToQString(LangConst("UF_INSP_PICTUREFILTER", "Obrázky (*.bmp *.jpg *.jpeg *.png *.ico)")));
            if (!file.isEmpty()) inspector->SetPicture(p.Name, FromQString(file));
        } else {
            bool ok = false;
            QFont current(edit->text());
            const QFont font = QFontDialog::getFont(&ok, current, owner);
            if (!ok) return;
            inspector->SetValue("Font.Name", FromQString(font.family()));
            // Size and style are written only when the inspector has a row for them; a negative
            // RowOf means there is none.
            if (inspector->RowOf("Font.Size") >= 0) inspector->SetValue("Font.Size", std::to_string(font.pointSize()));
            if (inspector->RowOf("Font.Style") >= 0) inspector->SetValue("Font.Style", FontStyleText(font));
            // The editor is still open and setModelData will store its text later, so it must hold
            // the new family or the old name would be written back.
            edit->setText(font.family());
        }
    });
    return edit;
}

QWidget* TInspectorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const int row = index.row();
    const TDesignProperty& p = inspector_->RowProperty(row);
    QWidget* editor = nullptr;
    // A list kind with no choices falls through to the plain line edit at the end, so its value
    // can still be typed.
    if (IsListKind(p.Kind) && !p.Choices.empty()) {
        auto* list = new QComboBox(parent);
        // Each item shows the readable form and carries the raw choice as its data; setModelData
        // stores the data, not the shown text.
        for (const std::string& choice : p.Choices) list->addItem(inspector_->ShownValue(row, choice), ToQString(choice));
        editor = list;
    } else if (p.Kind == TValueKind::Colour) {
        auto* list = new QComboBox(parent);
        list->setEditable(true);
        // Without this, Enter would add the typed text to the list as a new item.
        list->setInsertPolicy(QComboBox::NoInsert);
        for (const char* name : kColourNames) list->addItem(QString::fromLatin1(name));
        list->addItem(CustomColourItem());
        QObject::connect(list, &QComboBox::activated, list, [list](int i) {
            if (list->itemText(i) != CustomColourItem()) return;
            const QColor chosen = QColorDialog::getColor(ColourOfText(list->lineEdit()->text()), list->window());
            // A cancelled dialog returns an invalid colour. The box then still reads as the custom
            // entry, which setModelData refuses to store.
            if (chosen.isValid())
                list->setEditText(ToQString(ColorToString(RGBColor(chosen.red(), chosen.green(), chosen.blue()))));
        });
        editor = list;
    } else if (IsButtonKind(p.Kind)) {
        editor = ButtonEditor(parent, row);
    } else {
        editor = new QLineEdit(parent);
    }
    open_ = editor;
    return editor;
}

void TInspectorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString shown = index.data(Qt::DisplayRole).toString();
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        if (list->isEditable()) {
            list->setEditText(shown);
            return;
        }
        // findText gives -1 for a text that is not among the choices. The box then has no current
        // item, and setModelData stores nothing until the user picks one.
        const int at = list->findText(shown);
        list->setCurrentIndex(at);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->setText(shown);
}

void TInspectorDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    const TDesignProperty p = inspector_->RowProperty(index.row());
    QString text;
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        if (list->isEditable()) {
            text = list->currentText();
            // The custom entry is a command, not a colour, so it must never reach SetValue.
            if (text == CustomColourItem()) return;
        } else {
            if (list->currentIndex() < 0) return;
            text = list->currentData().toString();
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // Read-only editors hold lines or pictures, whose dialogs have already stored the value;
        // the text here is only their display form.
        if (edit->isReadOnly()) return;
        text = edit->text();
    }
    // An unchanged text of several components that differ sets nothing.
    if (text.isEmpty() && index.data(Qt::DisplayRole).toString().isEmpty() && inspector_->Objects().size() > 1) return;
    // An empty text does get here for a single object, or when several objects showed a common
    // value that the user has erased.
    inspector_->SetValue(p.Name, FromQString(text));
}

}  // namespace kx
