// The wizard's settings page offscreen against the real KxSrv4: Options
// fills it from the stored setting and reads the mapping names from the
// server; a new contact class and the company rule; Remove asks; Next stores
// the setting and returns; Back reads it again; Clean asks, removes the ties
// in the store folder and stops on Break after the item in hand.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <sstream>

#include "client/core/outlook/outlook_clean.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/records/client_records.h"
#include "client/core/records/record_keys.h"
#include "client/ui/connections/prop_kind_images.h"
#include "client/ui/outlook/outlook_images.h"
#include "client/ui/picture_icons.h"
#include "client/ui/outlook/outlook_settings_page.h"
#include "client/ui/outlook/outlook_tree_painting.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/language/language_manager.h"
#include "outlook_wizard_server.h"

namespace kx {
namespace {

using test::WaitUntil;

// Fixture for the settings page against a real server. Most tests open the wizard on the ranges
// page, press Options through the helper, act on the tree or the actions and check the tree, the
// session's setting or what was stored. Answers to message boxes come from answer, and the boxes
// shown are collected in boxes.
class OutlookSettingsPageOnServer : public test::OutlookWizardPagesOnServer {
protected:
    static QModelIndex CellIndex(TVirtualStringTree* tree, PVirtualNode node, int column) {
        // Same walk as on the ranges page, but for any column. The parents are taken in column 0,
        // because child rows hang under the first column, and only the last step uses the wanted
        // one.
        std::vector<PVirtualNode> path;
        for (PVirtualNode n = node; n && n != tree->RootNode(); n = n->Parent) path.insert(path.begin(), n);
        QModelIndex index;
        for (size_t i = 0; i < path.size(); ++i)
            index = tree->model()->index(int(path[i]->Index), i + 1 == path.size() ? column : 0, index);
        return index;
    }

    // A pixel of the tile body of the state image painted in the row's first cell.
    static QColor PaintedStatePixel(TVirtualStringTree* tree, const QImage& image, PVirtualNode node) {
        auto* painting = static_cast<TOutlookTreeDelegate*>(tree->itemDelegate());
        const QRect state = painting->StateImageRect(CellIndex(tree, node, 0), tree->CellRect(node, 0));
        EXPECT_FALSE(state.isEmpty());
        // The offsets 3 and 8 must match those of the tile lambda in the state image test, which
        // reads the same pixel from the image list. An empty rectangle gives an invalid colour in
        // place of a read outside the image.
        return state.isEmpty() ? QColor() : image.pixelColor(state.left() + 3, state.top() + 8);
    }

    // Options pressed on the ranges page; the mapping names have arrived.
    TOutlookSettingsPage* Options(TfrmOutlookSync& form) {
        form.sbOptions->click();
        EXPECT_EQ(form.ActivePage(), form.tsSettings);
        TOutlookSettingsPage* page = form.tsSettings;
        // The mapping names are asked from the server one by one, so the tree's texts are complete
        // once the queue is empty. Tests that read names depend on this wait.
        EXPECT_TRUE(WaitUntil([&] { return page->DetailQueueSize() == 0; })) << ui.AllConsole();
        return page;
    }

    PVirtualNode ContactClassRow(TOutlookSettingsPage* page, int index) {
        // Contact classes are children of the class list row. An index past the last one gives
        // null, which the tests assert where it matters.
        PVirtualNode n = page->vstSettings->GetFirstChild(page->ClassListRow(0));
        for (int i = 0; n && i < index; ++i) n = page->vstSettings->GetNextSibling(n);
        return n;
    }

    static std::vector<int> VisibleRows(TVirtualStringTree* tree, PVirtualNode classRow) {
        std::vector<int> rows;
        // The counter also advances over hidden rows, so the numbers are the property positions
        // and not the places on screen.
        int r = 0;
        for (PVirtualNode n = tree->GetFirstChild(classRow); n; n = tree->GetNextSibling(n), ++r)
            if (n->Visible) rows.push_back(r);
        return rows;
    }

