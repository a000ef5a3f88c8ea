// The script function catalogue: declarations taken apart, commands.xml,
// help pages and their index (checked by an outside HTML parser), help
// lookup, completion lists with local declarations, the bracket highlight
// and the highlighters.
#include "client/ui/scripting/script_catalogue.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBrowser>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/ui/scripting/script_catalogue_help.h"
#include "client/ui/scripting/script_catalogue_item.h"
#include "client/ui/scripting/script_editor_brackets.h"
#include "client/ui/scripting/script_editor_highlighters.h"
#include "client/ui/scripting/script_editor_proposal.h"
#include "support/fb_test_db.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// A text to take apart and the four parts expected from it. A part the text lacks is expected as
// an empty string.
struct TDeclarationCase {
    const char* text;
    const char* kind;
    const char* name;
    const char* params;
    const char* resultType;
};

// The rows fix the less obvious results. A result type keeps its closing semicolon ("Boolean;"),
// and the parameters of a procedure get one even though it stands outside the parentheses:
// "Show(Text: String);" gives "Text: String;". A const or var has no parameters to cut off, so its
// name is the whole rest: "X = 1", "Count: Integer". Without a known first word, as in "begin
// end", all four parts stay empty.
TEST(ScriptCatalogueDeclaration, Parts) {
    for (const TDeclarationCase& c : std::vector<TDeclarationCase>{
             {" function Foo(a: Integer; b: String): Boolean; ", "function", "Foo", "a: Integer; b: String",
              "Boolean;"},
             {"procedure Beep;", "procedure", "Beep", "", ""},
             {"const X = 1", "const", "X = 1", "", ""},
             {"function Now: TDateTime;", "function", "Now", "", "TDateTime;"},
             {"PROCEDURE Show(Text: String);", "procedure", "Show", "Text: String;", ""},
             {"type TPair(a, b): Integer", "type", "TPair", "a, b", "Integer"},
             {"var Count: Integer;", "var", "Count: Integer", "", ""},
             {"function (x)", "function", "(x)", "", ""},
             {"begin end", "", "", "", ""},
         }) {
        const Tfunc_proposal_item item(c.text);
        EXPECT_EQ(item.Kind, c.kind) << c.text;
        EXPECT_EQ(item.Name, c.name) << c.text;
        EXPECT_EQ(item.Params, c.params) << c.text;
        EXPECT_EQ(item.ResultType, c.resultType) << c.text;
    }
    const Tfunc_proposal_item foo("function Foo(a: Integer; b: String): Boolean;");
    // The declaration is kept whole beside its parts. The display text leaves out kind and result
    // type, and the inserted text stops after the opening parenthesis so that the user can go on
    // with the arguments.
    EXPECT_EQ(foo.Declaration, "function Foo(a: Integer; b: String): Boolean;");
    EXPECT_EQ(foo.DisplayText(), "Foo (a: Integer; b: String)");
    EXPECT_EQ(foo.InsertText(), "Foo(");
    // Leading spaces and letter case do not matter, but the first word has to match as a whole:
    // "functions" is refused. A const is refused too, although the item above can take it apart.
    EXPECT_TRUE(Tscr_func_dm::IsDeclarationLine("  Function Foo;"));
    EXPECT_TRUE(Tscr_func_dm::IsDeclarationLine("procedure X"));
    EXPECT_FALSE(Tscr_func_dm::IsDeclarationLine("const X = 1"));
    EXPECT_FALSE(Tscr_func_dm::IsDeclarationLine("functions"));
}

// The parser's complaints about an HTML file; empty when it has none.
std::string HtmlErrors(const std::string& file) {
    // With --noout the parser does not print the parsed tree, so a page without complaints gives
    // an empty text. The test machine needs xmllint.
    return test::RunProcess({"xmllint", "--html", "--noout", file}).output;
}

std::string ReadPage(const std::string& file) { return test::ReadFile(file); }

// Each test gets folder roots of its own, so the help folder and commands.xml start out fresh and
// nothing is shared between tests.
class ScriptCatalogueFiles : public ::testing::Test {
protected:
    // The tests call this before they create the service and its proposal, so that the catalogue
    // is in place when it is read.
    void WriteCatalogue(const std::string& xml) {
        test::WriteFile(fs::path(ScriptHelpFolder()) / "commands.xml", xml);
    }
    // ScriptHelpFolder() ends with a slash, so a bare page name can be appended as it is.
    std::string Page(const std::string& name) const { return ScriptHelpFolder() + name; }

