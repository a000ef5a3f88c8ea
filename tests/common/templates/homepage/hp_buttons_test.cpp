// Home page buttons and their documents: the identity of a button, its
// caption, icon and style, and the reading and writing of buttons
// documents, icons and layouts, checked also by xmllint and xsltproc.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/templates/homepage/hp_buttons.h"
#include "common/templates/homepage/hp_documents.h"
#include "common/xml/xml_document.h"
#include "common/templates/homepage/hp_test_documents.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

// Opened as binary so that the CRLF line ends of the fixed texts are compared byte for byte. A
// file that cannot be opened gives an empty string, so the comparison with a non-empty text fails
// instead of being skipped.
std::string ReadGolden(int number) {
    std::ifstream in(std::string(KX_SOURCE_DIR) + "/tests/common/templates/homepage/golden/fixed_text_" +
                         std::to_string(number) + ".txt",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The caption "Úvod" matters here: its UTF-8 bytes differ from its windows-1250 bytes, so a CRC
// taken over the wrong ones would still pass for "abc" but not for this case.
TEST(HomePageButtons, TheNameIsTheCrcOfOwnerAndCaptionWithItsBytesReversed) {
    struct Case {
        const char* owner;
        const char* caption;
        const char* name;
    };
    // Checked against Python's zlib.crc32 of the windows-1250 bytes.
    for (const Case& c : {Case{"User", "abc", "E685C7F4"}, Case{"Default", "Úvod", "AB691909"}}) {
        THEButtonList list(c.owner);
        auto button = list.NewButton();
        button->SetCaption(c.caption);
        EXPECT_EQ(button->Name, c.name) << c.owner << "." << c.caption;
        EXPECT_EQ(button->Owner, c.owner);
    }
}

TEST(HomePageButtons, ASecondCaptionChangesNeitherCaptionNorName) {
    THEButtonList list("User");
    auto button = list.NewButton();
    // An empty caption does not use up the single setting: the name stays empty and the next
    // caption is still accepted. After "abc" has fixed both caption and name, "xyz" is ignored.
    button->SetCaption("");
    EXPECT_TRUE(button->Name.empty());
    button->SetCaption("abc");
    button->SetCaption("xyz");
    EXPECT_EQ(button->Caption, "abc");
    EXPECT_EQ(button->Name, "E685C7F4");
    // A second button of the same caption has the same name and is not added.
    ASSERT_TRUE(list.Add(std::move(button)));
    auto twin = list.NewButton();
    twin->SetCaption("abc");
    EXPECT_FALSE(list.Add(std::move(twin)));
    EXPECT_EQ(list.Count(), 1);
}

TEST(HomePageButtons, SetFlatAddsOneWordAndRemovesEveryFlat) {
    struct Case {
        const char* before;
        bool flat;
        const char* after;
    };
    // Removal ignores case and also cuts inside longer words, then trims the ends: "flatx big
    // flat" becomes "x big". Adding puts a space before the word even when the class was empty,
    // giving " flat", and leaves a class that is already flat unchanged.
    for (const Case& c : {Case{"flatx big flat", false, "x big"}, Case{"", true, " flat"}, Case{"big", true, "big flat"},
                          Case{"big flat", true, "big flat"}, Case{"FLAT  a", false, "a"}, Case{"a", false, "a"}}) {
        THEButton button("X", nullptr, "User");
        button.StyleClass = c.before;
        button.SetFlat(c.flat);
        EXPECT_EQ(button.StyleClass, c.after) << c.before;
        EXPECT_EQ(button.IsFlat(), c.flat) << c.before;
    }
}

TEST(HomePageButtons, IconsAreRebasedAndGetAnEntry) {
    THEButtonList list("Default");
    list.SetBase("Home");
    auto button = list.NewButton();
    // Only the file name after the last slash or backslash is kept, and the base of the list goes
    // before it: "Other\dir/a.png" becomes "Home/a.png".
    button->SetIcon("Other\\dir/a.png");
    EXPECT_EQ(button->Icon, "Home/a.png");
    // Setting an icon is enough to create its entry, so the stream exists but holds no bytes until
    // someone fills it.
    ASSERT_NE(button->GetIconStream(), nullptr);
    EXPECT_TRUE(button->GetIconStream()->empty());
    // An empty icon stays empty and does not turn into the bare base "Home/".
    button->SetIcon("");
    EXPECT_EQ(button->Icon, "");
    button->SetIcon("b.png");
    list.Add(std::move(button));
    // A change of base also reaches the buttons already in the list: "Home/b.png" becomes
    // "Next/b.png".
    list.SetBase("Next");
    EXPECT_EQ(list.Get(0)->Icon, "Next/b.png");
}

TEST(HomePageButtons, LoadingReadsButtonsOnceAndKeepsOtherTemplates) {
    THEButtonList list("Default");
    // The sheet has five templates: AA twice, the double button BB, and two that are not buttons.
    // createOther calls some other template, and createEmpty calls createButton but passes no
    // parameters, so neither may be counted as a button.
    list.LoadFromStream(HpDocument(
        HpButtonTemplate("AA", "První", "X/a.png", "app:showObject 1,2") +
            HpButtonTemplate("AA", "Druhý", "X/b.png", "app:showObject 3,4") +
            HpButtonTemplate("BB", "Dvojitý", "X/c.png", "app:showRecycleBin", true) +
            "<xsl:template name=\"createOther\"><xsl:call-template name=\"somethingElse\"><xsl:with-param "
            "name=\"x\"/></xsl:call-template></xsl:template>"
            "<xsl:template name=\"createEmpty\"><xsl:call-template name=\"createButton\"/></xsl:template>",
        HpExternal("a.png", "PNGBYTES")));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Get(0)->Name, "AA");
    EXPECT_EQ(list.Get(0)->Caption, "První");
    EXPECT_EQ(list.Get(0)->Description, "Popis První");
    EXPECT_FALSE(list.Get(0)->Double);
    EXPECT_TRUE(list.Get(1)->Double);
    ASSERT_NE(list.Get(0)->GetIconStream(), nullptr);
    // The button's icon "X/a.png" and the EXTERNAL element "a.png" meet by file name; the folder
    // part plays no role in the match.
    EXPECT_EQ(*list.Get(0)->GetIconStream(), "PNGBYTES");
    // Every icon reference read got an entry, empty without its EXTERNAL element.
    EXPECT_EQ(list.Icons.Count(), 3);
    ASSERT_NE(list.Get(1)->GetIconStream(), nullptr);
    EXPECT_TRUE(list.Get(1)->GetIconStream()->empty());

    // Saving keeps the templates that are not buttons.
    std::string sheet = list.StyleSheet;
    list.SaveStyleSheet(sheet);
    const XmlDocument saved = XmlDocument::LoadMemory(sheet);
    // Four remain of the five templates: AA, BB, createOther and createEmpty. local-name() is used
    // so that the query needs no xsl prefix registered.
    EXPECT_EQ(saved.evalString("count(//*[local-name()='template'])"), "4") << sheet;
    // The body of a kept template must survive too, not just its name.
    EXPECT_EQ(saved.evalString("string(//*[@name='createOther']/*/@name)"), "somethingElse");
}

TEST(HomePageButtons, SavingImagesDropsUnusedKeepsPlacesAndAppendsNewOnes) {
    THEButtonList list("User");
    // Three situations in one document: unused.png has bytes but no button, used.png has both, and
    // fresh.png is named by a button without having an EXTERNAL element.
    list.LoadFromStream(HpDocument(HpButtonTemplate("AA", "A", "U/used.png", "app:x") +
                                       HpButtonTemplate("BB", "B", "U/fresh.png", "app:y"),
                                   HpExternal("unused.png", "old-unused") + "<OTHER/>" + HpExternal("used.png", "old")));
    list.SetBase("U");
    *list.Find("AA")->GetIconStream() = "new-used";
    *list.Find("BB")->GetIconStream() = "fresh-bytes";
    const std::string saved = SaveButtonsDocument(list, list.Document);
    const XmlDocument doc = XmlDocument::LoadMemory(saved);
    std::vector<std::string> order;
    for (XmlNode c : doc.root().children()) order.push_back(c.name() + (c.hasAttr("name") ? ":" + c.attr("name") : ""));
    // unused.png is gone, OTHER and used.png keep their order, and fresh.png comes last because it
    // had no place in the old document.
    EXPECT_EQ(order, (std::vector<std::string>{"MAIN", "OTHER", "EXTERNAL:used.png", "EXTERNAL:fresh.png"})) << saved;
    THEButtonList again("User");
    again.LoadFromStream(saved);
    EXPECT_EQ(*again.Find("AA")->GetIconStream(), "new-used");
    EXPECT_EQ(*again.Find("BB")->GetIconStream(), "fresh-bytes");
    // The attributes are compared as a list, so their order counts as well: kind, name, encoded.
    EXPECT_EQ(doc.root().children("EXTERNAL")[1].attributes(),
              (std::vector<std::pair<std::string, std::string>>{{"kind", "image"}, {"name", "fresh.png"}, {"encoded", "1"}}));
}

TEST(HomePageButtons, ActionsWithMarkupCharactersComeBackUnchanged) {
    // The last action already looks like escaped markup. It comes back with "&amp;" in it only if
    // saving escapes its ampersand once more and loading undoes exactly one level.
    const std::vector<std::string> actions = {"app:showReport location=A&B,info=<x>", "a > b & c < d", "app:showObject 1,2",
                                              "&amp; stays literal"};
    THEButtonList list("User");
    // Loading the empty document first fills list.Document, which the save below takes as the text
    // to write the buttons into.
    list.LoadFromStream(HPEEmptyButtonsDocument());
    for (const std::string& action : actions) {
        auto b = list.NewButton();
        // The running count gives the captions C0, C1 and so on. They must differ, since buttons
        // of one owner with equal captions get equal names and Add would refuse the second.
        b->SetCaption("C" + std::to_string(list.Count()));
        b->Action = action;
        b->StyleClass = "flat";
        list.Add(std::move(b));
    }
    const std::string saved = SaveButtonsDocument(list, list.Document);
    THEButtonList again("User");
    again.LoadFromStream(saved);
    ASSERT_EQ(again.Count(), static_cast<int>(actions.size()));
    for (int i = 0; i < again.Count(); ++i) {
        EXPECT_EQ(again.Get(i)->Action, actions[static_cast<size_t>(i)]);
        EXPECT_EQ(again.Get(i)->StyleClass, "flat");
    }
}

TEST(HomePageButtons, ABrokenDocumentGivesTheParseErrorTextWithLineAndPosition) {
    THEButtonList list("User");
    try {
        list.LoadFromStream("<?xml version=\"1.0\"?>\n<BUTTONS>\n  <MAIN></MAINX>\n</BUTTONS>");
        FAIL() << "no error";
    } catch (const EHomePageError& e) {
        const std::string text = e.what();
        // rfind with position 0 can match only at the start, so this checks the prefix of the
        // message.
        EXPECT_EQ(text.rfind("XML PARSE ERROR: ", 0), 0u) << text;
        EXPECT_NE(text.find("\r\nline: 3\r\npos: "), std::string::npos) << text;
        EXPECT_NE(text.find("\r\n  <MAIN></MAINX>"), std::string::npos) << text;
    }
    // A failed load leaves no button behind in the list.
    EXPECT_EQ(list.Count(), 0);
    // An empty text is an error as well, not an empty document.
    EXPECT_THROW(ParseHomePageDocument(""), EHomePageError);
}

TEST(HomePageButtons, TheFixedTextsEqualTheGoldenFiles) {
    // The order is tied to the golden files: the text at index i is compared with fixed_text_(i +
    // 1).txt. A new text put in the middle would shift the numbers of those after it.
    const std::vector<std::string> texts = {HPEEmptyButtonsDocument(), HPELayoutStart(), HPEIncludeLine("%s"),
                                            HPECreateButtonsStart(), HPECallDefaultButtons(), HPELayoutEnd()};
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], ReadGolden(static_cast<int>(i + 1))) << i + 1;
    // With the same name given twice the skeleton has a single include line. Including one sheet
    // twice would define its templates twice, which XSLT treats as an error.
    EXPECT_EQ(HPELayoutSkeleton("D", "D"), ReadGolden(2) + "<xsl:include href=\"D.hpb\" />\r\n" + ReadGolden(4) +
                                              ReadGolden(5) + ReadGolden(6));
}

