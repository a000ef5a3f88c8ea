#include "server/engines/engine_install.h"

#include "server/engines/filter_available_columns.h"
#include "server/engines/filter_engine4.h"
#include "server/engines/search_engine4.h"
#include "server/platform/engine_hooks.h"

namespace kx {

void InstallServerEngines() {
    TEngineHooks& hooks = EngineHooks();
    hooks.ObjectsSheet = [](TPlatform& p, const std::string& templateStream, const std::string& params,
                            std::string& name, std::string& fields, std::ostream& out, std::string& error,
                            std::string& warning) {
        TFilterEngine4 engine(p);
        return engine.GetObjectsSheet(templateStream, params, name, fields, out, error, warning);
    };
    hooks.InlineObjectsSheet = [](TPlatform& p, const std::string& templateStream, const std::string& params,
                                  const std::string& anchor, const std::string& subtitle, std::string& name,
                                  std::string& fields, std::ostream& out, std::string& error,
                                  std::string& warning) {
        TFilterEngine4 engine(p);
        return engine.GetInlineObjectsSheet(templateStream, params, anchor, subtitle, name, fields, error, out,
                                            warning);
    };
    hooks.Search = [](TPlatform& p, const std::string& params, std::ostream& out, std::string& error) {
        TSearchEngine4 engine(p);
        return engine.Search(params, out, error);
    };
    hooks.FilterAvailableColumns = WriteFilterAvailableColumns;
}

}  // namespace kx
