// The filter designer offscreen: links open the value dialog and the
// operator menu, operators turn inputs into ranges and lists, list values
// come and go, new conditions land after the selected row, keys move the
// selection, and saving cleans the conditions and the name; a filter file
// holds exactly what the host is given to store.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "client/ui/filters/filter_condition_edit.h"
#include "client/ui/filters/filter_designer.h"
#include "client/ui/records_mime_data.h"
#include "filters_lang.h"

namespace kx {
namespace {

using test::Connective;
using test::NameCondition;

// Each test gets a fresh designer whose value dialog is scripted: a test puts the replies into
// answers, and asked records the text each dialog was opened with.
class FilterDesigner : public ::testing::Test {
protected:
    void SetUp() override {
        test::LoadCzechTexts();
        designer = std::make_unique<TfrmFilterDesigner>(nullptr);
        // Replies are used up front to back, and with none left the false return acts as a
        // cancelled dialog. The answer is given as kind 0 and with all off, so it is meant for the
        // clicked input alone.
        designer->ValueDialog = [this](std::string& value, uint8_t& storedAs, bool& all) {
            asked.push_back(value);
            if (answers.empty()) return false;
            value = answers.front();
            answers.erase(answers.begin());
            storedAs = 0;
            all = false;
            return true;
        };
    }
    // Clears the template's cache before reading, so that the condition shows the last edit. Fetch
    // it anew after a change instead of keeping the reference, because every call clears the cache
    // again.
    TConditionItem& Item(int i) {
        designer->Template.ClearCache();
        return designer->Template.GetCondition(i);
    }
    // Collects the texts of the input fields only, so positions here are not field indexes: with
    // the operator at field 0, the first text is field 1 of a link.
    std::vector<std::string> Inputs(int i) {
        std::vector<std::string> values;
        for (const auto& f : Item(i).Fields)
            if (f.Kind == cfkInput) values.push_back(f.Text);
        return values;
    }
    std::string Html() {
        designer->Template.ClearCache();
        return designer->ViewHtml();
    }

