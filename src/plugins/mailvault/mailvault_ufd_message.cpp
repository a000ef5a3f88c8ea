// The hooks of a data box document form: its controls bound by name and
// checked by class, the message of the object, its message file and the
// message buttons.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <filesystem>

#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/format_text.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_rows.h"
#include "plugins/mailvault/core/mailvault_settings.h"
#include "plugins/mailvault/core/message_file.h"
#include "plugins/mailvault/mailvault_data_module.h"
#include "plugins/mailvault/mailvault_plugged_ufd.h"
#include "plugins/mailvault/ui/mailvault_login.h"
#include "plugins/mailvault/ui/mailvault_vx_view.h"
#include "plugins/mailvault/ui/mailvault_window.h"
#include "plugins/support/plugin_hooks.h"

namespace kx::mailvault {

namespace {

using ::mailvault::TVXMessage;

// A bound control of the form: its name, the check that it must pass (none:
// optional), its stored class and the message field it fills.
struct TBoundControl {
    const char* name;
    const char* check;
    const char* className;
    void (*take)(TVXMessage& m, QObject* control);
};

std::string EditText(QObject* c) { return static_cast<QLineEdit*>(c)->text().toStdString(); }
int64_t EditNumber(QObject* c) {
    bool ok = false;
    const qlonglong n = static_cast<QLineEdit*>(c)->text().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}
bool Checked(QObject* c) { return static_cast<QCheckBox*>(c)->isChecked(); }
// Read through Qt's class: the window's picker comes from the client's copy of our controls.
double PickedTime(QObject* c) {
    auto* picker = qobject_cast<QDateTimeEdit*>(c);
    if (!picker) return 0;
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    return static_cast<double>(base.msecsTo(picker->dateTime())) / 86400000.0;
}

const std::vector<TBoundControl>& BoundControls() {
    static const std::vector<TBoundControl> table = {
        {"IDzpravy", "c_dmID", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dmID(EditText(c)); }},
        {"Edit29", "c_dbIDSender", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dbIDSender(EditText(c)); }},
        // Edit27 gives the sender and the recipient: stored forms rely on it.
        {"Edit27", "c_dmSender", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dmSender(EditText(c)); }},
        {"Edit7", "c_dmSenderAddress", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dmSenderAddress(EditText(c)); }},
        {"Edit15", "c_dmSenderType", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dmSenderType(EditNumber(c)); }},
        {"Edit27", "c_dmRecipient", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dmRecipient(EditText(c)); }},
        {"Edit8", "c_dmRecipientAddress", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dmRecipientAddress(EditText(c)); }},
        {"CheckBox4", nullptr, "TCheckBox", [](TVXMessage& m, QObject* c) { m.Set_dmAmbiguousRecipient(Checked(c)); }},
        {"Edit25", "c_dmSenderOrgUnit", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dmSenderOrgUnit(EditText(c)); }},
        {"Edit21", "c_dmSenderOrgUnitNum", "TEdit",
         [](TVXMessage& m, QObject* c) { m.Set_dmSenderOrgUnitNum(static_cast<int32_t>(EditNumber(c))); }},
        {"Edit16", "c_dbIDRecipient", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dbIDRecipient(EditText(c)); }},
        {"Edit19", "c_dmRecipientOrgUnit", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dmRecipientOrgUnit(EditText(c)); }},
        {"Edit26", "c_dmRecipientOrgUnitNum", "TEdit",
         [](TVXMessage& m, QObject* c) { m.Set_dmRecipientOrgUnitNum(static_cast<int32_t>(EditNumber(c))); }},
        {"Edit10", "c_dmToHands", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dmToHands(EditText(c)); }},
        {"Edit1", "c_dmAnnotation", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dmAnnotation(EditText(c)); }},
        {"Edit17", "c_dmRecipientRefNumber", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dmRecipientRefNumber(EditText(c)); }},
        {"Edit11", "c_dmSenderRefNumber", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dmSenderRefNumber(EditText(c)); }},
        {"Edit28", "c_dmRecipientIdent", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dmRecipientIdent(EditText(c)); }},
        {"Edit13", "c_dmSenderIdent", "TEdit", [](TVXMessage& m, QObject* c) { m.Set_dmSenderIdent(EditText(c)); }},
        {"CheckBox1", "c_dmPersonalDelivery", "TCheckBox", [](TVXMessage& m, QObject* c) { m.Set_dmPersonalDelivery(Checked(c)); }},
        {"ComboBox2", nullptr, nullptr,
         [](TVXMessage& m, QObject* c) {
             if (auto* combo = qobject_cast<QComboBox*>(c)) m.Set_dmMessageStatus(combo->currentIndex() + 1);
         }},
        {"DateTimePickerEx3", "c_dmDeliveryTime", "TDateTimePickerEx",
         [](TVXMessage& m, QObject* c) { m.Set_dmDeliveryTime(PickedTime(c)); }},
        {"DateTimePickerEx4", "c_dmAcceptanceTime", "TDateTimePickerEx",
         [](TVXMessage& m, QObject* c) { m.Set_dmAcceptanceTime(PickedTime(c)); }},
    };
    return table;
}

}  // namespace

