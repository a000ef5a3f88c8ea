// The manager's chain of server commands: every command carries the state
// it was sent in, every reply is read in that state and sends the next one.
#include <array>

#include "common/language/language_manager.h"
#include "common/text/param_list.h"
#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/model/stockpad_dm.h"
#include "plugins/stockpad/model/stockpad_options.h"
#include "plugins/stockpad/model/stockpad_save_data.h"
#include "plugins/stockpad/model/stockpad_statements.h"
#include "plugins/support/server_commander.h"

namespace kx::stockpad {
namespace {

// One progress text: the key for LangConst and the text passed with it as default. The position of
// a row in kStepTexts is its Step value, so a new step needs its row at that index.
struct TStepText {
    const char* Id;
    const char* Default;
};

// Progress texts of the steps 0 to 20; steps without an id have none.
const std::array<TStepText, 21> kStepTexts = {{
    {nullptr, nullptr},
    {"STR_LOADING_USER", "Probíhá načítání přihlášeného uživatele..."},
    {"STR_LOADING_GENERATOR", "Probíhá načítání číselných řad..."},
    {"STR_LOADING_REPORT", "Probíhá načítání tiskových sestav..."},
    {"STR_LOADING_REPORT_DATA", "Probíhá načítání vybrané tiskové sestavy..."},
    {"STR_LOADING_PROPERTY", "Probíhá načítání rozšiřujících vlastností..."},
    {"STR_LOADING_PROPERTY_VALUE", "Probíhá načítání hodnot rozšiřujících vlastností..."},
    {"STR_LOADING_STORE", "Probíhá načítání skladů..."},
    {"STR_LOADING_STORE_MATERIAL", "Probíhá načítání materiálů skladu..."},
    {"STR_LOADING_STORE_MATERIAL_EXPROP", "Probíhá načítání rozšiřujících vlastností materiálu skladu..."},
    {"STR_LOADING_MATERIAL_TYPE", "Probíhá načítání typů materiálu..."},
    {"STR_LOADING_MATERIAL_TYPE_EXPROP", "Probíhá načítání rozšiřujících vlastností typu materiálu..."},
    {"STR_LOADING_SUPPLIER", "Probíhá načítání dodavatelů..."},
    {"STR_LOADING_SUPPLIER_MATERIAL", "Probíhá načítání materiálů dodavatele..."},
    {"STR_LOADING_CUSTOMER", "Probíhá načítání odběratelů..."},
    {"STR_LOADING_CUSTOMER_MATERIAL", "Probíhá načítání materiálů odběratele..."},
    {"STR_LOADING_OPTIONS", "Probíhá načítání nastavení..."},
    {nullptr, nullptr},
    {"STR_SAVING_DATA", "Probíhá ukládání dat..."},
    {"STR_SAVING_OPTIONS", "Probíhá ukládání nastavení..."},
    {nullptr, nullptr},
}};

// Replies that report a failure of their command.
bool IsFailureReply(const std::string& name) {
    return name == "commandFail" || name == "commandWarning" || name == "sqlTxtFailed" || name == "getConfFailed" ||
           name == "setConfFailed";
}

// The error a failure reply names: the configuration commands answer with
// their parameter text and the error in its pair "err".
std::string FailureError(const TTCPCommand& command) {
    // Configuration replies without an "err" pair, and the other failure replies, give the whole
    // ReplyText. The result may be empty, which CommandDone takes as an option never written or
    // replaces by a general message.
    if (command.ReplyName != "getConfFailed" && command.ReplyName != "setConfFailed") return command.ReplyText;
    const StringList params = ParseParamsText(command.ReplyText);
    return HasParam(params, "err") ? ParamValue(params, "err") : command.ReplyText;
}

}  // namespace

void TStockpadDM::Load() {
    Clear();
    StartLoading();
}

void TStockpadDM::Clear() {
    Operation = 0;
    Step = 0;
    ExPropIDs.clear();
    UserName.clear();
    // The stack, Generator and Report only point to objects of the lists, so they are emptied
    // before those objects are freed.
    WorkStack.clear();
    Location.reset();
    Generator = nullptr;
    Report = nullptr;
    // Documents go first: their items give quantities back to materials of the stores and partners
    // when freed, so those must still exist.
    Moveables.Clear();
    Destinations.Clear();  // in transfer it refers to the sources' stores
    Sources.Clear();
    MaterialTypes.Clear();
    Generators.Clear();
    Reports.Clear();
    ExProps.Clear();
}

// Enters the chain at step 0. The steps do not run in numeric order: 0, 3, the report option, 4
// when a report is on the stack, 1, the location and price options, 2, the extended property
// option, 5 and 6, 7 to 9, then the steps of the mode and 17.
void TStockpadDM::StartLoading() {
    Operation = 1;
    Step = 0;
    NextStep();
}

std::string TStockpadDM::GetProgressText() const {
    if (Step >= kStepTexts.size() || !kStepTexts[Step].Id) return {};
    if (Operation == 0 && Step != 4) return {};
    return LangConst(kStepTexts[Step].Id, kStepTexts[Step].Default);
}

void TStockpadDM::Send(const std::string& name, const std::string& params, const std::string& stream) {
    // The token is a copy taken now, because SelectReport may change Operation and Step before the
    // reply arrives; CommandDone puts the copy back.
    const TStateToken token{Operation, Step, SubStep};
    // Must be cleared before SendCommand: a command failing inside that call sets it through Fail,
    // and NextStep tests it afterwards.
    failed_ = false;
    // The weak pointer tells the callback whether the manager still lives; the captured this alone
    // could not.
    std::weak_ptr<int> alive = alive_;
    ServerCommander().SendCommand(name, params, this, stream, [this, token, alive](TTCPCommand& command) {
        if (!alive.expired()) CommandDone(token, command);
    });
}

void TStockpadDM::CommandDone(const TStateToken& token, TTCPCommand& command) {
    Operation = token.Operation;
    Step = token.Step;
    SubStep = token.SubStep;
    // An option never written has no row: the server answers without a
    // stream and without an error, and the load goes on with its default.
    const std::string error = FailureError(command);
    // Needs all of it: getConfFailed, an empty error and a load in step 16. The same reply with an
    // error text, or one outside a load, ends the sequence.
    const bool missingOption = command.ReplyName == "getConfFailed" && error.empty() && Operation == 1 && Step == 16;
    std::weak_ptr<int> alive = alive_;
    if (IsFailureReply(command.ReplyName) && !missingOption) {
        // An empty error is replaced by a text with the command's name, since DoError drops empty
        // texts and OnError would stay silent.
        Fail(error.empty() ? LangConst("ERR_COMMAND_FAILED", "Příkaz serveru selhal: ") + command.Name : error);
        return;
    }
    std::string readError;
    if (Operation == 1 || (Operation == 0 && Step == 4)) readError = RunReader(command);
    // A reading error is reported but does not stop the chain. The OnError handler may free the
    // manager, so alive is tested before NextStep.
    DoError(readError);
    if (!alive.expired()) NextStep();
}

void TStockpadDM::NextStep() {
    std::weak_ptr<int> alive = alive_;  // an event handler may free the manager
    // The reply to the last option finishes the saving of the options.
    const bool optionsSaved = Operation == 2 && Step == 19 && SubStep == kOptionAllowPrice;
    if (Operation == 1) NextLoadingStep();
    else if (Operation == 2) NextSavingStep();
    else if (Step == 4) Step = 0;  // a template fetched outside a sequence
    else return;
    // A command that could not go out has ended the sequence already; the
    // final steps fire their events and report nothing after them.
    if (alive.expired() || failed_ || optionsSaved || Operation == 0) return;
    DoProgress(GetProgressText());
}

// Forks by mode after the stores: incoming asks for material types and then suppliers,
// distribution for customers. Transfer needs no partners, as both its sides are stores, and goes
// straight to step 17.
void TStockpadDM::NextPhase() {
    switch (mode_) {
    case kModeIncoming:
        Step = 10;
        SendSql(MaterialTypesStatement(SolutionID));
        break;
    case kModeDistribution:
        Step = 14;
        SendSql(CustomersStatement(SolutionID));
        break;
    default:
        Step = 17;
        NextStep();
        break;
    }
}

// Step names the command whose reply was just handled. Each case picks the next request, and cases
// that share a body form a loop: they ask for details as long as the top of WorkStack has the
// expected type, and move on when it has not.
void TStockpadDM::NextLoadingStep() {
    auto requestStores = [this] {
        Step = 7;
        SendSql(StoresStatement(SolutionID));
    };
    auto requestSuppliers = [this] {
        Step = 12;
        SendSql(SuppliersStatement(SolutionID));
    };
    auto finish = [this] {
        Step = 17;
        NextStep();
    };
    switch (Step) {
    case 0:
        Step = 3;
        Send("getTemplateHeaders", ReportHeadersParams(mode_, SolutionID, LanguageManager().GetLangID()));
        return;
    case 1:
        Step = 16;
        SubStep = kOptionLocation;
        return RequestOption();
    case 2:
        // The extended properties are stored, not chosen while loading.
        Step = 16;
        SubStep = kOptionExProp;
        return RequestOption();
    case 3:
        Step = 16;
        SubStep = kOptionReport;
        return RequestOption();
    case 4:
        Step = 1;
        return SendSql(UserStatement());
    case 5:
    case 6:
        if (TPropertyDB* property = TopAs<TPropertyDB>()) {
            Step = 6;
            return SendSql(PropertyValuesStatement(property->PropertyID));
        }
        return requestStores();
    case 7:
    case 8:
    case 9:
        // A material on top is served before any store is asked for. Without extended property ids
        // step 9 is left out, as its statement would have no ids to ask for.
        if (TMaterial* material = TopAs<TMaterial>(); material && HasExProps()) {
            Step = 9;
            return SendSql(MaterialExPropsStatement(material->ObjectID, ExPropIDs));
        }
        if (TStore* store = TopAs<TStore>()) {
            Step = 8;
            return SendSql(StoreMaterialsStatement(store->SolID, store->ObjectID));
        }
        return NextPhase();
    case 10:
    case 11:
        if (TMaterialType* type = TopAs<TMaterialType>(); type && HasExProps()) {
            Step = 11;
            return SendSql(TypeClassPropsStatement(type->SolID, type->ClassID, ExPropIDs));
        }
        return requestSuppliers();
    case 12:
    case 13:
        if (TSupplier* supplier = TopAs<TSupplier>()) {
            Step = 13;
            return SendSql(SupplierMaterialsStatement(supplier->SolID, supplier->ObjectID));
        }
        return finish();
    case 14:
    case 15:
        if (TCustomer* customer = TopAs<TCustomer>()) {
            Step = 15;
            return SendSql(CustomerMaterialsStatement(customer->SolID, customer->ObjectID));
        }
        return finish();
    case 16: return NextOptionStep();
    case 17:
        // The state becomes idle before OnLoaded fires, because the handler may free the manager
        // or start a save or a template fetch that sets its own state.
        Operation = 0;
        Step = 0;
        return DoLoaded();
    default: return;
    }
}

// SubStep tells which option was just handled. Location leads to the price option, that one to the
// generators, the report option to its template or the user, and extended properties to their
// definitions or, with no ids, to the stores.
void TStockpadDM::NextOptionStep() {
    switch (SubStep) {
    case kOptionLocation:
        SubStep = kOptionAllowPrice;
        return RequestOption();
    case kOptionReport:
        if (TReport* report = TopAs<TReport>()) {
            Step = 4;
            return Send("getTemplate", ReportTemplateParams(report->Header, report->Storage, SolutionID));
        }
        Step = 1;
        return SendSql(UserStatement());
    case kOptionExProp:
        if (HasExProps()) {
            Step = 5;
            return SendSql(ExPropsStatement(ExPropIDs));
        }
        Step = 7;
        return SendSql(StoresStatement(SolutionID));
    case kOptionAllowPrice:
        Step = 2;
        return SendSql(GeneratorsStatement(mode_, SolutionID));
    default: return;
    }
}

void TStockpadDM::NextSavingStep() {
    switch (Step) {
    case 0:
        Step = 18;
        return SaveDocuments();
    case 18:
        Step = 20;
        return NextStep();
    case 19:
        // Options are written in SubStep order, one per reply, up to kOptionAllowPrice; one
        // numbered above it would not be written.
        if (SubStep < kOptionAllowPrice) {
            ++SubStep;
            return WriteOption();
        }
        return DoSaved();
    case 20: {
        // The wizard tells the saved data from the saved options by Step.
        std::weak_ptr<int> alive = alive_;
        DoSaved();
        if (alive.expired()) return;
        Operation = 0;
        Step = 0;
        return;
    }
    default: return;
    }
}

void TStockpadDM::Save() {
    Operation = 2;
    Step = 0;
    NextStep();
}

void TStockpadDM::SaveDocuments() {
    // SaveData takes the reply callback itself, so the token, failed_ and the weak pointer are
    // prepared here as in Send.
    const TStateToken token{Operation, Step, SubStep};
    failed_ = false;
    std::weak_ptr<int> alive = alive_;
    try {
        SaveData(*this, [this, token, alive](TTCPCommand& command) {
            if (!alive.expired()) CommandDone(token, command);
        });
    } catch (const std::exception& e) {
        // Nothing was sent: the documents stay as they are.
        Fail(e.what());
    }
}

void TStockpadDM::Fail(const std::string& text) {
    // Set before the events, so that a NextStep further up the call reports no progress. Operation
    // and Step stay as they were, for the handlers to read.
    failed_ = true;
    std::weak_ptr<int> alive = alive_;
    DoError(text);
    if (!alive.expired() && OnFailed) OnFailed(*this, text);
}

void TStockpadDM::DoLoaded() {
    if (OnLoaded) OnLoaded(*this);
}

void TStockpadDM::DoSaved() {
    if (OnSaved) OnSaved(*this);
}

void TStockpadDM::DoError(const std::string& text) {
    if (OnError && !text.empty()) OnError(*this, text);
}

void TStockpadDM::DoProgress(const std::string& text) {
    if (OnProgress && !text.empty()) OnProgress(*this, text);
}

}  // namespace kx::stockpad
