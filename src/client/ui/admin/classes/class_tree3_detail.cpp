// The class tree's preview panel: where it sits, and what it shows for the
// focused node (the database's own report, or the server's class preview).
#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/classes/class_tree3.h"
#include "client/ui/admin/classes/classes_manager_internal.h"
#include "client/ui/admin/classes/database_preview_run.h"
#include "client/ui/framework/preview_pane.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/logging/logger.h"
#include "common/templates/reports/report_streams.h"
#include "common/text/quoted_pair.h"

namespace kx {

namespace class_tree3_detail {

// Only the opening tag; TextPage adds the closing one, so whatever is appended in between is the
// body's content.
constexpr char kPagePrefix[] =
    "<BODY style=\"font-family:Tahoma, Arial; font-size:0.66em;margin:8px;border:none;overflow:auto;\">";

// The body is text: the server's words never become markup.
std::string TextPage(const std::string& body) {
    QString html = QString::fromStdString(body).toHtmlEscaped();
    // Line breaks are replaced after the escaping, or the <br> tags would be escaped too and show
    // as text: "a<b" and "c" on two lines become "a&lt;b<br>c".
    html.replace("\n", "<br>");
    return kPagePrefix + html.toStdString() + "</BODY>";
}

std::string ErrorText() { return LangConst("STR_ERROR", "Chyba"); }

// An empty name, a directory and a path that can't be examined all give false; with the error_code
// overload a failing file system doesn't throw.
bool IsFile(const std::string& name) {
    std::error_code ec;
    return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

}  // namespace class_tree3_detail

std::string ClassPreviewErrorPage(const std::string& text) {
    // The comparison is exact, so a server text that differs by as much as the full stop is shown
    // in its own words.
    if (text.empty() || text == "Template not found.")
        return class_tree3_detail::TextPage(class_tree3_detail::ErrorText() + " " +
                                            LangConst("MT_TEMPLATENOTFOUND", "Šablona nenalezena."));
    return class_tree3_detail::TextPage(text);
}

std::string ClassPreviewFolder(const TRPL_KEY& key) {
    // Database 2, class 15 gives CLASSPREVIEW_2_15. Nothing is put between the parts, so
    // ReportsFolder has to end with its own separator. The name depends on the key alone, so
    // ShowPreview and ShowClassPreview arrive at the same folder.
    return ClientFolders().ReportsFolder + "CLASSPREVIEW_" + std::to_string(key.DbID) + "_" + std::to_string(key.ID);
}

// The ac* actions must exist before this runs. The preview items and buttons get no captions here;
// AfterLanguageChange sets them.
void TfrmClasses::BuildDetailChoices(QWidget* bar) {
    pumList = new QMenu(this);
    pumList->setObjectName("pumList");
    for (QAction* a : {acNew, acNewAtLevel, acEdit, acDelete}) pumList->addAction(a);
    pumList->addSeparator();
    for (QAction* a : {acRefresh, acUpOneLevel, acRootLevel, acNewWindow}) pumList->addAction(a);
    pumList->addSeparator();
    for (QAction* a : {acSecurity, acSynchroChildren, acSynchroObjects, acNewForm}) pumList->addAction(a);
    pumList->addSeparator();
    miDetails = pumList->addMenu(QString());
    miDetails->setObjectName("miDetails");
    auto* toolBar = qobject_cast<QToolBar*>(bar);
    // Makes a menu item and a button that carry the same tag, which ArrangeDetail compares to set
    // both check marks. The button is created even when bar is no tool bar, because ArrangeDetail
    // and AfterLanguageChange use it without a null check.
    const auto choice = [this, toolBar](const char* item, const char* button, int tag, QToolButton*& tb) {
        QAction* a = miDetails->addAction(QString());
        a->setObjectName(item);
        a->setCheckable(true);
        a->setData(tag);
        // triggered, like the button's clicked, comes from the user's action and not from
        // setChecked, so ArrangeDetail can set the marks without calling back into ChooseDetail.
        connect(a, &QAction::triggered, this, [this, tag] { ChooseDetail(tag); });
        tb = new QToolButton(toolBar);
        tb->setObjectName(button);
        tb->setCheckable(true);
        tb->setProperty("Tag", tag);
        connect(tb, &QToolButton::clicked, this, [this, tag] { ChooseDetail(tag); });
        if (toolBar) toolBar->addWidget(tb);
        return a;
    };
    if (toolBar) toolBar->addSeparator();
    miHideDetails = choice("miHideDetails", "tbHideDetails", -1, tbHideDetails);
    miDetailsRight = choice("miDetailsRight", "tbDetailsRight", 0, tbDetailsRight);
    miDetailsBottom = choice("miDetailsBottom", "tbDetailsBottom", 1, tbDetailsBottom);
}

// Hiding leaves detailLayout_ alone, so the panel returns to the same side when it is made visible
// again.
void TfrmClasses::ChooseDetail(int tag) {
    if (tag < 0) {
        SetDetailVisible(false);
        return;
    }
    detailLayout_ = tag;
    detailVisible_ = true;
    // Needed even when the choice is the current one: Qt has already toggled the clicked item, and
    // this puts its mark back.
    ArrangeDetail();
}

void TfrmClasses::SetDetailLayout(int layout) {
    if (layout != 0 && layout != 1) return;
    // Read before the layout changes, because GetDetailSize picks width or height by
    // detailLayout_. A panel 300 wide on the right thus becomes 300 high at the bottom.
    const int size = GetDetailSize();
    detailLayout_ = layout;
    ArrangeDetail();
    SetDetailSize(size);
}

void TfrmClasses::SetDetailVisible(bool visible) {
    detailVisible_ = visible;
    ArrangeDetail();
}

int TfrmClasses::GetDetailSize() const {
    // With no pane on show there is nothing to measure, so the last size set is returned.
    if (!preview_ || !detailVisible_) return detailSize_;
    const QWidget* pane = preview_->PaneWidget();
    return detailLayout_ == 0 ? pane->width() : pane->height();
}

void TfrmClasses::SetDetailSize(int size) {
    // Never narrower or lower than the splitter lets it be.
    const int least = split_->handleWidth() + 1;
    detailSize_ = std::max(size, least);
    if (!preview_) return;
    const QList<int> now = split_->sizes();
    // The preview is the splitter's second part. With a handle of 5, least is 6: sizes 700 and 300
    // with a wanted 400 give 600 and 400. Before the splitter has sizes, 0 and 0 give a total of
    // 406, so 6 and 400, and the tree's share never reaches zero.
    const int total = std::max(now.value(0) + now.value(1), detailSize_ + least);
    split_->setSizes({std::max(total - detailSize_, least), detailSize_});
}

void TfrmClasses::ArrangeDetail() {
    split_->setOrientation(detailLayout_ == 0 ? Qt::Horizontal : Qt::Vertical);
    if (preview_) preview_->PaneWidget()->setVisible(detailVisible_);
    // -1 is the tag of the hide choice, so exactly one item and one button end up checked.
    const int shown = detailVisible_ ? detailLayout_ : -1;
    for (QAction* a : {miHideDetails, miDetailsRight, miDetailsBottom}) a->setChecked(a->data().toInt() == shown);
    for (QToolButton* b : {tbHideDetails, tbDetailsRight, tbDetailsBottom})
        b->setChecked(b->property("Tag").toInt() == shown);
    if (detailVisible_) {
        // Zero means that no size was set yet, and the splitter keeps its own division. The
        // orientation is already set here, as the sizes are measured along it.
        if (detailSize_ > 0) SetDetailSize(detailSize_);
        // ShowPreview requests nothing while the panel is hidden, so the focused node has to be
        // loaded when it appears.
        ShowPreview();
    }
}

void TfrmClasses::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    // These are the names of the Q_PROPERTY declarations in the class and have to change together
    // with them.
    for (const char* p : {"DetailLayout", "DetailVisible", "DetailSize"}) paths.push_back(p);
}

void TfrmClasses::ShowPreview() {
    // A direct call makes a pending timer run needless; left running, it would load the same
    // preview again.
    TimerDetail->stop();
    const TClassData* d = NodeData(vstTree->FocusedNode());
    if (!detailVisible_ || !d) return;
    // Set before the request goes out, since ShowClassPreview finds its folder by this key. It is
    // kept even when there is no pane.
    previewKey_ = d->Key;
    if (!preview_) return;
    if (!Connection) {
        preview_->ShowPageHtml({});
        return;
    }
    if (IsEmptyKey(d->Key)) {
        ShowDatabasePreview();
        return;
    }
    std::error_code ec;
    // ShowClassPreview shows the error page unless this folder exists. A failure to create it is
    // ignored here and surfaces there.
    std::filesystem::create_directories(ClassPreviewFolder(previewKey_), ec);
    // The parameter names depend on the schema: class 7 of database 1 is sent as SOL_ID=1 and
    // CLASS_ID=7 from version 4 on, and as CLASSES_DB=1 and CLASSES_ID=7 before.
    const bool v4 = GetDbVersion() >= 4;
    SendCommand("getClassPreview",
                QuotedPair("langid=" + LanguageManager().GetLangID()) + "," +
                    QuotedPair((v4 ? "SOL_ID=" : "CLASSES_DB=") + std::to_string(previewKey_.DbID)) + "," +
                    QuotedPair((v4 ? "CLASS_ID=" : "CLASSES_ID=") + std::to_string(previewKey_.ID)));
}

// Built on the client without a server command. Connection and preview_ are used unchecked;
// ShowPreview tests both before calling.
void TfrmClasses::ShowDatabasePreview() {
    const std::string file = ClientFolders().InstallTemplatesFolder + "DBPREVIEW_" + LanguageManager().GetLangID() + ".rpt";
    std::string params = QuotedPair("location=" + file);
    params += "," + QuotedPair("db_alias=" + ConnectionDisplayName(Connection));
    params += "," + QuotedPair("note=" + Connection->DbDescription.str());
    if (OpenDatabase) {
        QString themes = QString::fromStdString(OpenDatabase->CheckedThemesText(
            LangConst("STR_THEMESFLT_NONE", "(žádné téma)"), LangConst("STR_THEMESFLT_ALL", "(všechna témata)"), 0));
        themes.replace(", ", "\n");
        params += "," + QuotedPair("themes=" + themes.toStdString());
    }
    params += "," + QuotedPair("icon=Database32.ico");
    std::string mainFile, error;
    RunDatabasePreview(file, params, mainFile, error);
    // An empty mainFile is the sign of failure; error is read only then.
    if (!mainFile.empty()) {
        preview_->ShowPageFile(mainFile);
        return;
    }
    // The user reads what failed in his language; the file and the engine's
    // own words go to the log.
    LogMsg("Database preview: " + error);
    preview_->ShowPageHtml(class_tree3_detail::TextPage(
        class_tree3_detail::ErrorText() + " " +
        LangConst("STR_DBPREVIEW_FAILED", "Náhled databáze se nepodařilo zobrazit.")));
}

void TfrmClasses::ShowClassPreview(const std::string& stream) {
    if (!preview_) return;
    const std::string folder = ClassPreviewFolder(previewKey_);
    std::error_code ec;
    if (IsEmptyKey(previewKey_) || !std::filesystem::is_directory(folder, ec)) {
        ShowPreviewError({});
        return;
    }
    std::string mainFile;
    try {
        // Unpacking may throw on a bad stream; the exception's text then becomes the error page.
        ExtractReportStreams(stream, folder, mainFile);
    } catch (const std::exception& e) {
        ShowPreviewError(e.what());
        return;
    }
    // The stream may name no main file, or one that isn't on disk; both end in the
    // template-not-found message.
    if (class_tree3_detail::IsFile(mainFile))
        preview_->ShowPageFile(mainFile);
    else
        ShowPreviewError({});
}

void TfrmClasses::ShowPreviewError(const std::string& text) {
    // Without a connection the page is blanked, not filled with an error.
    if (preview_) preview_->ShowPageHtml(Connection ? ClassPreviewErrorPage(text) : std::string());
}

void TfrmClasses::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    setWindowTitle(QString::fromStdString(LangConst("STR_CLASSTREE", "Třídy")));
    vstTree->viewport()->update();
    miDetails->setTitle(QString::fromStdString(LangConst("STR_CLASSTREE_DETAILS", "Náhled")));
    miHideDetails->setText(QString::fromStdString(LangConst("STR_CLASSTREE_HIDEDETAILS", "Skrýt náhled")));
    miDetailsRight->setText(QString::fromStdString(LangConst("STR_CLASSTREE_DETAILSRIGHT", "Náhled vpravo")));
    miDetailsBottom->setText(QString::fromStdString(LangConst("STR_CLASSTREE_DETAILSBOTTOM", "Náhled dole")));
    for (QAction* a : {miHideDetails, miDetailsRight, miDetailsBottom}) a->setToolTip(a->text());
    const std::pair<QAction*, QToolButton*> pairs[] = {
        {miHideDetails, tbHideDetails}, {miDetailsRight, tbDetailsRight}, {miDetailsBottom, tbDetailsBottom}};
    // Runs after the items have their new texts, as the buttons copy them.
    for (const auto& [item, button] : pairs) {
        button->setText(item->text());
        button->setToolTip(item->toolTip());
    }
    TimerDetail->stop();
    // The preview is requested with the language's id, so it is loaded again, through the timer
    // and only if a node has focus.
    if (detailVisible_ && vstTree->FocusedNode()) TimerDetail->start();
}

void TfrmClasses::AfterOptionsChange() { classes_manager::ApplyClassTreeOptions(*vstTree); }

}  // namespace kx
