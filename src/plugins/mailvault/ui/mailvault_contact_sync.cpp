// The contact run of the data box window: contacts without a box id are
// searched in the data box directory and their ids saved; after a message
// run the unknown senders become contacts; and the contact search builds
// new contacts from searched boxes. One list item per step.
#include "common/language/language_manager.h"
#include "plugins/mailvault/ui/mailvault_window.h"

namespace mailvault {

void TfrmMailvault::CheckContactList() { RunStep([this] { ContactStep(); }); }

void TfrmMailvault::ContactStep() {
    switch (ContactState) {
        case 0: StartContactSync(); break;
        case 1: LoadNextContact(); break;
        case 2: SearchCheckedContacts(); break;
        case 3: SaveNextContact(); break;
        case 4: StartManualSearch(); break;
        case 5: AssignManualSearch(); break;
        case 10: StartNewContacts(); break;
        case 11: LoadNextNewContactKey(); break;
        case 13: SaveNextNewContact(); break;
        case 20:
            ContactSearchRows.clear();
            FillContactSearchList();
            ListIndex = 0;
            SavedCount = 0;
            HeaderWritten = false;
            ContactState = 21;  // waits for the user's rows
            break;
        case 21: SaveNextSearchedContact(); break;
        case 24: StartAddedContactSearch(); break;
        case 25: AssignAddedContact(); break;
        default: break;
    }
}

// ---- Contact synchronisation ----

void TfrmMailvault::StartContactSync() {
    AddRunHeader(kx::LangConst("STR_FINISH_CONTACT", "Synchronizace kontaktů schránky %s (uživatel %s), %s: %s"));
    BeginWorking(kx::LangConst("STR_CONTACT_LOAD_DB", "Načítají se kontakty..."));
    ContactRows.clear();
    FillContactList();
    ListIndex = 0;
    SavedCount = 0;
    LoadContactList();
}

void TfrmMailvault::LoadNextContact() {
    const int count = static_cast<int>(ContactList.size());
    if (ListIndex == 0) BeginWorkingCount(kx::LangConst("STR_CONTACT_LOAD_DB", "Načítají se kontakty..."), count);
    if (ListIndex < count) {
        StepWorking();
        LoadContact(*ContactList[static_cast<size_t>(ListIndex)]);
        return;
    }
    ContactRows.clear();
    for (const auto& c : ContactList) {
        TContactRow row;
        row.Stored = c.get();
        row.Checked = c->IsSearchMailvault();
        ContactRows.push_back(std::move(row));
    }
    FillContactList();
    AddLog(kx::LangFormat("STR_FINISH_CONTACT_1", {count}, "Kontaktů bez ID datové schránky: %d"));
    EndWorking();
    ShowRunHint(kx::LangConst("STR_CONTACT_STATE_0", "Zaškrtněte kontakty, jejichž schránky se mají vyhledat, a stiskněte Hledat."));
    ListIndex = 0;
    FoundCount = 0;
    ContactState = 2;  // waits for Next
}

void TfrmMailvault::SearchCheckedContacts() {
    BeginWorking(kx::LangConst("STR_CONTACT_SEARCH", "Vyhledávají se datové schránky..."));
    for (TContactRow& row : ContactRows) {
        if (row.Checked)
            SearchContact(row);
        else
            row.Hidden = true;
        if (!row.Stored->dbID().empty()) ++FoundCount;
    }
    EndWorking();
    ContactState = 3;  // waits for Next
    FillContactList();
    ShowRunHint(kx::LangConst("STR_CONTACT_STATE_1", "Zkontrolujte nalezené schránky a stiskněte Uložit."));
    sbNext->setText(QString::fromStdString(kx::LangConst("STR_BT_SAVE", "Uložit")));
    ListIndex = 0;
}

void TfrmMailvault::SaveNextContact() {
    if (ListIndex == 0) BeginWorking(kx::LangConst("STR_CONTACT_SAVE_DB", "Ukládají se kontakty..."));
    if (ListIndex < static_cast<int>(ContactList.size())) {
        SaveContact(*ContactList[static_cast<size_t>(ListIndex)]);
        return;
    }
    AddLog(kx::LangFormat("STR_FINISH_CONTACT_2", {FoundCount, SavedCount},
                          "Nalezeno schránek: %d, uloženo kontaktů: %d"));
    FinishRun(kx::LangConst("STR_FINISH_END", "Zpracování bylo ukončeno."));
}

void TfrmMailvault::StartManualSearch() {
    const int row = vstContact->currentIndex().row();
    if (row < 0 || row >= static_cast<int>(ContactRows.size())) return;
    ClearSearchPage();
    const TVXContact& c = *ContactRows[static_cast<size_t>(row)].Stored;
    if (!c.firmName().empty()) {
        cmbDbType->setCurrentIndex(3);
        edtFirmName->setText(QString::fromStdString(c.firmName()));
    } else {
        cmbDbType->setCurrentIndex(0);
        edtFirstName->setText(QString::fromStdString(c.pnFirstName()));
        edtLastName->setText(QString::fromStdString(c.pnLastName()));
    }
    DbTypeClick();
    ContactState = 5;
    WizardStep = wsSearchAssign;
    ShowPage(tsSearch);
    SearchClick();
}

void TfrmMailvault::AssignManualSearch() {
    const int row = vstContact->currentIndex().row();
    if (row >= 0 && row < static_cast<int>(ContactRows.size())) {
        TContactRow& r = ContactRows[static_cast<size_t>(row)];
        if (AssignSearchResult(r.Box, r.BoxID, *r.Stored)) ++FoundCount;
    }
    ListIndex = 0;
    ContactState = 3;
    WizardStep = wsContactList;
    FillContactList();
    ShowPage(tsContact);
    if (row >= 0) vstContact->setCurrentIndex(vstContact->model()->index(row, 0));
}

// ---- New contacts after a message run ----

void TfrmMailvault::StartNewContacts() {
    BeginWorking(kx::LangConst("STR_NEWCONTACT_0", "Vyhledávají se odesílatelé přijatých zpráv..."));
    NewContactRows.clear();
    FillNewContactList();
    NewContactList.clear();
    SavedCount = 0;
    for (const auto& m : ReceivedList) {
        // A message without a sender's box gives no contact to look for.
        if (m->dbIDSender().empty()) continue;
        bool known = false;
        for (const auto& c : NewContactList) known = known || c->dbID() == m->dbIDSender();
        if (known) continue;
        auto contact = std::make_unique<TVXContact>();
        contact->Set_dbID(m->dbIDSender());
        LookUpNewContact(*contact);
        contact->Checked = false;
        NewContactList.push_back(std::move(contact));
    }
    ContactState = 11;
    ListIndex = 0;
    PostContactStep();
}

void TfrmMailvault::LoadNextNewContactKey() {
    if (ListIndex < static_cast<int>(NewContactList.size())) {
        LoadNewContactKey(*NewContactList[static_cast<size_t>(ListIndex)]);
        return;
    }
    NewContactsLoaded();
}

void TfrmMailvault::NewContactsLoaded() {
    const TKX_SettingMailvault& settings = SyncSettings();
    NewContactRows.clear();
    for (const auto& box : NewContactList) {
        TNewContactRow row;
        row.Box = box.get();
        row.Contact = std::make_unique<TVXContact>();
        NewContactRows.push_back(std::move(row));
    }
    const int count = static_cast<int>(NewContactRows.size());
    const auto header = [&] {
        AddRunHeader(kx::LangConst("STR_FINISH_NEWCONTACT", "Nové kontakty schránky %s (uživatel %s), %s: %s"));
        AddLog(kx::LangFormat("STR_FINISH_NEWCONTACT_1", {count}, "Nových odesílatelů: %d"));
    };
    if (settings.AutoCreateNewContact) {
        header();
        for (TNewContactRow& row : NewContactRows) {
            row.Type = 1;
            row.ClassKey = AutoContactClass(settings, row.Box->dbType());
            if (const TClassContact* c = settings.FindContactType(row.ClassKey.SolID, row.ClassKey.ID))
                row.ClassName = c->Name;
            CopyContactData(*row.Box, *row.Contact);
            row.Contact->ClassKey = row.ClassKey;
            row.Contact->Checked = true;
        }
        FillNewContactList();
        ContactState = 13;
        ListIndex = 0;
        PostContactStep();
        return;
    }
    EndWorking();
    FillNewContactList();
    if (NewContactRows.empty()) {
        WizardStep = wsOutbox;
        ShowPage(tsOutbox);
        MessageState = 21;
        PostMessageStep();
        return;
    }
    header();
    ContactState = 13;
    ListIndex = 0;  // waits for Next
}

void TfrmMailvault::SaveNextNewContact() {
    if (ListIndex < static_cast<int>(NewContactRows.size())) {
        if (ListIndex == 0) BeginWorking(kx::LangConst("STR_NEWCONTACT_1", "Ukládají se nové kontakty..."));
        TVXContact& c = *NewContactRows[static_cast<size_t>(ListIndex)].Contact;
        if (c.Checked) {
            SaveContact(c);
            return;
        }
        ++ListIndex;
        PostContactStep();
        return;
    }
    AddLog(kx::LangFormat("STR_FINISH_NEWCONTACT_2", {SavedCount}, "Uloženo nových kontaktů: %d"));
    AddLog(kx::LangConst("STR_FINISH_END", "Zpracování bylo ukončeno."));
    if (Working()) EndWorking();
    WizardStep = wsOutbox;
    ShowPage(tsOutbox);
    MessageState = 21;
    PostMessageStep();
}

// ---- Contact search ----

void TfrmMailvault::SaveNextSearchedContact() {
    if (ListIndex == 0) {
        if (!HeaderWritten)
            AddRunHeader(kx::LangConst("STR_FINISH_CONTACTSEARCH", "Vyhledání kontaktů schránky %s (uživatel %s), %s: %s"));
        HeaderWritten = true;
        BeginWorking(kx::LangConst("STR_CONTACTSEARCH_1", "Ukládají se kontakty..."));
    }
    if (ListIndex < static_cast<int>(ContactSearchRows.size())) {
        TVXContact* c = ContactSearchRows[static_cast<size_t>(ListIndex)].Contact.get();
        if (c && c->Checked) {
            SaveContact(*c);
            return;
        }
        ++ListIndex;
        PostContactStep();
        return;
    }
    AddLog(kx::LangFormat("STR_FINISH_CONTACTSEARCH_1", {SavedCount}, "Uloženo kontaktů: %d"));
    FinishRun(kx::LangConst("STR_FINISH_END", "Zpracování bylo ukončeno."));
}

void TfrmMailvault::StartAddedContactSearch() {
    ClearSearchPage();
    ContactState = 25;
    WizardStep = wsSearchAssign;
    ShowPage(tsSearch);
}

void TfrmMailvault::AssignAddedContact() {
    const int row = vstContactSearch->currentIndex().row();
    if (row >= 0 && row < static_cast<int>(ContactSearchRows.size())) {
        TContactSearchRow& r = ContactSearchRows[static_cast<size_t>(row)];
        if (!r.Contact) r.Contact = std::make_unique<TVXContact>();
        AssignSearchResult(r.Box, r.BoxID, *r.Contact);
        if (r.Box) CopyContactData(*r.Box, *r.Contact);
    }
    ListIndex = 0;
    ContactState = 21;
    WizardStep = wsContactSearch;
    FillContactSearchList();
    ShowPage(tsContactSearch);
    if (row >= 0) vstContactSearch->setCurrentIndex(vstContactSearch->model()->index(row, 2));
    vstContactSearch->setFocus();
}

}  // namespace mailvault
