#include "common/ui/model/component_adapters.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QTreeView>

namespace kx {

// ---- TFontObject ----

TFontObject::TFontObject(QWidget* widget) : QObject(widget), widget_(widget) {}

QString TFontObject::Name() const { return widget_->font().family(); }

void TFontObject::SetName(const QString& name) {
    QFont f = widget_->font();
    f.setFamily(name);
    widget_->setFont(f);
}

int TFontObject::Size() const { return widget_->font().pointSize(); }

void TFontObject::SetSize(int size) {
    if (size <= 0) return;
    QFont f = widget_->font();
    f.setPointSize(size);
    widget_->setFont(f);
}

TFontObject::TFontStyles TFontObject::Style() const {
    const QFont f = widget_->font();
    TFontStyles s;
    s.setFlag(fsBold, f.bold());
    s.setFlag(fsItalic, f.italic());
    s.setFlag(fsUnderline, f.underline());
    s.setFlag(fsStrikeOut, f.strikeOut());
    return s;
}

void TFontObject::SetStyle(TFontStyles style) {
    QFont f = widget_->font();
    f.setBold(style.testFlag(fsBold));
    f.setItalic(style.testFlag(fsItalic));
    f.setUnderline(style.testFlag(fsUnderline));
    f.setStrikeOut(style.testFlag(fsStrikeOut));
    widget_->setFont(f);
}

QColor TFontObject::Color() const { return widget_->palette().color(widget_->foregroundRole()); }

void TFontObject::SetColor(const QColor& color) {
    QPalette p = widget_->palette();
    p.setColor(widget_->foregroundRole(), color);
    p.setColor(QPalette::Text, color);
    widget_->setPalette(p);
}

// ---- string lists of widgets ----

QStringList TEditLines::Lines() const {
    QString text;
    if (auto* e = qobject_cast<QPlainTextEdit*>(edit_)) text = e->toPlainText();
    if (auto* e = qobject_cast<QTextEdit*>(edit_)) text = e->toPlainText();
    return text.isEmpty() ? QStringList() : text.split('\n');
}

void TEditLines::SetLines(const QStringList& lines) {
    const QString text = lines.join('\n');
    if (auto* e = qobject_cast<QPlainTextEdit*>(edit_)) e->setPlainText(text);
    if (auto* e = qobject_cast<QTextEdit*>(edit_)) e->setPlainText(text);
}

QStringList TItemStrings::Lines() const {
    QStringList lines;
    if (auto* c = qobject_cast<QComboBox*>(box_))
        for (int i = 0; i < c->count(); ++i) lines << c->itemText(i);
    if (auto* l = qobject_cast<QListWidget*>(box_))
        for (int i = 0; i < l->count(); ++i) lines << l->item(i)->text();
    return lines;
}

void TItemStrings::SetLines(const QStringList& lines) {
    if (auto* c = qobject_cast<QComboBox*>(box_)) {
        c->clear();
        c->addItems(lines);
    }
    if (auto* l = qobject_cast<QListWidget*>(box_)) {
        l->clear();
        l->addItems(lines);
    }
}

// ---- header columns ----

namespace {

QHeaderView* HeaderOf(QAbstractItemView* view) {
    if (auto* t = qobject_cast<QTreeView*>(view)) return t->header();
    if (auto* t = qobject_cast<QTableView*>(view)) return t->horizontalHeader();
    return nullptr;
}

}  // namespace

QAbstractItemView* THeaderColumn::view() const {
    return static_cast<const THeaderColumns*>(parent())->View();
}

QString THeaderColumn::Caption() const {
    auto* model = view()->model();
    return model ? model->headerData(ID(), Qt::Horizontal).toString() : QString();
}

void THeaderColumn::SetCaption(const QString& text) {
    if (auto* model = view()->model()) model->setHeaderData(ID(), Qt::Horizontal, text);
}

int THeaderColumn::Width() const {
    QHeaderView* h = HeaderOf(view());
    return h ? h->sectionSize(ID()) : 0;
}

void THeaderColumn::SetWidth(int width) {
    if (QHeaderView* h = HeaderOf(view())) h->resizeSection(ID(), width);
}

bool THeaderColumn::Visible() const {
    QHeaderView* h = HeaderOf(view());
    return h && !h->isSectionHidden(ID());
}

void THeaderColumn::SetVisible(bool visible) {
    if (QHeaderView* h = HeaderOf(view())) h->setSectionHidden(ID(), !visible);
}

QString THeaderColumn::Hint() const {
    auto* model = view()->model();
    return model ? model->headerData(ID(), Qt::Horizontal, Qt::ToolTipRole).toString() : QString();
}

void THeaderColumn::SetHint(const QString& hint) {
    if (auto* model = view()->model()) model->setHeaderData(ID(), Qt::Horizontal, hint, Qt::ToolTipRole);
}

THeaderColumns::THeaderColumns(QAbstractItemView* view) : TCollection(view), view_(view) { Sync(); }

void THeaderColumns::Sync() {
    const int columns = view_->model() ? view_->model()->columnCount() : 0;
    while (Count() < columns) Add();
}

}  // namespace kx
