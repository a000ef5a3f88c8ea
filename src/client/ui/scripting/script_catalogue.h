#pragma once
// The one service object behind the client's code and text editors: the
// syntax highlighters, the catalogue of script functions read from
// commands.xml, the completion lists built from it and from the declarations
// of the edited text, the help pages of the functions and the bracket
// highlight. The main window creates it once. GUI thread only.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/ui/scripting/script_catalogue_item.h"
#include "common/xml/xml_document.h"

class QWidget;
class QTextBrowser;
class QPoint;
class QsciLexer;
class QsciScintilla;

namespace kx {

class TScriptProposal;
class TConfirmReplaceDialog;

class Tscr_func_dm : public QObject {
    Q_OBJECT
public:
    // Sets up the help folder and creates the highlighters.
    explicit Tscr_func_dm(QObject* owner = nullptr);
    ~Tscr_func_dm() override;
    // The one the main window made (the newest alive), for editors that
    // windows outside the main window create; null when there is none.
    static Tscr_func_dm* Instance();

    // A completion list for editor: the catalogue's entries (commands.xml is
    // loaded on first use), in catalogue order. Choosing an entry sends the
    // F1 key to window. The caller owns the list.
    std::unique_ptr<TScriptProposal> CreateProposal(QWidget* window, QsciScintilla* editor);
    // Drops the entries of earlier local declarations and lists every
    // "function "/"procedure " line of the proposal's editor once.
    void AddLocalDeclarations(TScriptProposal& proposal);
    // text: the chosen display text in, the text to insert out (unchanged
    // when no entry has that display text).
    void CompletionChosen(TScriptProposal& proposal, QString& text);
    // When the word at point (editor coordinates) of the proposal's editor
    // names an entry, sets the editor's tooltip to its display text: true.
    bool HintForWord(TScriptProposal& proposal, const QPoint& point);
    // Shows in browser the help page of the entry that word names (by name,
    // keyword, part of name, keyword inside the word); the not-found page
    // when none does. True when a page was shown.
    bool ShowHelpForWord(std::string_view word, QTextBrowser* browser);

    // ---- find and replace of every code editor (the program-wide search
    // state lives in the options, section "ScrFuncDM" of Product.ini) ----
    // Reads the eleven values, each with the current one as default.
    void LoadSearchOptions(const std::string& iniFile);
    // Writes the section anew through the background INI saver; false when
    // the file could not be written.
    bool SaveSearchOptions(const std::string& iniFile);
    // The Find (replace false) and Replace actions.
    void ShowSearchDialog(QsciScintilla* editor, bool replace);
    // The search itself; Find next calls it with both flags false.
    void DoSearchReplace(QsciScintilla* editor, bool replace, bool backwards);
    // Asks about one hit of a replace run (the question dialog next to the
    // hit, unless replaced); line and column of the hit in the editor.
    std::function<int(QsciScintilla* editor, const std::string& found, int line, int column)> ConfirmReplace;
    // The answer about one hit: a TConfirmReplaceResult.
    int AskReplace(QsciScintilla* editor, const std::string& search, const std::string& replacement, int line,
                   int column);

    static bool IsDeclarationLine(std::string_view text);
    // The parsed commands.xml, or nothing for a missing, unreadable or
    // invalid file.
    static std::optional<XmlDocument> LoadCatalogueFile(const std::string& path);

    QsciLexer* SqlHighlighter() const { return sql_; }
    QsciLexer* PascalHighlighter() const { return pascal_; }
    QsciLexer* VBScriptHighlighter() const { return vbScript_; }
    QsciLexer* JScriptHighlighter() const { return jScript_; }
    QsciLexer* XmlHighlighter() const { return xml_; }

    // The window that receives the completion notice.
    QPointer<QWidget> NotifyWindow;
    // Name of the function last chosen from a completion list.
    std::string LastCompletedName;

    using TItemList = std::vector<std::pair<std::string, std::unique_ptr<Tfunc_proposal_item>>>;
    const TItemList& Items() const { return items_; }
    // The loaded catalogue; empty before the first proposal or without file.
    const std::optional<XmlDocument>& Catalogue() const { return catalogue_; }

private:
    void AddCatalogueItems();
    int ShowConfirmReplace(QsciScintilla* editor, const std::string& found, int line, int column);
    std::unique_ptr<TConfirmReplaceDialog> confirm_;
    Tfunc_proposal_item* FindByDisplay(const std::string& text) const;
    Tfunc_proposal_item* FindForHelp(const std::string& word) const;

    TItemList items_;
    std::optional<XmlDocument> catalogue_;
    QsciLexer* sql_ = nullptr;
    QsciLexer* pascal_ = nullptr;
    QsciLexer* vbScript_ = nullptr;
    QsciLexer* jScript_ = nullptr;
    QsciLexer* xml_ = nullptr;
};

}  // namespace kx
