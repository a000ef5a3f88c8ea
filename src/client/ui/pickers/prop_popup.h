#pragma once
// TfrmPropPopup: the modal window in which a user picks one property
// definition: from all properties, the recently picked ones, the properties
// of a class or those of a relation. Every place carries a key list that
// filters the one list.
#include <QPoint>
#include <map>
#include <string>

#include "client/core/records/client_records.h"
#include "client/ui/pickers/picker_hooks.h"
#include "client/ui/pickers/places_bar.h"
#include "client/ui/framework/qvc_form.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QPushButton;
class QTimer;
class QWidget;

namespace kx {

// What a place of the property picker filters by.
struct TPropPlace {
    // Empty or ";" (all), else ";db,id;db,id;...".
    std::string KeyList;
    // The class or relation a place of kind 1 or 3 shows ("db,id"), and its name.
    std::string KeyText, Name;
};

// The key written as a key list holds it: "db,id".
std::string PropKeyText(const TRPL_KEY& key);

class TfrmPropPopup : public TQVC_Form, public TPickerSecondList {
    Q_OBJECT
public:
    TfrmPropPopup();
    ~TfrmPropPopup() override;
    std::string ClassName() const override { return "TfrmPropPopup"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    void AfterLanguageChange() override;

    // Sends the loads: all properties, then the relation's or class's.
    void Load();
    // Fills the places, places the window and selects the place to open.
    void Prepare(QPoint point, const std::string& sectionClass);
    void Filter(const std::string& text);
    void SearchNext();
    void SelectPlace(QListWidgetItem* item);
    QListWidgetItem* PlaceOfKind(int kind) const;
    int SelectedKind() const;
    int Execute();
    TPropertyData* NodeData(PVirtualNode node);
    // The place items and their key lists (the places filler sets them).
    TPropPlace& Place(QListWidgetItem* item) { return places_[item]; }

    TRPL_KEY InitialKey, ClassKey, RelationKey;
    std::string ClassName_, RelationName;
    int Outstanding = 0;
    bool Loaded = false;
    std::string LastSearch;
    PVirtualNode Chosen = nullptr;

    TOutlookBar* obPlaces;
    TVirtualStringTree* vstList;
    QLineEdit* edSearch;
    QWidget* pClassProps;
    QLabel* lbClassProps;
    QLabel* lbRelProps;
    QPushButton* sbOK;
    QPushButton* sbCancel;
    QAction* acSearch;
    QAction* acRefresh;
    QTimer* TimerLookup;

    // Opens the class picker (kind 1) or the relation picker (kind 3) for
    // the selected place and asks for the chosen record's properties.
    void ChooseOwner(bool relation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadProperties(const std::string& stream);
    void ReadKeyList(const std::string& stream, bool relation);
    void Save(bool ok);
    void FocusInitial();
    std::map<QListWidgetItem*, TPropPlace> places_;
    std::map<PVirtualNode, TPropertyData> records_;
    std::string section_ = "Special.";
    bool filtering_ = false;
};

// The record is zeroed first; the chosen property with its flags, without its data texts.
void SelectPropertyOfClass(TConnectionRec* connection, QPoint point, const TRPL_KEY* initialKey,
                           const TRPL_KEY* classKey, const std::string& className, TPropertyData& property);
bool SelectProperty(TConnectionRec* connection, QPoint point, TPropertyData& property, const std::string& caption,
                    const TRPL_KEY* classKey, const std::string& className);
void SelectPropertyForObject(TConnectionRec* connection, QPoint point, const TRPL_KEY* relationKey,
                             const std::string& relationName, const TRPL_KEY* initialKey, TPropertyData& property);

}  // namespace kx