    test::TestFolderRoots roots_;
};

TEST_F(ScriptCatalogueFiles, HelpPagesAreValidHtml) {
    EXPECT_EQ(ScriptHelpFolder(), (roots_.common() / "Help/ScriptHelp/").string());
    EXPECT_TRUE(fs::is_directory(ScriptHelpFolder()));

    Tfunc_proposal_item beep("procedure Beep;");
    // An empty file name means a page named after the entry. The page is written right away, which
    // is why it can be read in the next step.
    beep.SetHelpFile("");
    EXPECT_EQ(beep.HelpFile, Page("Beep.htm"));
    const std::string beepPage = ReadPage(beep.HelpFile);
    // Without parameters the italic element is still there, only empty. The pages use CR LF line
    // ends, so the expected texts carry them too.
    EXPECT_NE(beepPage.find("procedure <b>Beep</b>(<i></i>)\r\n"), std::string::npos);
    EXPECT_NE(beepPage.find("<BASE target=\"_top\">"), std::string::npos);
    EXPECT_EQ(beepPage.find("<TARGET"), std::string::npos);
    EXPECT_NE(beepPage.find("charset=windows-1250"), std::string::npos);
    // The page is compared as raw bytes: the last letter of the word is the single byte F9 in
    // windows-1250, matching the charset the page declares. UTF-8 bytes here would show as wrong
    // letters in a browser.
    EXPECT_NE(beepPage.find("Popis parametr\xF9:"), std::string::npos);  // windows-1250
    EXPECT_TRUE(beepPage.ends_with("</BODY>\r\n</HTML>\r\n"));

    // Name, parameters and result type all hold characters with a meaning in HTML, so each of the
    // three places has to escape them by itself.
    Tfunc_proposal_item odd("function Lt<&>(a: <T>; b: \"x\" & y): R<&>;");
    odd.SetHelpFile(Page("odd.htm"));
    const std::string oddPage = ReadPage(odd.HelpFile);
    EXPECT_NE(oddPage.find("function <b>Lt&lt;&amp;&gt;</b>(<i>a: &lt;T&gt;; b: &quot;x&quot; &amp; y</i>)"
                           "<b> : R&lt;&amp;&gt;;</b>"),
              std::string::npos);
    // The parameters are also listed one by one, split at the semicolon: "a: <T>" appears here
    // without the "; " that follows it in the heading.
    EXPECT_NE(oddPage.find("a: &lt;T&gt;&nbsp;&nbsp;"), std::string::npos);
    EXPECT_NE(oddPage.find("<i>// popis parametru</i>"), std::string::npos);

    // No part was recognised, so the name is empty and cannot name a page; a fixed page name takes
    // its place.
    Tfunc_proposal_item unnamed("nothing here");
    unnamed.SetHelpFile("");
    EXPECT_EQ(unnamed.HelpFile, Page("_unknown.htm"));

    // The argument becomes the page of the content frame. The list page gets a link for pages
    // already in the folder, so the pages above have to be written before this call.
    WriteHelpIndex("Beep.htm");
    const std::string index = ReadPage(Page("_index.htm"));
    EXPECT_NE(index.find("<FRAME name=\"content\" src=\"Beep.htm\">"), std::string::npos);
    EXPECT_TRUE(index.ends_with("</FRAMESET>\r\n</HTML>\r\n"));
    const std::string list = ReadPage(Page("_flist.htm"));
    EXPECT_NE(list.find("<A href=\"Beep.htm\" target=\"content\">Beep</A><br>"), std::string::npos);
    EXPECT_NE(list.find("<A href=\"_unknown.htm\" target=\"content\">_unknown</A><br>"), std::string::npos);
    EXPECT_NE(list.find("<BASE target=\"content\">"), std::string::npos);

    for (const char* page : {"Beep.htm", "odd.htm", "_unknown.htm", "_index.htm", "_flist.htm"}) {
        EXPECT_EQ(HtmlErrors(Page(page)), "") << page;
    }

    // The list page stays once written; the index is always rewritten.
    WriteHelpIndex("odd.htm");
    // The list is compared with the text read before the second call, so a rewritten list with any
    // difference would fail here.
    EXPECT_EQ(ReadPage(Page("_flist.htm")), list);
    EXPECT_NE(ReadPage(Page("_index.htm")).find("src=\"odd.htm\""), std::string::npos);
}

