#pragma once
// An accessible interface that answers as another one does: the base of the
// interfaces that change a little of what Qt's own ones say (a child more, a
// different parent, a name). It is created in place of Qt's interface for
// the same object, which the cache of interfaces keeps and deletes.
#include <QAccessibleInterface>

namespace kx {

class TAccessibleForward : public QAccessibleInterface {
public:
    // inner: Qt's interface of the same object, registered in the cache.
    explicit TAccessibleForward(QAccessibleInterface* inner);
    ~TAccessibleForward() override;

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match = QAccessible::AllRelations) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    void virtual_hook(int id, void* data) override;

protected:
    QAccessibleInterface* Inner() const { return inner_; }

private:
    QAccessibleInterface* inner_;
    QAccessible::Id innerId_;
};

// Qt's own interface of object, made while the factories installed here stand
// aside for it; null when Qt has none.
QAccessibleInterface* QtAccessibleInterface(QObject* object);

}  // namespace kx
