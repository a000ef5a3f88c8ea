// The design buffer frame: creation and set-up, caption and modified
// state, the design form's place on the surface, languages and the
// server's replies.
#include "client/ui/designer/buffer/ufd_buffer.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>

#include "client/core/forms/code_gen_buffer.h"
#include "client/core/net/prc_response.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "client/ui/designer/buffer/ufd_scintilla_editor.h"
#include "client/ui/designer/ufd_class_title.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "client/ui/designer/ufd_inspector_rules.h"
#include "client/ui/designer/ufd_inspector_texts.h"
#include "client/ui/designer/ufd_palette_bar.h"
#include "client/ui/scripting/script_catalogue.h"
#include "client/ui/scripting/script_editor_proposal.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/designer/design_values.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/designer/property_inspector.h"

namespace kx {

// Builds only the widgets and their connections. The frame is not usable until SetUp has run,
// FBuffer has been created and Finish has loaded the form, which is why the constructor is private
// and the two static creators run these steps in order.
TfrmBuffer::TfrmBuffer(QWidget* page) : TQVC_Frame(page), FFormText(std::make_unique<TComponentText>()) {
    setObjectName("frmBuffer");
    CreateActions();
    CreateLayout();
    CreateGrids();
    BindCollectionMenu();
    if (page && page->layout()) page->layout()->addWidget(this);
    for (TVirtualStringTree* tree : {vstComponents, vstCodes})
        connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, tree] { TreeFocusChanged(tree, tree->FocusedNode()); });
}

// The order matters. The flag is raised and the designer's signals are cut before anything is
// deleted, so that no designer signal reaches a half-destroyed frame. The designer goes before the
// form it works on, and the buffer before FFormText, to which it was given a plain pointer.
// Deleting the design form also takes it out of its canvas, so Qt does not delete it again.
TfrmBuffer::~TfrmBuffer() {
    FDestroying = true;
    if (elDesigner) elDesigner->disconnect(this);
    delete elDesigner;
    elDesigner = nullptr;
    FBuffer.reset();
    delete FDesignForm;
}

TfrmBuffer* TfrmBuffer::CreateForTemplate(TConnectionRec* connection, QWidget* page, const TTemplateStorage& storage,
                                          const std::string& stream) {
    // The frame is held by a unique_ptr while it is built: if the stream is no user form and an
    // error is raised, the half-built frame is destroyed. Once released, it belongs to the page as
    // its Qt parent.
    std::unique_ptr<TfrmBuffer> frame(new TfrmBuffer(page));
    frame->SetUp();
    frame->FBuffer = TBuffer::CreateFromStream(storage, frame->FFormText.get(), stream);
    frame->Finish(connection);
    frame->FitDesignForm();
    return frame.release();
}

TfrmBuffer* TfrmBuffer::CreateForNew(TConnectionRec* connection, QWidget* page, const TTemplateHeader& header,
                                     const TTemplateStorage& storage) {
    // Same steps as for a stored template, except that the canvas is not fitted to the form here.
    std::unique_ptr<TfrmBuffer> frame(new TfrmBuffer(page));
    frame->SetUp();
    frame->FBuffer = TBuffer::CreateNew(header, frame->FFormText.get(), storage);
    frame->Finish(connection);
    return frame.release();
}

void TfrmBuffer::SetUp() {
    // The form sits on a larger canvas, so that there is room to scroll to.
    auto* canvas = new QWidget;
    canvas->setObjectName("pnlSurface");
    FDesignForm = new TfrmUFDFormD(canvas);
    // The scroll area takes ownership of the canvas, and with it the design form.
    scbForm->setWidget(canvas);
    // The clipboard keys are the surface's only while the form has the focus:
    // the code editor and the search edits keep their own.
    for (QAction* action : {acCut, acCopy, acPaste, acSelectAll}) {
        removeAction(action);
        FDesignForm->addAction(action);
    }
    PagerVCL->setCurrentWidget(aopProperties);
    Pager2->setCurrentWidget(aopDesigner);
    PagerMain->setCurrentWidget(aopComponents);
    FEditor = std::make_unique<TScintillaCodeEditor>(seEditor);
    BindEditorEvents();
    BindCodeTree();
    // Without a catalogue FProposal stays null and the editor has no proposal.
    if (Tscr_func_dm* catalogue = Tscr_func_dm::Instance()) FProposal = catalogue->CreateProposal(this, seEditor);
    ClearCodeBinding();
}

// The stored form is read into the design form, the designer attached and
// the trees built.
void TfrmBuffer::Finish(TConnectionRec* connection) {
    SetConnection(connection);
    // A new template starts from an empty form of its own.
    if (FFormText->ClassName.empty())
        *FFormText = ParseComponentText("object UserForm: TForm\r\n  ClientHeight = 240\r\n  ClientWidth = 320\r\nend\r\n");
    // The form keeps its stored name: entries refer to it and the saved text carries it.
    FDesignForm->setObjectName(QString::fromStdString(FFormText->Name));
    // The live form must be filled before the designer and the inspector are attached to it below.
    LoadComponentText(FDesignForm, *FFormText);
    FDesignForm->move(0, 0);
    FDesignForm->show();
    elDesigner = new TFormDesigner(FDesignForm);
    elDesigner->SetGridStep(4, 4);
    BindDesigner();
    BindSurface();
    elInspector->SetRoot(FDesignForm);
    // Writes the live form back before the trees are built, so that the entries refer to stored
    // components matching what is on the surface.
    SyncStoredForm();
    BuildTrees();
    ApplyInspectorRules(*elInspector, StoredClassName(FDesignForm), FScriptsInTemplate);
    FillHeaderGrid();
    Relocalise();
    UpdateCaption();
    UpdateActions();
}

