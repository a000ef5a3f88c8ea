// The History page of the objects window: the rows the server keeps about
// the current object, filtered by the five kind buttons, sorted by a
// column, deleted by administrators and written as a report.
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/session_info.h"
#include "client/ui/objects/history/object_history.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/picture_icons.h"
#include "client/ui/reports/list_report.h"
#include "common/language/language_manager.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"
#include "common/xml/xml_document.h"
#include "common/xml/xml_utils.h"

namespace kx {

// Sets up the tree, its signals, the actions and the context menu. The cell callback serves
// colours and images only; the texts are put into the nodes by ReadObjectHistory.
void TfrmObjects4::InstallHistoryPane() {
    vstHistory->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstHistory->setRootIsDecorated(false);
    vstHistory->OnGetCellData = [this](PVirtualNode node, int column, int role) -> QVariant {
        const TObjHistRow* row = HistoryRow(node);
        if (!row) return {};
        const TObjectHistoryData& d = row->Data;
        if (role == Qt::ForegroundRole && d.StateFlag != 0) return vstHistory->palette().color(QPalette::Dark);
        if (role == Qt::BackgroundRole) {
            // A row counts as present when it describes what exists now, not a stored earlier
            // record. For locations a missing key decides; relations also count with state 0, and
            // the other known kinds with state 1. An unknown kind gets the history colour.
            const bool present = d.InfoKind == oikLocation ? d.Key.IsEmpty()
                                 : d.InfoKind == oikRelation ? d.StateFlag == 0 || d.Key.IsEmpty()
                                 : d.InfoKind <= oikRelationProperty ? d.Key.IsEmpty() || d.StateFlag == 1
                                                                     : false;
            const TKartexConf& conf = KartexConf();
            return ToQColor(present ? conf.Color_HistActiveItems : conf.Color_HistoryItems);
        }
        if (role == Qt::DecorationRole && OpenDatabase) {
            const int index = HistoryImageIndex(node, column);
            if (index < 0) return {};
            const QIcon icon = PictureIcon(OpenDatabase->GetSmallImages(), index);
            if (icon.isNull()) return {};
            // State 1 is drawn greyed. A ready pixmap fixes that look, whereas an icon leaves the
            // mode to whoever paints it.
            return d.StateFlag == 1 ? QVariant(icon.pixmap(16, 16, QIcon::Disabled)) : QVariant(icon);
        }
        return {};
    };
    vstHistory->Header()->setSectionsClickable(true);
    connect(vstHistory->Header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // A second click on the same column turns the direction round; another column keeps the
        // direction in force.
        if (column == HistSortColumn)
            HistSortDescending = !HistSortDescending;
        else
            HistSortColumn = column;
        SortHistory();
    });
    for (QToolButton* button : HistoryButtons)
        connect(button, &QToolButton::toggled, this, [this] { ApplyHistoryFilter(); });
    // Both signals are needed: deleting depends on the selection, but going to the target and
    // showing the document depend on the focused row, which can move without the selection
    // changing.
    connect(vstHistory->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateHistoryActions(); });
    connect(vstHistory->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateHistoryActions(); });
    const auto make = [this](QAction*& action, const char* name, void (TfrmObjects4::*run)()) {
        action = new QAction(this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, run);
    };
    make(acGotoObjHistTarget, "acGotoObjHistTarget", &TfrmObjects4::acGotoObjHistTargetExecute);
    make(acShowObjHistBinary, "acShowObjHistBinary", &TfrmObjects4::acShowObjHistBinaryExecute);
    make(acDelObjHist, "acDelObjHist", &TfrmObjects4::acDelObjHistExecute);
    make(acHistoryToReport, "acHistoryToReport", &TfrmObjects4::acHistoryToReportExecute);
    pumObjHistory = new QMenu(vstHistory);
    pumObjHistory->setObjectName("pumObjHistory");
    pumObjHistory->addAction(acGotoObjHistTarget);
    pumObjHistory->addAction(acShowObjHistBinary);
    pumObjHistory->addSeparator();
    pumObjHistory->addAction(acDelObjHist);
    pumObjHistory->addSeparator();
    pumObjHistory->addAction(acHistoryToReport);
    vstHistory->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vstHistory, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The open database and its security level can change without a signal from this tree, so
        // the actions are brought up to date just before the menu shows.
        UpdateHistoryActions();
        pumObjHistory->popup(vstHistory->viewport()->mapToGlobal(at));
    });
    connect(vstHistory, &QAbstractItemView::doubleClicked, this, [this] {
        UpdateHistoryActions();
        if (acGotoObjHistTarget->isEnabled()) acGotoObjHistTarget->trigger();
    });
    connect(&TimerObjHistRefresh, &QTimer::timeout, this, &TfrmObjects4::TimerObjHistRefreshTick);
    UpdateHistoryActions();
}

