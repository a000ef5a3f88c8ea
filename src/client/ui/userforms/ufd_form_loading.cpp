// Loading a filled form into the user form window: the definition read into
// the window, caption, placement, colours, parameters, calculated controls,
// binding, the plug-in hand-over, and the after-load queue.
#include <QApplication>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>

#include <filesystem>

#include "client/core/options/kartex_conf.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/security/security_rights_frame.h"
#include "client/ui/documents/doc_frame.h"
#include "client/ui/main/main_form.h"
#include "client/ui/picture_icons.h"
#include "client/ui/userforms/ufd_binding_rules.h"
#include "client/ui/userforms/ufd_controls.h"
#include "client/ui/userforms/ufd_files.h"
#include "client/ui/userforms/functions/ufd_link_targets.h"
#include "client/ui/userforms/ufd_form.h"
#include "client/ui/userforms/ufd_tabs.h"
#include "client/ui/userforms/ufd_window_place.h"
#include "common/language/language_manager.h"
#include "common/text/base64.h"
#include "common/text/colour_utils.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

// Only an identifier value counts, compared without regard to case. An object without component
// state, a missing value, or the quoted string "True" all give false.
bool KeptTrue(const QObject* o, std::string_view name) {
    const TComponentState* state = TComponentState::Of(o);
    const TComponentValue* value = state ? state->KeptValue(name) : nullptr;
    return value && value->kind == TComponentValue::Ident && SameTextAscii(value->text, "True");
}

// The window's own resource components, which the definition never replaces.
bool IsOwnComponent(const TfrmUFDForm& form, const QObject* o) {
    // Matches the three menus and their direct children. The parent test dereferences the object,
    // so it is guarded against null.
    return o == form.pumFileEdit || o == form.pumDateTimeEdit || o == form.pumRels ||
           (o && (o->parent() == form.pumFileEdit || o->parent() == form.pumDateTimeEdit || o->parent() == form.pumRels));
}

// An image's queued icon index: true when the icon is shown (or there is
// none to show); false while the icon library does not hold it yet.
bool ShowQueuedIcon(TfrmUFDForm& form, TAfterLoadAction& action) {
    int index = -1;
    try {
        index = std::stoi(action.Text);
    } catch (const std::exception&) {
        // Text that does not start with a number, or one too large for int, can never name an
        // icon. True ends the action instead of leaving it queued for good.
        return true;
    }
    TKartexOpenDatabase* session = form.OpenDatabase;
    if (index < 0 || !session) return true;
    if (!UfdLargeIconLoaded(*session, index)) {
        // The session asks the server for it; its arrival refreshes the form's icons.
        if (const TDBHeaderData* entry = UfdIconEntry(*session, index)) session->RequestIcon(entry->Key);
        // Even without a library entry to request, the action stays open and is tried again on the
        // next refresh.
        return false;
    }
    const TPictureList& large = session->GetLargeImages();
    const QPixmap picture = index < large.Count() ? IcoPixmap(large.Picture(index)) : QPixmap();
    if (picture.isNull()) return false;
    // Both callers test Control for null before they come here, and this dereference relies on it.
    action.Control->setProperty("kxPictureIndex", index);
    if (auto* image = qobject_cast<TVclImage*>(action.Control.data())) image->SetPicture(picture);
    return true;
}

}  // namespace

// The base wins when it already begins with the definition's caption: "Invoice" and "Invoice 12"
// give "Invoice 12". Otherwise both are joined: "Order" and "Invoice 12" give "Order - Invoice
// 12". A blank base leaves the definition as it is, and a blank definition leaves the base.
std::string TfrmUFDForm::JoinedCaption(const std::string& definition, const std::string& base) {
    const std::string trimmedBase = TrimWhiteSpace(base);
    if (trimmedBase.empty()) return definition;
    const std::string trimmedDefinition = TrimWhiteSpace(definition);
    if (!trimmedDefinition.empty() &&
        !SameTextAscii(trimmedDefinition, base.substr(0, std::min(base.size(), definition.size()))))
        return definition + " - " + base;
    return base;
}

