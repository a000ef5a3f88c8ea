// The object picker's places against the real KxSrv4: what the places
// filler gives, the allowed places as a table, the place that opens, the
// macro page and the saved search results.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "client/core/session/open_databases.h"
#include "client/ui/pickers/object_picker_server.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/pickers/object_select_edit.h"
#include "client/ui/framework/qvc_form.h"
#include "client/core/caches/user_record_lists.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

using test::ObjectPickerServer;
using test::SchemaGeneration;
using test::WaitUntil;

// Compares the places a picker shows, opens and saves. Views and remembered values have to be set
// up before PreparePlaces, which reads them.
class ObjectPickerPlaces : public ObjectPickerServer {
protected:
    void AddViews() {
        TKartexOpenDatabase* session = list.FindByConnection(&rec, true);
        for (const char* name : {"ViewA", "ViewB"}) {
            TTemplateItem view;
            // The query kind is what makes a template appear as a view among the places.
            view.Header.Kind = tkQuery;
            view.Header.Name = name;
            session->TemplateItems.push_back(view);
        }
    }
    // The shown places: kind, or the view's name.
    static std::vector<std::string> Shown(TfrmObjectPopup2& picker) {
        std::vector<std::string> places;
        // Views carry a positive tag and are listed by their text; fixed places are listed by the
        // number of their kind. The tables below use 0 for #data, 4 for #favorites, 12 for #recent
        // and 7 for search results.
        for (QListWidgetItem* item : picker.VisiblePlaces())
            places.push_back(TOutlookBar::ItemTag(item) > 0 ? item->text().toStdString()
                                                            : std::to_string(TOutlookBar::ItemKind(item)));
        return places;
    }
    void Remember(const std::string& key, const std::string& value) {
        const std::string file = (std::filesystem::path(ClientFolders().DesktopsFolder) / "_Last_.dsk").string();
        // The file is loaded first so that its other values survive, as Save writes the whole
        // document.
        TIniDocument ini = TIniDocument::Load(file);
        ini.WriteString("Special.TfrmObjectPopup2", key, value);
        ini.Save(file);
    }
};

TEST_P(ObjectPickerPlaces, PlacesFillerGivesTheObjectPickerItsFixedPlacesAndTheViews) {
    AddViews();
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    picker.PreparePlaces(nullptr);
    // The order is checked too: fixed places first, then the views as they stand in the session.
    EXPECT_EQ(Shown(picker), (std::vector<std::string>{"0", "12", "4", "7", "ViewA", "ViewB"}));
}

TEST_P(ObjectPickerPlaces, PlacesFillerGivesTheClassAndPropertyPickersTheirPlacesAndRows) {
    const std::string database = ConnectionFileName(&rec);
    // The process-wide lists hold only what this test puts there.
    FavouriteRecords().clear();
    RecordHistory().clear();
    AddRecentRecord(FavouriteRecords(), database, rrkClass, {1, 1}, "Person");
    AppendRecordHistory(RecordHistory(), database, rrkProperty, {0, -1}, "Phone");
    AppendRecordHistory(RecordHistory(), database, rrkProperty, {0, -2}, "Mail");
    // Lists the kinds in the order of the bar, for both pickers below.
    auto kinds = [](TOutlookBar* bar) {
        std::vector<int> k;
        for (QListWidgetItem* item : bar->Items()) k.push_back(TOutlookBar::ItemKind(item));
        return k;
    };
    TfrmClassPopup classes;
    classes.SetConnection(&rec);
    classes.Prepare({0, 0}, nullptr);
    EXPECT_EQ(kinds(classes.obPlaces), (std::vector<int>{1, 12, 4, 7}));
    std::vector<std::string> favourites;
    // The list is flat, so walking the siblings of the first node covers it.
    for (PVirtualNode n = classes.vstSecond->GetFirst(); n; n = classes.vstSecond->GetNextSibling(n))
        favourites.push_back(classes.NodeClass(n)->Name);
    EXPECT_EQ(favourites, std::vector<std::string>{"Person"});
    TfrmPropPopup properties;
    properties.SetConnection(&rec);
    properties.Prepare({0, 0}, {});
    EXPECT_EQ(kinds(properties.obPlaces), (std::vector<int>{2, 12, 1, 3}));
    // The newest pick first.
    EXPECT_EQ(properties.Place(properties.PlaceOfKind(12)).KeyList, ";0,-2;0,-1;");
}