    // A contact class has 17 property rows, 0 to 16. AllBut({13}) is thus the 16 rows of a person,
    // in the ascending order that VisibleRows returns.
    static std::vector<int> AllBut(std::initializer_list<int> hidden) {
        std::vector<int> rows;
        for (int r = 0; r < 17; ++r)
            if (std::find(hidden.begin(), hidden.end(), r) == hidden.end()) rows.push_back(r);
        return rows;
    }

    void Focus(TOutlookSettingsPage* page, PVirtualNode node) {
        // The column goes first, so that the row change already finds the first column focused.
        page->vstSettings->SetFocusedColumn(0);
        page->vstSettings->SetFocusedNode(node);
    }
};

TEST_F(OutlookSettingsPageOnServer, OptionsShowsTheStoredClassWithItsNamesFromTheServer) {
    auto form = WizardOnRanges();
    TOutlookSettingsPage* page = Options(*form);
    TVirtualStringTree* tree = page->vstSettings;
    PVirtualNode person = ContactClassRow(page, 0);
    ASSERT_TRUE(person);
    EXPECT_EQ(tree->Text(person, 0), "Osoba");
    EXPECT_EQ(person->ChildCount(), 17u);
    // Rows 1 and 2 are the first and the last name.
    EXPECT_EQ(tree->Text(person->Children[1].get(), 0), LangConst("OTL_CONTACTNAMEPROP_1"));
    EXPECT_EQ(tree->Text(person->Children[1].get(), 1), "Jméno");
    EXPECT_EQ(tree->Text(person->Children[2].get(), 1), "Příjmení");
    EXPECT_EQ(tree->Text(person->Children[4].get(), 0), LangConst("OTL_CONTACTPROP_1"));
    // The stored class is a person, so row 13 is hidden at once, without anybody touching the
    // company switch.
    EXPECT_EQ(VisibleRows(tree, person), AllBut({13}));
    // A mapped property shows its kind's image; an unmapped field none.
    EXPECT_FALSE(page->CellImage(person->Children[2].get(), 1).isNull());
    EXPECT_TRUE(page->CellImage(person->Children[0].get(), 1).isNull());
    // The list starts with the images of the property kinds and class icons are added after them,
    // so an equal count means that no icon was added.
    EXPECT_EQ(page->ilSetting().Count(), kPropKindImageCount);  // no class icon
    // The range selects only contacts.
    EXPECT_TRUE(page->GroupRow(0)->Visible);
    for (int kind = 1; kind < 5; ++kind) EXPECT_FALSE(page->GroupRow(kind)->Visible) << kind;
    // Groups whose kind the range leaves out are hidden, not missing; this entry brings them back.
    page->miShowAll->trigger();
    for (int kind = 0; kind < 5; ++kind) EXPECT_TRUE(page->GroupRow(kind)->Visible) << kind;
    EXPECT_EQ(tree->Text(page->BooleanRow(0), 1), LangConst("STR_NO"));
    // No key is ever shown in place of its text.
    for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
        for (int column : {0, 1}) EXPECT_EQ(tree->Text(n, column).rfind("OTL_", 0), std::string::npos) << tree->Text(n, column);
}

TEST_F(OutlookSettingsPageOnServer, ANewContactClassFollowsTheCompanyRule) {
    auto form = WizardOnRanges();
    TOutlookSettingsPage* page = Options(*form);
    TVirtualStringTree* tree = page->vstSettings;
    // Which actions are shown follows the focused row: the list row offers adding, and a class row
    // also has Remove and the company switch.
    Focus(page, page->ClassListRow(0));
    EXPECT_TRUE(page->btnItemActions->isEnabled());
    EXPECT_TRUE(page->acAddItem->isVisible());
    EXPECT_FALSE(page->acRemItem->isVisible());
    EXPECT_EQ(page->acAddItem->text().toStdString(), LangConst("OTL_ADDCONTACT"));
    page->acAddItem->trigger();
    ASSERT_EQ(SessionSetting().ContactClassCount(), 2);
    PVirtualNode added = ContactClassRow(page, 1);
    ASSERT_TRUE(added);
    EXPECT_EQ(tree->FocusedNode(), added);
    EXPECT_EQ(added->ChildCount(), 17u);
    // A new class shows all 17 rows, because the company rule is applied when the switch is used
    // and not when the class is added.
    EXPECT_EQ(VisibleRows(tree, added), AllBut({}));
    EXPECT_TRUE(page->acIsCompany->isVisible());
    EXPECT_FALSE(page->acIsCompany->isChecked());

    page->acIsCompany->trigger();
    EXPECT_TRUE(SessionSetting().ContactClasses(1)->IsCompany);
    EXPECT_TRUE(page->acIsCompany->isChecked());
    // A company keeps 10 of the 17 rows. Switching back doesn't return to the 17 of a new class
    // but to the 16 of a person, with row 13 hidden.
    EXPECT_EQ(VisibleRows(tree, added), AllBut({0, 1, 2, 3, 14, 15, 16}));
    page->acIsCompany->trigger();
    EXPECT_EQ(VisibleRows(tree, added), AllBut({13}));

    // A property row offers only Clear; leaving the page disables the button.
    Focus(page, added->Children[2].get());
    EXPECT_FALSE(page->acAddItem->isVisible());
    EXPECT_TRUE(page->acClearItem->isVisible());
    form->sbBack->click();
    EXPECT_FALSE(page->btnItemActions->isEnabled());
}

TEST_F(OutlookSettingsPageOnServer, RemoveAsksAndNoKeepsTheClass) {
    auto form = WizardOnRanges();
    TOutlookSettingsPage* page = Options(*form);
    Focus(page, ContactClassRow(page, 0));
    const uint32_t rows = page->vstSettings->TotalCount();
    // No comes first, so the same class is still there for the round that answers Yes. The boxes
    // are cleared so that each round proves one question.
    for (int reply : {7 /* IDNO */, 6 /* IDYES */}) {
        SCOPED_TRACE(reply);
        answer = reply;
        boxes.clear();
        page->acRemItem->trigger();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], LangConst("MT_REMOVEITEM"));
    }
    EXPECT_EQ(SessionSetting().ContactClassCount(), 0);
    // Removing the class takes away 18 rows: the class row and its 17 property rows.
    EXPECT_EQ(page->vstSettings->TotalCount(), rows - 18);  // the class row with its property rows
    EXPECT_EQ(page->ClassListRow(0)->ChildCount(), 0u);
}

