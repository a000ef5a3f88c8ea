// The script functions of a user form on the frames placed on it: document
// hosts, per-format frames, the rights frame and the preview frame. A name
// that finds no frame of the right kind does nothing and gives an empty or
// false value.
#include <QLineEdit>

#include "client/ui/admin/security/security_rights_frame.h"
#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/doc_kind_frame.h"
#include "client/ui/documents/doc_view_settings.h"
#include "client/ui/framework/preview_pane.h"
#include "client/ui/userforms/functions/ufd_function_map.h"
#include "client/ui/userforms/functions/ufd_special_frames.h"
#include "client/ui/userforms/ufd_form.h"

namespace kx {

namespace {

// An unknown name and a control of another kind both end as null here, so a caller has one pointer
// to test.
TfrmDocFrame* DocHost(TfrmUFDForm& f, TScriptCall& c) { return qobject_cast<TfrmDocFrame*>(f.FindControl(c.Arg(0).s)); }
TfrmSecurityRights4* Rights(TfrmUFDForm& f, TScriptCall& c) {
    return qobject_cast<TfrmSecurityRights4*>(f.FindControl(c.Arg(0).s));
}

// Tries the three frame kinds in turn with the same record key, taken from arguments 1 (DbID) and
// 2 (ID). Argument 3 is read for a document host alone.
void UfdEditFrameLoad(TfrmUFDForm& f, TScriptCall& c) {
    QObject* control = f.FindControl(c.Arg(0).s);
    const TRPL_KEY key{c.Arg(1).i, c.Arg(2).i};
    if (auto* frame = qobject_cast<TfrmDocFrame*>(control)) {
        const int64_t destination = c.Arg(3).i;
        TfrmDocFrame::TBinding binding;
        binding.Key = key;
        // A frame that is already read-only stays so in an editable form; loading can only take
        // the right to edit away.
        binding.ReadOnly = !f.Editable || frame->ReadOnly();
        // The destination packs two flags: 1 is history, 2 is relation, 3 is both, and any other
        // value sets neither.
        binding.IsHistory = destination == 1 || destination == 3;
        binding.IsRelation = destination == 2 || destination == 3;
        TfrmDocFrame::TCallbacks callbacks;
        // The callback holds the form by reference, so the form has to outlive the frame. Each
        // post then moves the form's saving loop on by one step.
        callbacks.OnPosted = [&f](TfrmDocFrame& posted) { f.SavingLoopStep(&posted); };
        // Initialize hands over the connection, the key and the callbacks, so it has to come
        // before BeginLoad.
        frame->Initialize(qobject_cast<QWidget*>(frame->parent()), f.GetConnection(), binding, callbacks);
        frame->BeginLoad();
    } else if (auto* rights = qobject_cast<TfrmSecurityRights4*>(control)) {
        rights->Init(f.GetConnection(), key, {}, &f, !f.Editable, TSecurityTableType::Object);
    } else if (auto* preview = dynamic_cast<IUserFormPreview*>(control)) {
        preview->SetupForUserForm(f.GetConnection(), key);
    }
}

// Saving goes through the frame's own post action, and a frame without changes is left alone, so
// it starts no post.
void UfdEditFrameSave(TfrmUFDForm& f, TScriptCall& c) {
    QObject* control = f.FindControl(c.Arg(0).s);
    if (auto* frame = qobject_cast<TfrmDocFrame*>(control); frame && frame->Modified()) frame->acPost->trigger();
    if (auto* rights = qobject_cast<TfrmSecurityRights4*>(control); rights && rights->Modified) rights->acPost->trigger();
}

// Takes document hosts and panes with the IPreviewPane interface; loading asks a preview for
// IUserFormPreview instead. A rights frame has no branch of its own here.
void UfdEditFrameEmptyMapping(TfrmUFDForm& f, TScriptCall& c) {
    QObject* control = f.FindControl(c.Arg(0).s);
    if (auto* frame = qobject_cast<TfrmDocFrame*>(control)) frame->Reset();
    else if (auto* preview = dynamic_cast<IPreviewPane*>(control)) preview->ClearPreview();
}

}  // namespace

// Each entry keeps a reference to the form, so the map must not be called after the form is gone.
// A name already in the map gets the behaviour set here.
void AddUfdFrameFunctions(TfrmUFDForm& f, TUfdFunctionMap& map) {
    map["UpdateSpecialFrame"] = [&f](TScriptCall& c) {
        if (QObject* control = f.FindControl(c.Arg(0).s)) UpdateSpecialFrame(control, c.Arg(1).s);
    };
    map["ClearSpecialFrame"] = [&f](TScriptCall& c) {
        if (QWidget* frame = UfdKindFrameOf(f.FindControl(c.Arg(0).s)))
            ClearDocumentFrame(*dynamic_cast<TDocKindFrame*>(frame));
    };
    map["GetEditFrameDocumentName"] = [&f](TScriptCall& c) {
        TfrmDocFrame* frame = DocHost(f, c);
        // The text comes from the edit itself, so a name typed but not yet posted is what the
        // script gets.
        c.Result() = TScriptValue::Str(frame ? frame->edData->text().toStdString() : std::string());
    };
    map["SetEditFrameDocumentName"] = [&f](TScriptCall& c) {
        if (TfrmDocFrame* frame = DocHost(f, c)) frame->edData->setText(QString::fromStdString(c.Arg(1).s));
    };
    map["GetEditFrameFileName"] = [&f](TScriptCall& c) {
        TfrmDocFrame* frame = DocHost(f, c);
        c.Result() = TScriptValue::Str(frame ? frame->FileName().string() : std::string());
    };
    map["IsEditFrameModified"] = [&f](TScriptCall& c) {
        const TfrmDocFrame* frame = DocHost(f, c);
        const TfrmSecurityRights4* rights = Rights(f, c);
        // The document host decides when there is one; the rights frame is asked only without it,
        // and a name that is neither answers false.
        SetUfdResult(c, frame ? frame->Modified() : rights && rights->Modified);
    };
    map["EditFrame_Load"] = [&f](TScriptCall& c) { UfdEditFrameLoad(f, c); };
    map["EditFrame_Save"] = [&f](TScriptCall& c) { UfdEditFrameSave(f, c); };
    map["EditFrame_EmptyMapping"] = [&f](TScriptCall& c) { UfdEditFrameEmptyMapping(f, c); };
}

}  // namespace kx
