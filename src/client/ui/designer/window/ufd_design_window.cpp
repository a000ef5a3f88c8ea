// The user form designer window: its panes, the template tree's events and
// the pages of the open buffers.
#include "client/ui/designer/window/ufd_design_window.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/forms/code_gen_buffer.h"
#include "client/core/net/prc_response.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// The QPointer turns null by itself when the window is destroyed, so Instance gives null and not a
// dangling pointer once the window has gone. It is returned by reference because the constructor
// and destructor assign to it.
QPointer<TfrmUFDesign4>& DesignWindow() {
    static QPointer<TfrmUFDesign4> window;
    return window;
}

QToolButton* UfdToolButton(QToolBar* bar, const char* name, const char* caption) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setText(QString::fromUtf8(caption));
    button->setAccessibleName(QString::fromUtf8(caption));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(button);
    return button;
}

}  // namespace

std::function<TfrmBuffer*(TConnectionRec*, QWidget*, const std::string&)> TfrmUFDesign4::CreateForClass;

TfrmUFDesign4* TfrmUFDesign4::Instance() { return DesignWindow(); }

// The order matters: CreateLayout makes StatusBar and pTemplates, which the tree is built with,
// and BindTree needs both the tree's actions and the tool buttons. AfterLanguageChange is called
// at the end to set the first caption.
TfrmUFDesign4::TfrmUFDesign4(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmUFDesign4");
    DesignWindow() = this;
    CreateLayout();
    TTemplTreeSettings settings;
    settings.Kinds = TemplateKindBit(tkForm);
    settings.AnySpecial = true;
    settings.AnySecurity = true;
    settings.StatusBar = StatusBar;
    TemplateTree = new TfrmTemplTree(this, settings, pTemplates);
    TemplateTree->acExecute->setVisible(false);
    // The user forms list: its forms are dragged onto the shortcut bar.
    TemplateTree->vstTemplates->setProperty("Tag", 113);
    BindTree();
    // AskSave and ShowError are replaceable members; these are their message box defaults. Only
    // IDYES and IDNO count as decisions, so a replacement that returns anything else leaves the
    // buffers open.
    AskSave = [](const std::string& text) {
        return MsgBox(text, LangConst("MT_QUESTION", "Dotaz"), MB_YESNOCANCEL | MB_ICONQUESTION);
    };
    ShowError = [](const std::string& text, const std::string& detail) { MsgDlg(mtError, text, detail); };
    AfterLanguageChange();
    resize(1100, 700);
}

TfrmUFDesign4::~TfrmUFDesign4() {
    // Set first, so that PageClosed no longer touches the template panel from here on.
    destroying_ = true;
    // A window constructed later has overwritten the pointer; only the window it still names may
    // clear it.
    if (DesignWindow() == this) DesignWindow() = nullptr;
}

void TfrmUFDesign4::CreateLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName("ToolPanelTab");
    layout->addWidget(split, 1);
    atpTemplTree = new QWidget(split);
    atpTemplTree->setObjectName("atpTemplTree");
    auto* left = new QVBoxLayout(atpTemplTree);
    left->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(atpTemplTree);
    tools->setObjectName("tbTemplates");
    btnRefresh = UfdToolButton(tools, "btnRefresh", "↻");
    btnCommon = UfdToolButton(tools, "btnCommon", "Common");
    btnStream = UfdToolButton(tools, "btnStream", "Stream");
    left->addWidget(tools);
    pTemplates = new QWidget(atpTemplTree);
    pTemplates->setObjectName("pTemplates");
    pTemplates->setLayout(new QVBoxLayout);
    pTemplates->layout()->setContentsMargins(0, 0, 0, 0);
    left->addWidget(pTemplates, 1);
    BufferPager = new QTabWidget(split);
    BufferPager->setObjectName("BufferPager");
    BufferPager->setTabsClosable(true);
    BufferPager->setMovable(false);
    connect(BufferPager, &QTabWidget::tabCloseRequested, this, [this](int index) { PageCloseRequested(index); });
    split->setStretchFactor(1, 3);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->hide();
    layout->addWidget(StatusBar);
    acNewFormByClass = new QAction(this);
    acNewFormByClass->setObjectName("acNewFormByClass");
    acNewFormByClass->setEnabled(false);
}