TEST_F(ScriptCatalogueFiles, PagesNeverLeaveTheirFolder) {
    // A name with a slash, a backslash or two dots in a row gives an empty path. "a..htm" has no
    // separator but is refused as well; only a plain name is put into the help folder.
    EXPECT_EQ(HelpPagePath("../x.htm"), "");
    EXPECT_EQ(HelpPagePath("sub/x.htm"), "");
    EXPECT_EQ(HelpPagePath("sub\\x.htm"), "");
    EXPECT_EQ(HelpPagePath("a..htm"), "");
    EXPECT_EQ(HelpPagePath("x.htm"), ScriptHelpFolder() + "x.htm");

    // An absolute path inside the test's own root but outside the help folder, so a page written
    // there by mistake is noticed and still removed with the test's files.
    const std::string side = (roots_.root() / "side.htm").string();
    WriteCatalogue(
        "<ITEMDEFLIST>"
        "<ITEMDEF><DECLARATION>procedure Up;</DECLARATION><HELPFILE>../escaped.htm</HELPFILE></ITEMDEF>"
        "<ITEMDEF><DECLARATION>procedure Side;</DECLARATION><HELPFILE>" + side + "</HELPFILE></ITEMDEF>"
        "<ITEMDEF><DECLARATION>function ../../Evil(a): Integer;</DECLARATION></ITEMDEF>"
        "</ITEMDEFLIST>");
    Tscr_func_dm dm;
    auto proposal = dm.CreateProposal(nullptr, nullptr);
    // A refused help file does not cost the entry its place in the catalogue; all three
    // declarations are loaded, and only the file name is emptied.
    ASSERT_EQ(dm.Items().size(), 3u);
    EXPECT_EQ(dm.Items()[0].second->HelpFile, "");
    EXPECT_FALSE(fs::exists(roots_.common() / "Help/escaped.htm"));
    EXPECT_EQ(dm.Items()[1].second->HelpFile, "");
    EXPECT_FALSE(fs::exists(side));

    // A function whose name holds a path shows the shared default page.
    QTextBrowser browser;
    // The word differs from the declared name in letter case and is found all the same.
    EXPECT_TRUE(dm.ShowHelpForWord("../../evil", &browser));
    EXPECT_EQ(browser.toolTip().toStdString(), Page("_udf_default.htm"));
    EXPECT_NE(ReadPage(Page("_udf_default.htm")).find("<b>../../Evil</b>"), std::string::npos);
    // This is where the name would lead as a path: Help/ScriptHelp/../../Evil.htm is Evil.htm in
    // the common folder.
    EXPECT_FALSE(fs::exists(roots_.common() / "Evil.htm"));
    EXPECT_EQ(HtmlErrors(Page("_udf_default.htm")), "");
}

