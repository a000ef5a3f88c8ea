/*
 * Serves the script editors from one shared list, items_: completion entries, word tooltips and
 * help pages. CreateProposal fills it from commands.xml and notes where the catalogue part ends.
 * AddLocalDeclarations cuts the list back to that mark and appends the declarations found in the
 * editor's text, so it needs a proposal whose count is already set. CompletionChosen, HintForWord
 * and ShowHelpForWord search the same list, which owns the entries they find.
 */
#include "client/ui/scripting/script_catalogue.h"

#include "common/ui/dialogs/confirm_replace_dialog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPoint>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "client/ui/scripting/script_catalogue_help.h"
#include "client/ui/scripting/script_editor_highlighters.h"
#include "client/ui/scripting/script_editor_proposal.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

constexpr std::string_view kCatalogueFile = "commands.xml";

StringList UpperHelpKeywords(const Tfunc_proposal_item& item) {
    StringList words;
    for (const std::string& word : SplitStr(item.Keywords, ",", false)) {
        words.push_back(UpperCaseUser(TrimWhiteSpace(word)));
    }
    return words;
}

// An empty part is found in no text.
bool HoldsHelpPart(const std::string& text, const std::string& part) {
    return !part.empty() && text.find(part) != std::string::npos;
}

bool AnyHelpKeyword(const Tfunc_proposal_item& item, const std::function<bool(const std::string&)>& test) {
    for (const std::string& keyword : UpperHelpKeywords(item)) {
        if (test(keyword)) return true;
    }
    return false;
}

// Sends the F1 key to the window, as if the user pressed it there.
void PostHelpKeyTo(QWidget* window) {
    // The event loop takes over the posted events and delivers them later, so the window sees F1
    // only after CompletionChosen has set the name and replaced the text.
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier));
}

void ShowHelpPageIn(QTextBrowser* browser, const std::string& page) {
    // A page that starts with "about:" carries its own HTML: the 6 characters of the prefix are
    // cut off. Other text is opened as an address.
    if (page.starts_with("about:")) {
        browser->setHtml(QString::fromStdString(page.substr(6)));
    } else {
        browser->setSource(QUrl(QString::fromStdString(page)));
    }
}

}  // namespace

namespace {
Tscr_func_dm* gScrFuncInstance = nullptr;
}  // namespace

Tscr_func_dm* Tscr_func_dm::Instance() { return gScrFuncInstance; }

Tscr_func_dm::Tscr_func_dm(QObject* owner) : QObject(owner) {
    // The newest object takes over Instance(). ScriptHelpFolder is called only because it creates
    // the folder. The highlighters get this object as parent, so Qt deletes them with it.
    gScrFuncInstance = this;
    ScriptHelpFolder();
    sql_ = CreateSqlHighlighter(this);
    pascal_ = CreatePascalHighlighter(this);
    vbScript_ = CreateVBScriptHighlighter(this);
    jScript_ = CreateJScriptHighlighter(this);
    xml_ = CreateXmlHighlighter(this);
}

Tscr_func_dm::~Tscr_func_dm() {
    // An older object that dies after a newer one was made must leave the newer one's pointer in
    // place.
    if (gScrFuncInstance == this) gScrFuncInstance = nullptr;
}

std::optional<XmlDocument> Tscr_func_dm::LoadCatalogueFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    try {
        return XmlDocument::LoadFile(path);
    } catch (const EXmlError&) {
        return std::nullopt;
    }
}

void Tscr_func_dm::AddCatalogueItems() {
    // A loaded file is kept for later calls. After a failed load catalogue_ stays empty, so the
    // next proposal tries again.
    if (!catalogue_) catalogue_ = LoadCatalogueFile(ScriptHelpFolder() + std::string(kCatalogueFile));
    if (!catalogue_) return;
    const XmlNode root = catalogue_->root();
    if (!root || root.name() != "ITEMDEFLIST") return;
    for (const XmlNode& def : root.children()) {
        if (AsciiUpperCase(def.name()) != "ITEMDEF") continue;
        const XmlNode declaration = def.child("DECLARATION");
        if (!declaration) continue;
        auto item = std::make_unique<Tfunc_proposal_item>(declaration.text());
        if (const XmlNode keywords = def.child("KEYWORDS")) {
            item->Keywords = UpperCaseUser(TrimWhiteSpace(keywords.text()));
        }
        if (const XmlNode help = def.child("HELPFILE")) {
            const std::string name = TrimWhiteSpace(help.text());
            // A help file name that leaves the folder writes no page.
            const std::string page = HelpPagePath(name);
            // Given an empty path, SetHelpFile would choose a page named after the entry and
            // perhaps write it. A refused name is therefore held back, HelpFile stays empty and
            // GetHelpFile decides later.
            if (!page.empty()) item->SetHelpFile(page);
        }
        std::string text = item->DisplayText();
        items_.emplace_back(std::move(text), std::move(item));
    }
}

