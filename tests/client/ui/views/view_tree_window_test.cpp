// The tree view window offscreen, without a server: what it reads from its
// template (add commands, display options), the new-object command of an
// add, the row an object form's save inserts, the removal of rows, and the
// lookup field's search and filter over a loaded answer, its report and
// its export files.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>

#include <filesystem>
#include <fstream>

#include "client/core/connections/connection_rec.h"
#include "client/ui/views/view_tree_window.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/test_paths.h"
#include "support/xmllint_xpath.h"

namespace kx {
namespace {

// Feeds the window template and answer texts built by hand, then reads the outcome from its tree,
// labels and status line. ObjectRow and Answer make the rows, Template and Option the settings,
// and Load passes both to the window in the order a server's answers would come. The fixture
// catches messages in boxes and commands in commands, so nothing opens and a test can check what
// would have been asked. The first two tests need no window: they check how option names and add
// items are read, which the window tests then rely on.
std::string ObjectRow(int id, const std::string& name, const std::string& sub = {}) {
    return "<R><SOL_ID>101</SOL_ID><OBJECT_ID>" + std::to_string(id) + "</OBJECT_ID><NAME>" + name +
           "</NAME><CSOL_ID>101</CSOL_ID><CLASS_ID>5</CLASS_ID>" + sub + "</R>";
}

// Three top-level objects, the second with two children.
std::string Answer() {
    // Five rows in all. The top level, Beta abc, Alfa, Cyril, is sorted in neither direction, so a
    // sort that ran and one that did not give different results.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERYRESULT><OBJECTS cqrds=\"1\">" + ObjectRow(1, "Beta abc") +
           ObjectRow(2, "Alfa", "<OBJECTS cqrds=\"1\">" + ObjectRow(21, "Gama") + ObjectRow(22, "Delta") + "</OBJECTS>") +
           ObjectRow(3, "Cyril") + "</OBJECTS></QUERYRESULT>";
}

// The description holds a line break, written as a character reference because a plain one in an
// attribute would be read as a space. The SQL is only there to complete the template; no server
// runs it.
std::string Template(const std::string& params) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERY name=\"Pohled\" description=\"Řádky&#10;dva\">" + params +
           "<SQL name=\"OBJECTS\"><![CDATA[select 1 from RDB$DATABASE]]></SQL></QUERY>";
}

// The texts go into the attributes unescaped, so a quote, an ampersand or a less-than sign in them
// would break the template.
std::string Option(const std::string& name, const std::string& value, const std::string& kind = "string") {
    return "<PARAMETER special=\"OPTION\" name=\"" + name + "\" kind=\"" + kind + "\" value=\"" + value + "\"/>";
}

class TreeViewWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        InitClientFolders();
        window = std::make_unique<TfrmView_Tree>();
        window->Inform = [this](const std::string& text, const std::string&) { boxes.push_back(text); };
        // Returning 0 without doing anything keeps a new-object command from opening a form; the
        // tests play the form's part by calling ApplyObjectChange.
        window->OnExecuteCommand = [this](QObject*, const std::string& command, const std::string& params) {
            commands.push_back(command + " " + params);
            return 0;
        };
        window->show();
    }
    void TearDown() override {
        // Tests may have set this to the fixture's rec; it is cleared so that the window closes
        // without a connection.
        window->Connection = nullptr;
        window.reset();
    }
    // The rows' texts in tree order, children indented.
    std::string Rows() const {
        // The indent tells only top-level rows from the rest: a grandchild would get the same two
        // spaces as a child.
        std::string text;
        for (PVirtualNode n = window->vstList->GetFirst(); n; n = window->vstList->GetNext(n))
            text += std::string(n->Parent == window->vstList->RootNode() ? "" : "  ") + window->vstList->Text(n, 0) + ";";
        return text;
    }
    // Searches the whole tree, children and filtered-out rows included, and gives the first match
    // in tree order or null. The filter test depends on finding hidden rows.
    PVirtualNode RowNamed(const std::string& name) const {
        for (PVirtualNode n = window->vstList->GetFirst(); n; n = window->vstList->GetNext(n))
            if (window->vstList->Text(n, 0) == name) return n;
        return nullptr;
    }
    // The template goes first, because its sort option decides how the answer's rows are arranged.
    // The timer is stopped so that it does not fire in the middle of a test, and the nodes are
    // cleared so that a second Load in one test again ends with five rows and not ten.
    void Load(const std::string& params) {
        window->LoadTemplateFromStream(Template(params));
        window->TimerWait.stop();
        window->Nodes.Clear();
        window->ApplyResult(Answer());
    }
    // A stand-in connection for what needs one and sends nothing.
    void Connect() { window->Connection = &rec; }

    test::TestFolderRoots roots;
    // Declared before window and therefore destroyed after it, so a pointer to it in the window
    // stays valid for the window's life.
    TConnectionRec rec;
    std::unique_ptr<TfrmView_Tree> window;
    std::vector<std::string> boxes, commands;
};