TEST_F(OutlookSettingsPageOnServer, NextStoresTheSettingAndBackReadsItAgain) {
    // The subfolder is made before the wizard opens, so that the page finds two mail folders to
    // list, the Inbox and the one below it.
    std::filesystem::create_directories(store.path() / "Inbox" / "Archiv");
    auto form = WizardOnRanges();
    TOutlookSettingsPage* page = Options(*form);
    TVirtualStringTree* tree = page->vstSettings;
    ASSERT_EQ(page->FoldersRow(0)->ChildCount(), 2u);

    // A second contact class picked as the company class, its CompanyName mapped.
    Focus(page, page->ClassListRow(0));
    page->acAddItem->trigger();
    PVirtualNode added = ContactClassRow(page, 1);
    // The pickers are replaced by functions that fill in the data and return true, as the user's
    // OK would.
    page->Pickers.Class = [](QPoint, TClassData& data) {
        data.Key = {1, 2};
        data.Name = "Firma";
        return true;
    };
    page->Pickers.Property = [](QPoint, TPropertyData& data) {
        data.Key = {0, 101};
        data.Name = "Příjmení";
        return true;
    };
    // The class is picked before the property, and picking it opens the class row, as the next
    // checks show.
    page->PickMappingClass(added);
    EXPECT_EQ(tree->Text(added, 0), "Firma");
    EXPECT_TRUE(added->Expanded);
    Focus(page, added);
    page->acIsCompany->trigger();
    page->PickMappingProperty(added->Children[4].get());
    EXPECT_EQ(tree->Text(added->Children[4].get(), 1), "Příjmení");
    tree->SetCheckState(page->FoldersRow(0)->Children[1].get(), csCheckedNormal);

    form->sbNext->click();
    // The state changes within the click, while the storing itself is still under way; only the
    // return to the ranges page shows that it is done.
    EXPECT_EQ(form->RequestState(), kOutlSyncStateSaveSetting);
    ASSERT_TRUE(WaitUntil([&] { return form->ActivePage() == form->tsRange; })) << ui.AllConsole();
    std::string expected;
    ASSERT_TRUE(SessionSetting().SaveToStream(expected));
    const auto rows = StoredRows("OutlSync.Setting");
    EXPECT_EQ(rows.size(), 19u);
    // The checked folder is stored by its path below the store, with the parent's name in front.
    EXPECT_EQ(rows.at("InboxFolders"), "Inbox/Archiv");
    const std::string contacts = rows.at("DBContact");
    // The sections are numbered from zero, so the second class is Contact_1. Inside it a class key
    // is written with a semicolon, 1;2, and a property key with a comma, 0,101.
    EXPECT_NE(contacts.find("[Contact_1]"), std::string::npos) << contacts;
    EXPECT_NE(contacts.find("ClassKey=1;2"), std::string::npos) << contacts;
    EXPECT_NE(contacts.find("CompanyName=0,101"), std::string::npos) << contacts;
    EXPECT_NE(contacts.find("IsCompany=1"), std::string::npos) << contacts;
    // What was stored reads back as the setting the page made.
    TOutlSyncSetting reread;
    // Older answers are dropped first, so that the wait ends on the reply to this request.
    asker.streams.clear();
    ASSERT_EQ(asker.SendCommand("getConf", OutlSyncGetConfParams(1, kOutlSyncSettingSection)), srQueued);
    ASSERT_TRUE(WaitUntil([&] { return !asker.streams.empty(); }));
    ASSERT_TRUE(reread.LoadFromStream(asker.streams[0]));
    // The settings are compared by writing both out as streams, which covers every stored field
    // without naming them one by one.
    std::string again;
    ASSERT_TRUE(reread.SaveToStream(again));
    EXPECT_EQ(again, expected);

    // Back drops unsaved changes: the stored setting comes again.
    form->sbOptions->click();
    Focus(page, page->ClassListRow(0));
    page->acAddItem->trigger();
    // The third class exists in the session but was not stored, which is what makes the count of 2
    // after Back meaningful.
    EXPECT_EQ(SessionSetting().ContactClassCount(), 3);
    form->sbBack->click();
    // Both conditions are needed: the page alone could be in front while the stored setting is
    // still being read.
    ASSERT_TRUE(WaitUntil([&] { return form->ActivePage() == form->tsRange && form->RequestState() == kOutlSyncStateUser; }))
        << ui.AllConsole();
    EXPECT_EQ(SessionSetting().ContactClassCount(), 2);
}

