// Emptying a user form control by control (ResetFields and the date
// pickers' menu), and statement rows in its list views and grids with the
// icons of the form's open database.
#include "ufd_functions_fixture.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "client/core/caches/cached_icon_list.h"
#include "client/core/caches/icon_picture.h"
#include "client/core/caches/picture_list.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/userforms/ufd_controls.h"
#include "common/text/code_pages.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/controls/date_time_picker_ex.h"

namespace kx {
namespace ufd_script_functions_test {

namespace {

// Joins the pieces of a stored user form into one XML text. The definition goes into a CDATA
// section, so it must not contain the characters that close one. The mapping and the statements
// are inserted unescaped and have to be well-formed XML already; the statements follow the mapping
// and may be left out.
std::string StoredForm(const std::string& definition, const std::string& mapping, const std::string& statements = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Funkce\" special=\"OBJFORM_CZ_1_1\" langid=\"CZ\">"
           "<MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[" + definition + "]]></MAIN><MAPPING>" + mapping + "</MAPPING>" +
           statements + "</FORM>";
}

// The controls start with something to lose: the lists have item 1 selected, the check box is
// ticked and R3, the last radio button, is checked. A reset that did nothing would therefore be
// noticed. EDRO and EDOFF are the opposite case, a read-only and a disabled edit whose texts must
// survive.
const char* const kResetDefinition = R"(object frmReset: TForm
  Caption = 'Reset'
  object EDW: TEdit
    Text = 'psáno'
  end
  object EDRO: TEdit
    ReadOnly = True
    Text = 'jen čtení'
  end
  object EDOFF: TEdit
    Enabled = False
    Text = 'vypnuto'
  end
  object MEMO: TMemo
    Lines.Strings = (
      'řádek')
  end
  object CBLIST: TComboBox
    Style = csDropDownList
    Items.Strings = (
      'jedna'
      'dva')
    ItemIndex = 1
  end
  object CBEDIT: TComboBox
    Style = csDropDown
    Text = 'volný'
  end
  object LB: TListBox
    Items.Strings = (
      'a'
      'b')
    ItemIndex = 1
  end
  object CHK: TCheckBox
    Checked = True
  end
  object RG: TRadioGroup
    Items.Strings = (
      'x'
      'y')
    ItemIndex = 1
  end
  object PR: TPanel
    object R1: TRadioButton
    end
    object R2: TRadioButton
    end
    object R3: TRadioButton
      Checked = True
    end
  end
  object DTP: TDateTimePickerEx
  end
  object CAL: TMonthCalendar
  end
end
)";

class FormPostingReset : public FormScriptFunctions {
protected:
    // The mapping binds the date picker alone. That binding is what gives the picker its popup
    // menu in the menu test; the other controls are reset without one.
    std::string FormTemplate() const override {
        return StoredForm(kResetDefinition, "<DTP kind=\"sql\" source=\"OBJECT.D\"/>");
    }
    template <typename T>
    T* Control(const char* name) const {
        // A missing control is recorded as a failure, but the null pointer is still returned,
        // because the fatal ASSERT macros cannot be used in a function that returns a value.
        // Callers dereference the result at once, so the name must exist in the definition with
        // the class asked for.
        T* control = form->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
};

}  // namespace

TEST_F(FormPostingReset, ResetFieldsEmptiesEachWritableControlByItsClass) {
    // The definition gives the two date controls no value, so they get one here. 45000.5 counts
    // days from 30 December 1899, and the half day is noon.
    Control<TDateTimePickerEx>("DTP")->SetDateTime(45000.5);
    Control<QCalendarWidget>("CAL")->setSelectedDate(QDate(2024, 5, 6));
    form->ResetFields();

    EXPECT_EQ(Text("EDW"), "");
    EXPECT_EQ(Text("EDRO"), "jen čtení");
    EXPECT_EQ(Text("EDOFF"), "vypnuto");
    // The tag tells a control changed by the reset (1, as for CHK below) from one that was passed
    // over (0).
    EXPECT_EQ(ControlTag(Control<QLineEdit>("EDRO")), 0) << "an untouched control is not marked";
    EXPECT_EQ(Control<QPlainTextEdit>("MEMO")->toPlainText().toStdString(), "");
    EXPECT_EQ(Control<QComboBox>("CBLIST")->currentIndex(), 0) << "a list-only combo box takes its first item";
    EXPECT_EQ(Control<QComboBox>("CBEDIT")->currentText().toStdString(), "");
    EXPECT_EQ(Control<QListWidget>("LB")->currentRow(), 0);
    EXPECT_FALSE(Control<QCheckBox>("CHK")->isChecked());
    EXPECT_EQ(ControlTag(Control<QCheckBox>("CHK")), 1);
    EXPECT_EQ(Control<TVclRadioGroup>("RG")->ItemIndex(), 0);
    EXPECT_TRUE(Control<QRadioButton>("R1")->isChecked()) << "the first radio button of the group ends checked";
    EXPECT_FALSE(Control<QRadioButton>("R2")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>("R3")->isChecked());
    EXPECT_EQ(Control<TDateTimePickerEx>("DTP")->DateTime(), 0);
    EXPECT_EQ(ControlTag(Control<TDateTimePickerEx>("DTP")), 1);
    // Empty for the calendar is day zero of the same day count, 30 December 1899. It matches the 0
    // expected from the date picker above.
    EXPECT_EQ(Control<QCalendarWidget>("CAL")->selectedDate(), QDate(1899, 12, 30));
}

TEST_F(FormPostingReset, TheDatePickersMenuEmptiesThePickerItWasOpenedFor) {
    auto* picker = Control<TDateTimePickerEx>("DTP");
    picker->SetDateTime(45000.5);
    ASSERT_EQ(picker->contextMenuPolicy(), Qt::CustomContextMenu) << "the bound picker has the menu";
    // Emitting the signal stands in for a right click. The next check runs while the menu is open,
    // so the handler must show the menu without waiting for it to close; a blocking menu would
    // hold the test here.
    emit picker->customContextMenuRequested(QPoint(2, 2));
    QMenu* menu = form->pumDateTimeEdit;
    ASSERT_TRUE(menu->isVisible());
    // The menu is closed before its action is triggered, so the form has to remember the picker
    // beyond the life of the open menu.
    menu->hide();
    auto* empty = menu->findChild<QAction*>("miEmptyValue");
    ASSERT_NE(empty, nullptr);
    empty->trigger();
    EXPECT_EQ(picker->DateTime(), 0);
    EXPECT_EQ(ControlTag(picker), 1);

    // A disabled picker keeps its value.
    picker->SetDateTime(45000.5);
    // The picker is disabled after the menu was opened for it, and the same action is triggered
    // without opening the menu again. The state that counts is therefore the one at the moment of
    // the action. The value can be compared exactly, since 45000.5 has an exact binary form.
    picker->setEnabled(false);
    empty->trigger();
    EXPECT_EQ(picker->DateTime(), 45000.5);
}

namespace {

// The grid is declared with 2 columns and 1 row, smaller than the 3 columns and 2 rows bound to
// it, so its growth can be seen. The list view has five columns, one for each column name of its
// binding.
const char* const kRowsDefinition = R"(object frmRows: TForm
  Caption = 'Rows'
  object LV: TListView
    Columns = <
      item
        Caption = 'A'
      end
      item
        Caption = 'B'
      end
      item
        Caption = 'C'
      end
      item
        Caption = 'D'
      end
      item
        Caption = 'E'
      end>
    ViewStyle = vsReport
  end
  object GR: TAdvStringGrid
    ColCount = 2
    RowCount = 1
  end
  object IMG32: TImage
    Width = 32
    Height = 32
  end
end
)";

// Loads a form whose rows come from a statement stored in its own XML and whose icons come from a
// database session owned by the fixture. The session is built on the connection record, so rec has
// to stay declared before it: members are constructed in that order and destroyed in reverse.
class FormBoundRowsIcons : public FormScriptFunctions {
protected:
    FormBoundRowsIcons() : session(&rec) {}
    std::string FormTemplate() const override {
        // The first row fills every bound column, with its note as the Base64 of windows-1250
        // bytes. The second has just a name and icon 9, which is never added to the session, so it
        // covers missing values and an unknown icon together.
        const std::string rows =
            "<SELECT_SQL name=\"ROWS\"><R><NAME>Hnědák</NAME><NOTE>" + EncodeBase64(Utf8ToCp1250("poznámka")) +
            "</NOTE><STATE_FLAG type=\"integer\">1</STATE_FLAG><ITEM_CHECKED type=\"integer\">1</ITEM_CHECKED>"
            "<ICON_ID type=\"integer\">1</ICON_ID></R><R><NAME>Vraník</NAME><ICON_ID type=\"integer\">9</ICON_ID></R>"
            "</SELECT_SQL>";
        // Both controls read the same statement with their own column lists. The icon is the fifth
        // column of the list view but the second of the grid, so its place in the list must not
        // matter for where the picture appears.
        return StoredForm(kRowsDefinition,
                          "<LV kind=\"sql\" source=\"ROWS.NAME,NOTE,STATE_FLAG,ITEM_CHECKED,ICON_ID\"/>"
                          "<GR kind=\"sql\" source=\"ROWS.NAME,ICON_ID,NOTE\"/>",
                          rows);
    }
    // The tests look at rows and icons without filling anything themselves, so the icons and the
    // database must be in place before the form loads. Icon 1 gets its large picture here and icon
    // 2 just a small one, which the test of AssignIconByKey relies on.
    void BeforeLoad() override {
        AddIcon(1, true);
        AddIcon(2, false);
        form->OpenDatabase = &session;
    }
    void AddIcon(int64_t id, bool large) {
        session.Icons.AddParsed(test::IconRecord(MakeRplConnKey(0, id, rec.Socket.get()), large));
    }
    void TearDown() override {
        // The session belongs to the fixture and not to the form, so the form's pointer to it is
        // taken back before the base class tears down. The check covers a set-up that ended before
        // a form was made.
        if (form) form->OpenDatabase = nullptr;
        FormScriptFunctions::TearDown();
    }
    TConnectionRec rec;
    TKartexOpenDatabase session;
};

}  // namespace

TEST_F(FormBoundRowsIcons, AListViewShowsTheRowsInColumnOrderWithTheDatabasesIcons) {
    auto* view = form->findChild<QTreeWidget*>("LV");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(UfdListImagesOf(view), TUfdListImages::Icons);
    ASSERT_EQ(view->topLevelItemCount(), 2);
    const QTreeWidgetItem& first = *view->topLevelItem(0);
    // The note arrives decoded. The state, check and icon columns show their numbers as text as
    // well as setting the look of the item, which the checks after the loop cover.
    const std::vector<std::string> texts = {"Hnědák", "poznámka", "1", "1", "1"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(first.text(c).toStdString(), texts[static_cast<size_t>(c)]) << c;
    EXPECT_TRUE(ListItemCut(first));
    EXPECT_EQ(first.checkState(0), Qt::Checked);
    EXPECT_EQ(ListItemImageIndex(first), session.IconImageIndex({0, 1}));
    // Needed beside the comparison above, which would also hold if both sides were -1 for an icon
    // not found.
    EXPECT_GE(ListItemImageIndex(first), 0);
    EXPECT_FALSE(first.icon(0).isNull());

    const QTreeWidgetItem& unknown = *view->topLevelItem(1);
    EXPECT_EQ(ListItemImageIndex(unknown), -1) << "an icon the database does not know";
    EXPECT_TRUE(unknown.icon(0).isNull());
    EXPECT_FALSE(ListItemCut(unknown));
    // The second row carries just two of the five values, yet the item still gets all its columns.
    EXPECT_EQ(unknown.columnCount(), 5) << "one sub-item per column of the view";
}

TEST_F(FormBoundRowsIcons, AGridGrowsToTheListAndShowsTheIconInItsFirstCell) {
    auto* grid = form->findChild<QTableWidget*>("GR");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(UfdListImagesOf(grid), TUfdListImages::Icons);
    ASSERT_EQ(grid->rowCount(), 2);
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->item(0, 0)->text().toStdString(), "Hnědák");
    EXPECT_EQ(grid->item(0, 1)->text().toStdString(), "1");
    EXPECT_EQ(grid->item(0, 2)->text().toStdString(), "poznámka");
    EXPECT_FALSE(grid->item(0, 0)->data(Qt::DecorationRole).value<QIcon>().isNull());
    // The decoration must be absent altogether, which is stricter than the empty icon an isNull
    // check would accept.
    EXPECT_FALSE(grid->item(1, 0)->data(Qt::DecorationRole).isValid()) << "an unknown icon shows nothing";

    // A row filled again loses what it showed; a list longer than the grid stops at its last column.
    const XmlDocument doc = XmlDocument::LoadMemory("<R><A>x</A><B>y</B><C>z</C><D>w</D></R>");
    // Row 0 still shows icon 1 from the load, and the new column list names no icon, so the old
    // decoration has to go. Four names meet three columns: A, B and C land in columns 0 to 2 and D
    // is dropped, because this call does not widen the grid.
    FillGridRowFromRow(*grid, 0, true, {"A", "B", "C", "D"}, doc.root(), nullptr);
    EXPECT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->item(0, 2)->text().toStdString(), "z");
    EXPECT_FALSE(grid->item(0, 0)->data(Qt::DecorationRole).isValid());
}

