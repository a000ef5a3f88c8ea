// A client plug-in for the tests: it records every call of the client in a
// log the tests read through TestLog, and answers as the tests expect.
// Variants are built from this one file (see CMakeLists.txt).
#include <QObject>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "client/core/plugins/plugin_interface.h"

namespace {

// Shared by the whole library: the logging exports append to it, TestLog hands out a copy, and
// only TestReset empties it, so calls from an earlier test stay in the log until then.
std::string gLog;

void Log(const std::string& line) { gLog += line + "\n"; }

// The copy includes the closing zero and comes from malloc, so whoever receives it must release it
// with free, not delete.
char* Give(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The static_cast needs a pointer that was turned into void* from QObject* itself. A derived
// window pointer with another base in front would give a wrong address. Null is allowed and reads
// as "none".
std::string NameOf(void* window) {
    return window ? static_cast<QObject*>(window)->objectName().toStdString() : std::string("none");
}

// Length byte first, then the bytes without a closing zero: "Tisk 0" is stored as 6 followed by
// six bytes. The field must hold one byte more than the text, and the length must not exceed 255.
void SetShort(unsigned char* field, const std::string& text) {
    field[0] = static_cast<unsigned char>(text.size());
    std::memcpy(field + 1, text.data(), text.size());
}

class EOrdersFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Three blocks: an existing panel, the window itself and a new button.
constexpr const char* kMergeText =
    "object Panel1: TPanel\r\n  Caption = 'Z pluginu'\r\nend\r\n"
    "object frmMerge: TfrmMerge\r\n  Caption = 'Okno pluginu'\r\nend\r\n"
    "object btnPlugIn: TButton\r\n  Left = 8\r\n  Top = 8\r\n  Caption = 'Plug-in'\r\nend";

}  // namespace

extern "C" {

void TestLog(char** text) { *text = Give(gLog); }
void TestReset() { gLog.clear(); }

#ifndef KX_NO_INIT
void InitPlugIn(void* application, void*, void* mainWindow, const char* host) {
    Log(std::string("InitPlugIn|") + (application ? "app" : "noapp") + "|" + (mainWindow ? "main" : "nomain") + "|" +
        host);
}
#endif

// The lines mix good entries with odd ones: spaces around the description, the unknown type
// tpeUnknown, a prototype for Missing, which this library does not export, and a last line without
// point or equals sign. The KX_QUIET build leaves out the name.
void PlugInInfo(char** text) {
    Log("PlugInInfo");
    *text = Give(
#ifndef KX_QUIET
        "_Info.Name=Orders\r\n"
#endif
        "_Info.Description= Objednávky \r\n"
        "Create.prototype=TPEPROCPARAMS\r\n"
        "Create.alias=Nová objednávka\r\n"
        "Create.params=číslo, sklad\r\n"
        "Other.prototype=tpeUnknown\r\n"
        "Count.prototype=tpeFuncParamsInteger\r\n"
        "Fail.prototype=tpeProc\r\n"
        "Lines.prototype=tpeProcParamsResult\r\n"
        "Missing.prototype=tpeProc\r\n"
        "a line without a point\r\n");
}

void GetPlugInEvents2(kx::TPlugInEventInfo** events, int32_t* count) {
    Log("GetPlugInEvents2|" + std::to_string(*count) + "|" + (*events ? "array" : "null"));
#ifdef KX_QUIET
    *count = 0;
#else
    // The host asks twice: with a null array it learns the count, then it passes an array to be
    // filled. The return keeps the first call from touching the array.
    if (!*events) {
        *count = 3;
        return;
    }
    // The three events differ in what happens when they are called: OnPrint logs, OnBroken throws,
    // and OnGhost is announced but not exported.
    const char* names[] = {"OnPrint", "OnBroken", "OnGhost"};
    // Both limits are needed: a count of 2 fills two entries, and a count of 5 stops after the
    // three names that exist.
    for (int i = 0; i < *count && i < 3; ++i) {
        SetShort((*events)[i].Name, names[i]);
        SetShort((*events)[i].Hint, std::string("Nápověda ") + names[i]);
        SetShort((*events)[i].Caption, std::string("Tisk ") + std::to_string(i));
    }
#endif
}

void OnPrint(void* event) { Log(std::string("OnPrint|") + (event ? "event" : "null")); }
void OnBroken(void*) { throw EOrdersFault("Tiskárna chybí"); }

void Create(const char* params) { Log(std::string("Create|") + params); }
void Other() { Log("Other"); }
int32_t Count(const char* params) {
    Log(std::string("Count|") + params);
    return 42;
}
void Fail() { throw EOrdersFault("Sklad je zamčen"); }
void Lines(const char* params, char** result) { *result = Give(std::string("first\r\nsecond=") + params + "\r\n"); }

void SetupConnection(const char* text) { Log(std::string("SetupConnection|") + text); }

// The window's name and the parameters choose the answer, so a test picks a case by naming its
// window. A result of 1 means that the plug-in does not take the window.
uint16_t InitForm(void* window, const char* params, char** formText) {
    const std::string name = NameOf(window);
    Log("InitForm|" + name + "|" + params);
#ifdef KX_QUIET
    return 1;  // takes no window
#endif
    if (name == "frmRaise") throw EOrdersFault("Okno se nelíbí");
    if (name == "frmMerge") *formText = Give(kMergeText);
    if (std::string(params) == "ExecutedBy=Orders")
        *formText = Give("object btnHosted: TButton\r\n  Caption = 'Hostovaný'\r\nend");
    // The rfind call with position 0 tests for a prefix. A window "frmPlugInMDI2" is left alone
    // with empty parameters, but taken with "ExecutedBy=Orders", which also gives it the hosted
    // button above.
    return name == "frmLeave" || (name.rfind("frmPlugInMDI", 0) == 0 && std::string(params) != "ExecutedBy=Orders")
               ? 1
               : 0;
}

void AssignFormEvents(void* window) { Log("AssignFormEvents|" + NameOf(window)); }
void DeInitForm(void* window) { Log("DeInitForm|" + NameOf(window)); }
void LanguageChanged(const char* langId) { Log(std::string("LanguageChanged|") + langId); }
void PlugInConfig() { Log("PlugInConfig"); }

// The four script hooks cover the outcomes a host has to handle: two successes, a plain false and
// an exception. They leave no line in the log.
bool PASS_CompImport(void*) { return true; }
bool PASS_ExecImport(void*) { return true; }
bool PASS_Compile(void*) { return false; }
bool PASS_Execute(void*) { throw EOrdersFault("Skript padl"); }
}