TEST_F(ScriptCatalogueFiles, CatalogueEntries) {
    WriteCatalogue(
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
        "<ITEMDEFLIST>\n"
        " <ITEMDEF><DECLARATION> function Foo(a: Integer; b: String): Boolean; </DECLARATION>"
        "<KEYWORDS> logic, test </KEYWORDS><HELPFILE> foo_help.htm </HELPFILE></ITEMDEF>\n"
        " <itemdef><DECLARATION>procedure Beep;</DECLARATION><KEYWORDS>sound,beep</KEYWORDS></itemdef>\n"
        " <ITEMDEF><KEYWORDS>none</KEYWORDS></ITEMDEF>\n"
        " <OTHER><DECLARATION>procedure Skipped;</DECLARATION></OTHER>\n"
        " <ITEMDEF><DECLARATION>const X = 1</DECLARATION></ITEMDEF>\n"
        " <ITEMDEF><DECLARATION>function Total(x: Double): Double;</DECLARATION><KEYWORDS>SUM</KEYWORDS></ITEMDEF>\n"
        "</ITEMDEFLIST>\n");
    Tscr_func_dm dm;
    auto proposal = dm.CreateProposal(nullptr, nullptr);
    ASSERT_TRUE(dm.Catalogue().has_value());
    // Four of the six elements count. The ITEMDEF without a declaration and the OTHER element are
    // skipped, while the lower-case itemdef is accepted.
    EXPECT_EQ(proposal->CatalogueCount(), 4);
    EXPECT_EQ(proposal->ItemList(),
              (QStringList{"Foo (a: Integer; b: String)", "Beep ()", "X = 1 ()", "Total (x: Double)"}));
    const Tfunc_proposal_item& foo = *dm.Items()[0].second;
    // Keywords are trimmed at the ends and put in upper case; the space after the comma stays.
    EXPECT_EQ(foo.Keywords, "LOGIC, TEST");
    // The trimmed file name is resolved to a full path in the help folder, and a page missing
    // there is written while the catalogue loads.
    EXPECT_EQ(foo.HelpFile, Page("foo_help.htm"));
    EXPECT_NE(ReadPage(foo.HelpFile).find("function <b>Foo</b>"), std::string::npos);
    // No page is made up for an entry without a HELPFILE element. The lookups below depend on this
    // empty value.
    EXPECT_EQ(dm.Items()[1].second->HelpFile, "");
    EXPECT_EQ(dm.Items()[2].second->Kind, "const");

    // An existing page is kept.
    test::WriteFile(Page("foo_help.htm"), "<HTML><BODY>own</BODY></HTML>");
    proposal = dm.CreateProposal(nullptr, nullptr);
    EXPECT_EQ(ReadPage(Page("foo_help.htm")), "<HTML><BODY>own</BODY></HTML>");
    // A second proposal builds the entries anew; adding to the old ones would give eight.
    EXPECT_EQ(dm.Items().size(), 4u);

    // The help lookup's four passes, the first hit winning.
    QTextBrowser browser;
    // The words hit in four different ways: "foo" is the name in other letter case, "sound" is a
    // keyword of Beep, "ota" is a piece of the name Total, and "checksum" contains the keyword
    // SUM.
    struct TLookup {
        const char* word;
        const char* page;
        const char* name;
    };
    // Without a help file of its own an entry is shown on the shared default page.
    for (const TLookup& c : std::vector<TLookup>{{"foo", "foo_help.htm", "Foo"},
                                                 {"sound", "_udf_default.htm", "Beep"},
                                                 {"ota", "_udf_default.htm", "Total"},
                                                 {"checksum", "_udf_default.htm", "Total"}}) {
        EXPECT_TRUE(dm.ShowHelpForWord(c.word, &browser)) << c.word;
        EXPECT_EQ(browser.toolTip().toStdString(), Page(c.page)) << c.word;
        EXPECT_EQ(browser.source().toLocalFile().toStdString(), Page(c.page)) << c.word;
        if (std::string(c.page) != "foo_help.htm") {
            // Several entries share the default page, so its path alone proves nothing. The name
            // in bold shows that the page was written again for this entry.
            EXPECT_NE(ReadPage(Page(c.page)).find("<b>" + std::string(c.name) + "</b>"), std::string::npos) << c.word;
            // The browser's text is compared as Unicode, which also shows that the page's
            // windows-1250 bytes were decoded properly.
            EXPECT_TRUE(browser.toPlainText().contains(QString::fromUtf8("Popis parametrů:"))) << c.word;
        }
    }
    // A page named after the entry is used once it exists.
    test::WriteFile(Page("Total.htm"), "<HTML><BODY>Total</BODY></HTML>");
    // The entry's own help file is still empty; the page is found by the entry's name alone, and
    // the same keyword as before now leads to it.
    EXPECT_TRUE(dm.ShowHelpForWord("CHECKSUM", &browser));
    EXPECT_EQ(browser.toolTip().toStdString(), Page("Total.htm"));
    // A miss returns false but still fills the browser with a message. The word must be escaped
    // there, or "<zzz>" would be taken for a tag and vanish from the plain text.
    EXPECT_FALSE(dm.ShowHelpForWord("<zzz>", &browser));
    const QString shown = browser.toPlainText();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("Nápověda pro výraz \"<zzz>\" nebyla nalezena.")))
        << shown.toStdString();
    EXPECT_TRUE(browser.toHtml().contains("font-weight"));
    EXPECT_FALSE(dm.ShowHelpForWord("  ", &browser));
}