// The pickers' OK on their root node (the database, an empty key) picks
// nothing: the class and the property stay as they were.
TEST_F(OutlookSettingsPageOnServer, APickOfTheDatabaseNodeChangesNothing) {
    auto form = WizardOnRanges();
    TOutlookSettingsPage* page = Options(*form);
    TVirtualStringTree* tree = page->vstSettings;
    PVirtualNode person = ContactClassRow(page, 0);
    ASSERT_TRUE(person);
    PVirtualNode lastName = person->Children[2].get();
    // The picker says OK and gives a name but leaves the key empty, so the page has to decide by
    // the key. Taking the name would show the database as a class.
    page->Pickers.Class = [](QPoint, TClassData& data) {
        data = TClassData{};
        data.Name = "localhost\\DEMO";
        return true;
    };
    page->Pickers.Property = [](QPoint, TPropertyData& data) {
        data = TPropertyData{};
        data.Name = "localhost\\DEMO";
        return true;
    };
    page->PickMappingClass(person);
    page->PickMappingProperty(lastName);
    EXPECT_EQ(tree->Text(person, 0), "Osoba");
    EXPECT_EQ(tree->Text(lastName, 1), "Příjmení");
    const TClassDB* cls = SessionSetting().ContactClasses(0);
    ASSERT_NE(cls, nullptr);
    EXPECT_NE(cls->ClassID, 0);
    EXPECT_NE(cls->GetProperty(2)->PropertyID, 0);
}

