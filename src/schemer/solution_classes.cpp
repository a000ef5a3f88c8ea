// The element names of solution documents and the node classes they make.
#include <mutex>

#include "schemer/command_nodes.h"
#include "schemer/solution_blob_names.h"
#include "schemer/solution_items.h"

namespace kx::schemer {

namespace {

template <class T> std::unique_ptr<TBaseDataNode> Make(TDataNodes* parent, const std::string& element) {
    return std::make_unique<T>(parent, element);
}

std::unique_ptr<TBaseDataNode> NestedRoot(TDataNodes*, const std::string&) {
    throw EAssertionFailed("SOLUTIONS may only be the document element.");
}

}  // namespace

void RegisterSolutionClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        const std::pair<const char*, TNodeClass> classes[] = {
            {"SOL", {"TSolutionNode", false, &Make<TSolutionNode>}},
            {"SOLUTION", {"TSMP_SolutionNode", false, &Make<TSMP_SolutionNode>}},
            {"ICON", {"TIconNode", false, &Make<TIconNode>}},
            {"T", {"TTemplateNode", false, &Make<TTemplateNode>}},
            {"O", {"TObjectNode", false, &Make<TObjectNode>}},
            {"MO", {"TModelObjectNode", false, &Make<TObjectNode>}},
            {"SOLUTIONS", {"TSolutions", true, &NestedRoot}},
            {"OBJECT_TREE", {"TObjectTreeNodes", true, &Make<TObjectTreeNodes>}},
            {"MOBJECTS", {"TModelObjectNodes", true, &Make<TModelObjectNodes>}},
            {"MOBJECT_TREE", {"TModelObjectTreeNodes", true, &Make<TModelNodes>}},
            {"MOBJECT_PROPS", {"TModelObjectPropsNodes", true, &Make<TModelNodes>}},
            {"MOBJECT_RELS", {"TModelObjectRelsNodes", true, &Make<TModelNodes>}},
            {"MOBJ_REL_PROPS", {"TModelObjectRelPropsNodes", true, &Make<TModelNodes>}},
            {"SCO", {"TSCO_Nodes", true, &Make<TSCO_Nodes>}},
            {"DBS", {"TDBS_Nodes", true, &Make<TDBS_Nodes>}},
        };
        for (const auto& [tag, cls] : classes) RegisterNodeClass(tag, cls);
    });
}

}  // namespace kx::schemer
