// Word documents from a form's controls: placeholders replaced in a copy of
// a template (also across runs), new documents with a paragraph per
// control, the result codes, and the old work file kept on a failure.
#include <gtest/gtest.h>

#include <map>

#include "client/ui/scripting/glue/form_word_documents.h"
#include "support/temp_dir.h"

namespace kx::script_glue_test {

namespace {

// The fixture holds $PRICE twice and $NAME once, which the counts in the tests rely on.
const std::string kTemplate = KX_SCRIPTING_FIXTURES "/price_template.docx";

// Plays the form: returns 0 for an unknown control, 1 with its value filled in, and 2 for PICTURE,
// which leaves value untouched. The map is captured by copy, so the lookup outlives the argument.
// Its keys are compared exactly, so they must be in capitals.
TWordControlLookup Controls(std::map<std::string, std::string> values) {
    return [values](const std::string& name, std::string& value) {
        if (name == "PICTURE") return 2;
        const auto it = values.find(name);
        if (it == values.end()) return 0;
        value = it->second;
        return 1;
    };
}

// Counts without overlaps, as each search resumes behind the last hit. The searched text must not
// be empty, or the position would never advance.
size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace

TEST(FormDocumentsAttach, PlaceholdersTakeTheControlsValuesAlsoAcrossRuns) {
    test::TempDir dir;
    const std::string work = (dir / "nabidka.docx").string();
    // The names come in mixed case and with a space after the comma, yet must reach the lookup as
    // PRICE and PICTURE. A control that answers 2 is no error: the result is still 0.
    EXPECT_EQ(AttachWordDocument("doc", kTemplate, work, true, "price, Picture", Controls({{"PRICE", "10"}})), 0);
    const std::string xml = WordDocumentXml(work);
    EXPECT_EQ(Count(xml, "10"), 2u) << xml;
    EXPECT_EQ(Count(xml, "$PRICE"), 0u) << xml;
    // Catches a placeholder that was split between runs and replaced only in part, which the
    // search for the full $PRICE would miss.
    EXPECT_EQ(Count(xml, "$PR"), 0u) << xml;
    EXPECT_EQ(Count(xml, "$NAME"), 1u) << xml;
    // Without overwrite the work file is the document: its other placeholder next.
    EXPECT_EQ(AttachWordDocument("doc", kTemplate, work, false, "NAME", Controls({{"NAME", "Novák"}})), 0);
    const std::string again = WordDocumentXml(work);
    EXPECT_EQ(Count(again, "10"), 2u);
    EXPECT_EQ(Count(again, "Novák"), 1u) << again;
}

TEST(FormDocumentsAttach, ANewDocumentGetsAParagraphPerControl) {
    test::TempDir dir;
    const std::string work = (dir / "novy.docx").string();
    // An empty template name asks for a new document, and the type is accepted in capitals too.
    // The paragraphs follow the order of the name list.
    EXPECT_EQ(AttachWordDocument("DOC", "", work, true, "A,B", Controls({{"A", "první"}, {"B", "druhý"}})), 0);
    const std::string xml = WordDocumentXml(work);
    EXPECT_EQ(Count(xml, "<w:p>"), 2u) << xml;
    EXPECT_LT(xml.find("první"), xml.find("druhý")) << xml;
}

TEST(FormDocumentsAttach, TheResultCodesAndTheOldWorkFileKeptOnAFailure) {
    test::TempDir dir;
    const std::string work = (dir / "stary.docx").string();
    ASSERT_EQ(AttachWordDocument("doc", kTemplate, work, true, "PRICE", Controls({{"PRICE", "1"}})), 0);
    // The bytes of a good document holding 1. The failing calls below supply 2 with overwrite on,
    // so any write to the work file would show.
    const std::string before = test::ReadFile(work);
    struct TCase {
        const char* type;
        std::string templ;
        const char* names;
        int code;
    } cases[] = {
        {"xls", kTemplate, "PRICE", -1},
        {"doc", kTemplate, "PRICE,MISSING", 5},
        {"doc", (dir / "none.docx").string(), "PRICE", 1},
        {"doc", KX_SCRIPTING_FIXTURES "/sheet_widths.xlsx", "PRICE", 1},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(AttachWordDocument(c.type, c.templ, work, true, c.names, Controls({{"PRICE", "2"}})), c.code) << c.type;
        EXPECT_EQ(test::ReadFile(work), before) << c.type << " " << c.names;
    }
}

TEST(FormDocumentsReplace, ReplaceMacrosWorksOnTheDocumentGiven) {
    test::TempDir dir;
    const std::string first = (dir / "a.docx").string(), second = (dir / "b.docx").string();
    // An empty name list replaces nothing, so both files begin with their placeholders intact.
    ASSERT_EQ(AttachWordDocument("doc", kTemplate, first, true, "", Controls({})), 0);
    ASSERT_EQ(AttachWordDocument("doc", kTemplate, second, true, "", Controls({})), 0);
    EXPECT_EQ(ReplaceMacrosInDocument(first, "NAME", Controls({{"NAME", "Jana"}})), 0);
    EXPECT_EQ(Count(WordDocumentXml(first), "Jana"), 1u);
    EXPECT_EQ(Count(WordDocumentXml(second), "Jana"), 0u);
    // A document that does not exist gives 3 here, whereas a missing template gives 1 when
    // attaching.
    EXPECT_EQ(ReplaceMacrosInDocument((dir / "none.docx").string(), "NAME", Controls({})), 3);
}

}  // namespace kx::script_glue_test