TEST_F(OutlookSettingsPageOnServer, CleanAsksRemovesTheTiesAndStopsOnBreak) {
    {
        // The store is filled in a block of its own, so this connection is closed before the
        // wizard works on the same folder.
        TOutlookOLEApplication outlook(std::make_unique<TPimFolderStore>(store.path()));
        ASSERT_TRUE(outlook.Connect());
        for (const char* name : {"Novák", "Dvořák", "Malá"}) {
            TContactItem c;
            c.LastName = name;
            // The key of a database object is what ties an item to the database, and it is what
            // tied counts below.
            c.Key = {1, 10};
            c.LastSync = 45000.5;
            ASSERT_TRUE(outlook.AddContact(c)) << outlook.LastError();
        }
    }
    const auto tied = [&] {
        // The store is opened afresh for every count, so the result is what has been written to
        // the folder and not what the wizard holds in memory. Items are numbered from 1.
        TOutlookOLEApplication outlook(std::make_unique<TPimFolderStore>(store.path()));
        EXPECT_TRUE(outlook.Connect());
        int count = 0;
        for (int i = 1; i <= outlook.ContactCount(); ++i) {
            TContactItem c;
            outlook.GetContact(i, c);
            count += !IsEmptyItemKey(c.Key);
        }
        return count;
    };
    auto form = WizardOnRanges();
    TOutlookSettingsPage* page = Options(*form);

    answer = 7;  // No
    page->acClean->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], LangConst("MT_OSYNC_CLEAN"));
    EXPECT_EQ(form->ActivePage(), form->tsSettings);
    EXPECT_EQ(tied(), 3);

    // Break pressed while the first contact is in hand.
    answer = 6;
    // The timer is set before the action, because trigger returns only when the cleaning has
    // ended. It fires when the cleaning lets events through, during the first contact.
    QTimer::singleShot(0, form->sbBreak, [&] {
        EXPECT_TRUE(form->sbBreak->isVisible());
        EXPECT_EQ(form->ActivePage(), form->tsProgress);
        form->sbBreak->click();
    });
    page->acClean->trigger();
    EXPECT_EQ(form->ActivePage(), form->tsFinish);
    EXPECT_FALSE(form->sbBreak->isVisible());
    // Break lets the contact in hand finish: one of three loses its tie, two keep theirs, and the
    // report says 1.
    EXPECT_EQ(tied(), 2);
    const std::string done = LangConst("STR_HTML_DONE") + "\n\n" + LangFormat("OSYNC_CLEAN_RESULT", {1, 0});
    EXPECT_EQ(form->reReport->toPlainText().toStdString(), done);

    // The second run goes through to the end. It reports 3 although just two ties were left, so
    // the number counts the contacts gone through and not the ties removed.
    page->acClean->trigger();
    EXPECT_EQ(tied(), 0);
    EXPECT_EQ(form->reReport->toPlainText().toStdString(),
              LangConst("STR_HTML_DONE") + "\n\n" + LangFormat("OSYNC_CLEAN_RESULT", {3, 0}));
}