TEST(TreeViewOptions, OnlyTheKnownOptionsTakeEffect) {
    struct Case {
        std::string name, value;
        TViewOption option;
        bool flag;
        int column;
        bool descending;
        std::string path;
    };
    // AutoSort counts columns from one and takes the direction from the sign: -2 is column 1
    // descending, 3 is column 2 ascending, 0 is no sorting, given as -1. A property option has
    // five characters of any kind before its name: abcdeCaption sets Caption, while plain Caption
    // is not an option. Names match in any case, and the path comes back in its fixed spelling, as
    // lookupasfilter shows.
    const std::vector<Case> cases{
        {"ShowLines", "0", TViewOption::ShowLines, false, -1, false, ""},
        {"showlines", "1", TViewOption::ShowLines, true, -1, false, ""},
        {"ShowButtons", "x", TViewOption::ShowButtons, true, -1, false, ""},
        {"AutoSort", "-2", TViewOption::AutoSort, false, 1, true, ""},
        {"AutoSort", "3", TViewOption::AutoSort, false, 2, false, ""},
        {"AutoSort", "0", TViewOption::AutoSort, false, -1, false, ""},
        {"ShowDetail", "1", TViewOption::ShowDetail, true, -1, false, ""},
        {"ShowDetail", "0", TViewOption::ShowDetail, false, -1, false, ""},
        {"xxxxxDetailVisible", "0", TViewOption::Property, false, -1, false, "DetailVisible"},
        {"abcdeCaption", "Jiný", TViewOption::Property, false, -1, false, "Caption"},
        {"abcdelookupasfilter", "1", TViewOption::Property, false, -1, false, "LookUpAsFilter"},
        {"xxxxxFont.Name", "Courier", TViewOption::None, false, -1, false, ""},
        {"xxxxxvstList.Visible", "0", TViewOption::None, false, -1, false, ""},
        {"Caption", "x", TViewOption::None, false, -1, false, ""},
    };
    for (const Case& c : cases) {
        TQueryParam param;
        param.Special = "OPTION";
        param.Name = c.name;
        param.Value = c.value;
        const TViewOptionEffect effect = ReadViewOption(param);
        EXPECT_EQ(effect.Option, c.option) << c.name;
        if (c.option == TViewOption::ShowLines || c.option == TViewOption::ShowButtons) EXPECT_EQ(effect.Flag, c.flag);
        if (c.option == TViewOption::AutoSort) {
            EXPECT_EQ(effect.SortColumn, c.column) << c.value;
            EXPECT_EQ(effect.Descending, c.descending) << c.value;
        }
        // The path has a meaning for property options alone; in the other cases the empty text is
        // just a filler.
        if (c.option == TViewOption::Property) EXPECT_EQ(effect.Path, c.path) << c.name;
    }
    TQueryParam odd;
    odd.Name = "ShowDetail";
    odd.Value = "2";
    EXPECT_FALSE(ReadViewOption(odd).Known);
}