void TfrmUFDForm::LoadFormFromStream(const std::string&, std::string_view stream) {
    // A stream that arrives while another is being loaded is dropped, because the steps below
    // rebuild controls and mappings that the running load still uses.
    if (Loading) return;
    Loading = true;
    {
        // Nothing of the desktop repaints half-built while the definition is read.
        const TDesktopUpdateLock lock({frmMain(), this});
        try {
            // Any standard exception from a step ends here. The steps after it are skipped,
            // including the uwLoaded one, and the failure step runs instead with the message in
            // HintText.
            LoadSteps(stream);
        } catch (const std::exception& e) {
            HintText = e.what();
            RunWait(uwLoadFailed);
        }
        // Page controls of several tab rows lay their tabs out again.
        for (QTabWidget* tabs : findChildren<QTabWidget*>())
            if (!tabs->usesScrollButtons()) RecomputeTabRows(*tabs);
    }
    Loading = false;
    TimerProgress.stop();
    EndRequestProgress();
    if (KeptTrue(this, "AutoSize") || KeptTrue(this, "AutoScroll"))
        ShowMessage(mtWarning,
                    "V IFM šabloně formuláře je nastavený TForm.AutoSize nebo AutoScroll, nebude fungovat umísťění "
                    "okna v desktopu programu.",
                    {});
    // A close asked for during the load is queued, so it runs after this call has returned and not
    // under code still using the window. With the window as context, Qt drops the call if the
    // window is destroyed first.
    if (CloseRequested) QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
}

// The order matters. The template supplies the mappings and the definition; the definition creates
// the controls that parameters, calculations and binding look up by name; change handlers come
// after binding, so filling the controls does not run them.
void TfrmUFDForm::LoadSteps(std::string_view stream) {
    Template->LoadFromStream(stream);
    FormFilesFolder.clear();
    if (!FormFileBase.empty()) {
        // The folder is the file base without its extension: "/tmp/f12.xml" gives "/tmp/f12/". The
        // error code overload keeps a failed creation from throwing, so the load goes on.
        std::filesystem::path folder(FormFileBase);
        folder.replace_extension();
        FormFilesFolder = folder.string() + "/";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
    }
    ScriptedCalculation = Template->HasScripts();
    Mappings->LoadFromXML(&Template->Document(), false);
    const int kind = Template->GetFormKind();
    if (kind == kFormKindDfm) {
        LoadDefinition();
        // LoadDefinition emptied the title before reading, so the caption read here comes from the
        // definition and not from an earlier load.
        SetCaption(JoinedCaption(GetCaption(), BaseCaption));
        PlaceWindow();
        ShowHelp({});
        raise();
        ApplyWindowColour();
        ApplyUserFormParams();
        SetupCalculatedControls();
        BindAll();
        ReportFailedStatements();
        CaptionFromData();
        if (Editable)
            for (QObject* o : findChildren<QObject*>())
                if (!IsOwnComponent(*this, o) && !StoredClassName(o).empty()) AttachChangeHandlers(o);
        BuildPlugInText();
    } else {
        // A form of another kind must not hand the plug-ins the text of the previous load.
        PlugInText.clear();
    }
    // A plug-in failure is thrown again during set-up, so the load then counts as failed and
    // uwLoaded is not run.
    NotifyPlugIns(true);
    RunWait(uwLoaded);
}

void TfrmUFDForm::LoadDefinition() {
    std::string definition;
    Template->GetFormDefinition(definition);
    // The window keeps the state the main window's active child has.
    const bool maximized = frmMain() && frmMain()->ActiveChildForm() && frmMain()->ActiveChildForm()->isMaximized();
    const std::string caption = GetCaption();
    setWindowTitle(QString());
    for (const std::string& note : LoadComponentText(this, definition))
        if (!IsUfdLinkDropNote(note)) ReportError("LoadFormFromStream", note);
    InstallUfdLinkDropTargets(*this);
    if (maximized) setWindowState(Qt::WindowMaximized);
    // Qt hides a visible window when its flags change, so this has to precede the placing and
    // raising done in LoadSteps.
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
    (void)caption;
}