    std::unique_ptr<TfrmFilterDesigner> designer;
    std::vector<std::string> asked, answers;
};

TEST_F(FilterDesigner, AnInputLinkOpensTheValueDialogAndStoresItsAnswer) {
    // With three conditions, the link 2,1 must reach the third one and the input behind its
    // operator, so the dialog is asked with "c" and not with "a" or "b".
    for (const char* v : {"a", "b", "c"}) designer->Template.AddCondition(NameCondition("EQUAL", {v}));
    answers = {"nový"};
    designer->LinkClicked("FILTER:2,1");
    ASSERT_EQ(asked, (std::vector<std::string>{"c"}));
    EXPECT_EQ(Inputs(2), (std::vector<std::string>{"nový"}));
    EXPECT_TRUE(designer->Modified());
    // A link with indexes that are no numbers does nothing.
    designer->LinkClicked("FILTER:x,1");
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(FilterDesigner, BetweenAddsASecondInputAndLeavingItRemovesIt) {
    designer->Template.AddCondition(NameCondition("EQUAL", {"5"}));
    // The arguments are condition 0 and field 0, its operator. The added upper bound starts as a
    // copy of the lower one, so "5" becomes "5" and "5".
    designer->ChooseOperator(0, 0, "BETWEEN");
    EXPECT_EQ(Inputs(0), (std::vector<std::string>{"5", "5"}));
    // The joining word must stand between the two input links, and the second link must point to
    // field 2, behind the operator and the first input.
    EXPECT_NE(Html().find("</a> " + LangConst("STR_BETWEENTO") + " <a class=\"input\" href=\"FILTER:0,2\">"),
              std::string::npos)
        << Html();
    designer->ChooseOperator(0, 0, "EQUAL");
    EXPECT_EQ(Inputs(0), (std::vector<std::string>{"5"}));
    EXPECT_EQ(Html().find(LangConst("STR_BETWEENTO")), std::string::npos);
}

TEST_F(FilterDesigner, ListValuesAreAddedByANewTextAndRemovedByAnEmptyOne) {
    designer->Template.AddCondition(NameCondition("IN", {"a", "b"}));
    // In a list, a text entered at an occupied input is appended and does not replace it: entering
    // "c" at field 1 keeps "a".
    designer->EnterInputValue(0, 1, "c", 0, false);
    EXPECT_EQ(Inputs(0), (std::vector<std::string>{"a", "b", "c"}));
    // Field 2 is "b" here. Once it is gone "c" moves up to field 2, so the same call removes "c"
    // next.
    designer->EnterInputValue(0, 2, "", 0, false);
    EXPECT_EQ(Inputs(0), (std::vector<std::string>{"a", "c"}));
    designer->EnterInputValue(0, 2, "", 0, false);
    EXPECT_EQ(Inputs(0), (std::vector<std::string>{"a"}));
    // The last input is emptied but not removed, so a list keeps at least one field that a link
    // can open.
    designer->EnterInputValue(0, 1, "", 0, false);
    EXPECT_EQ(Inputs(0), (std::vector<std::string>{""}));
    // Leaving the list keeps the operator and its first input only.
    designer->EnterInputValue(0, 1, "x", 0, false);
    // The "x" before this filled the empty input, while "y" finds it occupied and is appended.
    // EQUAL therefore keeps "x".
    designer->EnterInputValue(0, 1, "y", 0, false);
    designer->ChooseOperator(0, 0, "EQUAL");
    EXPECT_EQ(Inputs(0), (std::vector<std::string>{"x"}));
}

TEST_F(FilterDesigner, ChangingAValueForAllChangesEveryInputThatHeldIt) {
    designer->Template.AddCondition(NameCondition("EQUAL", {"$ZAMESTNANEC_ID"}));
    designer->Template.AddCondition(NameCondition("EQUAL", {"$ZAMESTNANEC_ID"}));
    designer->Template.AddCondition(NameCondition("EQUAL", {"jiné"}));
    // The last argument extends the change to other conditions. The match is on the old text:
    // condition 1 held the same one and follows, condition 2 held "jiné" and stays.
    designer->EnterInputValue(0, 1, "$VEDOUCI_ID", 8, true);
    EXPECT_EQ(Inputs(1), (std::vector<std::string>{"$VEDOUCI_ID"}));
    EXPECT_EQ(Inputs(2), (std::vector<std::string>{"jiné"}));
}

TEST_F(FilterDesigner, NewConditionsFollowTheSelectedRow) {
    designer->AddCondition("FI_OBJECT_NAME");
    ASSERT_EQ(designer->Template.GetConditionCount(), 1);
    // Row 0 is the place before the first condition and row n belongs to condition n - 1, so the
    // selection has moved to the condition just added.
    EXPECT_EQ(designer->GetSelectedRow(), 1);
    EXPECT_EQ(Item(0).Fields.size(), 2u);
    EXPECT_EQ(Item(0).Fields[0].Kind, cfkOperator);
    EXPECT_EQ(Item(0).Fields[1].Kind, cfkInput);
    // From row 0 the connective lands at index 0 and pushes the name condition to index 1. The
    // selection moves to row 1, the connective's own row.
    designer->SelectRow(0);
    designer->AddCondition("FLO_OR");
    EXPECT_EQ(Item(0).Kind, cikOr);
    EXPECT_EQ(designer->GetSelectedRow(), 1);
    // Conditions over times start as equals.
    designer->AddCondition("FI_OBJECT_LOCATED");
    // Added behind row 1, the new condition takes index 1, between the connective and the name
    // condition.
    EXPECT_EQ(Item(1).Tag, "OBJECT_LOCATED");
    EXPECT_EQ(Item(1).Fields[0].Key, "EQUAL");
}

TEST_F(FilterDesigner, KeysMoveTheSelectionWithinTheRows) {
    for (int i = 0; i < 4; ++i) designer->Template.AddCondition(NameCondition("EQUAL", {"v"}));
    struct Case {
        int from;
        int key;
        int to;
    };
    // Four conditions make rows 0 to 4. Down at row 4 stays there, and a page step that would
    // leave the range stops at its end: 3 goes up to 0, and 0 goes down to 4.
    const Case cases[] = {{4, Qt::Key_Down, 4}, {3, Qt::Key_PageUp, 0}, {2, Qt::Key_Home, 0}, {1, Qt::Key_End, 4},
                          {2, Qt::Key_Up, 1},   {0, Qt::Key_PageDown, 4}};
    for (const Case& c : cases) {
        designer->SelectRow(c.from);
        designer->ViewKey(c.key);
        EXPECT_EQ(designer->GetSelectedRow(), c.to) << c.from << " key " << c.key;
    }
}

TEST_F(FilterDesigner, SavingDropsDanglingConnectivesAndCleansTheName) {
    // The six items are union, a, union, union, b, and. The leading and the trailing connective go
    // and the doubled one shrinks to one, which leaves a, union, b.
    designer->Template.AddCondition(Connective(cikUnion));
    designer->Template.AddCondition(NameCondition("EQUAL", {"a"}));
    designer->Template.AddCondition(Connective(cikUnion));
    designer->Template.AddCondition(Connective(cikUnion));
    designer->Template.AddCondition(NameCondition("EQUAL", {"b"}));
    designer->Template.AddCondition(Connective(cikAnd));
    designer->edName->setText("a.b/c");
    // The returned stream is not needed: saving also writes the cleaned name and conditions back
    // into the designer, and the checks below read them there.
    designer->SaveTemplateToStream();
    EXPECT_EQ(designer->edName->text().toStdString(), "abc");
    EXPECT_EQ(designer->Template.GetHeader().Name, "abc");
    ASSERT_EQ(designer->Template.GetConditionCount(), 3);
    EXPECT_EQ(Item(0).Tag, "OBJECT_NAME");
    EXPECT_EQ(Item(1).Kind, cikUnion);
    EXPECT_EQ(Item(2).Tag, "OBJECT_NAME");
}

TEST_F(FilterDesigner, TheFilterFileHoldsWhatTheHostStores) {
    QTemporaryDir dir;
    std::string posted;
    // Stands in for the host. Its true return reports the filter as stored, which clears the
    // modified mark, and the location it sees is the name typed in the designer.
    designer->OnPost = [&](TfrmFilterDesigner& d, TTemplateStorage& storage, const std::string& stream) {
        posted = stream;
        EXPECT_EQ(storage.Location, "Prehled");
        return true;
    };
    designer->AddCondition("FI_OBJECT_NAME");
    // The ampersand and the angle brackets have to be escaped in the file for xmllint to accept
    // it, and must come back unchanged when it is loaded.
    designer->EnterInputValue(0, 1, "Nováková & <spol>", 0, false);
    designer->edName->setText("Prehled");
    // Sets the mark explicitly, so that finding it cleared below can be put down to the post.
    designer->SetModified(true);
    designer->acPost->trigger();
    ASSERT_FALSE(posted.empty());
    EXPECT_FALSE(designer->Modified());
    const std::string file = dir.filePath("prehled.flt").toStdString();
    ASSERT_TRUE(designer->SaveToFile(file));
    // Binary mode keeps line ends untranslated, as the comparison with the posted stream is byte
    // for byte.
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), posted);
    // Needs xmllint on the path. Exit status 0 means the file parsed as well-formed XML.
    EXPECT_EQ(std::system(("xmllint --noout '" + file + "'").c_str()), 0);
    // Loading it back gives the same condition and marks the filter modified.
    TfrmFilterDesigner other(nullptr);
    ASSERT_TRUE(other.LoadFromFile(file));
    EXPECT_TRUE(other.Modified());
    // The location comes from the file's base name, lower case "prehled", and not from the
    // filter's name "Prehled".
    EXPECT_EQ(other.CurrentStorage.Location, "prehled");
    other.Template.ClearCache();
    EXPECT_EQ(other.Template.GetCondition(0).Fields[1].Text, "Nováková & <spol>");
}

TEST_F(FilterDesigner, AnEmptyNameIsNotPosted) {
    std::vector<std::string> errors;
    // Collects the message texts, so the test can count them and see which one was shown.
    designer->ShowError = [&](const std::string& text, const std::string&) { errors.push_back(text); };
    int posts = 0;
    designer->OnPost = [&](TfrmFilterDesigner&, TTemplateStorage&, const std::string&) { return ++posts > 0; };
    designer->AddCondition("FI_OBJECT_NAME");
    designer->acPost->trigger();
    // The name is checked before the host is called. The designer reports the error once and turns
    // to the header page.
    EXPECT_EQ(posts, 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], LangConst("WARN_EMPTY_NAME"));
    EXPECT_EQ(designer->CurrentPage(), TfrmFilterDesigner::pgHeader);
}