TEST(TreeViewOptions, AnAddItemBuildsTheNewObjectCommand) {
    struct Case {
        std::string formatted;
        const TCommonData* focused;
        std::string params;
    };
    // The object's own key, its parent's and its class's all differ, so the number in a command
    // shows which of them it was taken from.
    TCommonData object;
    object.Kind = uvkObject;
    TObjectData data;
    data.Key = {101, 30};
    data.ParentKey = {101, 3};
    data.ClassKey = {101, 8};
    object.Data = data;
    TCommonData cls;
    cls.Kind = uvkClass;
    TClassData classData;
    classData.Key = {102, 7};
    cls.Data = classData;
    // A class-default in the item wins over the focused row's class, so the second case gives
    // 100,12 and the third, without one, 101,8. The object's ukey is its parent's key 101,3 and
    // not its own 101,30. A focused class row supplies its own key as ckey and no ukey; with
    // nothing to go by, ckey is 0,0. A parent-default of 0 is written out as ukey=0,0, the new
    // name loses its outer blanks and level-index 1 becomes asFirst=1.
    const std::vector<Case> cases{
        {"icon:5;action-after:InsertNode;class-default:100,12", nullptr, "\"ckey=100,12\""},
        {"class-default:100,12", &object, "\"ckey=100,12\",\"ukey=101,3\""},
        {"action-after:addnode", &object, "\"ckey=101,8\",\"ukey=101,3\""},
        {"", &cls, "\"ckey=102,7\""},
        {"", nullptr, "\"ckey=0,0\""},
        {"parent-default:0;new-name: Nový ;level-index:1;class-select-title:Typ", nullptr,
         "\"ckey=0,0\",\"selclass=Typ\",\"ukey=0,0\",\"newname=Nový\",\"asFirst=1\""},
        {"parent-select-title:Kam;parent-select-filter:#data;parent-select-place:p", nullptr,
         "\"ckey=0,0\",\"selunder=Kam\",\"selfilter=#data\",\"selplace=p\""},
    };
    for (const Case& c : cases) EXPECT_EQ(ViewNewObjectParams(ReadViewAddItem(c.formatted), c.focused), c.params) << c.formatted;
    const TViewAddItem item = ReadViewAddItem("icon:5;action-after: InsertNode ");
    // A lone icon number gets 0 as the first half of its key.
    EXPECT_EQ(item.Icon, (TRPL_KEY{0, 5}));
    // The action is trimmed and put in lower case, the form in which AfterAddAction later holds
    // it.
    EXPECT_EQ(item.ActionAfter, "insertnode");
}

TEST_F(TreeViewWindow, TheTemplateGivesCaptionsAddCommandsAndOptions) {
    Load("<PARAMETER special=\"ADD_OBJECT\" alias=\"Nová faktura\" description=\"Přidá fakturu\" "
         "formatted=\"icon:5;action-after:InsertNode;class-default:100,12\"/>" +
         Option("AutoSort", "-2", "integer") + Option("xxxxxFont.Name", "Courier") + Option("ShowDetail", "0"));
    EXPECT_EQ(window->lbCurrentName->text().toStdString(), "Pohled");
    // The description's line break is shown as a blank, so the label stays on one line.
    EXPECT_EQ(window->lbCurrentDescr->text().toStdString(), "Řádky dva");
    // Only the first six letters are compared, so the title may go on after the template's name.
    EXPECT_EQ(window->windowTitle().toStdString().substr(0, 6), "Pohled");
    // The add menu stands empty without an open database; the parameter is kept.
    EXPECT_FALSE(window->AddAvailable);
    // Descending by the text; the children too.
    EXPECT_EQ(Rows(), "Cyril;Beta abc;Alfa;  Gama;  Delta;");
    EXPECT_EQ(window->SortColumn, 1);
    // An option that cannot be applied is noted by its full name and does not stop the ones after
    // it: ShowDetail, which follows, still takes effect.
    EXPECT_EQ(window->IgnoredOptions, std::vector<std::string>{"xxxxxFont.Name"});
    EXPECT_FALSE(window->GetDetailVisible());
    // Children count as records: three top-level rows and two below Alfa.
    EXPECT_EQ(window->StatusText(1), "Počet záznamů: 5");
}