TEST_F(ScriptCatalogueFiles, MissingOrForeignCatalogues) {
    // The root element's name has to be in upper case, unlike that of an entry. A document cut off
    // in the middle yields nothing, not even the declaration already read; the last row shows that
    // the same entry loads from a complete one.
    struct TCase {
        const char* xml;
        size_t count;
    };
    for (const TCase& c : std::vector<TCase>{
             {"<itemdeflist><ITEMDEF><DECLARATION>procedure A;</DECLARATION></ITEMDEF></itemdeflist>", 0},
             {"<ITEMDEFLIST><ITEMDEF><DECLARATION>procedure A;", 0},
             {"<ITEMDEFLIST><ITEMDEF><DECLARATION>procedure A;</DECLARATION></ITEMDEF></ITEMDEFLIST>", 1},
         }) {
        WriteCatalogue(c.xml);
        Tscr_func_dm dm;
        auto proposal = dm.CreateProposal(nullptr, nullptr);
        EXPECT_EQ(dm.Items().size(), c.count) << c.xml;
        EXPECT_EQ(proposal->ItemList().size(), static_cast<qsizetype>(c.count)) << c.xml;
    }
    fs::remove(Page("commands.xml"));
    // Without the file the catalogue has no value, yet a usable proposal with an empty list is
    // still created.
    Tscr_func_dm dm;
    auto proposal = dm.CreateProposal(nullptr, nullptr);
    EXPECT_FALSE(dm.Catalogue().has_value());
    EXPECT_TRUE(proposal->ItemList().isEmpty());
}

// Counts the F1 keys a window receives.
class THelpKeyCounter : public QWidget {
public:
    int helpKeys = 0;

protected:
    // Only counts: the event is not handed on to QWidget, so F1 has no other effect in the test.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F1) ++helpKeys;
    }
};

