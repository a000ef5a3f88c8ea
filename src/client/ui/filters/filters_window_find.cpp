// The find box of the filters window: a find in the texts of the sheet's
// cells, from the first row or on after the focused one (F3).
#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include "client/ui/filters/filters_window.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/model/component_model.h"

namespace kx {

// The box, its button and F3 all end in LookUp, which asks FindInSheet for a matching cell and
// moves the focus and selection there. LookupTag carries the state from one find to the next: -1
// starts at the first row, 0 goes on after the focused one. A hit sets it to 0; a miss or an edit
// of the text sets it back to -1. Return and F3 click the button only while it is enabled, so its
// state gates both. BuildFind needs AdvToolBar1 and tsSheet to exist already.
void TfrmFilters4::BuildFind() {
    pLookup = new QWidget(AdvToolBar1);
    pLookup->setObjectName("pLookup");
    auto* layout = new QHBoxLayout(pLookup);
    layout->setContentsMargins(0, 0, 0, 0);
    edLookup = new QLineEdit(pLookup);
    edLookup->setObjectName("edLookup");
    tbLookUp = new QToolButton(pLookup);
    tbLookUp->setObjectName("tbLookUp");
    tbLookUp->setEnabled(false);
    layout->addWidget(edLookup);
    layout->addWidget(tbLookUp);
    AdvToolBar1->addWidget(pLookup);
    // Changed text is a new search, so the continuation is dropped. Text of blanks alone, or no
    // connection, keeps the button disabled.
    connect(edLookup, &QLineEdit::textChanged, this, [this] {
        LookupTag = -1;
        tbLookUp->setEnabled(Connection && !TrimWhiteSpace(edLookup->text().toStdString()).empty());
    });
    connect(edLookup, &QLineEdit::returnPressed, this, [this] {
        if (tbLookUp->isEnabled()) tbLookUp->click();
    });
    connect(tbLookUp, &QToolButton::clicked, this, [this] { LookUp(); });
    auto* findNext = new QAction(tsSheet);
    findNext->setObjectName("acFindNextInSheet");
    findNext->setShortcut(Qt::Key_F3);
    findNext->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // On the sheet's page: the SQL editor of the designer has an F3 of its own.
    tsSheet->addAction(findNext);
    connect(findNext, &QAction::triggered, this, [this] {
        if (tbLookUp->isEnabled()) tbLookUp->click();
    });
}

// The texts of the box and its button (the window's language change runs it once it is built).
void TfrmFilters4::AfterLanguageChangeFind() {
    edLookup->setPlaceholderText(ToQString(LangConst("ED_FIND_IN_FILTER", "Hledat ve výsledku filtru")));
    edLookup->setAccessibleName(edLookup->placeholderText());
    tbLookUp->setText(ToQString(LangConst("STR_FIND", "Hledat")));
}

// The search begins on the row after the given node, so a row yields at most one hit: with matches
// in columns 1 and 3, column 1 is returned and the next find moves on to later rows. Hidden
// columns are passed over, so a hit is in a column the user can see.
std::optional<std::pair<PVirtualNode, int>> TfrmFilters4::FindInSheet(PVirtualNode after,
                                                                      const std::string& text) const {
    const QString wanted = ToQString(text).toLower();
    // With a column count of 0 the inner loop still tries column 0 once.
    const int columns = std::max(1, vstSheet->ColumnCount());
    for (PVirtualNode n = after ? vstSheet->GetNext(after) : vstSheet->GetFirst(); n; n = vstSheet->GetNext(n))
        for (int c = 0; c < columns; ++c)
            if (!vstSheet->isColumnHidden(c) && ToQString(SheetText(n, c)).toLower().contains(wanted))
                return std::make_pair(n, c);
    return std::nullopt;
}

void TfrmFilters4::LookUp() {
    const std::string text = TrimWhiteSpace(edLookup->text().toStdString());
    if (text.empty()) return;
    const bool continued = LookupTag == 0;
    // A continued find without a focused node passes null and so starts at the first row as well.
    const auto found = FindInSheet(continued ? vstSheet->FocusedNode() : nullptr, text);
    if (!found) {
        LookupTag = -1;
        // The rows after the focus are used up; the next find begins again at the top.
        if (continued) vstSheet->SetFocusedNode(nullptr);
        const std::string typed = edLookup->text().toStdString();
        const std::string message =
            continued ? LangFormat("MT_NONEXTSEARCH", {typed}, "Další výskyt řetězce \"%s\" nebyl nalezen.")
                      : LangFormat("MT_NOSEARCHRESULT", {typed}, "Hledaný řetězec \"%s\" nebyl nalezen.");
        if (ShowMessage) ShowMessage(3, message, {});
        return;
    }
    // The old selection goes first, so that the row of the hit ends up as the only selected one.
    for (PVirtualNode n : vstSheet->SelectedNodes()) vstSheet->SetSelected(n, false);
    vstSheet->SetFocusedNode(found->first);
    vstSheet->SetFocusedColumn(found->second);
    vstSheet->SetSelected(found->first, true);
    LookupTag = 0;
}

}  // namespace kx