TEST_F(OutlookSettingsPageOnServer, ClearKeepsTheRowsAndAMissingClassStaysWithoutName) {
    {
        TOutlSyncSetting setting;
        // Class 1;99 is not in the database, so the server has no name for it, while its mapped
        // property does exist.
        for (const char* lines : {"ClassKey=1;1\nLastName=0,101", "ClassKey=1;99\nFirstName=0,102"}) {
            TNameValueLines text;
            std::istringstream in(lines);
            for (std::string line; std::getline(in, line);) text.push_back(line);
            setting.AddContactClass()->LoadFromStrings(text);
        }
        std::string stream;
        ASSERT_TRUE(setting.SaveToStream(stream));
        // The section is stored before the wizard is made, since the page shows what the server
        // holds at that time.
        test::StoreOutlookSection(asker, ui, kOutlSyncSettingSection, stream);
    }
    auto form = WizardOnRanges();
    TOutlookSettingsPage* page = Options(*form);
    TVirtualStringTree* tree = page->vstSettings;
    PVirtualNode missing = ContactClassRow(page, 1);
    ASSERT_TRUE(missing);
    EXPECT_EQ(tree->Text(missing, 0), "");
    // The missing class shows an empty text but keeps its number, so storing the setting again
    // would not lose it. The property's name is found without its class.
    EXPECT_EQ(SessionSetting().ContactClasses(1)->ClassID, 99);
    EXPECT_EQ(tree->Text(missing->Children[1].get(), 1), "Jméno");

    PVirtualNode person = ContactClassRow(page, 0);
    // The function returns true only if it is handed the key 1;1, so the class opening below also
    // proves that the picker starts from the current class.
    page->Pickers.Class = [](QPoint, TClassData& data) { return data.Key == TRPL_KEY{1, 1}; };
    page->PickMappingClass(person);  // confirmed with the same class
    EXPECT_TRUE(person->Expanded);
    Focus(page, person);
    // Clearing a class resets its key and closes the row, but its property rows and their mappings
    // are kept, so another class can be picked without mapping again.
    page->acClearItem->trigger();
    EXPECT_FALSE(person->Expanded);
    EXPECT_EQ(SessionSetting().ContactClasses(0)->ClassID, 0);
    EXPECT_EQ(tree->Text(person, 0), "");
    EXPECT_EQ(person->ChildCount(), 17u);
    EXPECT_EQ(tree->Text(person->Children[2].get(), 1), "Příjmení");  // the mapping stays
    Focus(page, person->Children[2].get());
    // The same action on a property row clears that one mapping.
    page->acClearItem->trigger();
    EXPECT_EQ(tree->Text(person->Children[2].get(), 1), "");
    EXPECT_EQ(SessionSetting().ContactClasses(0)->GetProperty(3)->PropertyID, 0);

    // The yes/no rows take the chosen text.
    tree->SetText(page->BooleanRow(0), 1, LangConst("STR_YES"));
    EXPECT_TRUE(SessionSetting().DeleteTasks);
    EXPECT_EQ(tree->Text(page->BooleanRow(0), 1), LangConst("STR_YES"));
}

TEST_F(OutlookSettingsPageOnServer, DefaultTakesTheCommonSettingOnlyWhenThereIsOne) {
    auto form = WizardOnRanges();
    const auto pressDefault = [&] {
        TOutlookSettingsPage* page = Options(*form);
        page->acDefault->trigger();
        // The classes vanish at once, before the server has answered. What stands there after the
        // wait has therefore been read anew.
        EXPECT_EQ(page->ClassListRow(0)->ChildCount(), 0u);
        ASSERT_TRUE(WaitUntil([&] { return form->ActivePage() == form->tsRange && form->RequestState() == kOutlSyncStateUser; }))
            << ui.AllConsole();
    };
    // Run first, while no common setting is stored: the solution's own class 1;1 has to come back.
    pressDefault();  // no common setting: the solution's stays
    ASSERT_EQ(SessionSetting().ContactClassCount(), 1);
    EXPECT_EQ(SessionSetting().ContactClasses(0)->GetKey(), (TRPL_KEY{1, 1}));

    TOutlSyncSetting common;
    TClassContactDB* company = common.AddContactClass();
    company->SolID = 2;
    company->ClassID = 2;
    company->IsCompany = true;
    std::string stream;
    ASSERT_TRUE(common.SaveToStream(stream));
    // Cleared so that the wait below sees the reply to this very store, which must be over before
    // Default is pressed again.
    asker.commands.clear();
    // The 0 addresses the common setting, where the 1 in the earlier read addressed the solution's
    // own.
    ASSERT_EQ(asker.SendStream(stream, "setConfSection", OutlSyncSetConfParams(0, kOutlSyncSettingSection)), srQueued);
    ASSERT_TRUE(WaitUntil([&] { return !asker.commands.empty(); }));
    pressDefault();
    ASSERT_EQ(SessionSetting().ContactClassCount(), 1);
    // The class belongs to solution 2, not to the one in use, and is still taken over without
    // being changed.
    EXPECT_EQ(SessionSetting().ContactClasses(0)->GetKey(), (TRPL_KEY{2, 2}));  // taken as it is
    EXPECT_TRUE(SessionSetting().ContactClasses(0)->IsCompany);
    // Nothing is stored until Next on the settings page.
    EXPECT_EQ(StoredRows("OutlSync.Setting").at("DBContact").find("ClassKey=2;2"), std::string::npos);
}