TEST_P(ObjectPickerPlaces, ObjectPickerAllowedPlacesAsATable) {
    AddViews();
    // "##" stands for the fixed places as a group. Views must be named: "##" alone drops both, and
    // "ViewB" alone drops the fixed places.
    struct TCase {
        const char* filter;
        std::vector<std::string> shown;
    } cases[] = {
        {"#data,#favorites", {"0", "4"}},
        {"##,ViewA", {"0", "12", "4", "7", "ViewA"}},
        {"##", {"0", "12", "4", "7"}},
        {"ViewB", {"ViewB"}},
    };
    for (const TCase& c : cases) {
        TfrmObjectPopup2 picker;
        picker.SetConnection(&rec);
        picker.SetFilterPlaces(c.filter);
        picker.PreparePlaces(nullptr);
        EXPECT_EQ(Shown(picker), c.shown) << c.filter;
        // The filter must read back exactly as it was set.
        EXPECT_EQ(picker.GetFilterPlaces(), c.filter);
    }
}

TEST_P(ObjectPickerPlaces, ObjectPickerOpensTheDefaultPlaceOrElseTheRememberedOne) {
    AddViews();
    // Place 4 is remembered for every row. A known default wins over it, while an unknown or empty
    // one falls back to it.
    Remember("SelectedPlace", "4");
    struct TCase {
        const char* defaultPlace;
        std::string opened;
        int page;
    } cases[] = {
        {"#recent", "12", oppSecond}, {"ViewB", "ViewB", oppViews}, {"#nonsense", "4", oppSecond}, {"", "4", oppSecond},
    };
    for (const TCase& c : cases) {
        TfrmObjectPopup2 picker;
        picker.SetConnection(&rec);
        picker.DefaultPlace = c.defaultPlace;
        picker.PreparePlaces(nullptr);
        QListWidgetItem* item = picker.SelectedPlaceItem();
        ASSERT_NE(item, nullptr) << c.defaultPlace;
        EXPECT_EQ(TOutlookBar::ItemTag(item) > 0 ? item->text().toStdString()
                                                 : std::to_string(TOutlookBar::ItemKind(item)),
                  c.opened)
            << c.defaultPlace;
        EXPECT_EQ(picker.Page(), c.page) << c.defaultPlace;
    }
}

TEST_P(ObjectPickerPlaces, ObjectPickerMacroPageOkGivesAnEmptyRecordAndTheMacroTexts) {
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    TObjectData data;
    // Starts as a real record, so that an empty result proves the macro page cleared it.
    data.Key = {17, -20};
    data.Name = "Top";
    std::string param = "$EMPLOYEE", caption = "Employee";
    // Execute blocks until the picker closes, so the steps are queued beforehand and run inside
    // its event loop.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(picker.pagerMain->isVisible());
        // The picker opens on the macro page because the parameter passed in is not empty.
        EXPECT_EQ(picker.pagerMain->currentIndex(), 1);
        picker.edMacroParam->setText("$BOSS");
        picker.edMacroParamCaption->setText("Boss");
        EXPECT_TRUE(picker.sbOK->isEnabled());
        picker.sbOK->click();
    });
    // The last two arguments work both ways: they fill the edits on opening and receive their
    // texts on OK.
    ASSERT_TRUE(picker.Execute(17, "Filtr", "#data", "", {0, 0}, data, true, param, caption));
    EXPECT_TRUE(IsEmptyKey(data.Key));
    EXPECT_EQ(data.Name, "");
    EXPECT_EQ(param, "$BOSS");
    EXPECT_EQ(caption, "Boss");
}