void TfrmBuffer::Relocalise() {
    TranslateActions();
    TInspectorTranslations translations;
    const TInspectorTexts texts = LoadInspectorTexts(InspectorTextsFileName(LanguageManager().GetLangID()));
    translations.Names = texts.Properties;
    // The value texts (the truth values) hold for every named property.
    for (const auto& [name, text] : texts.Properties) translations.Values[name] = texts.Values;
    elInspector->SetTranslations(translations);
    // An empty grid means that it has not been filled yet; a filled one is rebuilt to take the new
    // language.
    if (vstHeader->TotalCount() > 0) FillHeaderGrid();
}

// The asterisk marks unsaved changes: a form named "Order" shows as "Order*". Before the buffer
// exists the name part is empty.
std::string TfrmBuffer::Caption() const {
    std::string caption = FBuffer ? FBuffer->Header().Record().Name : std::string();
    if (IsModified()) caption += "*";
    return caption;
}

void TfrmBuffer::UpdateCaption() {
    const QString caption = QString::fromStdString(Caption());
    setWindowTitle(caption);
    QWidget* page = parentWidget();
    // The search starts above the page, because a QTabWidget keeps its pages in an inner stack and
    // is not their direct parent. It ends at the nearest tab widget, even when the page is not one
    // of its tabs and indexOf gives -1.
    for (QWidget* up = page ? page->parentWidget() : nullptr; up; up = up->parentWidget())
        if (auto* pager = qobject_cast<QTabWidget*>(up)) {
            const int index = pager->indexOf(page);
            if (index >= 0) pager->setTabText(index, caption);
            break;
        }
}

// The frame's own flag and the flags of the code entries are combined, so SetModified(false) alone
// does not make the form unmodified while an entry still is.
bool TfrmBuffer::IsModified() const {
    if (FModified) return true;
    for (const auto& object : FNodeObjects)
        if (object->Entry && object->Entry->FModified) return true;
    return false;
}

void TfrmBuffer::SetModified(bool modified) {
    FModified = modified;
    UpdateModifiedStatus();
}

void TfrmBuffer::UpdateModifiedStatus() {
    UpdateCaption();
    vstCodes->viewport()->update();  // the modified entries' state images
    stModified->setText(IsModified() ? QString::fromStdString(LangConst("STR_MODIFIED", "Změněno")) : QString());
    acSaveForm->setEnabled(IsModified());
    UpdateCodeListActions();
}

// The entries' flags are cleared first, because SetModified refreshes the caption, the status text
// and the save action from IsModified, which reads those flags.
void TfrmBuffer::SaveDone() {
    if (FBuffer) FBuffer->Storage().MarkStored();
    for (const auto& object : FNodeObjects)
        if (object->Entry) object->Entry->FModified = false;
    SetModified(false);
}

void TfrmBuffer::FitDesignForm() {
    FDesignForm->move(0, 0);
    const QSize size = FDesignForm->size();
    // The canvas is twice the form's size, with a minimum of 1536 by 2048. A form of 320 by 240
    // gets that minimum; one of 1000 by 1200 gets 2000 by 2400.
    scbForm->widget()->resize(std::max(1536, 2 * size.width()), std::max(2048, 2 * size.height()));
}

void TfrmBuffer::SetClassAndTitle(const TRPL_KEY& classKey, const std::string& title) {
    if (!FBuffer) return;
    FBuffer->SetClassKey(classKey);
    FBuffer->SetSpecialTitle(title);
}

void TfrmBuffer::RestoreBorderIcons() {
    try {
        SetDesignValue(FDesignForm, FDesignForm, "BorderIcons", "[biSystemMenu,biMinimize,biMaximize]");
    } catch (const EDesignError&) {
        // The stored form takes them when it is written in any case.
    }
}

void TfrmBuffer::ProcessCommand(TPrcResponse& response) {
    // Both are missing while the frame is still being built, and a reply that comes then is
    // dropped.
    if (!FDesignForm || !FBuffer) return;
    if (SameTextAscii(response.Event, "objectFullName")) KeyNameReceived(response.Params);
    // KeyNameReceived is asked first; the reply is handled as the form's class name only when it
    // returns false.
    if (SameTextAscii(response.Event, "classFullName") && !KeyNameReceived(response.Params))
        ClassFullNameReceived(response.Params);
}

void TfrmBuffer::ClassFullNameReceived(const std::string& text) {
    // ApplyClassFullName may change the caption through its reference. The earlier text is kept
    // for comparison, so that the form is written to only on a real change.
    std::string caption = DesignValueText(FDesignForm, "Caption").value_or("");
    const std::string before = caption;
    const bool named = ApplyClassFullName(*FBuffer, text, caption);
    if (caption != before) SetDesignValue(FDesignForm, FDesignForm, "Caption", caption);
    if (named) UpdateCaption();
    FillHeaderGrid();
    // FillHeaderGrid comes first so that the focus is set on the refilled grid, on the row after
    // the first.
    if (named) vstHeader->SetFocusedNode(vstHeader->GetNextSibling(vstHeader->GetFirst()));
}

}  // namespace kx