// The map owns the rows and the tree knows only nodes, so this lookup is the way from one to the
// other. The pointer is valid until ClearHistory, and callers have to expect null, for instance
// when no node is focused.
TObjHistRow* TfrmObjects4::HistoryRow(PVirtualNode node) const {
    const auto it = historyRows_.find(node);
    return it == historyRows_.end() ? nullptr : it->second.get();
}

void TfrmObjects4::ClearHistory() {
    vstHistory->Clear();
    // The rows are keyed by node address and must go together with the tree, or a later node at a
    // reused address could find an old row. They go second, so that anything the tree reports
    // while clearing still finds them.
    historyRows_.clear();
    UpdateHistoryActions();
}

std::string TfrmObjects4::HistoryEventText(const TObjHistRow& row) const {
    const int n = ObjHistEventNumber(row);
    return n < 0 ? std::string() : LangConst("STR_OBJHISTEVENT_" + std::to_string(n), "");
}

std::string TfrmObjects4::HistoryText(PVirtualNode node, int column) const {
    const TObjHistRow* row = HistoryRow(node);
    if (!row) return {};
    const TObjectHistoryData& d = row->Data;
    switch (column) {
    case 0: return SysEditTimeText(d.Stamp, KartexConf().DateFormat);
    case 1: return HistoryEventText(*row);
    case 2:
        // A location without a target is the root of the tree, which has no record name; the
        // connection's name stands in for it.
        if (d.InfoKind == oikLocation && d.TargetKey.IsEmpty())
            return ConnectionDisplayName(Connection, LangConst("STR_LOCALHOSTALIAS", "localhost"));
        return d.Name;
    case 3: return d.Info;
    case 4: return d.StampBy;
    default: return {};
    }
}

int TfrmObjects4::HistoryImageIndex(PVirtualNode node, int column) const {
    const TObjHistRow* row = HistoryRow(node);
    if (!row) return -1;
    const TObjectHistoryData& d = row->Data;
    // The root of the tree: the database's own image.
    if (column == 2 && d.InfoKind == oikLocation && d.TargetKey.IsEmpty()) return -1;
    if (column == 2 && (d.InfoKind == oikLocation || d.InfoKind == oikContent)) return d.ImageIndex;
    if (column == 3 && d.InfoKind == oikRelation) return d.ImageIndex;
    // -1 means no image, and the cell callback then returns nothing for the decoration.
    return -1;
}

void TfrmObjects4::ReadObjectHistory(const std::string& stream) {
    // The answer may arrive after the user has moved on, so it is dropped when no object is in the
    // details or its node is no longer in the tree.
    if (DetailKey.IsEmpty() || !FindNode(DetailKey)) return;
    vstHistory->BeginUpdate();
    ClearHistory();
    const XmlDocument doc = LoadXMLDocumentFromStream(stream);
    if (!HasDocumentElement(doc)) {
        // Ends the update before the message appears, since this path returns early and would
        // leave the tree locked. The old rows are already gone, so the list stays empty after a
        // malformed answer.
        vstHistory->EndUpdate();
        const TXMLParseErrorRec error = ReadXMLParseError(stream);
        ShowMessage(mtError, "Interní chyba - vadný formát datového paketu objectHistory.",
                    error.Reason + "\r\nFilePos: " + std::to_string(error.FilePos));
        return;
    }
    for (TObjHistRow& read : ReadObjHistRows(doc)) {
        auto row = std::make_unique<TObjHistRow>(std::move(read));
        // The icon key becomes a key of this connection before the image is looked up, which takes
        // both the database and the connection. Property values are passed over, as
        // HistoryImageIndex shows no image for them.
        if (row->Data.InfoKind != oikPropertyValue && OpenDatabase && Connection)
            row->Data.ImageIndex = OpenDatabase->Icons.GetImageIndex(RplConnKeyFromRec(row->Data.IconKey, *Connection));
        PVirtualNode node = vstHistory->AddChild(nullptr);
        // The row must be in the map before the texts are filled, because HistoryText finds it
        // through the node.
        historyRows_[node] = std::move(row);
        node->Texts.resize(5);
        for (int c = 0; c < 5; ++c) node->Texts[static_cast<size_t>(c)] = HistoryText(node, c);
    }
    ApplyHistoryFilter();
    vstHistory->EndUpdate();
    SortHistory();
    UpdateHistoryActions();
}