TEST_F(TreeViewWindow, APropertyOptionSetsTheWindowsCaptionAndAFontOptionChangesNothing) {
    // Taken before the load, so the later comparison shows that the font option left the window as
    // it was.
    const QFont before = window->font();
    Load(Option("abcdeCaption", "Jiný titulek") + Option("xxxxxFont.Name", "Courier") +
         Option("xxxxxLookUpAsFilter", "1"));
    // The caption option takes the place of the title made from the template's name.
    EXPECT_EQ(window->windowTitle().toStdString(), "Jiný titulek");
    EXPECT_EQ(window->font(), before);
    EXPECT_TRUE(window->GetLookUpAsFilter());
    // With 0 the rows keep the answer's order on both levels.
    Load(Option("AutoSort", "0", "integer"));
    EXPECT_EQ(Rows(), "Beta abc;Alfa;  Gama;  Delta;Cyril;");
}

TEST_F(TreeViewWindow, AnAddedObjectStandsBeforeTheFocusedRowAfterTheSave) {
    Load("<PARAMETER special=\"ADD_OBJECT\" alias=\"Nová\" formatted=\"icon:5;action-after:InsertNode;class-default:100,12\"/>");
    window->vstList->SetFocusedNode(RowNamed("Alfa"));
    // The number is the place of the ADD_OBJECT parameter in the template, counted from 0, and
    // works although the add menu is empty.
    window->AddObject(0);
    ASSERT_EQ(commands.size(), 1u);
    // The 33 characters cover the command, the class key and the first letter of the next
    // parameter, so the parent's key itself is left open here.
    EXPECT_EQ(commands[0].substr(0, 33), "system.newObject \"ckey=100,12\",\"u");
    EXPECT_EQ(window->AfterAddAction, "insertnode");
    // Stands for the save in the object form. The action remembered by AddObject is used up here,
    // so a later change does not insert a row again.
    window->ApplyObjectChange({101, 77});
    EXPECT_TRUE(window->AfterAddAction.empty());
    PVirtualNode focused = window->vstList->FocusedNode();
    ASSERT_NE(focused, nullptr);
    TCommonData* row = window->Row(focused);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Kind, uvkObject);
    EXPECT_EQ(UniViewRowKey(*row), (TRPL_KEY{101, 77}));
    // Together with the next check this places the new row exactly: after Beta abc, which is still
    // first, and directly before Alfa.
    EXPECT_EQ(window->vstList->GetNextSibling(focused), RowNamed("Alfa"));
    EXPECT_EQ(window->vstList->GetFirst(), RowNamed("Beta abc"));
    // Without a connection the row's detail could not be asked for.
    EXPECT_EQ(boxes.size(), 0u);
}

TEST_F(TreeViewWindow, AddNodeAppendsUnderTheFocusedRowAndNoneDoesNothing) {
    Load("<PARAMETER special=\"ADD_OBJECT\" alias=\"a\" formatted=\"action-after:addnode\"/>"
         "<PARAMETER special=\"ADD_OBJECT\" alias=\"b\" formatted=\"action-after:none\"/>");
    window->vstList->SetFocusedNode(RowNamed("Alfa"));
    window->AddObject(0);
    window->ApplyObjectChange({101, 78});
    PVirtualNode added = window->vstList->FocusedNode();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Parent, RowNamed("Alfa"));
    // No sibling follows, so the row came after Gama and Delta and not before them.
    EXPECT_EQ(window->vstList->GetNextSibling(added), nullptr);
    const uint32_t count = window->vstList->TotalCount();
    // The second item's action is none: the object's save is reported as before, yet the tree must
    // not grow.
    window->AddObject(1);
    window->ApplyObjectChange({101, 79});
    EXPECT_EQ(window->vstList->TotalCount(), count);
}

TEST_F(TreeViewWindow, RemovingARowFocusesTheNextAfterItsSubtree) {
    Load("");
    window->vstList->SetFocusedNode(RowNamed("Alfa"));
    // The key is Alfa's but the kind is not, and a row goes only when both agree.
    window->RemoveRow(uvkTemplate, {101, 2});
    EXPECT_NE(RowNamed("Alfa"), nullptr) << "kind 20 never matches";
    // Gama and Delta leave with their parent, so five records become two.
    window->RemoveRow(uvkObject, {101, 2});
    EXPECT_EQ(Rows(), "Beta abc;Cyril;");
    ASSERT_NE(window->vstList->FocusedNode(), nullptr);
    // The next row in tree order would be Gama, which is being removed too; the focus has to skip
    // the whole subtree.
    EXPECT_EQ(window->vstList->Text(window->vstList->FocusedNode(), 0), "Cyril");
    EXPECT_EQ(window->StatusText(1), "Počet záznamů: 2");
}