void TfrmUFDesign4::BindTree() {
    TfrmTemplTree& tree = *TemplateTree;
    // setDefaultAction puts the action's text on the button, so the arrow is set again after it;
    // in the reverse order it would be lost.
    btnRefresh->setDefaultAction(tree.acRefreshTemplates);
    btnRefresh->setText(QStringLiteral("↻"));
    auto* common = new QMenu(btnCommon);
    common->setObjectName("apmCommon");
    common->addAction(acNewFormByClass);
    // The menu holds the tree's own QAction objects, not copies, so what the tree enables,
    // disables or handles applies here as well.
    for (QAction* action : {tree.acAddTemplate, tree.acEditTemplate, tree.acDelTemplate, tree.acDuplicate})
        common->addAction(action);
    btnCommon->setMenu(common);
    btnCommon->setPopupMode(QToolButton::InstantPopup);
    auto* stream = new QMenu(btnStream);
    stream->setObjectName("apmStream");
    stream->addAction(tree.acLoadFromFile);
    stream->addAction(tree.acSaveToFile);
    btnStream->setMenu(stream);
    btnStream->setPopupMode(QToolButton::InstantPopup);
    // The buffers are built outside the callbacks that delivered their data.
    tree.OnTemplateDownloaded = [this](TfrmTemplTree&, const TTemplateStorage& storage, const std::string& data) {
        // The pending fields are one set shared by all three ways of opening a buffer, and the
        // queued call reads them when it runs. With this as the timer's context, the call is
        // dropped if the window is destroyed first.
        pendingHeader_ = {};
        pendingStorage_ = storage;
        pendingStream_ = data;
        QTimer::singleShot(0, this, [this] { OpenTemplateBuffer(); });
    };
    tree.OnAddTemplate = [this](TfrmTemplTree&, TTemplateStorage& storage, TTemplateHeader& header) {
        pendingHeader_ = header;
        // Whatever kind the tree's header carries, a template added here becomes a user form.
        pendingHeader_.Kind = tkForm;
        pendingStorage_ = storage;
        pendingStream_.clear();
        QTimer::singleShot(0, this, [this] { OpenNewBuffer(); });
    };
    tree.OnFocusTemplate = [this](TfrmTemplTree&, const TTemplateStorage& storage) {
        // Only an open form's page comes to the front. ShowBuffer is avoided on purpose of effect:
        // it would also refold the panel in which the user is moving through the tree.
        if (TfrmBuffer* buffer = FindBuffer(storage)) BufferPager->setCurrentWidget(buffer->parentWidget());
    };
}

void TfrmUFDesign4::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    SetCaption(LangConst("AC_FORMDESIGNER", "Návrhář formulářů"));
    for (TfrmBuffer* buffer : buffers_) buffer->Relocalise();
    if (TemplateTree) TemplateTree->LanguageChanged();
}

// The page has no parent until addTab takes it over. The buffer must be made as its direct child,
// because closing and showing find one from the other by that relation.
QWidget* TfrmUFDesign4::AddPage(const std::string& caption) {
    auto* page = new QWidget;
    page->setLayout(new QVBoxLayout);
    page->layout()->setContentsMargins(0, 0, 0, 0);
    BufferPager->addTab(page, QString::fromStdString(caption));
    return page;
}

void TfrmUFDesign4::AddBuffer(TfrmBuffer* buffer) {
    // The callbacks are set before the buffer is listed or shown, so a save or a request for a
    // name reaches this window from the start.
    buffer->FOnSaveForm = [this](TfrmBuffer& sender, const std::string& stream) { SaveBufferTemplate(sender, stream); };
    buffer->FOnMakeUniqueName = [this](TfrmBuffer& sender, std::string& name) { MakeUniqueLocation(sender, name); };
    // Listing comes before ShowBuffer, which counts buffers_ to decide about the template panel.
    buffers_.push_back(buffer);
    buffer->UpdateCaption();
    ShowBuffer(buffer);
}

// A page whose buffer cannot be made goes again; the reason is shown.
template <class F>
static void BuildOnPage(TfrmUFDesign4& window, QTabWidget* pager, QWidget* page, F&& build) {
    // True means that the buffer is in place and the page stays. False drops the page without a
    // message; an exception shows its text first and then ends in the same removal.
    try {
        if (build()) return;
    } catch (const std::exception& e) {
        if (window.ShowError) window.ShowError(e.what(), {});
    }
    // removeTab only takes the page out of the pager and does not delete it, hence the delete that
    // follows.
    pager->removeTab(pager->indexOf(page));
    delete page;
}

void TfrmUFDesign4::OpenTemplateBuffer() {
    // Checked when the queued call runs, so a form that is already open gets its page shown and
    // the downloaded data is not used. A second buffer for one location would make FindBuffer
    // ambiguous.
    if (TfrmBuffer* open = FindBuffer(pendingStorage_)) return ShowBuffer(open);
    QWidget* page = AddPage({});
    // The lambda may capture locals by reference because BuildOnPage calls it before returning.
    BuildOnPage(*this, BufferPager, page, [&] {
        TfrmBuffer* buffer = TfrmBuffer::CreateForTemplate(GetConnection(), page, pendingStorage_, pendingStream_);
        if (buffer) AddBuffer(buffer);
        return buffer != nullptr;
    });
}