TEST_P(ObjectPickerPlaces, ObjectPickerWritesAtMostTheFirstThousandShownRowsOfTheSecondList) {
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    picker.PreparePlaces(nullptr);
    // Rows of the current place are the ones shown, and only shown rows are saved, so the place
    // must match the kind of the rows added below.
    picker.SelectPlaceKind(7);
    // 200 rows over the limit: sections 0 to 999 are written and the rest is left out.
    for (int i = 0; i < 1200; ++i) {
        TObjectData row;
        row.Key = {17, i + 1};
        row.Name = "Row " + std::to_string(i);
        picker.AddSecondRow(7, row);
    }
    // Adding a row does not by itself make it count as shown; the list is filtered once after all
    // of them.
    picker.FilterSecondList();
    picker.SaveSecondListResults();
    const TIniDocument ini = TIniDocument::Load(picker.SearchResultFileName());
    EXPECT_EQ(ini.ReadSections().size(), 1000u);
    EXPECT_TRUE(ini.SectionExists("999"));
    EXPECT_FALSE(ini.SectionExists("1000"));
    // A later picker lists the saved rows as search results.
    TfrmObjectPopup2 later;
    later.SetConnection(&rec);
    later.PreparePlaces(nullptr);
    int saved = 0;
    for (PVirtualNode n = later.vstSecond->GetFirst(); n; n = later.vstSecond->GetNextSibling(n))
        saved += later.SecondData(n)->Kind == 7;
    EXPECT_EQ(saved, 1000);
}

// A view the server cannot run: its failure ends the view load and says why.
TEST_P(ObjectPickerPlaces, ObjectPickerFailedViewRequestEndsTheViewLoad) {
    AddViews();
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    picker.DefaultPlace = "ViewA";
    picker.PreparePlaces(nullptr);
    ASSERT_EQ(picker.Page(), oppViews);
    // Waits for earlier traffic to end, so that the load watched below is the one started here.
    ASSERT_TRUE(Idle());
    picker.LoadPage(false);
    // LoadPage sets the flag before it returns; without this check the wait below could pass on a
    // load that had not started.
    ASSERT_TRUE(picker.LoadingView);
    ASSERT_TRUE(WaitUntil([&] { return !picker.LoadingView; }));
    // The wording is the server's, so the test asks just for some text.
    EXPECT_NE(picker.StatusText, "");
    EXPECT_EQ(picker.vstList->GetFirst(), nullptr);
    EXPECT_FALSE(picker.sbOK->isEnabled());
}

// A user form's window with a selector edit on it.
class THostForm : public TQVC_Form {
public:
    std::string ClassName() const override { return "THostForm"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
};

TEST_P(ObjectPickerPlaces, ObjectSelectEditDropsThePickerDownOnItsWindowsConnection) {
    THostForm form;
    form.SetConnection(&rec);
    ASSERT_EQ(form.GetConnection(), &rec);
    // The form is the parent and deletes the edit, so the test keeps a plain pointer.
    auto* edit = new TSelectObjectEdit(&form);
    // Set through Qt's property system by name, and before the drop-down, which chooses its page
    // from it.
    edit->setProperty("DefaultPlace", "#data");
    form.show();
    TfrmObjectPopup2* picker = edit->Picker();
    // Unlike Execute this returns at once, so the steps can follow in line without a queued timer.
    picker->DropDownNonBlocking(edit, 0, 0, 400, 300, false);
    ASSERT_EQ(picker->Connection(), &rec);
    ASSERT_EQ(picker->Page(), oppTree);
    // The condition also acts: as soon as Top has arrived it takes the focus, and Accept below
    // takes the focused node. Top is a root object, so walking the top level is enough.
    ASSERT_TRUE(WaitUntil([&] {
        for (PVirtualNode n = picker->vstTree->GetFirst(); n; n = picker->vstTree->GetNextSibling(n))
            if (picker->TreeData(n)->Name == "Top") {
                picker->vstTree->SetFocusedNode(n);
                return true;
            }
        return false;
    }));
    picker->Accept();
    EXPECT_EQ(edit->text().toStdString(), "Top");
    // Accepting must mark the edit as set and not cleared, and pass on both the key and the shown
    // name.
    EXPECT_TRUE(edit->ValueSet());
    EXPECT_FALSE(edit->GetCleared());
    EXPECT_EQ(edit->SelectedData().object_id, -20);
    EXPECT_EQ(edit->SelectedData().DisplayName, "Top");
}

INSTANTIATE_TEST_SUITE_P(Gen, ObjectPickerPlaces, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
