// The lookup field of the objects window: the text searched for in the
// objects' labels on the server, page by page, and the found objects shown
// one after another (Enter, F3; Shift+F3 backwards) by locating them.
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/search4_cmm.h"
#include "client/ui/objects/objects_window.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace object_lookup {

// Searches object labels on the server in pages of 100 and steps through the hits by locating them
// in the tree. The position in the button's Tag drives it: -1 asks for a new search, a number
// inside the key list is the next hit to show, and one past its end asks for the next page. Enter,
// F3 and the button all end in tbLookupClick. Results arrive later in SearchFinished, and
// LookupRunning blocks further clicks until then.
constexpr int kLookupPageSize = 100;

}  // namespace object_lookup

void TfrmObjects4::CreateLookup() {
    LookupRequest = std::make_unique<TSearch4CMM>(object_lookup::kLookupPageSize);
    LookupRequest->OnFinished = [this](TBaseDataCMM&) { SearchFinished(); };
    pLookup = new QWidget(ToolBar);
    pLookup->setObjectName("pLookup");
    auto* layout = new QHBoxLayout(pLookup);
    layout->setContentsMargins(0, 0, 0, 0);
    edLookup = new QLineEdit(pLookup);
    edLookup->setObjectName("edLookup");
    const QString hint = ToQString(LangProperty("TfrmObjects4.edLookup.Hint", "Zadejte hledaný řetězec"));
    pLookup->setToolTip(hint);
    edLookup->setToolTip(hint);
    // The grey placeholder stands for the empty, unfocused field.
    edLookup->setPlaceholderText(ToQString(LangConst("ED_FIND_IN_TREE", "Hledat ve stromu")));
    edLookup->setMinimumWidth(120);
    layout->addWidget(edLookup);
    tbLookUp = new QToolButton(pLookup);
    tbLookUp->setObjectName("tbLookUp");
    tbLookUp->setText(ToQString(LangProperty("TfrmObjects4.tbLookUp.Caption", "Hledat")));
    layout->addWidget(tbLookUp);
    ToolBar->addWidget(pLookup);
    SetLookupPosition(-1);
    connect(tbLookUp, &QToolButton::clicked, this, [this] { tbLookupClick(); });
    // Changed text makes the old hits meaningless, so the position goes back to -1 and the next
    // click searches anew.
    connect(edLookup, &QLineEdit::textChanged, this, [this] {
        UpdateLookupButton();
        SetLookupPosition(-1);
    });
    connect(edLookup, &QLineEdit::returnPressed, this, [this] {
        if (tbLookUp->isEnabled()) tbLookUp->click();
    });
    KeyPreview = true;
    OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers shift) { LookupKeyDown(key, shift); };
    UpdateLookupButton();
}

// Also gives -1 before the button exists, which is the same answer as "no search yet".
int TfrmObjects4::LookupPosition() const { return tbLookUp ? tbLookUp->property("Tag").toInt() : -1; }

void TfrmObjects4::SetLookupPosition(int position) {
    if (tbLookUp) tbLookUp->setProperty("Tag", position);
}

void TfrmObjects4::UpdateLookupButton() {
    if (tbLookUp) tbLookUp->setEnabled(Connection && !edLookup->text().isEmpty());
}

void TfrmObjects4::LookupKeyDown(int& key, Qt::KeyboardModifiers shift) {
    if (key != Qt::Key_F3) return;
    // The key is a reference, so the caller sees 0 afterwards, even when F3 merely moves the focus
    // to the field.
    key = 0;
    if (!tbLookUp->isEnabled()) {
        edLookup->setFocus();
        return;
    }
    if (shift & Qt::ShiftModifier) {
        // The position is already one past the hit on show, so going back takes two steps. At
        // position 5 hit 4 is on show; 3 is set, and the click shows hit 3 and leaves 4. Below 0
        // it wraps to the last loaded hit, 99 of 100; with no hits that is -1, a new search.
        int position = LookupPosition() - 2;
        if (position < 0) position = static_cast<int>(LookupKeys.size()) - 1;
        SetLookupPosition(position);
    }
    tbLookUp->click();
}

void TfrmObjects4::tbLookupClick() {
    // A click during a running search or while an object is still being located is ignored, so the
    // position can't move twice for one hit.
    if (LookupRunning || Locating || !Connection) return;
    const int position = LookupPosition();
    if (position < 0) {
        LookupKeys.clear();
        TSearchSettings settings;
        settings.Text = TrimWhiteSpace(FromQString(edLookup->text()));
        settings.Match = smAll;
        settings.Label = true;
        LookupRequest->SetSearch(settings);
        LookupRequest->StartWith = KartexConf().ObjectsSearchStartWith;
        LookupRequest->CaseSensitive = KartexConf().ObjectsSearchCaseSensitive;
        // Set before Execute, so that a finish arriving during the call clears it and isn't
        // overwritten afterwards.
        LookupRunning = true;
        LookupRequest->Execute();
        return;
    }
    if (position < static_cast<int>(LookupKeys.size())) {
        LocateObject(LookupKeys[static_cast<size_t>(position)]);
        // Moves on to the next hit, so pressing Enter again continues from here.
        SetLookupPosition(position + 1);
        LookupRunning = false;
        return;
    }
    // The loaded hits are used up. True means another page was requested, and SearchFinished takes
    // over when it arrives; otherwise the user is told and the next click starts from the
    // beginning.
    if (LookupRequest->SearchNextPage()) {
        LookupRunning = true;
        return;
    }
    ShowMessage(mtInformation, LangFormat("MT_NONEXTSEARCH", {FromQString(edLookup->text())}));
    SetLookupPosition(-1);
    LookupRunning = false;
}

void TfrmObjects4::SearchFinished() {
    // Cleared before the error and empty-result exits, so that the user can search again after
    // either of them.
    LookupRunning = false;
    // A failed search says why instead of looking like an empty result.
    if (!LookupRequest->ErrorText.empty()) {
        ShowMessage(mtWarning, "Chyba při zpracování příkazu 'search' .", LookupRequest->ErrorText);
        SetLookupPosition(-1);
        return;
    }
    LookupRequest->SaveResultToFile();
    LookupKeys.clear();
    for (const TSearchObjData& row : LookupRequest->Rows) LookupKeys.push_back({SolId, row.ID});
    if (LookupKeys.empty()) {
        ShowNoSearchResult();
        return;
    }
    // Just the first page starts at hit 0; after a later page the position stays where the
    // stepping had left it.
    if (LookupRequest->PageIndex == 0) SetLookupPosition(0);
    StartTimerWait(2);
}

void TfrmObjects4::ShowNoSearchResult() {
    ShowMessage(mtInformation, LangFormat("MT_NOSEARCHRESULT", {FromQString(edLookup->text())}));
    SetLookupPosition(-1);
    LookupRunning = false;
}

}  // namespace kx
