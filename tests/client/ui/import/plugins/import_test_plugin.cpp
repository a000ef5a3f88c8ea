// A test import plug-in. By default it returns a setup script that creates
// the object "Plugged" of class 100 in solution 1 (automatic mode: the
// object named by the parameter name=...), with a summary; its variants fail,
// cancel, return no data or lack the export.
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The texts stay valid until the library is unloaded.
std::string g_data, g_report;

std::string Script(const std::string& name) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DBSETUP><SELECT name=\"RDB\"><![CDATA[select SOL_ID as RDB, "
           "OBJECT_ID as RID from make_new_object(1, NULL, 1, 100, :N, NULL)]]><DATA name=\"N\"><![CDATA[" +
           name + "]]></DATA></SELECT></DBSETUP>";
}

std::string ParamValue(const char* params, const std::string& name) {
    const std::string text = params ? params : "";
    const size_t at = text.find(name + "=");
    if (at == std::string::npos) return {};
    const size_t start = at + name.size() + 1;
    return text.substr(start, text.find(',', start) - start);
}

uint16_t Run(const std::string& name, const std::string& summary, char** data, char** report) {
#if defined(KX_FAILING)
    g_report = "Zdrojový soubor nelze číst";
    *report = g_report.data();
    return 1;
#elif defined(KX_SILENT_FAILURE)
    (void)data;
    (void)report;
    return 1;
#elif defined(KX_CANCELLING)
    return 2;
#elif defined(KX_NO_DATA)
    g_report = summary;
    *report = g_report.data();
    return 0;
#else
    g_data = Script(name);
    g_report = summary;
    *data = g_data.data();
    *report = g_report.data();
    return 0;
#endif
}

}  // namespace

extern "C" {

#ifndef KX_NO_EXPORT
__attribute__((visibility("default"))) uint16_t ImportPlugInExecute(void*, void*, char** data, char** report) {
#ifdef KX_SUMMARY_LINES
    std::string summary;
    for (int i = 1; i <= KX_SUMMARY_LINES; ++i) summary += (i > 1 ? "\r\n" : "") + std::string("Řádek ") + std::to_string(i);
    return Run("Plugged", summary, data, report);
#else
    return Run("Plugged", "Importuje se 1 objekt", data, report);
#endif
}
#endif

__attribute__((visibility("default"))) uint16_t ImportPlugInExecuteAuto(void*, void*, const char* params,
                                                                         char** data, char** report) {
    const std::string name = ParamValue(params, "name");
    return Run(name.empty() ? "Plugged" : name, std::string("Parametry: ") + (params ? params : ""), data, report);
}
}