TEST_F(TreeViewWindow, TheFocusedObjectRowIsOfferedAndAClassRowIsNot) {
    // No template is loaded here. The answer holds two tables side by side, which gives a class
    // row and an object row on the same level.
    window->ApplyResult("<?xml version=\"1.0\"?><QUERYRESULT><CLASSES cqrds=\"1\"><R><SOL_ID>101</SOL_ID><CLASS_ID>5"
                        "</CLASS_ID><NAME>Faktura</NAME></R></CLASSES><OBJECTS cqrds=\"1\">" +
                        ObjectRow(9, "Devět") + "</OBJECTS></QUERYRESULT>");
    window->vstList->SetFocusedNode(RowNamed("Faktura"));
    EXPECT_EQ(window->GetFocusedObjectRow(), nullptr);
    EXPECT_FALSE(window->FocusedObjectRow().has_value());
    window->vstList->SetFocusedNode(RowNamed("Devět"));
    ASSERT_TRUE(window->FocusedObjectRow().has_value());
    EXPECT_EQ(window->FocusedObjectRow()->Key, (TRPL_KEY{101, 9}));
    // The class key comes from the row's CSOL_ID and CLASS_ID, 101 and 5, not from SOL_ID.
    EXPECT_EQ(window->FocusedObjectRow()->ClassKey, (TRPL_KEY{101, 5}));
}

// --- lookup ---

class TreeViewLookup : public TreeViewWindow {};

TEST_F(TreeViewLookup, ASecondSearchWithOneMatchFindsNoNextAndTheThirdStartsAgain) {
    Load("");
    Connect();
    window->edLookup->setText("abc");
    // The tests report each change of the field themselves; this is what makes the next LookUp a
    // first search and not a continued one.
    window->LookUpTextChanged();
    window->LookUp();
    ASSERT_NE(window->vstList->FocusedNode(), nullptr);
    EXPECT_EQ(window->vstList->Text(window->vstList->FocusedNode(), 0), "Beta abc");
    EXPECT_TRUE(boxes.empty());
    // Goes on from the row just found. As no other row contains abc, the answer is a message about
    // a further match, worded differently from the one for a text never found.
    window->LookUp();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Další výskyt řetězce \"abc\" nebyl nalezen.");
    // Cyril stands after the only match. Finding Beta abc from here shows that the failed search
    // was followed by a fresh one and not by one going on from the focus.
    window->vstList->SetFocusedNode(RowNamed("Cyril"));
    window->LookUp();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(window->vstList->Text(window->vstList->FocusedNode(), 0), "Beta abc");
    window->edLookup->setText("zzz");
    window->LookUpTextChanged();
    window->LookUp();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "Hledaný řetězec \"zzz\" nebyl nalezen.");
}

TEST_F(TreeViewLookup, FilteringFollowsTheTypingAfterAQuarterSecond) {
    Load("");
    Connect();
    window->SetLookUpAsFilter(true);
    window->edLookup->setText("abc");
    window->LookUpTextChanged();
    // Checked without letting the event loop run, so the delay cannot have passed yet.
    EXPECT_EQ(window->StatusText(1), "Počet záznamů: 5") << "nothing before the timer";
    // With a filter on, the status gives the matching rows and the total, here one of five.
    ASSERT_TRUE(test::WaitUntil([&] { return window->StatusText(1) == "Počet záznamů: 1/5"; }, 2000))
        << window->StatusText(1);
    EXPECT_FALSE(RowNamed("Cyril")->Visible);
    EXPECT_TRUE(RowNamed("Beta abc")->Visible);
    // The filter has already counted as the first search, so even this first call looks for a
    // further match and finds none.
    window->LookUp();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Další výskyt řetězce \"abc\" nebyl nalezen.");
    // An empty text also waits for the timer, then brings all rows back and the plain count with
    // them.
    window->edLookup->clear();
    window->LookUpTextChanged();
    ASSERT_TRUE(test::WaitUntil([&] { return window->StatusText(1) == "Počet záznamů: 5"; }, 2000));
    EXPECT_TRUE(RowNamed("Cyril")->Visible);
    window->edLookup->setText("gam");
    window->LookUpTextChanged();
    // Turned off at once, while the typed text still waits for the timer, so the count must stay
    // whole.
    window->SetLookUpAsFilter(false);
    EXPECT_EQ(window->StatusText(1), "Počet záznamů: 5");
}