void HookError(const std::string& text, const std::string& detail) {
    MsgBox(text, LangConst("MT_ERROR", "Chyba"), MB_OK | MB_ICONERROR, detail);
}

TPluggedUFD_PISEMNOST::~TPluggedUFD_PISEMNOST() {
    QObject::disconnect(listConnection_);
    // The private folder holds only the copies opened from this form.
    std::error_code ignored;
    if (!tempFolder_.empty()) std::filesystem::remove_all(tempFolder_, ignored);
}

QObject* TPluggedUFD_PISEMNOST::Control(const char* name) const {
    return Form ? Form->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
}

void TPluggedUFD_PISEMNOST::BindForm() {
    for (const TBoundControl& bound : BoundControls()) {
        QObject* control = Control(bound.name);
        if (!control && bound.check) throw EKxError(bound.check);
        if (control && bound.className && ControlClassName(control) != bound.className)
            throw EKxError("Assertion failure");
    }
    MetaTypeNames.clear();
    if (auto* types = qobject_cast<QComboBox*>(Control("cmbTypeDetail")))
        for (int i = 0; i < types->count(); ++i) MetaTypeNames.push_back(types->itemText(i).toStdString());
    if (!Control("btnViewDS")) throw EKxError("Assertion failure");
    BindButtons();
}

void TPluggedUFD_PISEMNOST::BindButtons() {
    bindings_.clear();
    const auto bind = [this](const char* name, void (TPluggedUFD_PISEMNOST::*click)()) {
        if (QObject* control = Control(name))
            bindings_.push_back(std::make_unique<TAssignedButton>(control, [this, click] { (this->*click)(); }));
    };
    bind("btnViewDS", &TPluggedUFD_PISEMNOST::ViewDSClick);
    bind("btnCreateMessage", &TPluggedUFD_PISEMNOST::CreateMessageClick);
    bind("btnInitMessage", &TPluggedUFD_PISEMNOST::InitMessageClick);
    bind("btnCheckInitStates", &TPluggedUFD_PISEMNOST::CheckInitStatesClick);
    bind("btnViewAttach", &TPluggedUFD_PISEMNOST::ViewAttachClick);
    bind("btnExportAttach", &TPluggedUFD_PISEMNOST::ExportAttachClick);
    bind("btnExportAll", &TPluggedUFD_PISEMNOST::ExportAllClick);
    bind("btnDelAttach", &TPluggedUFD_PISEMNOST::DelAttachClick);
    bind("btnUpdatePropertiesAttach", &TPluggedUFD_PISEMNOST::UpdatePropertiesAttachClick);
    bind("btnLoadContentAttach", &TPluggedUFD_PISEMNOST::LoadContentAttachClick);
    bind("btnNewAttach", &TPluggedUFD_PISEMNOST::NewAttachClick);
    bind("btnSignAttach", &TPluggedUFD_PISEMNOST::SignAttachClick);
    bind("btnVerifySignAttach", &TPluggedUFD_PISEMNOST::VerifySignAttachClick);
    if (QTreeWidget* files = FileList())
        listConnection_ = QObject::connect(files, &QTreeWidget::itemDoubleClicked, files, [this](QTreeWidgetItem* row) {
            if (row && row->isSelected()) ViewAttachClick();
        });
}

std::string TPluggedUFD_PISEMNOST::SavingPath() const {
    const auto& settings = ::mailvault::MailvaultSettings();
    return settings ? settings->SavingPath : std::string();
}

