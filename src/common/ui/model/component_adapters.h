#pragma once
// Objects that stand for value parts of Qt widgets, so that stored texts can
// address them as object properties: a widget's Font, the Lines of a text
// edit, the Items of a combo or list box and the Columns of an item view.
// Each is created on first use as a child of its widget.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "common/ui/model/component_model.h"

class QAbstractItemView;

namespace kx {

class TFontObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
public:
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

    explicit TFontObject(QWidget* widget);
    QString Name() const;
    void SetName(const QString& name);
    int Size() const;
    void SetSize(int size);
    TFontStyles Style() const;
    void SetStyle(TFontStyles style);
    QColor Color() const;
    void SetColor(const QColor& color);

private:
    QWidget* widget_;
};

// The lines of a QPlainTextEdit or QTextEdit.
class TEditLines : public TStrings {
    Q_OBJECT
public:
    explicit TEditLines(QWidget* edit) : TStrings(edit), edit_(edit) {}
    QStringList Lines() const override;
    void SetLines(const QStringList& lines) override;

private:
    QWidget* edit_;
};

// The items of a QComboBox or QListWidget.
class TItemStrings : public TStrings {
    Q_OBJECT
public:
    explicit TItemStrings(QWidget* box) : TStrings(box), box_(box) {}
    QStringList Lines() const override;
    void SetLines(const QStringList& lines) override;

private:
    QWidget* box_;
};

// One header column of an item view; its ID is the view's column number.
class THeaderColumn : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Text READ Caption WRITE SetCaption)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
public:
    THeaderColumn(int id, QObject* parent) : TCollectionItem(id, parent) {}
    QString Caption() const;
    void SetCaption(const QString& text);
    int Width() const;
    void SetWidth(int width);
    bool Visible() const;
    void SetVisible(bool visible);
    QString Hint() const;
    void SetHint(const QString& hint);

private:
    QAbstractItemView* view() const;
};

// The header columns of a QTreeView or QTableView (and their widget forms).
class THeaderColumns : public TCollection {
    Q_OBJECT
public:
    explicit THeaderColumns(QAbstractItemView* view);
    QAbstractItemView* View() const { return view_; }
    // Adds items for columns the view gained since the last call.
    void Sync();

protected:
    TCollectionItem* CreateItem(int id) override { return new THeaderColumn(id, this); }

private:
    QAbstractItemView* view_;
};

}  // namespace kx