TEST_F(OutlookSettingsPageOnServer, GroupRowsArePaintedAsAGradientWithALineBelow) {
    auto form = WizardOnRanges();
    form->resize(700, 500);
    TOutlookSettingsPage* page = Options(*form);
    TVirtualStringTree* tree = page->vstSettings;
    tree->SetFocusedNode(ContactClassRow(page, 0));
    page->miShowAll->trigger();
    // The viewport is grabbed, because CellRect gives positions in its coordinates; a picture of
    // the whole tree would be shifted by the header and the frame.
    const QImage image = tree->viewport()->grab().toImage();
    const QRect group = tree->CellRect(page->GroupRow(0), 0);
    ASSERT_GT(group.height(), 4);
    const int x = group.left() + group.width() / 2;
    // A gradient reaches its end colours only at the very edge, so a difference below 24 in each
    // of red, green and blue is accepted. The lines have one colour and are compared exactly.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 && std::abs(a.blue() - b.blue()) < 24;
    };
    EXPECT_TRUE(near(image.pixelColor(x, group.top()), ToQColor(tree->Color)));
    // The last pixel row of the group is the line, so the gradient ends one row above it.
    EXPECT_TRUE(near(image.pixelColor(x, group.bottom() - 1), OutlookTreeGridColour()));
    EXPECT_EQ(image.pixelColor(x, group.bottom()), OutlookTreeLineColour());
    // A value row has the grid line under it and before its value column.
    const QRect value = tree->CellRect(page->BooleanRow(0), 1);
    EXPECT_EQ(image.pixelColor(value.left(), value.top() + value.height() / 2), OutlookTreeGridColour());
    EXPECT_EQ(image.pixelColor(value.left() + 20, value.bottom()), OutlookTreeGridColour());
}

// The state images come from the wizard's one Outlook list: the groups
// their kind's image, the field rows the mapped or unmapped mark, a company
// class the company mark; the tree paints them before the cell's own.
TEST_F(OutlookSettingsPageOnServer, TheTreeShowsTheStateImagesOfGroupsFieldsAndCompanies) {
    auto form = WizardOnRanges();
    form->resize(700, 600);
    TOutlookSettingsPage* page = Options(*form);
    TVirtualStringTree* tree = page->vstSettings;
    page->miShowAll->trigger();
    ASSERT_EQ(form->ilOutlook.Count(), 9);
    for (int kind = 0; kind < 5; ++kind) {
        // The group images follow the kinds with an offset of one, so group 0 has image 1 and
        // group 4 has image 5. The value column has no state image, which is -1.
        EXPECT_EQ(page->StateImageIndex(page->GroupRow(kind), 0), kind + 1) << kind;
        EXPECT_EQ(page->StateImageIndex(page->GroupRow(kind), 1), -1) << kind;
    }
    PVirtualNode person = ContactClassRow(page, 0);
    PVirtualNode title = person->Children[0].get(), lastName = person->Children[2].get();
    const struct {
        PVirtualNode node;
        int image;
    } cases[] = {{title, kOutlookUnmappedImage}, {lastName, kOutlookMappedImage}, {person, -1},
                 {page->ClassListRow(0), -1},    {page->BooleanRow(0), -1},          {page->FoldersRow(0), -1}};
    for (const auto& c : cases) EXPECT_EQ(page->StateImageIndex(c.node, 0), c.image) << tree->Text(c.node, 0);
    EXPECT_EQ(page->StateImageIndex(lastName, 1), -1);

    // The class confirmed again shows its field rows; no editor covers the cells.
    page->Pickers.Class = [](QPoint, TClassData&) { return true; };
    page->PickMappingClass(person);
    Focus(page, person);
    // An open editor would cover the cell and its pixels would be compared in place of the tree's.
    tree->CancelEditNode();
    ASSERT_TRUE(person->Expanded);
    // The rectangles are looked up after the scroll and must lie inside the grabbed picture, or
    // the pixel would be read outside it.
    tree->scrollToTop();
    QImage image = tree->viewport()->grab().toImage();
    const auto tile = [&](int index) { return form->ilOutlook.Pixmap(index).toImage().pixelColor(3, 8); };
    EXPECT_EQ(PaintedStatePixel(tree, image, page->GroupRow(0)), tile(1));
    EXPECT_EQ(PaintedStatePixel(tree, image, title), tile(kOutlookUnmappedImage));
    EXPECT_EQ(PaintedStatePixel(tree, image, lastName), tile(kOutlookMappedImage));
    // Without this the two checks above would also pass if the marks were swapped, as long as the
    // chosen pixel had the same colour in both.
    EXPECT_NE(tile(kOutlookUnmappedImage), tile(kOutlookMappedImage));

    page->acIsCompany->trigger();
    EXPECT_EQ(page->StateImageIndex(person, 0), kOutlookCompanyImage);
    tree->CancelEditNode();
    // The picture is a snapshot, so it is taken again after the class has become a company.
    image = tree->viewport()->grab().toImage();
    EXPECT_EQ(PaintedStatePixel(tree, image, person), tile(kOutlookCompanyImage));
    page->acIsCompany->trigger();
    EXPECT_EQ(page->StateImageIndex(person, 0), -1);
}

