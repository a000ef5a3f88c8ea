/*
 * Connects the merged stock menu of the host's main window to the plug-in. BindMainMenu looks the
 * items up by name, adds the plug-in's images to the menu's list, wires the clicks to the wizard
 * and sets the captions; the destructor takes the merged items out again. Later lookups search the
 * window remembered in mainForm_, so they find nothing before a successful bind or after the
 * window is destroyed, and callers have to accept a null item.
 */
#include "plugins/stockpad/stockpad_data_module.h"

#include <QAction>
#include <QBuffer>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QVariant>

#include "common/language/language_manager.h"
#include "plugins/stockpad/ui/stockpad_wizard.h"
#include "plugins/support/host_entries.h"
#include "plugins/support/server_commander.h"

namespace kx {

namespace {

// The names serve twice: as object names in the window and as keys of the language texts, where
// name + "HINT" holds the hint.
constexpr const char* kStockpadItems[] = {"MNU_OPERATIVE_STORE", "MNU_ORDER_FOR_STORE", "MNU_INCOME_INTO_STORE",
                                          "MNU_DISTRIBUTE_FROM_STORE", "MNU_TRANSFER_BETWEEN_STORE"};

// A 16x16 image of the menu as PNG: a box in the colour with an arrow for the way.
QByteArray StockpadImage(QColor box, bool inward) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(box.darker(160));
    painter.setBrush(box);
    painter.drawRect(2, 6, 11, 8);
    painter.setPen(QPen(Qt::black, 2));
    // The tip is where both side strokes meet the shaft: y=5 is its lower end, so the arrow points
    // down into the box, and y=1 its upper end, so it points out.
    const int tip = inward ? 5 : 1;
    painter.drawLine(8, 1, 8, 5);
    painter.drawLine(5, 3, 8, tip);
    painter.drawLine(11, 3, 8, tip);
    // Painting has to end before the pixmap is saved, while no painter is active on it.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return png;
}

// The item of the merged menu named name: a menu item (an action).
QAction* ActionOf(QObject* object) { return qobject_cast<QAction*>(object); }

QObject* FindNamed(QWidget* form, const std::string& name) {
    if (!form) return nullptr;
    const QString wanted = QString::fromStdString(name);
    // Compared by hand because Qt's own search by name respects case. The first match among all
    // descendants wins.
    for (QObject* child : form->findChildren<QObject*>())
        if (child->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return child;
    return nullptr;
}

void SetItemImage(QAction* item, const QVariantList& images, int index) {
    // A missing item or an index outside the list leaves everything unchanged.
    if (!item || index < 0 || index >= images.size()) return;
    item->setProperty(kImageIndexProperty, index);
    QPixmap pixmap;
    pixmap.loadFromData(images[index].toByteArray(), "PNG");
    item->setIcon(QIcon(pixmap));
}

// Puts item at position index among the top-level items of menu.
void MoveToPlace(QWidget* menu, QAction* item, int index) {
    // The list is a copy without the item, so index counts places among the others. With A B C D X
    // and index 3, X goes before D and becomes fourth; with only two others it is appended.
    QList<QAction*> siblings = menu->actions();
    if (!siblings.contains(item)) return;
    menu->removeAction(item);
    siblings.removeOne(item);
    if (index < siblings.size()) menu->insertAction(siblings[index], item);
    else menu->addAction(item);
}

}  // namespace

// Returned by reference because the library's hooks assign and clear it. Being a local static, it
// can be used while the library's static start-up code runs.
TdmOperativeStore*& StockpadDataModule() {
    static TdmOperativeStore* module = nullptr;
    return module;
}

TdmOperativeStore::TdmOperativeStore() {
    ServerCommander().OnNoConnection = [this](TServerCommander&) { ConnectingFailed(); };
}

TdmOperativeStore::~TdmOperativeStore() {
    // The handler captured this module, so it must be cleared before the module is gone.
    ServerCommander().OnNoConnection = {};
    // The merged menu goes with the module; its handlers first, so that
    // nothing reaches the module while the items go.
    for (const char* name : {"MNU_ORDER_FOR_STORE", "MNU_INCOME_INTO_STORE", "MNU_DISTRIBUTE_FROM_STORE"})
        if (QAction* item = MenuItem(name)) item->disconnect(this);
    if (QAction* top = MenuItem("MNU_OPERATIVE_STORE")) {
        if (top->menu()) top->menu()->disconnect(this);
        top->disconnect(this);
        delete top->menu();
        delete top;  // with its sub-items, its children
    }
}

QAction* TdmOperativeStore::MenuItem(const std::string& name) const { return ActionOf(FindNamed(mainForm_, name)); }

void TdmOperativeStore::BindMainMenu(QWidget* form) {
    auto* menu = qobject_cast<QWidget*>(FindNamed(form, "MainMenu"));
    if (!menu) return;
    // Remembered only once the menu is found, so a window without one does not disturb an earlier
    // binding.
    mainForm_ = form;
    if (incomeImage_.isNull()) {
        incomeImage_ = StockpadImage(QColor(0x6c, 0xb0, 0x4c), true);
        movementImage_ = StockpadImage(QColor(0xd9, 0x9a, 0x3a), false);
    }
    // The images go at the end so that the indexes of the host's own items stay valid. With ten
    // images before, count is 12, income gets index 10 and the two movement items get 11.
    QVariantList images = menu->property(kMenuImagesProperty).toList();
    images << incomeImage_ << movementImage_;
    menu->setProperty(kMenuImagesProperty, images);
    const int count = static_cast<int>(images.size());

    if (QAction* top = MenuItem("MNU_OPERATIVE_STORE")) {
        // Places count from 0, so 3 is the fourth.
        MoveToPlace(menu, top, 3);
        if (QMenu* items = top->menu()) {
            items->disconnect(this);  // bound once, however often the window is offered
            connect(items, &QMenu::aboutToShow, this, [this] { OperativeStoreClick(); });
        }
    }
    // A missing item is normal: the order item is left out of the menu text when ordering is off.
    // Image -1 means no image.
    const auto bind = [&](const char* name, void (TdmOperativeStore::*click)(), int image) {
        QAction* item = MenuItem(name);
        if (!item) return;
        // Qt does not recognise repeated lambda connections, so without this a second bind would
        // make one click run the handler twice.
        item->disconnect(this);
        connect(item, &QAction::triggered, this, [this, click] { (this->*click)(); });
        if (image >= 0) SetItemImage(item, images, image);
    };
    bind("MNU_ORDER_FOR_STORE", &TdmOperativeStore::OrderForStoreClick, -1);
    bind("MNU_INCOME_INTO_STORE", &TdmOperativeStore::IncomeClick, count - 2);
    bind("MNU_DISTRIBUTE_FROM_STORE", &TdmOperativeStore::DistributeClick, count - 1);
    bind("MNU_TRANSFER_BETWEEN_STORE", &TdmOperativeStore::TransferClick, count - 1);
    TranslateMenu();
}

void TdmOperativeStore::TranslateMenuItem(const std::string& name) {
    QAction* item = MenuItem(name);
    if (!item) return;
    item->setText(QString::fromStdString(LangConst(name)));
    const QString hint = QString::fromStdString(LangConst(name + "HINT"));
    item->setToolTip(hint);
    item->setStatusTip(hint);
}

void TdmOperativeStore::TranslateMenu() {
    for (const char* name : kStockpadItems) TranslateMenuItem(name);
}

void TdmOperativeStore::OperativeStoreClick() {
    // Checked at each opening, because the connection can come and go while the window stays open.
    // The message box blocks, so the items change state after it is closed.
    const bool connected = HostAddressValue(ServerCommander().GetConnectionID()) != 0;
    if (!connected) {
        QMessageBox box(QMessageBox::NoIcon, QString(), QString::fromStdString(LangConst("STR_DB_IS_NOT_CONNECTED")),
                        QMessageBox::Ok, mainForm_);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    for (const char* name : {"MNU_ORDER_FOR_STORE", "MNU_INCOME_INTO_STORE", "MNU_DISTRIBUTE_FROM_STORE"})
        if (QAction* item = MenuItem(name)) item->setEnabled(connected);
}

// The numbers are the wizard's modes (1 incoming, 2 transfer, 3 distribution), not the order of
// the menu items.
void TdmOperativeStore::IncomeClick() { stockpad::ShowStockpadWizard(1); }
void TdmOperativeStore::TransferClick() { stockpad::ShowStockpadWizard(2); }
void TdmOperativeStore::DistributeClick() { stockpad::ShowStockpadWizard(3); }

// Nothing in the class resets the flag, so repeated failures change nothing.
void TdmOperativeStore::ConnectingFailed() { connectingFailed_ = true; }

}  // namespace kx