void TfrmUFDesign4::OpenNewBuffer() {
    QWidget* page = AddPage(pendingHeader_.Name);
    BuildOnPage(*this, BufferPager, page, [&] {
        TfrmBuffer* buffer = TfrmBuffer::CreateForNew(GetConnection(), page, pendingHeader_, pendingStorage_);
        if (buffer) AddBuffer(buffer);
        return buffer != nullptr;
    });
}

void TfrmUFDesign4::OpenNewFormBuffer() {
    QWidget* page = AddPage({});
    BuildOnPage(*this, BufferPager, page, [&] {
        // CreateForClass is static and may be unset; that counts like a null result, and the page
        // is removed again.
        TfrmBuffer* buffer = CreateForClass ? CreateForClass(GetConnection(), page, pendingStream_) : nullptr;
        if (buffer) AddBuffer(buffer);
        return buffer != nullptr;
    });
}

void TfrmUFDesign4::RequestNewFormInfo(const TRPL_KEY& key, bool isRecordKey) {
    if (key.IsEmpty() || !GetConnection()) return;
    // The parameter is sent with its double quotes. DbID 3 and ID 42 give "ckey=3,42" for a class
    // and "key=3,42" for a record.
    const std::string params = std::string("\"") + (isRecordKey ? "key" : "ckey") + "=" + std::to_string(key.DbID) +
                               "," + std::to_string(key.ID) + "\"";
    SendCommand("getNewFormInfo", params);
}

void TfrmUFDesign4::ProcessStream(TPrcResponse& response) {
    // Only the part before the first space names the stream. Without a space, find gives npos and
    // substr keeps the whole name.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    if (!SameTextAscii(name, "newFormInfo")) return;
    // The stream is copied because the buffer is built later from the event loop, after this
    // response has been handled.
    pendingStream_ = response.Stream;
    QTimer::singleShot(0, this, [this] { OpenNewFormBuffer(); });
}

// The window asks for nothing but the new form's description, so a text
// reply is its failure: the server's own text is shown.
void TfrmUFDesign4::ProcessCommand(TPrcResponse& response) {
    if (ShowError) ShowError(response.Params.empty() ? response.Event : response.Params, response.Event);
}

// A buffer is identified by its storage location alone. An empty location matches nothing, so
// templates without one are never taken for each other.
TfrmBuffer* TfrmUFDesign4::FindBuffer(const TTemplateStorage& storage) const {
    for (TfrmBuffer* buffer : buffers_)
        if (buffer->Buffer() && SameTextAscii(buffer->Buffer()->Storage().GetLocation(), storage.Location) &&
            !storage.Location.empty())
            return buffer;
    return nullptr;
}

// Pinning changes nothing on screen by itself; PageClosed reads it to decide whether the panel
// must be brought back.
void TfrmUFDesign4::SetTemplatePanel(bool visible, bool pinned) {
    pinned_ = pinned;
    atpTemplTree->setVisible(visible);
}

// With one buffer the size test fails and the panel is hidden. From the second on, the panel keeps
// its state, so one the user works with stays open. It ends up unpinned in both cases.
void TfrmUFDesign4::ShowBuffer(TfrmBuffer* buffer) {
    if (QWidget* page = buffer->parentWidget(); BufferPager->indexOf(page) >= 0) BufferPager->setCurrentWidget(page);
    // Opening the first buffer folds the template panel away.
    SetTemplatePanel(atpTemplTree->isVisible() && buffers_.size() >= 2, false);
}

void TfrmUFDesign4::CloseBuffer(TfrmBuffer* buffer) {
    // The pointer leaves buffers_ before the page is deleted, because the buffer is a child of the
    // page and dies with it. The caller must not use the buffer afterwards.
    std::erase(buffers_, buffer);
    QWidget* page = buffer->parentWidget();
    const int index = BufferPager->indexOf(page);
    if (index >= 0) BufferPager->removeTab(index);
    delete page;
    PageClosed();
}

void TfrmUFDesign4::PageCloseRequested(int index) {
    QWidget* page = BufferPager->widget(index);
    TfrmBuffer* buffer = page ? page->findChild<TfrmBuffer*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    // A page without a buffer has nothing to ask about and goes at once.
    if (!buffer) {
        BufferPager->removeTab(index);
        delete page;
        return PageClosed();
    }
    // After a Yes the page stays for now; OnTemplateSaved closes it when the upload has succeeded.
    if (AskSaveBuffer(buffer)) CloseBuffer(buffer);
}

// When the last page has gone, the panel is shown and pinned again, so that the window is not left
// empty.
void TfrmUFDesign4::PageClosed() {
    if (destroying_ || pinned_ || BufferPager->count() > 0) return;
    SetTemplatePanel(true, true);
}

// Nothing is asked here: changes still in a buffer are dropped, so callers settle that first. The
// loop ends because CloseBuffer takes each buffer out of the list.
void TfrmUFDesign4::CloseAllBuffers() {
    while (!buffers_.empty()) CloseBuffer(buffers_.back());
}

}  // namespace kx
