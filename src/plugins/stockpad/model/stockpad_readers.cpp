// The readers of the loading sequence: each turns the rows of its step's
// reply into the manager's objects and pushes what still needs details.
#include "common/language/language_manager.h"
#include "common/templates/template_parser.h"
#include "common/xml/xml_rows.h"
#include "common/xml/xml_utils.h"
#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/model/stockpad_dm.h"
#include "plugins/support/server_commander.h"

namespace kx::stockpad {
namespace {

// Each usable row of the reply as a new T handed to add; the number of rows taken.
template <class T, class Add>
int ReadRows(const std::string& stream, Add add) {
    const TXmlRows rows = XmlStreamFirstNode(stream);
    int taken = 0;
    for (XmlNode row = rows.First; row; row = row.nextSibling()) {
        // Nodes that are not elements, such as text between the rows, are skipped. A row that
        // LoadFromRow refuses is dropped with its object and not counted.
        if (!row.isElement()) continue;
        auto object = std::make_unique<T>();
        if (!object->LoadFromRow(row)) continue;
        add(std::move(object));
        ++taken;
    }
    return taken;
}

}  // namespace

// Reads the reply to the current Step and returns an error text, or an empty string when the
// sequence may go on. Listing steps push objects that need a further request onto WorkStack; the
// detail steps take the top one back and fill it. So a detail reply must belong to the object then
// on top. The casts let a reply pass without effect when that object is of another type.
std::string TStockpadDM::RunReader(const TTCPCommand& command) {
    const std::string& stream = command.ReplyStream;
    const bool exProps = HasExProps();
    switch (Step) {
    case 1: {
        const TXmlRows rows = XmlStreamFirstNode(stream);
        // The name is the first child of the first row. A missing row or column is an error, an
        // empty column is not.
        const XmlNode column = rows.First ? rows.First.child() : XmlNode();
        if (!column) return LangConst("ERR_NOT_LOAD_USER", "Nebyl načten uživatel.");
        UserName = column.text();
        return {};
    }
    case 2: {
        // Generator points into Generators, so it is reset before the list destroys its objects;
        // an empty reply then leaves no dangling pointer. Report is treated the same way in step
        // 3.
        Generator = nullptr;
        Generators.Clear();
        ReadRows<TGenerator>(stream, [this](std::unique_ptr<TGenerator> generator) {
            TGenerator* added = Generators.Add(std::move(generator));
            if (added->Selected) {
                added->Selected = false;  // SelectGenerator marks it
                SelectGenerator(added);
            }
        });
        return Generators.Empty() ? LangConst("ERR_NOT_LOAD_GENERATOR", "Nebyl načten žádný generátor.")
                                  : std::string();
    }
    case 3: {
        Report = nullptr;
        Reports.Clear();
        const XmlDocument doc = LoadXMLDocumentFromStream(stream);
        if (HasDocumentElement(doc))
            for (XmlNode element = doc.root().child(); element; element = element.nextSibling()) {
                TTemplateParser parser = TTemplateParser::ForElement(element);
                try {
                    const TTemplateHeader header = parser.GetHeader();
                    // Only header and storage are taken here. The template itself is loaded in
                    // step 4, for a report that was queued.
                    Reports.Add(std::make_unique<TReport>(header, parser.GetStorage()));
                } catch (const std::exception&) {
                    // a header that cannot be read offers no report
                }
            }
        return Reports.Empty() ? LangConst("ERR_NOT_LOAD_REPORT", "Nebyla načtena žádná tisková sestava.")
                               : std::string();
    }
    case 4: {
        // The top is looked at first and popped only if it is a report. This comes before the
        // check for an empty reply, so a report whose template did not arrive does not stay on the
        // stack.
        auto* report = dynamic_cast<TReport*>(Top());
        if (report) Pop();
        if (stream.empty())
            return LangConst("ERR_NOT_LOAD_REPORT_DATA", "Nebyla načtena vybraná tisková sestava.");
        // Report is set after LoadTemplate has returned, so an exception from loading leaves the
        // former selection in place.
        if (report && Reports.Contains(report)) {
            report->LoadTemplate(stream);
            Report = report;
        }
        return {};
    }
    case 5: {
        ExProps.Clear();
        ReadRows<TPropertyDB>(stream, [this](std::unique_ptr<TPropertyDB> property) {
            TPropertyDB* added = ExProps.Add(std::move(property));
            // Properties of this kind have a list of values, which step 6 reads into them.
            if (added->SpecialKind == 3) WorkStack.push_back(added);
        });
        return ExProps.Empty() ? LangConst("ERR_NOT_LOAD_EXPROP", "Nebyly načteny žádné rozšiřující vlastnosti.")
                               : std::string();
    }
    case 6: {
        // The entry leaves the stack even when it is not a property, so the reply still uses up
        // one entry.
        auto* property = dynamic_cast<TPropertyDB*>(Pop());
        if (!property) return {};
        property->Values.Clear();
        ReadRows<TPropValueDB>(stream, [property](std::unique_ptr<TPropValueDB> value) {
            property->Values.Add(std::move(value));
        });
        return property->Values.Empty()
                   ? LangConst("ERR_NOT_LOAD_PROP_VALUE", "Nebyly načteny žádné hodnoty vlastnosti.")
                   : std::string();
    }
    case 7: {
        // Incoming mode fills only Destinations, distribution mode only Sources, and any other
        // mode fills both from the same stores.
        const bool toSources = mode_ != kModeIncoming, toDestinations = mode_ != kModeDistribution;
        // Destinations is cleared before Sources because it may hold mere references to stores
        // that Sources owns.
        if (toDestinations) Destinations.Clear();
        if (toSources) Sources.Clear();
        ReadRows<TStore>(stream, [&](std::unique_ptr<TStore> store) {
            // The plain pointer is taken first, as store is empty once a list has taken it over.
            TStore* added = store.get();
            if (toSources) Sources.Add(std::move(store));
            if (toDestinations) {
                // Destinations may own its objects only where Sources has not already taken the
                // store; with both lists in use it has to hold references, since the unique_ptr
                // has been emptied by then.
                if (Destinations.OwnsObjects()) Destinations.Add(std::move(store));
                else Destinations.AddReference(added);
            }
            // A store that stands in both lists is still queued once, so its materials are
            // requested once.
            if (added->HasMaterials) WorkStack.push_back(added);
        });
        return Sources.Empty() && Destinations.Empty()
                   ? LangConst("ERR_NOT_LOAD_STORE", "Nebyly načteny žádné sklady.")
                   : std::string();
    }
    // The three material steps share one reader, whatever kind of object holds the materials. A
    // holder without any materials is no error here.
    case 8:
    case 13:
    case 15: {
        auto* holder = dynamic_cast<TObjectWithMaterial*>(Pop());
        if (!holder) return {};
        holder->ClearMaterials();
        // Only materials read in step 8 are queued for their extended properties, which step 9
        // reads, and only when such properties are in use.
        const bool push = Step == 8 && exProps;
        ReadRows<TMaterial>(stream, [&](std::unique_ptr<TMaterial> material) {
            TMaterial* added = holder->AddMaterial(std::move(material));
            // AddMaterial's result is checked because a null pointer must not reach the stack.
            if (push && added) WorkStack.push_back(added);
        });
        return {};
    }
    case 9: {
        auto* material = dynamic_cast<TMaterial*>(Pop());
        if (!material) return {};
        material->ClearExProps();
        ReadRows<TExProp>(stream, [&](std::unique_ptr<TExProp> value) {
            // The link is set before the material takes the value over. A value whose property is
            // not found is still kept; its report row then lacks the property's columns.
            value->Property = FindExProp(value->PropertyID);
            material->AddExProp(std::move(value));
        });
        return material->ExPropCount() == 0
                   ? LangConst("ERR_NOT_LOAD_MATERIAL_EXPROP", "Nebyly načteny žádné rozšiřující vlastnosti.")
                   : std::string();
    }
    case 10: {
        MaterialTypes.Clear();
        ReadRows<TMaterialType>(stream, [&](std::unique_ptr<TMaterialType> type) {
            TMaterialType* added = MaterialTypes.Add(std::move(type));
            // Queued for step 11, which reads the extended properties of one type per reply.
            if (exProps) WorkStack.push_back(added);
        });
        return MaterialTypes.Empty() ? LangConst("ERR_NOT_LOAD_MATERIAL_TYPE", "Nebyl načten žádný typ materiálu.")
                                     : std::string();
    }
    case 11: {
        auto* type = dynamic_cast<TMaterialType*>(Pop());
        if (!type) return {};
        // Old values go first, so reading the same type again does not double them.
        type->ClearExProps();
        ReadRows<TClassPropDB>(stream, [&](std::unique_ptr<TClassPropDB> value) {
            value->Property = FindExProp(value->PropertyID);
            type->AddExProp(std::move(value));
        });
        return type->ExPropCount() == 0 ? LangConst("ERR_NOT_LOAD_MATERIAL_TYPE_EXPROP",
                                                    "Nebyli načteny žádné rozšiřující vlastnosti typu materiálu.")
                                        : std::string();
    }
    case 12: {
        Sources.Clear();
        ReadRows<TSupplier>(stream, [this](std::unique_ptr<TSupplier> supplier) {
            TSupplier* added = Sources.Add(std::move(supplier));
            // Suppliers that have materials wait on the stack for a material step to fill them;
            // the others need no further request.
            if (added->HasMaterials) WorkStack.push_back(added);
        });
        return Sources.Empty() ? LangConst("ERR_NOT_LOAD_SUPPLIER", "Nebyli načteni žádní dodavatelé.")
                               : std::string();
    }
    case 14: {
        // Sources stays as it is. Customers with materials are queued in the same way as
        // suppliers.
        Destinations.Clear();
        ReadRows<TCustomer>(stream, [this](std::unique_ptr<TCustomer> customer) {
            TCustomer* added = Destinations.Add(std::move(customer));
            if (added->HasMaterials) WorkStack.push_back(added);
        });
        return Destinations.Empty() ? LangConst("ERR_NOT_LOAD_CUSTOMER", "Nebyli načteni žádní odběratelé.")
                                    : std::string();
    }
    // The reply does not say which option it answers; ReadOption takes that from SubStep.
    case 16: return ReadOption(command);
    default: return {};
    }
}

}  // namespace kx::stockpad