TEST_F(FilterDesigner, TheOperatorMenuOffersTheGroupsOfTheConditionKind) {
    const auto codes = [](const char* tag) { return OperatorsOfTag(tag); };
    EXPECT_EQ(codes("OBJECT_NOTE").size(), 8u);
    EXPECT_EQ(codes("OBJECT_LOCATED").size(), 12u);
    // Compares the codes with their order, not just their number. Equality and comparison
    // operators are not offered for this tag.
    EXPECT_EQ(codes("OBJECT_PROPERTY_2"),
              (std::vector<std::string>{"BETWEEN", "NOT_BETWEEN", "IN", "NOT_IN", "LIKE", "NOT_LIKE", "EMPTY", "NOT_EMPTY"}));
    EXPECT_EQ(codes("OBJECT_NAME").size(), 18u);
}

TEST_F(FilterDesigner, ADroppedRowBecomesAnInputsTextOrAKeyFieldsRecord) {
    designer->Template.AddCondition(NameCondition("EQUAL", {"a"}));
    designer->Template.AddCondition(NameCondition("IN", {"x"}));
    // Built by hand, as NameCondition makes only name conditions. It has no operator, so its key
    // field is field 0 and the link below is 2,0.
    TConditionItem icon;
    icon.Kind = cikCondition;
    icon.Tag = "OBJECT_IS_OF_CLASS";
    icon.Fields.push_back(test::Field(cfkKey, "CLASS"));
    designer->Template.AddCondition(icon);
    TRecordsMimeData object(107);
    TObjectData novak;
    novak.ClassName = "Osoba";
    novak.Name = "Novák";
    object.Objects.push_back(novak);
    designer->DropOnLink("FILTER:0,1", object);
    // The input's text becomes the class name, a space and the object's name.
    EXPECT_EQ(Inputs(0), (std::vector<std::string>{"Osoba Novák"}));
    EXPECT_TRUE(designer->Modified());
    // Behind IN an object is one more value of the list.
    designer->DropOnLink("FILTER:1,1", object);
    EXPECT_EQ(Inputs(1), (std::vector<std::string>{"x", "Osoba Novák"}));
    // A key field asks the host with the dropped records.
    TRecordsMimeData klass(105);
    TClassData person;
    person.Key = {1, 2};
    person.Name = "Osoba";
    klass.Classes.push_back(person);
    // Comparing addresses shows that the callback gets the dropped records themselves and not a
    // copy.
    const TRecordsMimeData* seen = nullptr;
    // The callback fills the field through its reference, and its true return lets the designer
    // keep the text and key.
    designer->OnChoose = [&](int, int, TConditionItemField& f, QPoint, const TRecordsMimeData* dropped) {
        seen = dropped;
        f.Text = dropped->Classes[0].Name;
        f.Key = "$SOL_ID,2";
        return true;
    };
    designer->DropOnLink("FILTER:2,0", klass);
    EXPECT_EQ(seen, &klass);
    EXPECT_EQ(Item(2).Fields[0].Key, "$SOL_ID,2");
    // Two rows, a drag from elsewhere or a link that is no field change nothing.
    TRecordsMimeData two(107);
    two.Objects = {novak, novak};
    EXPECT_FALSE(TfrmFilterDesigner::AcceptsLinkDrop(&two));
    EXPECT_FALSE(TfrmFilterDesigner::AcceptsLinkDrop(nullptr));
    // Holds the same single object that was accepted under 107, so the refusal depends on the
    // number alone.
    TRecordsMimeData foreign(42);
    foreign.Objects.push_back(novak);
    EXPECT_FALSE(TfrmFilterDesigner::AcceptsLinkDrop(&foreign));
    // Condition 0 has no field 9, and "x" is no number. Both drops leave the earlier text in
    // place.
    designer->DropOnLink("FILTER:0,9", object);
    designer->DropOnLink("FILTER:x,1", object);
    EXPECT_EQ(Inputs(0), (std::vector<std::string>{"Osoba Novák"}));
}