bool TPluggedUFD_PISEMNOST::SavingInFolder() const {
    const auto& settings = ::mailvault::MailvaultSettings();
    return settings && settings->SavingPlace;
}

bool TPluggedUFD_PISEMNOST::CheckSettings() {
    const bool valid = ::mailvault::LoadMailvaultSettings();
    UserName = GetCurrentUserName();
    return valid;
}

bool TPluggedUFD_PISEMNOST::EnsureViewWindow() {
    try {
        if (!view_) view_ = std::make_unique<::mailvault::TfrmVXView>(qobject_cast<QWidget*>(Form));
        return true;
    } catch (...) {
        ReportPlugInError("EnsureViewWindow", std::current_exception());
        return false;
    }
}

bool TPluggedUFD_PISEMNOST::ReadObjectClass() {
    const std::string rows = ::mailvault::SelectStream(FormatText(
        "select csol_id,class_id,name from objects_by_key(%d, %d) where state_flag=0", {KeyDb, KeyId}));
    const TXmlRows read = XmlStreamFirstNode(rows);
    if (!read.First) return false;
    ClassKey = {GetChildNodeInt(read.First, "CSOL_ID"), GetChildNodeInt(read.First, "CLASS_ID")};
    ObjectName = GetChildNodeText(read.First, "NAME");
    return !(ClassKey == ::mailvault::TRecordKey{});
}

bool TPluggedUFD_PISEMNOST::GetStoredDmID(std::string& text) {
    const auto& settings = ::mailvault::MailvaultSettings();
    if (!settings) return false;
    const ::mailvault::TClassMessage* cls =
        Location == TUfdLocation::PisemnostIn
            ? static_cast<const ::mailvault::TClassMessage*>(settings->FindMessageInType(ClassKey.SolID, ClassKey.ID))
            : settings->FindMessageOutType(ClassKey.SolID, ClassKey.ID);
    if (!cls || !cls->Slots[0]) return false;
    const TXmlRows read = XmlStreamFirstNode(::mailvault::SelectStream(FormatText(
        "select data from object_props_for_object(%d, %d, 0) where r_select=1 and property_id=%d",
        {KeyDb, KeyId, cls->Slots[0]->PropertyID})));
    if (!read.First) return false;
    text = GetChildNodeText(read.First, "DATA");
    return true;
}

bool TPluggedUFD_PISEMNOST::ReadFormValues(QObject* only) {
    if (!checkMsg(lpsNone)) return false;
    try {
        for (const TBoundControl& bound : BoundControls()) {
            QObject* control = Control(bound.name);
            if (control && (!only || only == control)) bound.take(*Message, control);
        }
        QTreeWidget* files = FileList();
        if (files && (!only || only == files))
            for (int i = 0; i < files->topLevelItemCount(); ++i) {
                ::mailvault::TVXFileData entry;
                ReadAttachmentRow(files->topLevelItem(i), entry);
                Message->Files.push_back(std::move(entry));
                Message->MarkFilesChanged();
            }
        return true;
    } catch (...) {
        return false;
    }
}

bool TPluggedUFD_PISEMNOST::checkMsg(TLoadProperties load) {
    bool result = false;
    try {
        if (!Message) {
            if (!CheckSettings()) return false;
            if (KeyDb == 0 && KeyId == 0) {
                HookError(LangConst("MT_NULLOBJKEY", "Objekt formuláře nemá klíč."));
                return false;
            }
            if (!ReadObjectClass()) {
                HookError(LangConst("MT_CLASSNOTFOUND", "Třída objektu formuláře nebyla nalezena."));
                return false;
            }
            Message = std::make_unique<TVXMessage>();
            Message->ObjectKey = {KeyDb, KeyId};
            Message->ClassKey = ClassKey;
            Message->Name = ObjectName;
            LoadState = 0;
        }
        result = true;
        if (load == lpsForm && LoadState < 2) {
            // The message takes all its values from the form.
            result = ReadFormValues(nullptr);
            if (!result) HookError(LangConst("MT_NOTSET_DMID", "Není nastaveno ID datové zprávy."));
            else LoadState = 2;
        } else if (load == lpsFormId) {
            if (!Control("IDzpravy")) {
                HookError(LangConst("MT_NOTSET_DMID_FRM", "Formulář nemá pole s ID datové zprávy (IDzpravy)."));
                result = false;
            } else if (LoadState == 0) {
                result = ReadFormValues(Control("IDzpravy"));
                if (!result) HookError(LangConst("MT_NOTSET_DMID", "Není nastaveno ID datové zprávy."));
                else LoadState = 1;
            }
        } else if (load == lpsDBId && LoadState == 0) {
            std::string id;
            result = GetStoredDmID(id);
            if (result) {
                Message->Set_dmID(id);
                LoadState = 1;
            } else {
                HookError(LangConst("MT_NOTSET_DMID", "Není nastaveno ID datové zprávy."));
            }
        }
    } catch (...) {
        ReportPlugInError("checkMsg", std::current_exception());
        result = false;
    }
    if (!result) Message.reset();
    return result;
}