TEST(HomePageButtons, HiddenCategoriesRoundTripThroughALayout) {
    std::vector<THPCategory> categories(2);
    categories[0].Caption = "Hlavní";
    // AA stands twice to show that a category keeps repeated buttons and their order.
    categories[0].Items = {"AA", "BB", "AA"};
    categories[1].Items = {"CC"};
    const std::string layout = WriteLayout(HPELayoutSkeleton("Home", "UserBtns"), categories);
    std::vector<THPCategory> read;
    std::string message;
    ASSERT_TRUE(ReadLayout(layout, read, message)) << message;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].Caption, "Hlavní");
    EXPECT_EQ(read[0].Items, categories[0].Items);
    EXPECT_EQ(read[1].Caption, "");
    EXPECT_EQ(read[1].Items, categories[1].Items);
    const XmlDocument doc = XmlDocument::LoadMemory(layout);
    // The style sheet is character data inside MAIN, so the outer document does not see its
    // elements; it has to be taken out and parsed as a document of its own.
    const XmlDocument sheet = XmlDocument::LoadMemory(ElementBytes(doc.root().child("MAIN")));
    // Each category is written as two divs, a heading and its buttons, so the third div is the
    // heading of the second category. Its empty caption makes it "group hidden", though it still
    // has a span.
    EXPECT_EQ(sheet.evalString("string(//div[3]/@class)"), "group hidden");
    EXPECT_EQ(sheet.evalString("count(//div[3]/span)"), "1");
    // One include for "Home" and one for "UserBtns".
    EXPECT_EQ(sheet.evalString("count(//*[local-name()='include'])"), "2");
}