TEST_F(ScriptCatalogueFiles, CompletionWithLocalDeclarations) {
    WriteCatalogue(
        "<ITEMDEFLIST><ITEMDEF><DECLARATION>function Foo(a: Integer; b: String): Boolean;</DECLARATION></ITEMDEF>"
        "</ITEMDEFLIST>");
    Tscr_func_dm dm;
    THelpKeyCounter window;
    QsciScintilla editor;
    // Five lines, of which two give entries: the call FOO(1) is no declaration, and the last two
    // lines repeat Local with other letter case or indentation.
    editor.setText("procedure Local(a: Integer);\n  function Calc(x: Double): Double;\nFOO(1);\n"
                   "procedure local(a: Integer);\n  procedure Local(a: Integer);\n");
    auto proposal = dm.CreateProposal(&window, &editor);
    // The second run shows that local declarations are replaced and do not pile up: one catalogue
    // entry and two local ones make three each time.
    for (int run = 0; run < 2; ++run) {
        dm.AddLocalDeclarations(*proposal);
        EXPECT_EQ(proposal->ItemList(), (QStringList{"Foo (a: Integer; b: String)", "Local (a: Integer;)",
                                                     "Calc (x: Double)"}))
            << run;
        EXPECT_EQ(dm.Items().size(), 3u);
    }
    // With other text in the editor the earlier local entries go, while the catalogue's entry
    // stays in front.
    editor.setText("procedure Other;\n");
    dm.AddLocalDeclarations(*proposal);
    EXPECT_EQ(proposal->ItemList(), (QStringList{"Foo (a: Integer; b: String)", "Other ()"}));

    // Choosing an entry inserts its name and an opening parenthesis and asks
    // the window for help.
    QString text = " Foo (a: Integer; b: String) ";
    // The text is changed in place. It arrives with spaces around it, and these must not keep the
    // entry from being found.
    dm.CompletionChosen(*proposal, text);
    EXPECT_EQ(text, "Foo(");
    EXPECT_EQ(dm.LastCompletedName, "Foo");
    // Lets a key event still waiting in the queue reach the window before it is counted.
    QApplication::processEvents();
    EXPECT_EQ(window.helpKeys, 1);
    QString unknown = "Nothing ()";
    // A text that names no entry is left as it is, and the last completed name keeps its value.
    dm.CompletionChosen(*proposal, unknown);
    EXPECT_EQ(unknown, "Nothing ()");
    EXPECT_EQ(dm.LastCompletedName, "Foo");

    editor.setText("x := Fo");
    editor.setCursorPosition(0, 7);
    // The typed beginning is replaced, not continued: with the caret at 7, after "Fo", the line
    // becomes "x := Foo(" and not "x := FoFoo(".
    proposal->Choose("Foo (a: Integer; b: String)");
    EXPECT_EQ(editor.text(), "x := Foo(");

    // The word under the mouse names an entry: the editor's hint shows it.
    editor.setText("Other; Foo;");
    editor.resize(400, 200);
    editor.show();
    QApplication::processEvents();
    // Turns a text position into a point in the editor. The two extra pixels move it off the
    // character's edge; the editor has to be shown first so that its layout exists.
    const auto pointOf = [&editor](long pos) {
        const int x = static_cast<int>(
            editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
        const int y = static_cast<int>(
            editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
        return QPoint(x + 2, y + 2);
    };
    // In "Other; Foo;" position 8 lies in Foo and position 1 in Other. Other is still known from
    // the local declarations added above, though its procedure line is gone from the editor.
    EXPECT_TRUE(dm.HintForWord(*proposal, pointOf(8)));
    EXPECT_EQ(editor.toolTip(), "Foo (a: Integer; b: String)");
    EXPECT_TRUE(dm.HintForWord(*proposal, pointOf(1)));
    EXPECT_EQ(editor.toolTip(), "Other ()");
    editor.setText("nothing");
    EXPECT_FALSE(dm.HintForWord(*proposal, pointOf(1)));
}

TEST_F(ScriptCatalogueFiles, AProposalOutlivesItsEditorAndService) {
    auto dm = std::make_unique<Tscr_func_dm>();
    auto editor = std::make_unique<QsciScintilla>();
    auto proposal = dm->CreateProposal(nullptr, editor.get());
    proposal->AddItem("X ()");
    editor.reset();
    // The proposal must notice that its editor was destroyed and return null instead of a dangling
    // pointer. The calls that follow have nothing to work on and must simply return.
    EXPECT_EQ(proposal->Editor(), nullptr);
    proposal->Activate();
    proposal->Choose("X ()");
    // The list is rebuilt from the service's entries. There is no commands.xml here and no editor
    // to read, so the item added by hand disappears as well.
    dm->AddLocalDeclarations(*proposal);
    EXPECT_TRUE(proposal->ItemList().isEmpty());
    dm.reset();
    // Nothing is compared here; the call only has to survive without service and editor.
    proposal->Choose("X ()");
}

// A bracket is marked by two indicators together, the box and the text colour; a position with
// just one of them does not count.
bool Highlighted(QsciScintilla& editor, long pos) {
    return editor.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, kBracketBoxIndicator, pos) != 0 &&
           editor.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, kBracketTextIndicator, pos) != 0;
}

