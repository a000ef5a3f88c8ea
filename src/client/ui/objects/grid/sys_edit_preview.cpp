// The document preview panels below the system edit grid and the history
// list: the focused value shown in a preview frame. Stored documents open in
// the document host frame; dates, code-list values and barcodes in their own
// editors, which write the value into the row; links in the frame of the
// linked file or the read-only page frame.
#include <QApplication>
#include <QToolButton>

#include "client/core/options/kartex_conf.h"
#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/values/doc_value_frames.h"
#include "client/ui/objects/doc_preview_panel.h"
#include "client/ui/objects/grid/sys_edit_link_preview.h"
#include "client/ui/objects/objects_window.h"

namespace kx {

namespace {

// Kinds 7 to 10 and everything from 14 up: 10 and 14 pass, 11 to 13 do not.
bool IsDocHostKind(int kind) { return (kind >= 7 && kind <= 10) || kind >= 14; }

// The document host frame in a panel's container; its new-window requests
// open the document window, and the system edit's frame reports its posts.
TfrmDocFrame* MakeDocHostFrame(TfrmObjects4& w, TDocPreviewPanel* panel, const TfrmDocFrame::TBinding& binding) {
    TfrmDocFrame::TCallbacks callbacks;
    // The callbacks hold the window by reference, so the frame must not outlive it; the window is
    // passed to CreateEx as well.
    callbacks.OnNewWindow = [&w](TConnectionRec* connection, const TRPL_KEY& key, const std::string& caption,
                                 const TObjPropData& propData, bool readOnly, bool isHistory, bool isRelation) {
        if (w.OnOpenDocument) w.OnOpenDocument(connection, key, caption, &propData, readOnly, isHistory, isRelation);
    };
    // Only the edit panel reports posts. DocPreviewPost writes into the row of pDocPreview, which
    // has nothing to do with a history record.
    if (panel == w.pDocPreview) callbacks.OnPosted = [&w](TfrmDocFrame& frame) { w.DocPreviewPost(frame); };
    return TfrmDocFrame::CreateEx(&w, panel->Container, w.GetConnection(), binding, std::move(callbacks));
}

}  // namespace

bool SysEditRowHasPreview(const TSysEditRow& row) {
    if (row.IsGroup || row.Category != secProperties || !row.Property) return false;
    // Special kind 4 has a preview whatever its kind, so kind 1 with special kind 4 passes while
    // kind 6 with another special kind does not.
    return (row.Property->Kind > 2 && row.Property->Kind != 6) || row.Property->SpecialKind == 4;
}

void TfrmObjects4::SetDocPreviewVisible(bool value) {
    DocPreviewVisible = value;
    // Hiding also drops the content and the pending timer, so nothing is built for a panel that is
    // no longer seen.
    if (!value) CloseDocPreview(true);
    pDocPreview->setVisible(value);
    pDocPreview->CloseButton->setVisible(!KartexConf().AutoDocPreview);
    // Posted and not handled here, so the frame is not built in the middle of this call, which may
    // itself come from ShowDocPreview.
    if (value) QApplication::postEvent(this, new QEvent(kDocPreviewEventType));
}

void TfrmObjects4::SetHistDocPreviewVisible(bool value) {
    HistDocPreviewVisible = value;
    if (!value) CloseHistDocPreview(true);
    pHistDocPreview->setVisible(value);
    pHistDocPreview->CloseButton->setVisible(!KartexConf().AutoDocPreview);
    if (value) {
        // Without this, ShowHistDocPreview would return early when the focused row is the one the
        // panel already holds.
        HistDocPreviewRefresh = true;
        ShowHistDocPreview();
    }
}

void TfrmObjects4::CloseDocPreview(bool force) {
    // An unforced close of a panel without a row does nothing and leaves a running timer alone, so
    // a preview that is still due will come. A forced close stops the timer and clears in any
    // case.
    if (!pDocPreview->Row && !force) return;
    TimerDocPreview.stop();
    pDocPreview->Clear();
}

void TfrmObjects4::CloseHistDocPreview(bool force) {
    if (!pHistDocPreview->Row && !force) return;
    TimerHistDocPreview.stop();
    pHistDocPreview->Clear();
}

void TfrmObjects4::ShowDocPreview() {
    PVirtualNode node = vstSysEdit->FocusedNode();
    // Rebuilding the frame for the same row would throw away its state, so this happens only when
    // a refresh was asked for.
    if (node && node == pDocPreview->Row && !DocPreviewRefresh) return;
    DocPreviewRefresh = false;
    CloseDocPreview(!node);
    bool shown = false;
    const bool autoPreview = KartexConf().AutoDocPreview;
    if (node && (DocPreviewVisible || autoPreview)) {
        // Noted even if the row turns out to have no preview, so that a repeated call for it ends
        // at the check above.
        pDocPreview->Row = node;
        const TSysEditRow* row = SysEditRow(node);
        if (row && SysEditRowHasPreview(*row)) {
            const TObjPropData& p = *row->Property;
            pDocPreview->SetTitle(p.Name);
            // The order matters: the first kind of frame that fits is taken, and the document host
            // comes last.
            if (HasValueFrame(p)) {
                const bool editable = SysEditCellEditable(node, 1);
                QWidget* frame = CreateValueFrame(pDocPreview->Container, *row->Property, vstSysEdit->FocusedColumn(),
                                                  [this, node, editable](const std::function<void()>& write) {
                                                      if (!editable) return;
                                                      // The cell editor is closed before the value is
                                                      // written, so its older text cannot land on top of
                                                      // the new value. The row is marked last, when it
                                                      // already holds that value.
                                                      vstSysEdit->EndEditNode();
                                                      write();
                                                      MarkSysEditRowChanged(node);
                                                  });
                if (frame) frame->setEnabled(editable);
                pDocPreview->SetValueFrame(frame);
            } else if (HasLinkPreview(p)) {
                pDocPreview->SetValueFrame(CreateLinkPreviewFrame(pDocPreview->Container, p));
            } else if (IsDocHostKind(p.Kind)) {
                TfrmDocFrame::TBinding binding;
                binding.Key = p.Key;
                binding.PropData = &p;
                binding.ReadOnly = !SysEditCellEditable(node, 1);
                const TSysEditRow* parent = SysEditRow(node->Parent);
                // A property value under a link row belongs to the relation and not to the object;
                // only the parent row tells the two apart.
                binding.IsRelation = parent && parent->Relation;
                pDocPreview->SetFrame(MakeDocHostFrame(*this, pDocPreview, binding));
            }
            // Also set when no frame was made: the panel then shows the title alone.
            shown = true;
        }
    }
    // With automatic preview the panel comes and goes with the focused row.
    if (autoPreview) SetDocPreviewVisible(shown);
}

void TfrmObjects4::ShowHistDocPreview() {
    PVirtualNode node = vstHistory->FocusedNode();
    if (node && node == pHistDocPreview->Row && !HistDocPreviewRefresh) return;
    HistDocPreviewRefresh = false;
    CloseHistDocPreview(true);
    bool shown = false;
    const bool autoPreview = KartexConf().AutoDocPreview;
    const TObjHistRow* row = HistoryRow(node);
    if (row && (HistDocPreviewVisible || autoPreview)) {
        pHistDocPreview->Row = node;
        const TObjectHistoryData& d = row->Data;
        // The same kinds as in the edit grid, from 3 up without 6, but only for records of
        // property values. Those that are no document kind get just the title.
        if ((d.InfoKind == oikPropertyValue || d.InfoKind == oikRelationProperty) && d.Kind >= 3 && d.Kind != 6) {
            pHistDocPreview->SetTitle(d.Name);
            if (IsDocHostKind(d.Kind)) {
                // A stored record shows its own value read-only; the present one as it is.
                TfrmDocFrame::TBinding binding;
                const bool stored = !d.Key.IsEmpty();
                binding.Key = stored ? d.Key : d.TargetKey;
                binding.ReadOnly = binding.IsHistory = stored;
                binding.IsRelation = d.InfoKind == oikRelationProperty;
                pHistDocPreview->SetFrame(MakeDocHostFrame(*this, pHistDocPreview, binding));
            }
            shown = true;
        }
    }
    // Set directly, because SetHistDocPreviewVisible would ask for a refresh and call back here,
    // building the frame a second time.
    if (autoPreview && shown != HistDocPreviewVisible) {
        HistDocPreviewVisible = shown;
        pHistDocPreview->setVisible(shown);
        pHistDocPreview->CloseButton->setVisible(false);
    }
}

void TfrmObjects4::DocPreviewPost(TfrmDocFrame& frame) {
    PVirtualNode node = static_cast<PVirtualNode>(const_cast<void*>(pDocPreview->Row));
    TSysEditRow* row = SysEditRow(node);
    // A report counts only while its frame is still the one in the panel. Otherwise the panel's
    // row is another one, and the document's data would be written into it.
    if (!row || !row->Property || pDocPreview->Frame != &frame) return;
    try {
        row->Property->Data = frame.DataText();
        row->Property->Extension = frame.Extension();
        row->Property->DocFlag = frame.Key().IsEmpty() ? 0 : 1;
        // The node keeps the shown texts of its four columns, so they are computed again after the
        // data changed.
        for (int c = 0; c < 4; ++c) node->Texts[static_cast<size_t>(c)] = SysEditText(node, c);
        vstSysEdit->viewport()->update();
    } catch (const std::exception&) {
        // The stored document stays; the row shows it after the next reload.
    }
}

bool TfrmObjects4::DocPreviewMayClose(const TDocPreviewPanel& panel) {
    TfrmDocFrame* frame = panel.Frame;
    // A frame that is still loading refuses without a question; only a loaded one asks through
    // CloseQuery.
    return !frame || (!frame->IsLoading() && frame->CloseQuery());
}

void TfrmObjects4::SysEditFocusChanging(PVirtualNode from, PVirtualNode to, int toColumn, bool& allowed) {
    // Within a row only the value columns of a date, a time or a bar code
    // show another value in the preview.
    const TSysEditRow* row = SysEditRow(from);
    const int kind = row && !row->IsGroup && row->Property ? row->Property->Kind : -1;
    // Moving to column 1 or beyond inside a row of kind 3 counts as a change of value; the same
    // move in a row of kind 7 does not, and leaves allowed as it came.
    const bool otherValue = toColumn >= 1 && (kind == 3 || kind == 4 || kind == 5 || kind == 13);
    if ((from == to && !otherValue) || !pDocPreview->Frame) return;
    allowed = DocPreviewMayClose(*pDocPreview);
    // Closed right here, once the user has agreed, and not when the next preview is shown.
    if (allowed) CloseDocPreview(false);
}

void TfrmObjects4::HistoryFocusChanging(PVirtualNode from, PVirtualNode to, bool& allowed) {
    if (from == to || !pHistDocPreview->Frame) return;
    allowed = DocPreviewMayClose(*pHistDocPreview);
    if (allowed) CloseHistDocPreview(true);
}

void TfrmObjects4::CloseDocPreviewClick() {
    // Both panels close: neither viewer's edits may go unasked.
    const auto agrees = [](const TDocPreviewPanel& panel) { return !panel.Frame || panel.Frame->CloseQuery(); };
    // Both are asked before either closes, so one refusal leaves both panels as they are. A frame
    // that is still loading does not hold this up, unlike in DocPreviewMayClose.
    if (!agrees(*pDocPreview) || !agrees(*pHistDocPreview)) return;
    vstSysEdit->EndEditNode();
    SetDocPreviewVisible(false);
    SetHistDocPreviewVisible(false);
}

// To be called once the history list has its model: Qt gives a view a new selection model with
// each model set, and the connection below would stay with the old one.
void TfrmObjects4::InstallDocPreviews() {
    vstSysEdit->OnFocusChanging = [this](TVirtualStringTree*, PVirtualNode from, PVirtualNode to, int, int column,
                                         bool& allowed) { SysEditFocusChanging(from, to, column, allowed); };
    vstHistory->OnFocusChanging = [this](TVirtualStringTree*, PVirtualNode from, PVirtualNode to, int, int,
                                         bool& allowed) { HistoryFocusChanging(from, to, allowed); };
    connect(pDocPreview->CloseButton, &QToolButton::clicked, this, [this] { CloseDocPreviewClick(); });
    connect(pHistDocPreview->CloseButton, &QToolButton::clicked, this, [this] { CloseDocPreviewClick(); });
    connect(&TimerDocPreview, &QTimer::timeout, this, [this] {
        // Stopping on the first timeout makes the timer fire once for each start.
        TimerDocPreview.stop();
        QApplication::postEvent(this, new QEvent(kDocPreviewEventType));
    });
    connect(&TimerHistDocPreview, &QTimer::timeout, this, [this] {
        TimerHistDocPreview.stop();
        ShowHistDocPreview();
    });
    connect(vstHistory->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
        // Each move starts the delay again, so running quickly through the list builds a preview
        // only for the row where the focus comes to rest. An invalid index just cancels the
        // pending one.
        TimerHistDocPreview.stop();
        if (now.isValid()) TimerHistDocPreview.start();
    });
}

}  // namespace kx
