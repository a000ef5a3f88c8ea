// The time sheet designers' header and style trees: five header rows and
// the four style rows, their editors and what an edit stores.
#include <QVBoxLayout>

#include "client/core/records/display_texts.h"
#include "client/ui/designer/ufd_header_rows.h"
#include "client/ui/records_mime_data.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/editors/timesheet_style_values.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/virtual_tree/vt_combo_link.h"
#include "common/ui/virtual_tree/vt_memo_date_links.h"

namespace kx {

namespace {

// The values double as node indices: FillHeader lays out its rows in this order and the editor
// handlers compare node->Index with them. A new row needs a place both here and in that array,
// ahead of the last enumerator, which serves as the row count (5).
enum THeaderRowKind { thrName, thrCathegory, thrDescription, thrUser, thrLanguage, kTimeSheetHeaderRows };

// The drop-down of a list of texts, the current one chosen.
std::shared_ptr<IVTEditLink> ListLink(const std::vector<std::string>& texts, const std::string& current,
                                      TComboBoxStyle style) {
    QStringList items;
    for (const std::string& text : texts) items << QString::fromStdString(text);
    // The index is where the current text stands among the items, so "B" in A, B, C gives 1. A
    // text that is not in the list gives -1, so no entry is marked as current.
    return TComboEditLinkExProp::Create(clWindow, style, items, current,
                                        int(items.indexOf(QString::fromStdString(current))), 12);
}

// Makes a page filled by a single tree without margins. The page is returned and the tree comes
// back through the reference; Qt's parent links give the page to parent and the tree to the page.
QWidget* TreePage(QWidget* parent, const char* name, TVirtualStringTree*& tree, const char* treeName) {
    auto* page = new QWidget(parent);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    tree = new TVirtualStringTree(page);
    tree->setObjectName(treeName);
    tree->setAccessibleName(treeName);
    layout->addWidget(tree);
    return page;
}

}  // namespace

// The page is built with an empty tab title and without rows; FillHeader adds those once a
// template is open.
void TTimeSheetEditors::CreateHeaderPage() {
    tsHeader = TreePage(pcDesigners, "tsHeader", vstHeader, "vstHeader");
    pcDesigners->addTab(tsHeader, {});
    SetupPropertyTree(
        vstHeader, tsHeader, true, [this](PVirtualNode node, std::shared_ptr<IVTEditLink>& link) {
            HeaderCreateEditor(node, link);
        },
        [this](PVirtualNode node, const std::string& text) { HeaderNewText(node, text); });
    vstHeader->setAcceptDrops(true);
    vstHeader->viewport()->setAcceptDrops(true);
    // Drag and drop events arrive at the viewport, not at the tree around it, so the viewport has
    // to accept drops and carry the event filter.
    vstHeader->viewport()->installEventFilter(this);
}

// Brings the tree in line with Header and Storage. Nodes are added only until there are five and
// are then reused, so a refill after an edit replaces the texts and not the nodes. With no
// template open the tree is emptied.
void TTimeSheetEditors::FillHeader() {
    if (!open_) {
        vstHeader->Clear();
        return;
    }
    while (vstHeader->TotalCount() < uint32_t(kTimeSheetHeaderRows)) vstHeader->AddChild(nullptr);
    const auto& captions = DisplayTexts().TemplateHeaders;
    // Starts as the bare id, so a template in a language that is not installed still shows
    // something: its LangID.
    std::string language = Header.LangID;
    for (const auto& [id, name] : InstalledLanguageNames())
        if (id == Header.LangID) language = name;
    // The caption numbers do not follow the row order (1, 2, 5, 8, 6), so a row moved here has to
    // take its caption along. The user comes from Storage, the other values from Header.
    const std::string rows[kTimeSheetHeaderRows][2] = {{captions[1], Header.Name},
                                                       {captions[2], Header.Cathegory},
                                                       {captions[5], Header.Description},
                                                       {captions[8], Storage.User},
                                                       {captions[6], language}};
    for (PVirtualNode node = vstHeader->GetFirst(); node; node = vstHeader->GetNextSibling(node))
        node->Texts = {rows[node->Index][0], rows[node->Index][1]};
    vstHeader->viewport()->update();
}

void TTimeSheetEditors::HeaderCreateEditor(PVirtualNode node, std::shared_ptr<IVTEditLink>& link) {
    if (!open_) return;
    const std::string value = vstHeader->Text(node, 1);
    // The list offers names only; HeaderNewText looks up the id of the chosen name again.
    if (node->Index == thrLanguage) {
        std::vector<std::string> names;
        for (const auto& language : InstalledLanguageNames()) names.push_back(language.second);
        link = ListLink(names, value, csDropDownList);
    } else {
        link = TStringEditLinkExProp::Create(clWindow, false, value);
    }
}

// Stores the text by row and then refills the whole tree, so the cell shows what was stored, which
// can differ from what was typed. An unknown row returns early and leaves the modified mark alone.
void TTimeSheetEditors::HeaderNewText(PVirtualNode node, const std::string& text) {
    if (!open_) return;
    switch (node->Index) {
    case thrName: Header.Name = text; break;
    case thrCathegory: Header.Cathegory = text; break;
    // The order matters: "a\r\nb" becomes "a b", whereas replacing "\n" first would leave the "\r"
    // behind.
    case thrDescription: Header.Description = ReplaceAll(ReplaceAll(text, "\r\n", " "), "\n", " "); break;
    case thrUser: Storage.User = text; break;
    case thrLanguage: {
        // The language manager's current id is the fallback for a text that matches no installed
        // language name.
        Header.LangID = LanguageManager().GetLangID();
        for (const auto& [id, name] : InstalledLanguageNames())
            if (name == text) Header.LangID = id;
        break;
    }
    default: return;
    }
    FillHeader();
    SetModified(true);
}

// One user (a list of tag 108) or group (tag 109) dropped onto the user row
// names the template's owner; anything else is refused.
bool TTimeSheetEditors::HeaderDrop(const QMimeData* mime, QPoint at, bool drop) {
    // With drop false this only answers whether the data would be accepted, so it can be asked
    // repeatedly during a drag without changing anything.
    const TRecordsMimeData* data = TRecordsMimeData::Of(mime);
    PVirtualNode node = vstHeader->NodeAt(at);
    const bool accepted = open_ && data && (data->SourceTag == 108 || data->SourceTag == 109) &&
                          data->Accounts.size() == 1 && node && node->Index == thrUser;
    // Dropping the present owner again is accepted but changes nothing, so the template is not
    // marked as modified.
    if (accepted && drop && data->Accounts.front() != Storage.User) {
        // An open editor is cancelled before the owner changes, so its older text is not stored
        // over the new one.
        vstHeader->CancelEditNode();
        Storage.User = data->Accounts.front();
        FillHeader();
        SetModified(true);
    }
    return accepted;
}

// ------------------------------------------------------------------ style

void TTimeSheetEditors::CreateStylePage() {
    tsStyle = TreePage(pcDesigners, "tsStyle", vstStyle, "vstStyle");
    pcDesigners->addTab(tsStyle, {});
    SetupPropertyTree(
        vstStyle, tsStyle, true, [this](PVirtualNode node, std::shared_ptr<IVTEditLink>& link) {
            StyleCreateEditor(node, link);
        },
        [this](PVirtualNode node, const std::string& text) { StyleNewText(node, text); });
}

// The row index is the style kind and also the index into style_. The list editors start from the
// display text, because their entries are display texts. The memo and the plain editor start from
// the stored value, so a hint keeps the line breaks that its cell shows as spaces.
void TTimeSheetEditors::StyleCreateEditor(PVirtualNode node, std::shared_ptr<IVTEditLink>& link) {
    const int kind = int(node->Index);
    const std::string shown = StyleDisplayText(kind, style_[kind]);
    switch (kind) {
    case tsspView:
    case tsspRangeMode: link = ListLink(StyleChoices(kind), shown, csDropDownList); break;
    // Unlike the two fixed lists, this one also takes typed text, so a date can be entered beside
    // the macros.
    case tsspInitDate: link = ListLink(StyleChoices(kind), shown, csDropDown); break;
    case tsspHint: link = TMemoEditLinkEx::Create(clWindow, false, false, true, ssVertical, style_[kind], 0, 80); break;
    default: link = TStringEditLinkExProp::Create(clWindow, false, style_[kind]);
    }
}

// The display text is turned back into its stored form before it reaches style_. The template
// counts as modified even when the value comes out the same.
void TTimeSheetEditors::StyleNewText(PVirtualNode node, const std::string& text) {
    const int kind = int(node->Index);
    SetStyleValue(kind, StyleValueFromText(kind, text));
    SetModified(true);
}

}  // namespace kx