// In the filters window between the shortcut column and the crossroad of a
// main window on a 1280 pixels wide screen the designer is about 600 pixels
// wide: every page button and action stands on its bar, none behind the
// bar's "»" (before, saving and saving as a new filter hid there).
TEST_F(FilterDesigner, EveryButtonOfItsBarsShowsAtTheWidthOfTheWindowsPlace) {
    designer->resize(600, 400);
    designer->show();
    // Lets the pending show and layout events run, since the bars' geometry is read right after.
    QCoreApplication::processEvents();
    int found = 0;
    for (const QToolBar* bar : designer->findChildren<QToolBar*>()) {
        if (bar == designer->tlbCondition || !bar->isVisible()) continue;
        for (QAction* action : bar->actions()) {
            const QWidget* button = bar->widgetForAction(action);
            if (!action->isVisible() || action->isSeparator() || !button) continue;
            SCOPED_TRACE(action->text().toStdString());
            ++found;
            EXPECT_TRUE(button->isVisible());
            // A button's geometry is in the coordinates of its parent bar, so it can be compared
            // with the bar's own rectangle directly.
            EXPECT_TRUE(bar->rect().contains(button->geometry())) << button->x() << "+" << button->width() << " in "
                                                                   << bar->width();
        }
    }
    // The page buttons shown and the six actions.
    EXPECT_GE(found, 4 + 6);
    // The loop above starts from the bars and would not notice an action that stands on none of
    // them, so these two are looked up from the action's side.
    for (QAction* action : {designer->acPost, designer->acPostAsNew}) {
        bool onABar = false;
        for (const QToolBar* bar : designer->findChildren<QToolBar*>())
            if (bar->actions().contains(action)) onABar = bar->widgetForAction(action)->isVisible();
        EXPECT_TRUE(onABar) << action->text().toStdString();
    }
}

}  // namespace
}  // namespace kx