void TfrmObjects4::HistoryFilterResize() {
    if (!tbHistoryFilter || HistoryButtons.empty()) return;
    // The first button speaks for all of them, so their styles have to be changed together, as the
    // loop below does.
    const bool shown = HistoryButtons.front()->toolButtonStyle() != Qt::ToolButtonIconOnly;
    int buttons = 0, captions = 0;
    for (const QToolButton* button : HistoryButtons) {
        buttons += button->sizeHint().width();
        captions += button->fontMetrics().horizontalAdvance(button->text());
    }
    // 96 dpi gives 1.0 and 144 dpi gives 1.5, which turns the margins of 12 and 24 into 18 and 36.
    const double scale = tbHistoryFilter->logicalDpiX() / 96.0;
    const bool show = ObjHistFilterCaptions(shown, tbHistoryFilter->contentsRect().width(), buttons, captions, scale);
    // Leaves the buttons alone when nothing changes, as a new style alters their size and could
    // set off another layout.
    if (show == shown) return;
    for (QToolButton* button : HistoryButtons)
        button->setToolButtonStyle(show ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

void TfrmObjects4::ApplyHistoryFilter() {
    std::array<bool, 5> down{};
    // The buttons must stand in the order ObjHistFilterMask expects. One that is missing counts as
    // up, so its kinds are hidden.
    for (size_t i = 0; i < down.size() && i < HistoryButtons.size(); ++i) down[i] = HistoryButtons[i]->isChecked();
    const uint32_t mask = ObjHistFilterMask(down);
    vstHistory->BeginUpdate();
    for (PVirtualNode n = vstHistory->GetFirst(); n; n = vstHistory->GetNextSibling(n)) {
        const TObjHistRow* row = HistoryRow(n);
        const bool shown = row && ObjHistRowShown(*row, mask);
        // A row about to be hidden loses its selection, so that a deletion cannot take something
        // the user no longer sees.
        if (!shown) vstHistory->SetSelected(n, false);
        vstHistory->SetVisible(n, shown);
    }
    vstHistory->EndUpdate();
    UpdateHistoryActions();
}

void TfrmObjects4::SortHistory() {
    const int column = HistSortColumn;
    const bool descending = HistSortDescending;
    vstHistory->SortChildren(nullptr, [this, column, descending](PVirtualNode a, PVirtualNode b) {
        const TObjHistRow* ra = HistoryRow(a);
        const TObjHistRow* rb = HistoryRow(b);
        if (!ra || !rb) return false;
        // The column indexes the five texts set up in ReadObjectHistory, so it has to stay within
        // 0 to 4.
        const int c = CompareObjHistRows(*ra, *rb, column, a->Texts[static_cast<size_t>(column)],
                                         b->Texts[static_cast<size_t>(column)]);
        // Equal rows must give false in both directions, as a sort needs a strict order; negating
        // the ascending result would break that. Descending order also reverses the tie-breaks.
        return descending ? c > 0 : c < 0;
    });
    vstHistory->Header()->setSortIndicatorShown(true);
    vstHistory->Header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

std::vector<PVirtualNode> TfrmObjects4::SelectedHistoryRows() const {
    std::vector<PVirtualNode> rows;
    for (PVirtualNode n : vstHistory->SelectedNodes())
        if (n->Visible && HistoryRow(n)) rows.push_back(n);
    return rows;
}

bool TfrmObjects4::HistoryDeleteAllowed() const {
    if (!OpenDatabase || OpenDatabase->GetSecurityLevel() != kSecurityAdmins) return false;
    const std::vector<PVirtualNode> selected = SelectedHistoryRows();
    if (selected.empty()) return false;
    // A single row is checked by itself. Several are let through unchecked, and
    // WriteObjHistDeleteDocument then takes only those its rules accept. The dereference relies on
    // SelectedHistoryRows having dropped nodes without a row.
    return selected.size() > 1 || ObjHistRowDeletable(*HistoryRow(selected.front()));
}

void TfrmObjects4::UpdateHistoryActions() {
    // The signals are connected before the actions are made, so a call can come too early;
    // InstallHistoryPane makes the final call once all of them exist.
    if (!acDelObjHist) return;
    const TObjHistRow* focused = HistoryRow(vstHistory->FocusedNode());
    // Only rows that name an object qualify: locations, both content kinds and relations, unless
    // the target is marked as not available.
    const bool target = focused && !focused->Data.TargetNA &&
                        (focused->Data.InfoKind <= oikObjectContent || focused->Data.InfoKind == oikRelation);
    acGotoObjHistTarget->setEnabled(target);
    const bool document = focused &&
                          (focused->Data.InfoKind == oikPropertyValue || focused->Data.InfoKind == oikRelationProperty) &&
                          focused->Data.Kind >= 7 && focused->Data.Kind <= 10;
    acShowObjHistBinary->setEnabled(document);
    acDelObjHist->setEnabled(HistoryDeleteAllowed());
    bool any = false;
    // Stops at the first visible row, so the report is offered only when the filter leaves
    // something to write.
    for (PVirtualNode n = vstHistory->GetFirst(); n && !any; n = vstHistory->GetNextSibling(n)) any = n->Visible;
    acHistoryToReport->setEnabled(any);
}

void TfrmObjects4::acGotoObjHistTargetExecute() {
    // Decides on fresh state, since the action may have been enabled for a row that has lost the
    // focus or been removed since.
    UpdateHistoryActions();
    const TObjHistRow* row = HistoryRow(vstHistory->FocusedNode());
    if (!acGotoObjHistTarget->isEnabled() || !row) return;
    LocateObject(row->Data.TargetKey);
}

void TfrmObjects4::acShowObjHistBinaryExecute() {
    UpdateHistoryActions();
    const TObjHistRow* row = HistoryRow(vstHistory->FocusedNode());
    if (!acShowObjHistBinary->isEnabled() || !row || !OnOpenDocument) return;
    const TObjectHistoryData& d = row->Data;
    // A stored record opens read-only as history; the present value as it is.
    const bool stored = !d.Key.IsEmpty();
    OnOpenDocument(Connection, stored ? d.Key : d.TargetKey, {}, nullptr, stored, stored,
                   d.InfoKind == oikRelationProperty);
}

void TfrmObjects4::acDelObjHistExecute() {
    if (!HistoryDeleteAllowed()) return;
    if (MessageBox(mtQuestion, LangConst("MT_DELOBJHIST", "Opravdu chcete smazat vybrané záznamy historie?"), {}) !=
        IDYES)
        return;
    // The pointers are collected only after the question is answered. While the dialog is open a
    // new answer may reload the list, which destroys the rows and would leave earlier pointers
    // dangling.
    std::vector<const TObjHistRow*> rows;
    for (PVirtualNode n : SelectedHistoryRows()) rows.push_back(HistoryRow(n));
    SendStream(ObjHistDeleteDocument(rows, ClientDataSetOptions()), "deleteObjectHistory", {});
}

// After a deletion (or its failure) the list is asked for again, so that it
// shows what the server kept.
void TfrmObjects4::TimerObjHistRefreshTick() {
    // A QTimer repeats unless it is single-shot; stopping it here gives one request per start.
    TimerObjHistRefresh.stop();
    if (!DetailKey.IsEmpty()) RequestHistory();
}

std::string TfrmObjects4::HistoryReportTitle() const {
    // Takes the caption of the third tab, so the title follows the order of the tabs. The object's
    // text is added from the focused tree node, or else from the first selected one; with neither,
    // the caption stands alone.
    std::string title = FromQString(nbDetail->tabText(2));
    const TObjectData* object = NodeData(vstTree->FocusedNode());
    if (!object) {
        const std::vector<PVirtualNode> selected = vstTree->SelectedNodes();
        object = selected.empty() ? nullptr : NodeData(selected.front());
    }
    if (object) title += ": " + RecordText(*object);
    return title;
}

void TfrmObjects4::acHistoryToReportExecute() {
    TListReport report;
    report.Title = HistoryReportTitle();
    report.Subtitle = ConnectionDisplayName(Connection, LangConst("STR_LOCALHOSTALIAS", "localhost"));
    report.TitleImage = "History32.ico";
    report.SpecialImage = "DBOpened16.ico";
    // The report follows the kind filter and leaves out the rows it hides.
    report.VisibleOnly = true;
    const std::vector<QIcon> icons = SmallIconList();
    // The report only points to this local list, so it has to be written before the function
    // returns, as ShowListReport does.
    report.Images = &icons;
    report.OnGetImageIndex = [this](TVirtualStringTree*, PVirtualNode node, int column) {
        return HistoryImageIndex(node, column);
    };
    ShowListReport(vstHistory, report);
}

std::vector<QIcon> TfrmObjects4::SmallIconList() const {
    // The list comes from the same small images the tree uses, so an index from HistoryImageIndex
    // means the same picture in both. Without an open database it is empty.
    return OpenDatabase ? PictureIcons(OpenDatabase->GetSmallImages()) : std::vector<QIcon>{};
}

void TfrmObjects4::ShowListReport(TVirtualStringTree* tree, const TListReport& report) {
    std::string error;
    const std::string file = WriteListReport(tree, report, error);
    // An empty file name signals failure, with the reason in error. LastReportFile then keeps the
    // previous report; on success it is set even when no handler is there to show the file.
    if (file.empty()) {
        ShowMessage(mtError, error);
        return;
    }
    LastReportFile = file;
    if (OnShowReport) OnShowReport(file);
}

}  // namespace kx
