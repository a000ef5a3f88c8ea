// The calls into loaded plug-ins: windows offered and withdrawn, connections
// handed over, language changes, configuration, methods and events. Each is
// guarded; a failure is reported with the plug-in's name and the caller goes on.
#include <QObject>

#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/plugin_guard.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

std::string TakePlugInText(char*& text);

namespace {

// Runs a call of an export of item; a failure goes to the cache's reporter.
template <class F>
bool Guarded(const TPlugInItem& item, std::string_view exportName, F&& call) {
    TPlugInFailure failure;
    if (GuardPlugInCall(call, failure)) return true;
    if (item.Owner)
        item.Owner->ReportError(item.DisplayName + ": " + std::string(exportName) + " - " + failure.ClassName + ": " +
                                failure.Message);
    return false;
}

std::string AddressText(const void* p) { return std::to_string(reinterpret_cast<uintptr_t>(p)); }

StringList ResultLines(const std::string& text) {
    StringList lines = SplitStr(text, "\n", true);
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

}  // namespace

void TPlugInItem::InitForm(QObject* window, const std::string& params) {
    if (!Loaded() || !InitForm_) return;
    uint16_t answer = 1;
    std::string form;
    if (!Guarded(*this, "InitForm", [&] {
            char* text = nullptr;
            answer = InitForm_(window, params.c_str(), &text);
            form = TakePlugInText(text);
        }))
        return;
    if (answer != 0) return;
    HookedForms.push_back(window);
    if (!form.empty()) MergeFormText(window, form);
    if (AssignFormEvents_) Guarded(*this, "AssignFormEvents", [&] { AssignFormEvents_(window); });
}

void TPlugInItem::MergeFormText(QObject* window, const std::string& text) {
    if (Owner && Owner->FormMerger) Guarded(*this, "InitForm", [&] { Owner->FormMerger(*this, window, text); });
}

void TPlugInItem::DeInitForm(QObject* window) {
    SetupConnection(window, true);
    // The window goes from the list in any case: it is about to disappear.
    const auto before = HookedForms.size();
    std::erase(HookedForms, window);
    if (Loaded() && DeInitForm_ && HookedForms.size() != before)
        Guarded(*this, "DeInitForm", [&] { DeInitForm_(window); });
}

void TPlugInItem::SetupConnection(QObject* window, bool unregister) {
    if (!Loaded() || !SetupConnection_ || !Owner || !Owner->ConnectionProvider) return;
    std::string text = "TCP_Owner=" + AddressText(window);
    if (unregister) text += "\r\nUnregister=1";
    Owner->ConnectionProvider(this, window, text);
    Guarded(*this, "SetupConnection", [&] { SetupConnection_(text.c_str()); });
}

void TPlugInItem::LanguageChanged(const std::string& langId) {
    if (!Loaded() || !LanguageChanged_) return;
    Guarded(*this, "LanguageChanged", [&] {
        LanguageChanged_(langId.c_str());
        ReadInfo();
    });
}

void TPlugInItem::Config() {
    if (PlugInConfig_) Guarded(*this, "PlugInConfig", [&] { PlugInConfig_(); });
}

int TPlugInCache::ExecutePlugInMethod(const std::string& pluginName, const std::string& methodName, StringList* params,
                                      int sender, std::string& errorText) {
    TPlugInMethod* method = FindMethod(pluginName, methodName);
    if (!method) {
        errorText = LangConst("MT_PLUGIN_METHOD_NOT_FOUND");
        return -1;
    }
    void* address = method->Owner->Export(method->Name);
    const std::string paramsText = params ? JoinCommaQuoted(*params) : std::string();
    int result = 0;
    TPlugInFailure failure;
    const bool ok = GuardPlugInCall(
        [&] {
            if (!address) throw EPlugInError("The plug-in exports no method " + method->Name);
            char* text = nullptr;
            switch (method->Prototype) {
                case tpeProc: reinterpret_cast<TMethodProc>(address)(); break;
                case tpeProcSender: reinterpret_cast<TMethodSenderProc>(address)(sender); break;
                case tpeProcResult: reinterpret_cast<TMethodResultProc>(address)(&text); break;
                case tpeProcParams: reinterpret_cast<TMethodParamsProc>(address)(paramsText.c_str()); break;
                case tpeProcParamsResult:
                    reinterpret_cast<TMethodParamsResultProc>(address)(paramsText.c_str(), &text);
                    break;
                case tpeFuncParamsInteger:
                    result = reinterpret_cast<TMethodIntegerProc>(address)(paramsText.c_str());
                    break;
            }
            const std::string returned = TakePlugInText(text);
            if ((method->Prototype == tpeProcResult || method->Prototype == tpeProcParamsResult) && params)
                *params = ResultLines(returned);
        },
        failure);
    if (ok) return result;
    errorText = LangConst("MT_COMMONERROR") + "\r\n\r\n" + failure.ClassName + " " + failure.Message;
    return -2;
}

int TPlugInCache::ExecutePlugInEvent(const std::string& pluginName, const std::string& eventName,
                                     std::string& errorText) {
    TPlugInEvent* event = FindEvent(pluginName, eventName);
    if (!event) {
        errorText = LangConst("MT_PLUGIN_EVENT_NOT_FOUND");
        return 255;
    }
    void* address = event->Owner->Export(event->Name);
    if (!address) return 0;
    TPlugInFailure failure;
    if (GuardPlugInCall([&] { reinterpret_cast<TPlugInEventProc>(address)(event); }, failure)) return 0;
    errorText = LangConst("MT_COMMONERROR") + "\r\n\r\n" + failure.ClassName + " " + failure.Message;
    return 254;
}

}  // namespace kx