TEST(HomePageButtons, LayoutsThatCannotHoldButtonsSaySo) {
    std::vector<THPCategory> read;
    std::string message;
    EXPECT_FALSE(ReadLayout("<BUTTONS><MAIN kind=\"html\"/></BUTTONS>", read, message));
    EXPECT_EQ(message, kLayoutNoMain);
    // This sheet can be read but has no createButtons template, which gives a message different
    // from that for a missing MAIN.
    EXPECT_FALSE(ReadLayout(HpDocument(""), read, message));
    EXPECT_EQ(message, kLayoutNoButtons);
    // The skeleton calls the default template, which is not a category.
    EXPECT_THROW(ReadLayout(HPELayoutSkeleton("D", ""), read, message), EHomePageError);
    // A lone category div and a category without a buttons div read as empty categories.
    const std::string odd = HpDocument("<xsl:template name=\"createButtons\"><div class=\"group\"/><div "
                                       "class=\"group\"><span>B</span></div></xsl:template>");
    ASSERT_TRUE(ReadLayout(odd, read, message));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].Caption, "B");
    EXPECT_TRUE(read[1].Items.empty());
}

TEST(HomePageButtons, TheDefaultLayoutComesFromDefaultCreateButtons) {
    THEButtonList list("Default");
    list.LoadFromStream(HpDocument(HpButtonTemplate("AA", "A", "D/a.png", "app:x") +
                                   "<xsl:template name=\"defaultCreateButtons\"><div class=\"group\"><span>Start</span>"
                                   "</div><div class=\"buttons\"><xsl:call-template name=\"createAA\"/></div>"
                                   "</xsl:template>"));
    std::string layout;
    list.BuildDefaultLayout("Home", "UserBtns", layout);
    // The body copied from defaultCreateButtons must not bring its own xsl namespace declaration
    // along. The search begins at createButtons because the root element before it rightly has
    // one.
    EXPECT_EQ(layout.find("xmlns:xsl", layout.find("createButtons")), std::string::npos) << layout;
    std::vector<THPCategory> read;
    std::string message;
    ASSERT_TRUE(ReadLayout(layout, read, message)) << message;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Caption, "Start");
    EXPECT_EQ(read[0].Items, std::vector<std::string>{"AA"});
    // Without the template the layout has an empty createButtons: no categories.
    THEButtonList plain("Default");
    plain.LoadFromStream(HpDocument(HpButtonTemplate("AA", "A", "D/a.png", "app:x")));
    // The layout still holds the text built above, so this also shows that BuildDefaultLayout
    // replaces it and does not append to it.
    plain.BuildDefaultLayout("Home", "", layout);
    read.clear();
    ASSERT_TRUE(ReadLayout(layout, read, message)) << message;
    EXPECT_TRUE(read.empty());
}

