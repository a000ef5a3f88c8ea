/*
 * Keeps a fixed table of languages and answers two questions about it: which extension a language
 * gives a document, and which language an extension belongs to. The rows hold plain pointers, so a
 * lexer is built only when a caller runs a row's Create with an owner. Both lookups read the row's
 * file filter, one from its description half and one from the patterns after the bar. The position
 * of a row is its identity, so callers and the search share one numbering from 0 to 31.
 */
#include "client/ui/documents/doc_text_highlighters.h"

#include <Qsci/qscilexerbatch.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexeridl.h>
#include <Qsci/qscilexerjava.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexerproperties.h>
#include <Qsci/qscilexerpython.h>
#include <Qsci/qscilexersql.h>
#include <Qsci/qscilexertcl.h>
#include <Qsci/qscilexerxml.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "client/ui/scripting/script_editor_highlighters.h"

namespace kx {

namespace {

// Gives lexer classes one common function signature, so that a table row can hold the maker as a
// plain pointer. The owner becomes the Qt parent, which deletes the lexer with itself.
template <class TLexer>
QsciLexer* Make(QObject* owner) {
    return new TLexer(owner);
}

// The lexer comes from the script editor; the MS VBScript and Visual Basic rows share it.
QsciLexer* MakeVBScript(QObject* owner) { return CreateVBScriptHighlighter(owner); }

// Row order decides shared extensions, because the search stops at the first match: "inc" gives
// CA-Clipper (3), not PHP (20) or ObjectPascal (29). The array size must equal the number of rows:
// with fewer rows the rest would hold null filters, which the lookups below read as text.
const std::array<TTextHighlighter, 32> kHighlighters = {{
    {"SynPythonSyn1", "Python", "Python Files (*.py)|*.py", Make<QsciLexerPython>},
    {"SynTclTkSyn1", "Tcl/Tk", "Tcl/Tk Files (*.tcl)|*.tcl", Make<QsciLexerTCL>},
    {"SynM3Syn1", "Modula-3", "Modula-3 files (*.m3)|*.m3", nullptr},
    {"SynCACSyn1", "CA-Clipper", "CA-Clipper Files (*.prg;*.ch;*.inc)|*.prg;*.ch;*.inc", nullptr},
    {"SynFoxproSyn1", "Foxpro", "Foxpro Files (*.prg)|*.prg", nullptr},
    {"SynSDDSyn1", "Semanta DD", "Semanta DD files (*.sdd)|*.sdd", nullptr},
    {"SynADSP21xxSyn1", "ADSP21xx", "DSP files (*.dsp,*.inc)|*.DSP;*.INC", nullptr},
    {"SynAsmSyn1", "x86 Assembly", "x86 Assembly Files (*.asm)|*.ASM", nullptr},
    {"SynHC11Syn1", "68HC11 Assembler", "68HC11 Assembler Files (*.hc11,*.asm,*.asc)|*.HC11;*.ASM;*.ASC", nullptr},
    {"SynModelicaSyn1", "Modelica", "Modelica Files (*.mo)|*.mo", nullptr},
    {"SynSMLSyn1", "Standard ML", "Standard ML Files (*.sml)|*.sml", nullptr},
    {"SynBaanSyn1", "Baan 4GL", "Baan 4GL Files (*.cln)|*.cln", nullptr},
    {"SynGalaxySyn1", "Galaxy", "Galaxy Files (*.gtv)|*.gtv", nullptr},
    {"SynIdlSyn1", "CORBA IDL", "CORBA IDL files (*.idl)|*.idl", Make<QsciLexerIDL>},
    {"SynUnrealSyn1", "Unreal", "UnrealScript files (*.uc)|*.uc", Make<QsciLexerCPP>},
    {"SynCPMSyn1", "COAS Product Manager Report",
     "COAS Product Manager Report (*.rdf;*.rif;*.rmf;*.rxf)|*.rdf;*.rif;*.rmf;*.rxf", nullptr},
    {"SynCppSyn1", "C/C++", "C/C++ Files (*.c,*.cpp,*.h,*.hpp)|*.c;*.cpp;*.h;*.hpp", Make<QsciLexerCPP>},
    {"SynJavaSyn1", "Java", "Java Files (*.java)|*.java", Make<QsciLexerJava>},
    {"SynVBScriptSyn1", "MS VBScript", "VBScript Files (*.vbs)|*.vbs", MakeVBScript},
    {"SynVBSyn1", "Visual Basic", "Visual Basic Files (*.bas)|*.bas", MakeVBScript},
    {"SynPHPSyn1", "PHP", "PHP Files (*.php,*.php3,*.phtml,*.inc)|*.php;*.php3;*.phtml;*.inc", Make<QsciLexerHTML>},
    {"SynBatSyn1", "MS-DOS Batch Language", "MS-DOS Batch Files (*.bat;*.cmd)|*.bat;*.cmd", Make<QsciLexerBatch>},
    {"SynPerlSyn1", "Perl", "Perl Files (*.pl,*.pm,*.cgi)|*.pl;*.pm;*.cgi", Make<QsciLexerPerl>},
    {"SynInnoSyn1", "Inno Setup Script", "Inno Setup Script Files (*.iss)|*.iss", Make<QsciLexerProperties>},
    {"SynJScriptSyn1", "Javascript", "Javascript Files (*.js)|*.js", Make<QsciLexerJavaScript>},
    {"SynDfmSyn1", "Borland Forms", "Borland Form Files (*.dfm;*.xfm)|*.dfm;*.xfm", Make<QsciLexerPascal>},
    {"SynIniSyn1", "INI", "INI Files (*.ini)|*.ini", Make<QsciLexerProperties>},
    {"SynSQLSyn1", "SQL", "SQL Files (*.sql)|*.sql", Make<QsciLexerSQL>},
    {"SynCssSyn1", "Cascading Style Sheet", "Cascading Stylesheets (*.css)|*.css", Make<QsciLexerCSS>},
    {"SynPasSyn1", "ObjectPascal", "Pascal Files (*.pas,*.pp,*.dpr,*.dpk,*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc",
     Make<QsciLexerPascal>},
    {"SynXMLSyn1", "XML", "XML Document (*.xml,*.xsd,*.xsl,*.xslt,*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd",
     Make<QsciLexerXML>},
    {"SynHTMLSyn1", "HTML", "HTML Document (*.htm,*.html)|*.htm;*.html", Make<QsciLexerHTML>},
}};

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// above 127 would give where char is signed.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

int TextHighlighterCount() { return static_cast<int>(kHighlighters.size()); }

// Throws std::out_of_range for a bad index; -1 turns into a huge size_t and is refused too.
const TTextHighlighter& TextHighlighterAt(int index) { return kHighlighters.at(static_cast<size_t>(index)); }

// For example "C/C++ Files (*.c,*.cpp,..." gives "c". The way back need not meet the same row:
// Foxpro gives "prg", which FindHighlighterForExtension finds first in CA-Clipper.
std::string HighlighterExtension(const TTextHighlighter& highlighter) {
    std::string_view filter = highlighter.DefaultFilter;
    const size_t start = filter.find("*.");
    if (start == std::string_view::npos) return {};
    filter.remove_prefix(start + 2);
    return Lower(filter.substr(0, filter.find_first_of("),;|")));
}

// Takes the extension without its dot, in either case. A hit counts only when the pattern ends
// there: "c" passes over "*.ch" and "*.cln" and stops at "*.c;" in the C/C++ row (16). An empty
// extension searches for "." alone, which no pattern ends with, so it gives -1.
int FindHighlighterForExtension(std::string_view ext) {
    const std::string dotted = "." + Lower(ext);
    for (int i = 0; i < TextHighlighterCount(); ++i) {
        const std::string filter = Lower(kHighlighters[static_cast<size_t>(i)].DefaultFilter);
        const size_t bar = filter.find('|');
        const std::string patterns = bar == std::string::npos ? std::string() : filter.substr(bar + 1);
        for (size_t at = patterns.find(dotted); at != std::string::npos; at = patterns.find(dotted, at + 1)) {
            const size_t end = at + dotted.size();
            if (end == patterns.size() || patterns[end] == ';') return i;
        }
    }
    return -1;
}

}  // namespace kx
