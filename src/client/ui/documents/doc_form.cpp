#include "client/ui/documents/doc_form.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "client/ui/connections/prop_kind_images.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

constexpr int kClientWidth = 443, kClientHeight = 282;

std::vector<TfrmDocForm*>& OpenForms() {
    static std::vector<TfrmDocForm*> forms;
    return forms;
}

}  // namespace

TfrmDocForm::TfrmDocForm(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmDocForm");
    setWindowFlag(Qt::Window);
    resize(kClientWidth, kClientHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menus = new QMenuBar(this);
    layout->setMenuBar(menus);
    miDocument = menus->addMenu(QString::fromStdString(LangProperty("TfrmDocForm.miDocument.Caption", "Dokument")));
    miDocument->setObjectName("miDocument");
    miEdit = menus->addMenu(QString::fromStdString(LangProperty("TfrmDocForm.miEdit.Caption", "Úpravy")));
    miEdit->setObjectName("miEdit");
    OpenForms().push_back(this);
}

TfrmDocForm::~TfrmDocForm() {
    auto& forms = OpenForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

void TfrmDocForm::OpenValue(TConnectionRec* connection, const TfrmDocFrame::TBinding& binding,
                            TfrmDocFrame::TNewWindow onNewWindow) {
    TQVC_Form::SetConnection(connection);
    TfrmDocFrame::TCallbacks callbacks;
    callbacks.OnNewWindow = std::move(onNewWindow);
    // The host calls these while CreateEx still runs, before DocFrame is set.
    callbacks.OnCaptionChanged = [this](TfrmDocFrame& host) { CaptionChanged(host); };
    callbacks.OnIconChanged = [this](TfrmDocFrame& host) { IconChanged(host); };
    DocFrame = TfrmDocFrame::CreateEx(this, this, connection, binding, std::move(callbacks));
    layout()->addWidget(DocFrame);
    // The host's status bar becomes the window's, under the document.
    layout()->addWidget(DocFrame->StatusBar);
    FillMenus();
}

void TfrmDocForm::FillMenus() {
    miDocument->clear();
    miDocument->addActions({DocFrame->acPost, DocFrame->acClear});
    miDocument->addSeparator();
    miDocument->addActions({DocFrame->acOpen, DocFrame->acSaveCopy});
    miDocument->addSeparator();
    miDocument->addActions({DocFrame->acPrintPreview, DocFrame->acPrint});
    miDocument->addSeparator();
    miDocument->addActions({DocFrame->acNewWindow, DocFrame->acOpenWith});
    miEdit->clear();
    miEdit->addActions({DocFrame->acCut, DocFrame->acCopy, DocFrame->acPaste});
    miEdit->addSeparator();
}

void TfrmDocForm::SetConnection(TConnectionRec* connection) {
    TQVC_Form::SetConnection(connection);
    if (DocFrame) DocFrame->SetConnection(connection);
}

TConnectionRec* TfrmDocForm::GetConnection() const {
    return DocFrame ? DocFrame->GetConnection() : TQVC_Form::GetConnection();
}

std::string TfrmDocForm::GetHelpTopic(const std::string& topic) const {
    if (topic.empty() && DocFrame) return DocFrame->HelpTopic();
    return TQVC_Form::GetHelpTopic(topic);
}

void TfrmDocForm::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    if (DocFrame) DocFrame->LanguageChanged();
}

void TfrmDocForm::CaptionChanged(const TfrmDocFrame& host) { SetCaption(host.FormCaption()); }

void TfrmDocForm::IconChanged(const TfrmDocFrame& host) {
    const int kind = host.Kind();
    const TImageList& images = PropKindImages16();
    // A kind not read yet (or unknown) keeps the window's icon.
    if (kind >= 0 && kind < images.Count()) setWindowIcon(images.Image(kind));
}

void TfrmDocForm::DoClose(TCloseAction& action) {
    if (!Destroying() && !closeQueryDropped_ && DocFrame && !DocFrame->CloseQuery()) {
        action = caNone;
        return;
    }
    action = caFree;
    if (DocFrame) DocFrame->SetInOwnWindow(false);
    TQVC_Form::DoClose(action);
}

void TfrmDocForm::resizeEvent(QResizeEvent* event) {
    TQVC_Form::resizeEvent(event);
    if (DocFrame) DocFrame->edData->setVisible(!isMinimized());
}

QWidget* CreateDocumentForm(QWidget* owner) { return new TfrmDocForm(owner); }

TfrmDocForm* OpenDocumentForm(TConnectionRec* connection, const TfrmDocFrame::TBinding& binding,
                              TfrmDocFrame::TNewWindow onNewWindow) {
    TfrmDocForm* form = nullptr;
    // The main window's desktop manager numbers and places the window (and
    // may refuse it); without a main window it stands alone.
    TDesktopManager* desktop = frmMain() ? frmMain()->DesktopManager() : nullptr;
    if (desktop && desktop->Active()) {
        form = qobject_cast<TfrmDocForm*>(desktop->Load("TfrmDocForm"));
        if (!form) return nullptr;
    } else {
        form = new TfrmDocForm;
    }
    form->OpenValue(connection, binding, std::move(onNewWindow));
    form->show();
    return form;
}

bool DocFormShowsKey(const TRPL_KEY& key, const TfrmDocFrame* except) {
    for (const TfrmDocForm* form : OpenForms())
        if (form->Host() && form->Host() != except && form->Host()->Key() == key) return true;
    return false;
}

}  // namespace kx