std::string TPluggedUFD_PISEMNOST::GetMessageFileName() {
    if (!CheckSettings() || !SavingInFolder() || !checkMsg(lpsFormId)) return {};
    try {
        return ::mailvault::MessageFileName(*Message);
    } catch (const std::exception&) {
        // An id that is not all digits names no file.
        HookError(LangConst("MT_NOTSET_DMID", "Není nastaveno ID datové zprávy."), Message->dmID());
        Message.reset();
        return {};
    }
}

bool TPluggedUFD_PISEMNOST::FirstLoad() {
    if (!checkMsg(lpsForm)) return false;
    const std::string name = GetMessageFileName();
    if (name.empty()) return false;
    try {
        Message->LoadFromFile((std::filesystem::path(SavingPath()) / name).string(), true);
    } catch (const std::exception& e) {
        HookError(LangConst("MT_BROKENFILE", "Soubor zprávy je poškozený."), ::mailvault::MessageFileErrorText(e));
        return false;
    }
    FillRowsFromMessage();
    return true;
}

void TPluggedUFD_PISEMNOST::ViewDSClick() {
    if (!CheckSettings() || !SavingInFolder() || !EnsureViewWindow()) return;
    const std::string name = GetMessageFileName();
    if (!name.empty()) view_->ShowFile(SavingPath(), name);
}

void TPluggedUFD_PISEMNOST::CreateMessageClick() {
    if (!CheckSettings() || !SavingInFolder() || !checkMsg(lpsFormId)) return;
    if (!Message->dmID().empty()) return HookError("Zpráva je přijatá, nelze měnit přílohy");
    if (LoadState != 2 && !FirstLoad()) return;
    const std::string name = GetMessageFileName();
    if (name.empty()) return;
    const std::string path = (std::filesystem::path(SavingPath()) / name).string();
    if (!::mailvault::SaveMessageFile(*Message, path))
        HookError(FormatText(LangConst("ERR_SAVEFILEERROR", "Soubor zprávy %s nelze uložit."), {path}));
}

void TPluggedUFD_PISEMNOST::InitMessageClick() {
    if (!CheckSettings() || !SavingInFolder() || !checkMsg(lpsFormId)) return;
    if (!Message->dmID().empty()) return HookError("Zpráva je přijatá, nelze měnit přílohy");
    if (LoadState != 2) FirstLoad();
}

void TPluggedUFD_PISEMNOST::CheckInitStatesClick() {
    if (!CheckSettings() || !checkMsg(lpsFormId)) return;
    const std::filesystem::path folder = SavingPath();
    const bool out = std::filesystem::exists(folder / ("mss_" + std::to_string(KeyDb) + "_" + std::to_string(KeyId) + ".dzb"));
    bool in = false;
    try {
        in = !Message->dmID().empty() && std::filesystem::exists(folder / ::mailvault::MessageFileName(*Message));
    } catch (const std::exception&) {
    }
    const auto label = [this](const char* name, const std::string& text) {
        if (auto* l = qobject_cast<QLabel*>(Control(name))) l->setText(QString::fromStdString(text));
    };
    label("lbResZAVOZE", "ZAVOZE loaded");
    label("lbResStoreOut", out ? "Out DZB - True" : "");
    label("lbResStoreIn", in ? "In DZB - True" : "");
    label("lbResExternalStoreDir", !SavingInFolder() ? ""
                                   : std::filesystem::is_directory(folder) ? folder.string() + "/"
                                                                            : "ERROR");
    if (out || in) FirstLoad();
}

}  // namespace kx::mailvault
