#pragma once
// TfrmStockpad: the wizard of the operative store's documents. It confirms
// the options of its kind (generator, report, location, prices), builds
// income, transfer or distribution documents from sources, destinations and
// materials, saves them, previews and prints their reports and may start
// over with freshly loaded data. All data work belongs to its manager.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <cstdint>
#include <memory>
#include <string>

#include "common/ui/kx_form_base.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "plugins/stockpad/model/stockpad_dm.h"

class QWebEngineView;

namespace kx::stockpad {

class TStockpadProgressBox;
class TObjectWithMaterial;

// The pages of the wizard; the visible one is its state.
enum : int { kPageOptions = 0, kPageSelecting = 1, kPagePreview = 2, kPageProgress = 3 };

class TfrmStockpad : public TKxFormBase {
    Q_OBJECT
public:
    explicit TfrmStockpad(QWidget* parent = nullptr);
    ~TfrmStockpad() override;

    // Opens the kind (1 income, 2 transfer, 3 distribution): a new manager
    // loads it behind the progress page.
    void SetKind(uint8_t kind);
    uint8_t Kind() const { return kind_; }
    TStockpadDM* Manager() const { return manager_.get(); }
    int Page() const { return PageControl1->currentIndex(); }
    void SelectPage(int page);

    // The manager's events.
    void StoreLoaded();
    void StoreSaved();
    void StoreError(const std::string& text);
    void StoreProgress(const std::string& text);
    // A failure reply ended the manager's sequence.
    void StoreFailed();

    void FillOptions();
    void FillSelection();
    void ClearTrees();
    void UpdatePriceColumns();
    void UpdateActions();
    void FilterTree(TVirtualStringTree& tree, const QString& search);

    void NextClick();
    void CancelClick();
    void OptionsClick();
    void AddItemClick();
    void RemoveItemClick();
    void RemoveAllClick();
    void SelectLocationClick();
    // The preview menu's item index (0: all documents).
    void SelectPreview(int index);
    // The web view of the preview page, made on its first use.
    QWebEngineView* PreviewBrowser();
    bool PreviewReady() const { return previewReady_; }

    // Components.
    QLabel* lblCaption;
    QLabel* lblHint;
    QLabel* imgIncoming;
    QLabel* imgTransfer;
    QLabel* imgDistribution;
    QStackedWidget* PageControl1;
    QWidget* tsOptions;
    QWidget* tsSelecting;
    QWidget* tsPreview;
    QWidget* tsProgress;
    QWidget* Panel2;
    QPushButton* btnHelp;
    QPushButton* btnOptions;
    QPushButton* btnNext;
    QPushButton* btnCancel;
    QAction* acOptions;
    QAction* acNext;
    QAction* acCancel;
    // Options page.
    QPushButton* btnReport;
    QMenu* apmReport;
    QLineEdit* edtSelectLocation;
    QPushButton* btnSelectLocation;
    QPushButton* btnGenerator;
    QMenu* apmGenerator;
    QCheckBox* chbAllowPrice;
    // Selection page.
    TVirtualStringTree* vstSource;
    TVirtualStringTree* vstMat;
    TVirtualStringTree* vstDest;
    TVirtualStringTree* vstOutput;
    QLineEdit* edtSearchSource;
    QLineEdit* edtSearchMat;
    QLineEdit* edtSearchDest;
    QAction* acAddItem;
    QAction* acRemItem;
    QAction* acRemItemAll;
    QMenu* apmSource;
    QMenu* miAddSupplier;
    QMenu* apmMaterial;
    QMenu* miAddMaterial;
    QMenu* miMaterialOnStore;
    QMenu* apmDestination;
    QMenu* miAddCustomer;
    // Preview page.
    QToolButton* btnSelectPreview;
    QMenu* apmSelectPreview;
    QAction* acPreview;
    QAction* acPrint;
    QWidget* pnlBrowser;
    // Progress page; the errors stay visible on every page.
    QLabel* lblProgress;
    TStockpadProgressBox* pbProgress;
    QLabel* lblErrorMessage;
    QTimer* tmrProgress;

    // What the options page has attached: the manager's objects, or a
    // location picked anew (owned here until the options are saved).
    TGenerator* AttachedGenerator = nullptr;
    TReport* AttachedReport = nullptr;
    TObjectDB* AttachedLocation = nullptr;
    std::unique_ptr<TObjectDB> PickedLocation;

protected:
    void DoClose(TCloseAction& action) override;

private:
    void BuildOptionsPage();
    void BuildSelectingPage();
    void BuildPreviewPage();
    void BuildProgressPage();
    void BuildBottomBar();
    void TabShow(int page);
    void ConnectManager();
    // The manager goes with its events: nothing it still receives reaches this window.
    void DropManager();
    void ShowProgress(const std::string& text);
    void SaveOptions();

    // Selection page helpers.
    void FillPartners(TVirtualStringTree& tree, QMenu* addMenu, bool fromDestinations);
    void FillMaterialMenus();
    void SourceFocusChanged();
    void ShowMaterialsOf(TObjectDB* object);
    void AddPartnerNode(TVirtualStringTree& tree, TObjectDB* partner, QAction* menuItem);
    void AddMaterialClick(TModelObject* carried);
    void MaterialNameEdited(PVirtualNode node, const std::string& text);
    PVirtualNode FindOrAddDocumentNode(TMoveable* document);
    PVirtualNode FindOrAddItemNode(PVirtualNode documentNode, TMovement* item);
    void RefreshOutput();
    void RefreshMaterials();
    void AddIncomeItem(TMoveable& document, TObjectWithMaterial& supplier, TObjectWithMaterial& store,
                       TMaterial& material, PVirtualNode documentNode);
    void AddMovingItem(TMoveable& document, TMaterial& source, TObjectWithMaterial* destinationStore,
                       PVirtualNode documentNode);
    void EditOutputItem(PVirtualNode node);
    void RemoveDocument(TMoveable* document, PVirtualNode node);
    void FillPreviewMenu();

    uint8_t kind_ = 0;
    std::unique_ptr<TStockpadDM> manager_;
    std::shared_ptr<int> alive_;  // the manager's handlers hold it weakly
    int returnPage_ = kPageSelecting;  // where a failed sequence goes back to
    double scale_ = 1.0;
    QWebEngineView* wbPreview_ = nullptr;
    bool previewReady_ = false;
};

// Opens the wizard of the kind modally (nothing for kind 0).
void ShowStockpadWizard(int kind);

}  // namespace kx::stockpad
