#pragma once
// The main window's answers to APP_MainRequest: pickers, options and the
// active connection, report runs, reloads after user forms, commands,
// property settings and in-place editors, chosen by the request type.
// Everything a plug-in hands in is checked against what the host knows:
// a connection or an object address that the host did not hand out is not
// used.
#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/core/plugins/plugin_host_texts.h"
#include "common/records/rpl_key.h"

namespace kx {

class TfrmMain;
struct TConnectionRec;

// The name=value lines of a request; names and values without surrounding
// blanks, names compared with ASCII case rules.
class TPlugInRequest {
public:
    explicit TPlugInRequest(std::string_view text);
    std::string Text(std::string_view name) const;
    // 0 when absent or not a number.
    int64_t Number(std::string_view name) const;
    TRPL_KEY Key(std::string_view dbName, std::string_view idName) const;

private:
    std::vector<std::pair<std::string, std::string>> values_;
};

// A connection record of the connections window by its address; nullptr
// for 0 and for any address that is not one of its records.
TConnectionRec* ConnectionAtAddress(const TfrmMain& main, uint64_t address);

class TPlugInHostRequests {
public:
    // Answers APP_MainRequest from now on, until destroyed.
    explicit TPlugInHostRequests(TfrmMain& main);
    ~TPlugInHostRequests();
    TPlugInHostRequests(const TPlugInHostRequests&) = delete;
    TPlugInHostRequests& operator=(const TPlugInHostRequests&) = delete;

    std::string Answer(int32_t type, const std::string& text);
    // Opens a finished report of a connection (type 11 with showreport=1);
    // unset until the reports window exists, and then nothing is opened.
    std::function<void(TConnectionRec* connection, const std::string& file)> OpenReportsDocument;
    // The object at address when the host handed it out: the application,
    // one of the program's windows (all are offered to the plug-ins) or a
    // component of them; nullptr otherwise. The address itself is never
    // dereferenced.
    QObject* LiveObjectAt(uint64_t address) const;

private:
    std::string ConnectionInfo() const;
    void ScheduleReload(TConnectionRec* connection);
    std::string ShowReport(const TPlugInRequest& request);
    void UserFormClosed(const TPlugInRequest& request, bool saved);
    void SetProperty(const TPlugInRequest& request);
    void ExecuteCommand(const std::string& text);

    TfrmMain& main_;
    TAppMainRequestHost host_;
    // What types 9 and 10 stored last, shared by all plug-ins.
    std::string reportTemplate_, reportData_;
};

// The four option lines (LangID, OPT_FLOATFORMAT, OPT_DATEFORMAT,
// OPT_TIMEFORMAT), each ended by CR LF.
std::string PlugInOptionLines();
// Types 1 and 3 to 8: a picker (or the icon cache) of the request's
// connection; empty when cancelled or without what it needs.
std::string PlugInPickerAnswer(TfrmMain& main, int32_t type, const TPlugInRequest& request);
// Type 11's run: the template into the client's Reports folder with the
// location as its parameter, then the data beside the result (as .xml
// unless the result is a .htm page). The result's path; empty when no file
// came out or the data could not be written.
std::string RunPlugInReport(const std::string& reportTemplate, const std::string& reportData,
                            const std::string& location);
// Type 17: the address of a new reference to an in-place editor link for a
// virtual tree (a heap std::shared_ptr<IVTEditLink> that the caller
// deletes when done), or "0" for an unknown editor name.
std::string PlugInValueEditor(const TPlugInRequest& request);

}  // namespace kx
