#pragma once
// TListBox: the small borderless drop-down list that opens under a field of
// the group actions wizard. It lists relation targets (objects), relation
// types or properties, loads the last two itself when asked, and for a
// property with fixed values fetches those values before it closes, so the
// caller gets the property with its allowed values.
#include <QTimer>

#include <functional>
#include <map>
#include <string>

#include "client/core/records/client_records.h"
#include "client/ui/framework/qvc_form.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

enum TListBoxMode : uint8_t { lbmObjects = 0, lbmRelations = 1, lbmProperties = 2 };

// A row's state flag that makes it a header, which cannot be chosen.
inline constexpr int16_t kListBoxHeaderState = -2;

// One row: the record of the list's mode.
struct TListBoxRow {
    TObjectData Object;
    TRelationData Relation;
    TPropertyData Property;
};

// The row images: the icon of an image index of the caller's list.
using TListBoxImages = std::function<QIcon(int index)>;

class TListBox : public TQVC_Form {
    Q_OBJECT
public:
    TListBox();
    ~TListBox() override;
    std::string ClassName() const override { return "TListBox"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    void Setup(TConnectionRec* connection, uint8_t mode, bool load, TListBoxImages images);
    // Opens under the panel, preselecting key, with an extra first row when
    // extra is given; true when closed with OK while a row had the focus. A
    // chosen extra row leaves Selected() empty.
    bool ShowAt(QWidget* panel, const TRPL_KEY& key, const std::string& extra);
    // The rectangle ShowAt opens in for the panel (screen coordinates).
    QRect PlaceUnder(QWidget* panel);
    // Properties: the result record; else the focused row's; null for none.
    const TListBoxRow* Selected() const;
    const TObjPropData* SelectedProperty() const;

    TListBoxRow& AddRow();
    void AddHeaderRow(const std::string& text);
    void BeginFill(bool clear);
    void EndFill();
    void LoadList();
    int ListHeight() const;
    int RowHeight() const;
    int RowCount() const { return static_cast<int>(rows_.size()); }
    TListBoxRow* Row(PVirtualNode node);
    const TListBoxRow* Row(PVirtualNode node) const;
    std::string RowText(const TListBoxRow& row) const;
    // The row's key and state by mode.
    TRPL_KEY RowKey(const TListBoxRow& row) const;
    int16_t RowState(const TListBoxRow& row) const;
    const std::string& RowName(const TListBoxRow& row) const;

    // Choosing the focused row (a click, Enter).
    void Choose();
    // The application went to the background: closes as cancelled.
    void ApplicationDeactivated();
    // Error boxes (text, detail); the common dialog by default.
    std::function<void(const std::string& text, const std::string& detail)> ErrorBox;

    uint8_t Mode = lbmObjects;
    bool Load = false;
    bool Busy = false;
    bool AwaitingValues = false;  // getPropertyValues is out
    TRPL_KEY PreselectedKey;
    int FieldHeight = 0;
    TObjPropData Result;
    TVirtualStringTree* vstList;
    QTimer tmrScroll;
    int ScrollDirection = 0;  // -1 up, 1 down, 0 none

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    PVirtualNode AddNode(TListBoxRow row);
    QVariant CellData(PVirtualNode node, int role) const;
    void SortRows();
    bool RowLess(PVirtualNode a, PVirtualNode b) const;
    void ReadProperties(const std::string& stream);
    void ReadRelations(const std::string& stream);
    void ReadPropertyValues(const std::string& stream);
    void AfterRead(PVirtualNode remembered);
    void FailValues(const std::string& detail);
    void TrackMouse(QPoint global, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void ScrollTick();
    bool IncrementalSearch(const QString& text);
    void FocusRow(PVirtualNode node);

    TListBoxImages images_;
    std::map<PVirtualNode, TListBoxRow> rows_;
    PVirtualNode extra_ = nullptr;
    QString search_;
    qint64 searchStamp_ = 0;
    QMetaObject::Connection appState_;
};

}  // namespace kx