TEST_F(FormBoundRowsIcons, AssignIconByKeyShowsALargeIconAtOnceAndWaitsForOneNotYetLoaded) {
    auto* image = form->findChild<TVclImage*>("IMG32");
    ASSERT_NE(image, nullptr);
    form->AssignIconByKey(image, {0, 1});
    EXPECT_FALSE(image->Picture().isNull()) << "the large picture is in the library";

    // The image still shows icon 1 at this point. Asking for icon 2, known with its small picture
    // alone, must clear it and not leave the wrong icon standing.
    form->AssignIconByKey(image, {0, 2});
    EXPECT_TRUE(image->Picture().isNull()) << "empty until the large picture comes";
    AddIcon(2, true);
    // No key is passed here, so the form has to have kept the request for icon 2 with the image.
    // Once the large picture is in the session, the refresh fulfils it.
    RefreshUserFormIcons(*form);
    EXPECT_FALSE(image->Picture().isNull());
    EXPECT_EQ(image->Picture().width(), 32);
}

// The generation decides which column name stands for icons: ICON_ID counts in generation 4 but
// not in 3, where ICONS_ID does. A first column is ignored, so ICON_ID before NAME chooses
// nothing. With THEMES_ID and ICON_ID both present, the icons are chosen.
TEST(FormBoundRowsImages, TheColumnListChoosesTheImageListsFromItsSecondColumnOn) {
    using L = TUfdListImages;
    const struct {
        StringList columns;
        int generation;
        L images;
    } cases[] = {
        {{"NAME", "ICON_ID"}, 4, L::Icons},          {{"NAME", "ICON_ID"}, 3, L::None},
        {{"NAME", "ICONS_ID"}, 3, L::Icons},         {{"ICON_ID", "NAME"}, 4, L::None},
        {{"NAME", "THEMES_ID"}, 4, L::Themes},       {{"NAME", "SPECIAL_KIND"}, 3, L::PropertyKinds},
        {{"NAME", "THEMES_ID", "ICON_ID"}, 4, L::Icons}, {{}, 4, L::None},
    };
    // The message tests for an empty list first, since back() on one is undefined and the last
    // case has no columns.
    for (const auto& c : cases)
        EXPECT_EQ(ListImagesOfColumns(c.columns, c.generation), c.images)
            << (c.columns.empty() ? "" : c.columns.back()) << " " << c.generation;

    // Without a choice of its own the control keeps the lists it had.
    QTreeWidget view;
    // By the table above NAME alone chooses no lists, yet the second call must leave the themes of
    // the first in place.
    AssignListImages(&view, {"NAME", "THEMES_ID"}, 4);
    AssignListImages(&view, {"NAME"}, 4);
    EXPECT_EQ(UfdListImagesOf(&view), L::Themes);
}

}  // namespace ufd_script_functions_test
}  // namespace kx
