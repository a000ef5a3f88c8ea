#pragma once
// TfrmSchemaDefList: what the property list and the relation list share: one
// list of the database's definitions of a kind, reloaded from the server,
// updated in place by save answers, deleted and purged, narrowed to the
// definitions the current solution uses, and a drag source for the editors.
// The kinds say their commands, columns and records.
#include <QColor>
#include <QIcon>
#include <QString>

#include <string>
#include <vector>

#include "client/ui/admin/schema/schema_list_drag.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/shortcuts/shortcut_from_control.h"

class QAction;
class QLabel;
class QToolButton;
class QTreeWidgetItem;

namespace kx {

struct TKartexConf;
class TListTypeSearch;
class XmlNode;

// The names one kind of definition is worked with.
struct TSchemaDefKind {
    const char* LoadCommand;        // getProperties
    const char* ThemesLoadCommand;  // getPropertiesByThemes
    const char* DeleteOne;          // deleteProperty
    const char* RemoveOne;          // removeProperty
    const char* DeleteMany;         // deleteProperties
    const char* ListReply;          // properties
    const char* DeletedReply;       // deletedProperties
    const char* DeletedNotice;      // propertyDeleted
    const char* IdColumn;           // PROPERTY_ID (4.x key column)
    const char* RemoveKey;          // STR_REMOVE_PROPERTY
    const char* RemoveText;
    const char* SecurityCommand;    // securityProperty
    const char* SecurityKeyParam;   // pkey
    int ListTag;                    // 102
    int DataKind;                   // 14
    int SenderType;                 // 7
    int LastTextColumn;             // columns 2 to this one sort by their texts, the others by name
    // Properties: made only while idle and edited one at a time, refreshed
    // from an idle connection only; relations: made with any connection,
    // edited from the first of the selected rows, refresh offered with any
    // connection but reloading (and the rights opening) only when idle.
    bool PropertyRules;
    // Properties reload on any notification the list does not know.
    bool ReloadOnOtherNotice;
    const char* ClassName;          // TfrmProperties
    int SecHideIndex;               // 12
    int DesktopColumns;             // the columns whose widths the desktop keeps
    int IconColumn;                 // the column that shows a row's image
    // A deleted definition is reloaded to show its new state on 4.x
    // databases (properties), else its row goes at once.
    bool ReloadAfterDelete4;
    std::vector<const char*> Columns;  // the column captions
    std::vector<int> ReloadKinds;      // the data kinds whose changes reload the list
    std::string (*SolutionSql)(int64_t solId);
    int32_t TKartexConf::*ListColour;  // the user's list colour of the kind
    const char* ObjectName;            // frmProperties
    const char* Caption;               // Vlastnosti
    int RowImage;                      // the action image of every row; -1: each row's own
};

class TfrmSchemaDefList : public TQVC_Form, public TShortCutRecordSource {
    Q_OBJECT
public:
    TfrmSchemaDefList(const TSchemaDefKind& kind, QWidget* parent);
    ~TfrmSchemaDefList() override;
    std::string ClassName() const override { return Kind.ClassName; }
    int GetSecHideIndex() const override { return Kind.SecHideIndex; }
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;

    int GetOpenSecurityLevel() const override { return 1; }
    int GetEditSecurityLevel() const override { return 2; }
    void ApplySecurityLevel(int level) override;
    bool HandlesOwnRefresh() const override { return true; }
    void DoRefreshEvent(const TRefreshEvent& event, int eventId, int& status) override;
    void RefreshData() override;
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    void AfterLanguageChange() override;
    // The list colour and hot tracking of the user's options.
    void AfterOptionsChange() override;

    // The list item of the definition of that key, or null.
    QTreeWidgetItem* FindNode(const TRPL_KEY& key) const;
    bool FilterBySOL() const;
    void SetFilterBySOL(bool down);
    void SetSolutionFilter(bool down);
    void DeleteSelected();
    void UpdateActions();
    bool Idle() const;
    // The row of the item; -1 for none.
    int RowOfItem(const QTreeWidgetItem* item) const;
    std::vector<int> SelectedRows() const;
    // Dragged onto the shortcut bar, the focused definition becomes a shortcut.
    std::optional<TShortCutRecord> ShortCutRecordOf(const QWidget& control) const override;

    int Loading = 0;
    // Ids the solution filter lets through; empty when it is off.
    std::vector<std::string> FilterIds;
    std::string StatusText;