void TfrmUFDForm::PlaceWindow() {
    if (!PlacementPending) return;
    // Cleared before the bounds are known, so a form without stored child widgets uses up its one
    // placement too and keeps its size and position.
    PlacementPending = false;
    QRect bounds;
    // The union of the direct children gives the space needed: 100x20 at (10,10) and 200x30 at
    // (10,40) give 200x60 at (10,10). Nested controls already lie within their parents.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!StoredClassName(child).empty()) bounds = bounds.united(child->geometry());
    if (bounds.isNull()) return;
    const TWindowPlace place = CentredWindowPlace(bounds, AvailableArea(), WindowFrameMargins(*this));
    // In Qt, resize takes the client size without the frame, while move takes the frame's corner,
    // hence the two different rectangles.
    resize(place.Client);
    move(place.Frame.topLeft());
}

// Where the window may stand: the main window's work area (without its
// menu, status bar and side panel), else the parent's, else the screen's.
QRect TfrmUFDForm::AvailableArea() const {
    if (TfrmMain* main = frmMain()) return main->RealClientArea();
    if (QWidget* parent = parentWidget()) return QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    if (const QScreen* screen = this->screen()) return screen->availableGeometry();
    return {};
}

void TfrmUFDForm::ApplyWindowColour() {
    const TComponentState* state = TComponentState::Of(this);
    const TComponentProperty* stored = state ? state->StoredProperty("Color") : nullptr;
    // A definition without a Color counts as clBtnFace. The configured colour replaces only that
    // default, never a colour the definition chose.
    const bool buttonFace = !stored || SameTextAscii(stored->Value.text, "clBtnFace");
    const TColor wanted = KartexConf().WColor_UF;
    if (buttonFace && wanted != clBtnFace) SetControlColour(this, wanted);
    // The definition's own colour counts as well as the one given here.
    TColor colour = ControlColour(this);
    // Stored text that is no known colour falls back to clBtnFace, and the next test then leaves
    // the tabs alone.
    if (colour == clDefault && stored) colour = StringToColor(stored->Value.text).value_or(clBtnFace);
    if (colour == clDefault || colour == clBtnFace) return;
    // Tabs on a coloured window draw in their page control's colour, in a font they draw well with.
    for (QTabWidget* tabs : findChildren<QTabWidget*>()) {
        if (tabs->tabPosition() == QTabWidget::East) continue;
        OwnerDrawTabs(*tabs);
        if (AsciiUpperCase(tabs->font().family().toStdString()) == "TAHOMA") {
            QFont font = tabs->font();
            font.setFamily("Arial");
            tabs->setFont(font);
        }
    }
}

QObject* TfrmUFDForm::FindControl(const std::string& name) const {
    QObject* control = FindComponent(this, name);
    return IsOwnComponent(*this, control) ? nullptr : control;
}

void TfrmUFDForm::ApplyUserFormParams() {
    for (const std::string& line : ExtraParameters) {
        // The first equals sign separates name and value, so "Note=a=b" puts "a=b" into Note.
        // Lines without a sign or without a name are skipped.
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        QObject* control = FindControl(line.substr(0, eq));
        if (control) SetControlValueFromText(control, line.substr(eq + 1), true);
    }
}

void TfrmUFDForm::BindAll() {
    TUserFormMapping m;
    for (Template->FirstMapping(m); !Template->MappingEOF(); Template->NextMapping(m)) {
        QObject* control = m.Tag.empty() ? nullptr : FindControl(m.Tag);
        try {
            // Called even when the entry has no control, so the callee must accept null; only the
            // access flag needs a real one.
            AssignDataToDFMComponent(control, m, true);
            if (control) ApplyAccessFlag(control, m);
        } catch (const std::exception& e) {
            // Caught for each entry, so one bad mapping is reported and the rest are still bound.
            HostError(m.Source + "\r\n" + std::to_string(m.Key.ID) + "\r\n" + m.Title + "\r\n" + e.what());
        }
        // Done after a failed binding too, so each entry starts out unmarked.
        if (m.Element) m.Element.removeAttr("modified");
    }
}

void TfrmUFDForm::ReportFailedStatements() {
    for (const XmlNode& statement : Template->Document().select("//FORM/SELECT_SQL[@error=\"1\"]")) {
        const std::string message = DecodeBase64(statement.attr("error-msg"));
        if (KartexConf().ufdDebugSrv)
            ReportError("CheckErrorFromSQL", "SQL \"" + statement.attr("name") + "\" failed \\n" + message);
    }
}