TEST(ScriptCatalogueBrackets, PairAtTheCaret) {
    // The highlighter used below comes from this service, so the service is declared before the
    // editor and outlives it.
    Tscr_func_dm dm;
    QsciScintilla editor;
    editor.setText("x := (a + b); { (c) }");
    // Collects all marked positions, so a mark left over from an earlier call shows up too. The
    // text is plain ASCII, which makes its length equal to Scintilla's byte positions.
    const auto highlightedAt = [&editor] {
        std::vector<long> at;
        for (long pos = 0; pos < editor.text().size(); ++pos) {
            if (Highlighted(editor, pos)) at.push_back(pos);
        }
        return at;
    };
    editor.setCursorPosition(0, 5);  // at "("
    PaintBracketMatch(&editor, 1);
    EXPECT_TRUE(highlightedAt().empty());  // no highlighter
    editor.setLexer(dm.PascalHighlighter());
    // Same caret, now with a highlighter: the brackets at 5 and 11 are marked. The second argument
    // 1 paints, and 0 below removes the marks.
    PaintBracketMatch(&editor, 1);
    EXPECT_EQ(highlightedAt(), (std::vector<long>{5, 11}));
    PaintBracketMatch(&editor, 0);
    EXPECT_TRUE(highlightedAt().empty());
    // At 12 the caret stands before the semicolon, so the bracket is the character to its left.
    editor.setCursorPosition(0, 12);  // just after ")"
    PaintBracketMatch(&editor, 1);
    EXPECT_EQ(highlightedAt(), (std::vector<long>{5, 11}));
    // The caret follows the bracket at 16, whose partner at 18 is in the same comment; they stay
    // unmarked because of their comment style.
    editor.setCursorPosition(0, 17);  // inside a comment
    PaintBracketMatch(&editor, 1);
    EXPECT_TRUE(highlightedAt().empty());
    // The selection ends at 12, a caret position that gave a match above, so it is the selection
    // alone that prevents the marks.
    editor.setSelection(0, 5, 0, 12);
    PaintBracketMatch(&editor, 1);
    EXPECT_TRUE(highlightedAt().empty());
}

TEST(ScriptCatalogueHighlighters, FiveHighlighters) {
    Tscr_func_dm dm;
    EXPECT_STREQ(dm.SqlHighlighter()->language(), "SQL");
    EXPECT_STREQ(dm.PascalHighlighter()->language(), "Pascal");
    EXPECT_STREQ(dm.VBScriptHighlighter()->language(), "VBScript");
    EXPECT_STREQ(dm.JScriptHighlighter()->language(), "JavaScript");
    EXPECT_STREQ(dm.XmlHighlighter()->language(), "XML");

    int count = 0;
    // The count comes back through the argument, so 120 is the last valid index.
    const char* const* names = SqlTableNames(count);
    EXPECT_EQ(count, 121);
    EXPECT_STREQ(names[0], "CLASSES");
    EXPECT_STREQ(names[120], "OBJECT_PARENT_OF_CLASS");
    // The names are in upper case in the array but in lower case here, because Scintilla's SQL
    // lexer compares words in lower case. Set 7 belongs to the style KeywordSet7 checked below.
    const std::string tables = dm.SqlHighlighter()->keywords(7);
    EXPECT_TRUE(tables.starts_with("classes class_props "));
    EXPECT_TRUE(tables.ends_with(" object_parent_of_class"));
    EXPECT_EQ(dm.SqlHighlighter()->color(QsciLexerSQL::KeywordSet7), QColor(0, 0x80, 0));
    EXPECT_EQ(dm.SqlHighlighter()->color(QsciLexerSQL::KeywordSet5), QColor(0, 0, 0x80));
    EXPECT_EQ(dm.PascalHighlighter()->color(9), QColor(0, 0, 0xFF));  // keywords
    EXPECT_TRUE(dm.PascalHighlighter()->font(9).bold());

    // Texts come out styled: a table name, a VBScript keyword and comment.
    struct TStyleCase {
        QsciLexer* lexer;
        const char* text;
        // A position inside the word in question: 15 lies in OBJECTS, 19 in integer, 0 in Sub and
        // 10 in the comment.
        long pos;
        // The style number the lexer must give that character; for SQL, 21 is KeywordSet7 and 19
        // is KeywordSet5.
        int style;
    };
    for (const TStyleCase& c : std::vector<TStyleCase>{{dm.SqlHighlighter(), "select * from OBJECTS", 15, 21},
                                                       {dm.SqlHighlighter(), "select cast(x as integer)", 19, 19},
                                                       {dm.VBScriptHighlighter(), "Sub Main ' note", 0, 3},
                                                       {dm.VBScriptHighlighter(), "Sub Main ' note", 10, 1}}) {
        QsciScintilla editor;
        editor.setLexer(c.lexer);
        editor.setText(c.text);
        // Styles the whole text at once, from 0 to the end (-1). The editor is never shown, so no
        // painting would trigger it.
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
        EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(c.pos)), c.style)
            << c.text;
        // The highlighter belongs to the service and is used by more than one row, so it is
        // detached before this row's editor is destroyed.
        editor.setLexer(nullptr);
    }
}

}  // namespace
}  // namespace kx