// A class icon is copied into the tree's images once: Options pressed again
// shows the same icon at the same place, the database's own icon.
TEST_F(OutlookSettingsPageOnServer, PressingOptionsTwiceShowsTheSameClassIcons) {
    // The icon is given to class 1;1 before the wizard opens, and committed so that the server's
    // own connection can see it.
    checks->Run("UPDATE CLASSES SET ICON_ID = -40 WHERE SOL_ID = 1 AND CLASS_ID = 1;\ncommit;\n");
    TKartexOpenDatabase* session = sessions.GetSession(&rec);
    const TRPL_CONN_KEY icon = RplConnKeyFromRec({0, -40}, rec);
    // The icons arrive from the server later, and until then the index is negative, so the
    // expected picture can be taken only after the wait.
    session->LoadIcons();
    ASSERT_TRUE(WaitUntil([&] { return session->Icons.GetImageIndex(icon) >= 0; })) << ui.AllConsole();
    const QImage expected = PictureIcon(session->GetSmallImages(), session->Icons.GetImageIndex(icon)).pixmap(16).toImage();
    ASSERT_FALSE(expected.isNull());

    auto form = WizardOnRanges();
    TOutlookSettingsPage* page = Options(*form);
    ASSERT_EQ(SessionSetting().ContactClassCount(), 1);
    const int image = SessionSetting().ContactClasses(0)->ImageIndex;
    // The first class icon goes right behind the property kind images, so its index equals their
    // count.
    EXPECT_EQ(image, kPropKindImageCount);
    EXPECT_EQ(page->CellImage(ContactClassRow(page, 0), 0).pixmap(16).toImage(), expected);
    const int count = page->ilSetting().Count();

    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        form->sbNext->click();  // stores the setting and returns to the ranges page
        ASSERT_TRUE(WaitUntil([&] { return form->ActivePage() == form->tsRange; })) << ui.AllConsole();
        page = Options(*form);
        // Returning to the page reads the setting again and builds its classes anew. The index and
        // the count must stay the same, which shows that the icon was found again and not added a
        // second time.
        EXPECT_EQ(SessionSetting().ContactClasses(0)->ImageIndex, image);
        EXPECT_EQ(page->ilSetting().Count(), count);
        EXPECT_EQ(page->CellImage(ContactClassRow(page, 0), 0).pixmap(16).toImage(), expected);
    }
}

}  // namespace
}  // namespace kx
