#pragma once
// TdmOperativeStore: the plug-in's one data module. It binds the merged
// "Operative store" menu of the client's main window (handlers, images,
// captions) and removes that menu again when it goes.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <string>

class QAction;

namespace kx {

class TdmOperativeStore : public QObject {
public:
    TdmOperativeStore();
    ~TdmOperativeStore() override;

    // The main window's menu: its images, the handlers, the fourth place
    // of the top-level item, the captions.
    void BindMainMenu(QWidget* form);
    // Caption and hint of the merged item name from the language texts;
    // a missing item is skipped.
    void TranslateMenuItem(const std::string& name);
    void TranslateMenu();

    // The top-level menu opens: the items that need a connection follow it.
    void OperativeStoreClick();
    void OrderForStoreClick() {}
    void IncomeClick();
    void TransferClick();
    void DistributeClick();
    // The commander found no connection: only the first time is noted.
    void ConnectingFailed();
    bool ConnectingHasFailed() const { return connectingFailed_; }

private:
    QAction* MenuItem(const std::string& name) const;

    QPointer<QWidget> mainForm_;
    QByteArray incomeImage_, movementImage_;  // ilStockpadC, as PNG
    bool connectingFailed_ = false;
};

// The library's data module; null before InitPlugIn and after unloading.
TdmOperativeStore*& StockpadDataModule();

// The menu's image list: the main menu's "images" property, a list of
// images as PNG bytes (QByteArray: no value whose type the library would
// define crosses into the host's objects, which outlive the library); the
// items' "imageIndex" properties number them, their icons show them.
inline constexpr char kMenuImagesProperty[] = "images";
inline constexpr char kImageIndexProperty[] = "imageIndex";

}  // namespace kx