TEST(HomePageButtons, ASavedDocumentPassesXmllintAndItsSheetRunsUnderXsltproc) {
    TempDir dir;
    THEButtonList list("User");
    list.LoadFromStream(HPEEmptyButtonsDocument());
    list.SetBase("UB");
    for (const char* caption : {"Objekty", "Koš"}) {
        auto b = list.NewButton();
        b->SetCaption(caption);
        // Both buttons name the same icon file, and the action set below has a bare ampersand,
        // which must be escaped for xmllint to accept the document.
        b->SetIcon("i.png");
        *b->GetIconStream() = "\x89PNG";
        b->Action = std::string("app:showObject 1,2&x");
        list.Add(std::move(b));
    }
    const std::string saved = SaveButtonsDocument(list, list.Document);
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before xmllint reads it. The other files below are written the same way.
    std::ofstream(dir.path() / "u.hpb", std::ios::binary) << saved;
    EXPECT_EQ(RunProcess({"xmllint", "--noout", (dir.path() / "u.hpb").string()}).exitCode, 0);

    std::vector<THPCategory> categories(2);
    categories[0].Caption = "Hlavní";
    categories[0].Items = {list.Get(0)->Name, list.Get(1)->Name};
    categories[1].Items = {list.Get(1)->Name};
    const std::string layout = WriteLayout(HPELayoutSkeleton("UB", ""), categories);
    const XmlDocument doc = XmlDocument::LoadMemory(saved);
    // The layout includes "UB.hpb", and XSLT resolves that name next to the including sheet. The
    // bare style sheet is therefore stored under this name, without the BUTTONS document around
    // it.
    std::ofstream(dir.path() / "UB.hpb", std::ios::binary) << ElementBytes(doc.root().child("MAIN"));
    const XmlDocument layoutDoc = XmlDocument::LoadMemory(layout);
    std::ofstream(dir.path() / "layout.xsl", std::ios::binary) << ElementBytes(layoutDoc.root().child("MAIN"));
    // The driver supplies createButton and createDoubleButton, which the button templates call,
    // and runs createButtons on the root. Each button becomes a link with the action as href and
    // the caption as text, so the result can be counted and read.
    std::ofstream(dir.path() / "driver.xsl")
        << "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
           "<xsl:include href=\"layout.xsl\"/><xsl:output method=\"xml\" encoding=\"UTF-8\"/>"
           "<xsl:template name=\"createButton\"><xsl:param name=\"buttonName\"/><xsl:param name=\"buttonAction\"/>"
           "<a href=\"{$buttonAction}\"><xsl:value-of select=\"$buttonName\"/></a></xsl:template>"
           "<xsl:template name=\"createDoubleButton\"/>"
           "<xsl:template match=\"/\"><page><xsl:call-template name=\"createButtons\"/></page></xsl:template>"
           "</xsl:stylesheet>";
    std::ofstream(dir.path() / "in.xml") << "<x/>";
    const ProcessResult run = RunProcess({"xsltproc", "-o", (dir.path() / "out.xml").string(),
                                          (dir.path() / "driver.xsl").string(), (dir.path() / "in.xml").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const XmlDocument out = XmlDocument::LoadFile(dir.path() / "out.xml");
    // The page holds four divs: heading and buttons of "Hlavní" with two links, then the hidden
    // heading and the buttons of the second category with one link.
    EXPECT_EQ(out.evalString("count(/page/div[@class='group'])"), "1");
    EXPECT_EQ(out.evalString("count(/page/div[@class='group hidden'])"), "1");
    EXPECT_EQ(out.evalString("string(/page/div[1]/span)"), "Hlavní");
    EXPECT_EQ(out.evalString("string(/page/div[2]/a[2])"), "Koš");
    EXPECT_EQ(out.evalString("string(/page/div[2]/a[1]/@href)"), "app:showObject 1,2&x");
    EXPECT_EQ(out.evalString("count(/page/div[4]/a)"), "1");
}

}  // namespace
}  // namespace kx::test
