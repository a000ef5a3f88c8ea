// Loading a buttons document of 500 buttons, each with its picture, into
// the editor's model, next to parsing the same document alone: what the
// model adds to the XML parse (the style sheet parse, the buttons and the
// Base64 pictures).
#include <benchmark/benchmark.h>

#include <string>

#include "common/templates/homepage/hp_buttons.h"
#include "common/text/base64.h"
#include "common/xml/xml_document.h"

namespace {

// The generated document carries a style sheet in a CDATA section, with one template per button,
// followed by one Base64 picture per button. One benchmark parses just the outer XML, where the
// style sheet is still plain text; the other loads the whole into a button list and checks the
// counts. Both share one copy of the document and report its size as bytes per pass, so their
// rates compare directly.
std::string FiveHundredButtons() {
    std::string sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xsl:stylesheet version=\"1.0\" "
                        "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">";
    std::string images;
    const std::string picture(1200, '\x5a');
    for (int i = 0; i < 500; ++i) {
        const std::string n = std::to_string(i);
        // Button 7 becomes the template createB7 with the icon Home/i7.png; the picture added
        // below is named i7.png, the same name without the folder.
        sheet += "<xsl:template name=\"createB" + n + "\"><xsl:call-template name=\"createButton\">"
                 "<xsl:with-param name=\"buttonName\">Tlačítko " + n + "</xsl:with-param>"
                 "<xsl:with-param name=\"buttonDesc\">Popis tlačítka " + n + "</xsl:with-param>"
                 "<xsl:with-param name=\"buttonIcon\">Home/i" + n + ".png</xsl:with-param>"
                 "<xsl:with-param name=\"buttonAction\">app:showObject 1," + n + "</xsl:with-param>"
                 "<xsl:with-param name=\"buttonClass\">big flat</xsl:with-param>"
                 "</xsl:call-template></xsl:template>";
        // Appending the number makes every picture different. Picture 0 has 1201 bytes, which
        // gives 1604 Base64 characters before line breaks.
        images += "<EXTERNAL kind=\"image\" name=\"i" + n + ".png\" encoded=\"1\"><![CDATA[" +
                  kx::EncodeBase64Lines(picture + n) + "]]></EXTERNAL>";
    }
    sheet += "</xsl:stylesheet>";
    // The style sheet has its own XML declaration, which is allowed here because CDATA content is
    // not read as markup. It must not contain the closing mark of a CDATA section, or the section
    // would end early.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><BUTTONS name=\"B\"><MAIN kind=\"xsl\"><![CDATA[" + sheet +
           "]]></MAIN>" + images + "</BUTTONS>";
}

const std::string& Document() {
    static const std::string document = FiveHundredButtons();
    return document;
}

void BM_ParseDocumentAlone(benchmark::State& state) {
    for (auto _ : state) {
        kx::XmlDocument doc = kx::XmlDocument::LoadMemory(Document());
        benchmark::DoNotOptimize(doc.root());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}

void BM_LoadButtonsWithImages(benchmark::State& state) {
    for (auto _ : state) {
        // The list is created anew in each pass, so the counts checked below are those of a single
        // load.
        kx::THEButtonList list("Default");
        list.LoadFromStream(Document());
        // Buttons and pictures are counted separately, so a load that drops the pictures cannot
        // pass for a fast one.
        if (list.Count() != 500 || list.Icons.Count() != 500) state.SkipWithError("not all buttons read");
        benchmark::DoNotOptimize(list.Get(499));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document().size()));
}

}  // namespace

BENCHMARK(BM_ParseDocumentAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadButtonsWithImages)->Unit(benchmark::kMillisecond);