    TSchemaRowsTree* vstList;
    QLabel* lbStatus;
    QLabel* lbCount;
    QToolButton* tbFilterBySOL;
    QAction* acNew;
    QAction* acEdit;
    QAction* acDelete;
    QAction* acRefresh;
    QAction* acSecurity;
    TListTypeSearch* TypeSearch;

protected:
    // A list is freed when it closes (also when it may not use the connection it was offered).
    void DoClose(TCloseAction& action) override;
    // --- What a kind supplies ---
    virtual int RowCount() const = 0;
    virtual TRPL_KEY RowKey(int row) const = 0;
    virtual int RowSystemFlag(int row) const = 0;
    virtual int RowStateFlag(int row) const = 0;
    virtual std::string RowName(int row) const = 0;
    virtual std::string RowNote(int row) const = 0;
    virtual QStringList RowTexts(int row) const = 0;
    virtual void ClearRows() = 0;
    // Reads the answer row into the row of its key (added when missing);
    // gives the row's index, -1 when the row cannot be read.
    virtual int TakeRow(const XmlNode& row) = 0;
    virtual void RemoveRow(int row) = 0;
    virtual void OpenEditor(int row) = 0;  // -1: a new definition
    virtual void FillDrag(TSchemaRowsMime& rows, const std::vector<int>& selected) const = 0;
    // The row's image: the kind's image of every row unless a kind has its own.
    virtual QIcon RowIcon(int row) const;

    void FillList();
    void CreateExtraButton(QAction* action);

    const TSchemaDefKind& Kind;

private:
    void ReadList(const std::string& stream);
    void ReadDeleted(const std::string& stream);
    void RemoveKey(const TRPL_KEY& key);
    void ApplyFilter();
    void ShowStatus();
    void Focus(int row);
    std::string KeyParam(const TRPL_KEY& key) const;
    std::string KeysDocument(const std::vector<int>& rows, bool undelete) const;
    void OpenSecurity();
    bool ReloadsFor(int dataKind) const;
    bool ReloadAfterDelete() const { return Kind.ReloadAfterDelete4 && GetDbVersion() >= 4; }
    // acRefresh: a reload when the list's rules allow one now.
    void RunRefresh();
    void UpdateActionsWhenRead();

    TRPL_KEY focusedBefore_;
    bool sortChosen_ = false;
};

// A list whose rows are records of one kind (TPropertyData, TRelationData)
// with their key, name, note and flags; a drag carries copies of them in
// the drag's field of their kind.
template <class TRow>
class TSchemaRowList : public TfrmSchemaDefList {
public:
    TSchemaRowList(const TSchemaDefKind& kind, std::vector<TRow> TSchemaRowsMime::*dragRows, QWidget* parent)
        : TfrmSchemaDefList(kind, parent), dragRows_(dragRows) {}

    std::vector<TRow> Rows;

protected:
    int RowCount() const override { return static_cast<int>(Rows.size()); }
    TRPL_KEY RowKey(int row) const override { return Rows[row].Key; }
    int RowSystemFlag(int row) const override { return Rows[row].SystemFlag; }
    int RowStateFlag(int row) const override { return Rows[row].StateFlag; }
    std::string RowName(int row) const override { return Rows[row].Name; }
    std::string RowNote(int row) const override { return Rows[row].Note; }
    void ClearRows() override { Rows.clear(); }
    void RemoveRow(int row) override { Rows.erase(Rows.begin() + row); }
    void FillDrag(TSchemaRowsMime& rows, const std::vector<int>& selected) const override {
        for (int row : selected) (rows.*dragRows_).push_back(Rows[row]);
    }
    // The row of the record's key takes the record, else it is added; its index.
    int PutRow(TRow data) {
        for (size_t i = 0; i < Rows.size(); ++i)
            if (SameKey(Rows[i].Key, data.Key)) {
                Rows[i] = std::move(data);
                return static_cast<int>(i);
            }
        Rows.push_back(std::move(data));
        return static_cast<int>(Rows.size()) - 1;
    }
    // The record of a row, null for a new definition (row -1).
    const TRow* RowOrNew(int row) const { return row < 0 ? nullptr : &Rows[row]; }

private:
    std::vector<TRow> TSchemaRowsMime::*dragRows_;
};

}  // namespace kx