std::unique_ptr<TScriptProposal> Tscr_func_dm::CreateProposal(QWidget* window, QsciScintilla* editor) {
    NotifyWindow = window;
    auto proposal = std::make_unique<TScriptProposal>(*this, editor);
    if (editor) {
        editor->setAutoCompletionCaseSensitivity(false);
        editor->setAutoCompletionFillupsEnabled(true);
    }
    // The size may be noted only after the old entries are gone and the catalogue is in: it is the
    // boundary AddLocalDeclarations cuts back to.
    items_.clear();
    AddCatalogueItems();
    proposal->SetCatalogueCount(static_cast<int>(items_.size()));
    for (const auto& [text, item] : items_) proposal->AddItem(QString::fromStdString(item->DisplayText()));
    return proposal;
}

void Tscr_func_dm::AddLocalDeclarations(TScriptProposal& proposal) {
    const size_t catalogueCount = static_cast<size_t>(proposal.CatalogueCount());
    // With 40 catalogue entries and 3 local ones from an earlier run, 43 shrinks to 40, and the
    // visible list is then built anew from those 40.
    if (items_.size() > catalogueCount) items_.resize(catalogueCount);
    proposal.ClearList();
    for (const auto& [text, item] : items_) proposal.AddItem(QString::fromStdString(item->DisplayText()));
    if (!proposal.Editor()) return;
    const StringList lines = SplitStr(proposal.Editor()->text().toStdString(), "\n", false);
    for (const std::string& raw : lines) {
        const std::string line = TrimWhiteSpace(raw);
        if (!IsDeclarationLine(line)) continue;
        // A local entry's key is its whole trimmed line, so a declaration that stands twice in the
        // text is added once.
        const bool listed = std::any_of(items_.begin(), items_.end(),
                                        [&line](const auto& entry) { return SameTextUser(entry.first, line); });
        if (listed) continue;
        auto item = std::make_unique<Tfunc_proposal_item>(line);
        proposal.AddItem(QString::fromStdString(item->DisplayText()));
        items_.emplace_back(line, std::move(item));
    }
}

Tfunc_proposal_item* Tscr_func_dm::FindByDisplay(const std::string& text) const {
    for (const auto& [key, item] : items_) {
        // Compares the item's display text and not the key, because a local entry's key is its
        // source line.
        if (item->DisplayText() == text) return item.get();
    }
    return nullptr;
}

void Tscr_func_dm::CompletionChosen(TScriptProposal&, QString& text) {
    const Tfunc_proposal_item* item = FindByDisplay(TrimWhiteSpace(text.toStdString()));
    if (!item) return;
    LastCompletedName = item->Name;
    text = QString::fromStdString(item->InsertText());
    if (NotifyWindow) PostHelpKeyTo(NotifyWindow);
}

bool Tscr_func_dm::HintForWord(TScriptProposal& proposal, const QPoint& point) {
    QsciScintilla* editor = proposal.Editor();
    if (!editor) return false;
    const std::string word = TrimWhiteSpace(editor->wordAtPoint(point).toStdString());
    if (word.empty()) return false;
    for (const auto& [key, item] : items_) {
        if (item->Name == word) {
            editor->setToolTip(QString::fromStdString(item->DisplayText()));
            return true;
        }
    }
    return false;
}

Tfunc_proposal_item* Tscr_func_dm::FindForHelp(const std::string& word) const {
    using TTest = std::function<bool(const Tfunc_proposal_item&)>;
    // word must already be upper case. Each pass goes through the whole list before the next,
    // looser one starts, so a better match late in the list beats a weaker one before it. For COPY
    // the first pass finds an entry Copy even when CopyFile stands earlier; for STRCOPY the fourth
    // can find an entry with the keyword COPY.
    const TTest passes[] = {
        [&word](const Tfunc_proposal_item& i) { return UpperCaseUser(i.Name) == word; },
        [&word](const Tfunc_proposal_item& i) {
            return AnyHelpKeyword(i, [&word](const std::string& k) { return k == word; });
        },
        [&word](const Tfunc_proposal_item& i) { return HoldsHelpPart(UpperCaseUser(i.Name), word); },
        [&word](const Tfunc_proposal_item& i) {
            return AnyHelpKeyword(i, [&word](const std::string& k) { return HoldsHelpPart(word, k); });
        },
    };
    for (const TTest& pass : passes) {
        for (const auto& [key, item] : items_) {
            if (pass(*item)) return item.get();
        }
    }
    return nullptr;
}

bool Tscr_func_dm::ShowHelpForWord(std::string_view word, QTextBrowser* browser) {
    const std::string trimmed = TrimWhiteSpace(word);
    Tfunc_proposal_item* item = FindForHelp(UpperCaseUser(word));
    if (item) {
        const std::string page = item->GetHelpFile();
        std::error_code ec;
        // GetHelpFile may just have tried to write the default page, so the file is checked after
        // that call. If it is not there, the browser stays as it was.
        if (!std::filesystem::is_regular_file(page, ec)) return false;
        if (browser) {
            browser->setSource(QUrl::fromLocalFile(QString::fromStdString(page)));
            browser->setToolTip(QString::fromStdString(page));
        }
        return true;
    }
    // The not-found page is shown, but the result stays false.
    if (!trimmed.empty() && browser) ShowHelpPageIn(browser, HelpNotFoundPage(trimmed));
    return false;
}

bool Tscr_func_dm::IsDeclarationLine(std::string_view text) {
    const std::string lower = AsciiLowerCase(TrimWhiteSpace(text));
    return lower.starts_with("function ") || lower.starts_with("procedure ");
}

}  // namespace kx