void TfrmUFDForm::CaptionFromData() {
    // A caption given by the caller takes precedence. One built below is kept in BaseCaption, so a
    // later load finds it here and does not build it again.
    if (!TrimWhiteSpace(BaseCaption).empty()) return;
    const XmlDocument& doc = Template->Document();
    std::string caption = MappedObjectText(doc.selectOne("FORM/MAPPING/*[@source=\"OBJECT.CLASS\"]"), "CLASS_NAME");
    // Class "Contract" and name "C-5" give "Contract C-5". Trimming removes the leading space when
    // the class is empty.
    if (const XmlNode name = doc.selectOne("FORM/MAPPING/*[@source=\"OBJECT.NAME\"]"))
        caption = TrimWhiteSpace(caption + " " + MappedObjectText(name, "NAME"));
    BaseCaption = caption;
    if (!BaseCaption.empty()) SetCaption(JoinedCaption(GetCaption(), BaseCaption));
}

void TfrmUFDForm::BuildPlugInText() {
    const auto line = [this](const std::string& name, const std::string& value) { PlugInText += name + value + "\r\n"; };
    PlugInText.clear();
    line("UFD_location=", TemplateLocation);
    line("UFD_username=", TemplateUserName);
    line("UFD_RPL_GUID_DB=", std::to_string(ObjectKey.DbID));
    line("UFD_RPL_GUID_ID=", std::to_string(ObjectKey.ID));
    line("UFD_editable=", Editable ? "1" : "0");
    if (SchemaVersion() == 4) {
        line("UFD_SOL_ID=", std::to_string(ObjectKey.DbID));
        line("UFD_OBJECT_ID=", std::to_string(ObjectKey.ID));
        line("UFD_VERSION=", std::to_string(GetDbVersion()));
    }
}

void TfrmUFDForm::NotifyPlugIns(bool init) {
    TPlugInCache* cache = PlugInCache();
    if (!cache) return;
    try {
        if (init) {
            cache->InitForm(this, PlugInText);
            cache->SetupConnections(this, false);
            // Set only after both calls succeed; likewise, a failed removal below leaves it true.
            PlugInsNotified = true;
        } else {
            cache->DeInitForm(this);
            PlugInsNotified = false;
        }
    } catch (const std::exception& e) {
        if (init) throw;
        ShowMessage(mtError, LangConst("MT_EXCEPT_UNPLUG", "Vyjímka při odpojení pluginů."), e.what());
    }
}

// ------------------------------------------------------------------ after-load queue

void TfrmUFDForm::QueueAfterLoad(QObject* control, const std::string& text) {
    AfterLoadActions.push_back({control, text, false});
}

bool TfrmUFDForm::ProcessAfterLoadAction(bool) {
    for (TAfterLoadAction& action : AfterLoadActions) {
        if (action.Done) continue;
        QObject* control = action.Control.data();
        // Marked before the work starts, so an entry that throws or leads back into this queue is
        // not run twice.
        action.Done = true;
        // A control destroyed since queueing leaves a null pointer. The entry is used up and still
        // counts as one worked.
        if (!control) return true;
        const std::string cls = ControlClass(control);
        if (cls == "TWEBBROWSER") {
            if (BrowserNavigator()) BrowserNavigator()(control, action.Text);
        } else if (auto* frame = qobject_cast<TfrmDocFrame*>(control)) {
            frame->BeginLoad();
        } else if (auto* rights = qobject_cast<TfrmSecurityRights4*>(control)) {
            rights->Refresh();
        } else if (cls == "TIMAGE" && !ShowQueuedIcon(*this, action)) {
            // An image still waiting for its icon is reopened and passed over, so it does not hold
            // up later entries. When only such images remain, the result is false.
            action.Done = false;
            continue;  // the icon library brings it (RefreshUserFormIcons)
        }
        return true;
    }
    return false;
}

void RefreshUserFormIcons(TfrmUFDForm& form) {
    // Unlike the queue, this tries all waiting images in one pass; those whose icon is still
    // missing stay open for the next arrival.
    for (TAfterLoadAction& action : form.AfterLoadActions)
        if (!action.Done && action.Control && ControlClass(action.Control) == "TIMAGE")
            action.Done = ShowQueuedIcon(form, action);
}

}  // namespace kx