TEST_F(TreeViewLookup, TheExportWritesAFilePerFormatAndATableHoldsOneLevel) {
    Load("");
    const std::filesystem::path folder = roots.root() / "export";
    std::filesystem::create_directories(folder);
    window->ExportToFile((folder / "all.xml").string());
    // The rows of both levels stand directly under DATASET; the children are not nested.
    EXPECT_EQ(test::XmllintXPath((folder / "all.xml").string(), "count(/DATASET/R)"), "5");
    window->vstList->SetFocusedNode(RowNamed("Gama"));
    // With no selection the focused row decides what is exported: Gama's level, that is Gama and
    // Delta without the top-level rows.
    window->vstList->clearSelection();
    window->ExportToFile((folder / "level.csv").string());
    std::ifstream csv(folder / "level.csv");
    const std::string text((std::istreambuf_iterator<char>(csv)), {});
    EXPECT_NE(text.find("Gama"), std::string::npos) << text;
    EXPECT_NE(text.find("Delta"), std::string::npos) << text;
    EXPECT_EQ(text.find("Cyril"), std::string::npos) << text;
    window->ExportToFile((folder / "level.dbf").string());
    ASSERT_TRUE(std::filesystem::exists(folder / "level.dbf"));
    std::ifstream dbf(folder / "level.dbf", std::ios::binary);
    // A dbf file opens with a fixed header part of 32 bytes, which is all that has to be read.
    std::string header(32, '\0');
    dbf.read(header.data(), 32);
    // The table's record count stands in bytes 4..7.
    EXPECT_EQ(static_cast<unsigned char>(header[4]), 2u);
    window->vstList->SetFocusedNode(RowNamed("Cyril"));
    window->ExportToFile((folder / "top.dbf").string());
    std::ifstream top(folder / "top.dbf", std::ios::binary);
    top.read(header.data(), 32);
    // The three top-level rows, without Alfa's children.
    EXPECT_EQ(static_cast<unsigned char>(header[4]), 3u);
}

TEST_F(TreeViewLookup, TheReportCarriesTheTitleImageAndRendersWithTheStyleSheet) {
    Load("");
    // The folders are the test's own, so the style sheet has to be copied in from the source tree
    // before the report is made.
    const std::filesystem::path templates = ClientFolders().InstallTemplatesFolder;
    std::filesystem::create_directories(templates);
    std::filesystem::copy_file(std::filesystem::path(KX_SOURCE_DIR) / "data/Templates/TreeGrid.xsl",
                               templates / "TreeGrid.xsl", std::filesystem::copy_options::overwrite_existing);
    std::string shown;
    // Takes the place of the report's display and keeps the file name, which must equal the one
    // DataToReport returns.
    window->OnDataToReport = [&](const std::string& file, TConnectionRec*) { shown = file; };
    const std::string file = window->DataToReport();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(shown, file);
    // Made of the template's name and description, with the line break again turned into a blank.
    EXPECT_EQ(std::filesystem::path(file).filename().string(), "Pohled - Řádky dva.xml");
    const std::string image = test::XmllintXPath(file, "string(/TREE_GRID/@title-image)");
    EXPECT_NE(image.find("_main.ico"), std::string::npos) << image;
    EXPECT_TRUE(std::filesystem::exists(image)) << image;
    // A real transformation proves that the report's XML and the style sheet fit together; --nonet
    // keeps xsltproc from fetching anything over the network.
    const test::ProcessResult html =
        test::RunProcess({"xsltproc", "--nonet", (templates / "TreeGrid.xsl").string(), file});
    EXPECT_EQ(html.exitCode, 0) << html.output;
    EXPECT_NE(html.output.find("Alfa"), std::string::npos) << html.output.substr(0, 2000);
}

}  // namespace
}  // namespace kx
