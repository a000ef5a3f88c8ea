#pragma once
// Binds an Outlook bar item to an action. The item's caption, enabled state
// and visibility follow each change of the action only while the item still
// shows what the action had before that change: a value the program gave
// the item itself stays. The click follows the action while the item has no
// click handler of its own (linking clears it): a click then triggers the
// action.
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;

namespace kx {

class TGXOutlookItem;

class TGXItemActionLink : public QObject {
    Q_OBJECT
public:
    // Links and gives the item the action's values.
    TGXItemActionLink(TGXOutlookItem* client, QAction* action);
    QAction* Action() const { return action_; }
    // Runs the action's execute handler.
    void Execute();

private:
    struct Values {
        QString caption;
        bool enabled = true;
        bool visible = true;
    };
    static Values Of(const QAction& action);
    void ActionChanged();

    TGXOutlookItem* client_;
    QPointer<QAction> action_;
    Values last_;  // the action's values the item was last compared with
};

}  // namespace kx
