#pragma once
// The user-form windows of data box messages the plug-in takes: the form of
// an incoming (PISEMNOSTIN) or an outgoing (PISEMNOSTOUT) message. A hook
// binds the window's data box controls by their names and checks their
// classes, takes over its message buttons and keeps the message file of
// the object in the settings' folder.
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugins/mailvault/core/mailvault_records.h"
#include "plugins/support/plugin_connection.h"

class QAbstractButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mailvault {
class TfrmVXView;
}

namespace kx::mailvault {

enum class TUfdLocation { None, PisemnostIn, PisemnostOut };

// The stored class name of a window's control (TEdit, TButton, ...).
std::string ControlClassName(const QObject* control);

// A click of a window's button (TButton or TJvXPButton) bound to a
// handler while the object lives; any other control is left alone.
class TAssignedButton {
public:
    TAssignedButton(QObject* control, std::function<void()> handler);
    ~TAssignedButton();
    bool Bound() const { return connection_; }

private:
    QMetaObject::Connection connection_;
};

struct TPluggedUFD : TPlugInTCPConnection {
    TPluggedUFD(QObject* form, TUfdLocation location, int32_t keyDb, int32_t keyId, bool readOnly);
    virtual ~TPluggedUFD();
    // AssignFormEvents of the window runs both, in this order.
    virtual void BindForm() = 0;
    virtual void FormBound() {}

    QObject* Form = nullptr;
    TUfdLocation Location = TUfdLocation::None;
    int32_t KeyDb = 0;
    int32_t KeyId = 0;
    bool ReadOnly = false;
    // Files written for opening, deleted with the hook.
    std::vector<std::string> TempFiles;
};

// The hooks' error box: the plug-in's message box with the error caption.
void HookError(const std::string& text, const std::string& detail = {});

// The load states of the hook's message and what checkMsg loads.
enum TLoadProperties { lpsNone = 0, lpsDB = 1, lpsEXT = 2, lpsForm = 3, lpsDBId = 4, lpsFormId = 5 };

class TPluggedUFD_PISEMNOST : public TPluggedUFD {
public:
    using TPluggedUFD::TPluggedUFD;
    ~TPluggedUFD_PISEMNOST() override;

    void BindForm() override;
    virtual bool GetStoredDmID(std::string& text);
    virtual bool CheckSettings();
    virtual bool EnsureViewWindow();
    virtual bool checkMsg(TLoadProperties load);

    // "msg_"/"mss_" name of the message file; empty when the settings keep
    // no folder or the message id is refused.
    std::string GetMessageFileName();
    bool ReadObjectClass();
    bool ReadFormValues(QObject* control);
    bool FirstLoad();

    void ViewDSClick();
    void CreateMessageClick();
    void InitMessageClick();
    void CheckInitStatesClick();

    // The rows of lvFiles, each the attachment at its position.
    QTreeWidget* FileList() const;
    void FillAttachmentRow(::mailvault::TVXFileData& entry, QTreeWidgetItem* row, bool asNew);
    void ReadAttachmentRow(QTreeWidgetItem* row, ::mailvault::TVXFileData& entry) const;
    void FillRowsFromMessage();
    bool GetSelectedAttachment(std::string& name, int& index, bool report);
    bool SaveAttachmentToFile(size_t index, const std::string& path, std::string& error, std::string& detail);
    // Position -> file name of every attachment, or of the selected rows'
    // when several are selected; true when any.
    bool CollectAttachments(std::vector<std::pair<size_t, std::string>>& list, bool all);
    bool MessageComplete();
    // The selected row when its position has an attachment, else null.
    QTreeWidgetItem* SelectedEntryRow(size_t& position) const;
    void ViewAttachClick();

    // The attachment buttons.
    bool SelectFolder(std::string& folder);
    bool SelectFile(std::string& folder, std::string& fileName);
    void ExportAttachClick();
    void ExportAllClick();
    void DelAttachClick();
    void UpdatePropertiesAttachClick();
    void LoadContentAttachClick();
    void NewAttachClick();
    void SignAttachClick();
    void VerifySignAttachClick();

    std::unique_ptr<::mailvault::TVXMessage> Message;
    int LoadState = 0;
    ::mailvault::TRecordKey ClassKey;
    std::string ObjectName, UserName;
    std::vector<std::string> MetaTypeNames;

private:
    QObject* Control(const char* name) const;
    void BindButtons();
    std::string SavingPath() const;
    bool SavingInFolder() const;

    std::vector<std::unique_ptr<TAssignedButton>> bindings_;
    std::unique_ptr<::mailvault::TfrmVXView> view_;
    QMetaObject::Connection listConnection_;
    std::string tempFolder_;
    std::string lastFolder_;
    int nextRowId_ = 0;
};

class TPluggedUFD_PISEMNOSTIN : public TPluggedUFD_PISEMNOST {
    using TPluggedUFD_PISEMNOST::TPluggedUFD_PISEMNOST;
};
class TPluggedUFD_PISEMNOSTOUT : public TPluggedUFD_PISEMNOST {
    using TPluggedUFD_PISEMNOST::TPluggedUFD_PISEMNOST;
};

// The location of UFD_location (trimmed, any case); None for any other.
TUfdLocation UfdLocationOf(const std::string& value);
const char* UfdLocationName(TUfdLocation location);

// The hook for a user-form window from its init text (name=value lines);
// null when the location is none of the two.
std::unique_ptr<TPluggedUFD> PluggedUfdFor(QObject* form, const std::string& initText);

}  // namespace kx::mailvault
