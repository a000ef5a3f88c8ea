#pragma once
// TObjectCMM: opening, creating or duplicating an object, which always ends
// in a user form window. The requester sends the object command, learns the
// object's class, finds the class's forms in the user object form cache or
// asks the server for them, lets the user choose when there are several and
// hands the chosen form to the session's OnOpenObjectForm. The session runs
// at most one such request at a time and reports its failures when it ends
// (see the object requests of TKartexOpenDatabase).
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

#include "client/core/session/base_data_cmm.h"
#include "client/core/forms/user_object_forms.h"

namespace kx {

class TObjectFormSelect;

class EObjectRequestError : public ERequesterError {
public:
    using ERequesterError::ERequesterError;
};

enum TObjectOperation : int {
    ooNone = 0,
    ooNewObject = 1,
    ooOpenObject = 2,
    ooDuplicateObject = 3,
    ooObjectForms = 4,  // refresh the form list of a class
};

// Where an operation stands; 2, 4, 5, 6 and 8 end it.
enum TObjectStep : int {
    osPrepared = 0,        // or cancelled
    osFormsRequested = 1,  // getAllObjectForms sent
    osFormsFailed = 2,
    osChoosing = 3,     // the selection dialog is shown
    osNoChoice = 4,     // the user chose no form
    osFormChosen = 5,   // handed to the form window, or the form list refreshed
    osNoForm = 6,       // the class has no usable form
    osObjectSent = 7,   // the object command is out
    osObjectFailed = 8  // the object command failed or its answer is unusable
};

struct TFormRequest {
    int Operation = ooNone;
    TRPL_KEY ObjectKey, ClassKey, ParentKey;
    int64_t LevelIndex = 0;
    std::string ObjectName;
    int FormResult = 0;                      // what OnOpenObjectForm returned
    TObjectFormSelect* FormSelect = nullptr;  // a dialog waiting for a fresh list
    TUserObjectForms Forms;                   // the candidate forms
    std::string FormError;
    bool NewMode = false;     // the form window that asked for a reload shows a new object
    std::string ChosenForm;   // location of the chosen form
    std::string FormName;     // location of the requested form, "" for any
    std::string Extra;        // handed on to the form window
    QPointer<QObject> FormWindow;  // the window the form opened in, when the host names it
};

class TObjectCMM : public TKODDataCMM {
public:
    // session: the session that runs the request and shows its forms.
    explicit TObjectCMM(TKartexOpenDatabase& session);
    ~TObjectCMM() override;

    std::string ClassName() const override { return "TObjectCMM"; }
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    // Sends the prepared operation; EObjectRequestError when it cannot go out.
    void Execute() override;
    void Cancel() override;
    // A session that is not in the open database list is still this request's session.
    void SetConnection(TConnectionRec* connection, TBaseProgressManager* progressManager = nullptr) override;

    // Each needs an attached connection and non-empty keys (a duplicate's
    // parent only below generation 4); EObjectRequestError otherwise.
    void PrepareNewObject(const TRPL_KEY& classKey, const std::string& formName, const std::string& extra,
                          int64_t levelIndex, const std::string& objectName, const TRPL_KEY& parentKey);
    void PrepareGetObject(const TRPL_KEY& key, const std::string& formName = {}, const std::string& extra = {});
    void PrepareDuplicateObject(const TRPL_KEY& key, const TRPL_KEY& parentKey);
    void PrepareGetObjectForms(const TRPL_KEY& classKey);

    bool FormsAnswered = false;
    bool ReloadForms = false;  // ignore the cached forms once
    QTimer Timer;              // 1 ms: the form step, out of the answer handling
    int Step = osPrepared;
    std::function<void(TObjectCMM& request, int64_t objectId)> OnCreated;
    std::string ErrorText;
    TFormRequest Request;

private:
    void CheckPrepare(std::initializer_list<TRPL_KEY> keys) const;
    void RequestForms(TObjectFormSelect* dialog);
    bool ReadObject(const std::string& stream);
    bool ReadFormsAnswer(const std::string& params, const std::string& stream);
    void TimerTick();
    void ChooseForm();
    int ShowSelection(TUserObjectForms& forms);
    void StartTimer();
    void End(int step);
    int Generation() const;
    std::string LoginUser() const;
    std::string DatabaseName() const;

    TKartexOpenDatabase& session_;
};

}  // namespace kx
