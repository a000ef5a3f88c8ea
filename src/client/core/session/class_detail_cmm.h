#pragma once
// TClassDetailCMM: loads everything the classes manager shows about one
// class of a 4.x schema, in a fixed order: the class row, its properties,
// relations and themes (sent together), then one after another its valid
// parents, valid children, juncture classes, class map, default parent
// object, preview templates and form templates. After every answer the owner
// is told (OnResponse) which part has just arrived through Step, so that the
// window fills its pages while the rest is still on its way.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/core/session/base_data_cmm.h"
#include "common/records/object_records.h"

namespace kx {

class XmlNode;

// Values of Step.
enum TClassDetailStep : uint8_t {
    cdsIdle = 0,
    cdsFirstBatch = 1,
    cdsValidParents = 2,
    cdsValidChildren = 3,
    cdsJuncture = 4,
    cdsClassMap = 5,
    cdsDefaultParent = 6,
    cdsPreviews = 7,
    cdsForms = 8,
    // Arrival steps: passed through while one answer is handled.
    cdsThemesIn = 9,
    cdsRelationsIn = 10,
    cdsPropertiesIn = 11,
    cdsClassIn = 12,
    cdsValidParentsIn = 13,
    cdsValidChildrenIn = 14,
    cdsJunctureIn = 15,
    cdsClassMapIn = 16,
    cdsDefaultParentIn = 17,
    cdsPreviewsIn = 18,
    cdsFormsIn = 19,
};

// The class map of a class; both records are owned here.
struct TClassDefaultParent {
    bool HasJunctureClass = true;
    std::unique_ptr<TClassData> JunctureClass = std::make_unique<TClassData>();
    bool HasParentObject = true;
    std::unique_ptr<TObjectData> ParentObject = std::make_unique<TObjectData>();
    bool UseJuncturedParent = false;
};

class TClassDetailCMM : public TKODDataCMM {
public:
    TClassDetailCMM();
    ~TClassDetailCMM() override;
    std::string ClassName() const override { return "TClassDetailCMM"; }

    // Only while idle (ERequesterError otherwise).
    void SetClassKey(const TRPL_KEY& key);
    void Execute() override;
    void Cancel() override;
    void Clear();
    // A zeroed record appended; its index.
    int AddProperty();
    int AddRelation();

    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    int PendingFirst = 0;
    bool ConstraintsUnavailable = false;
    // Set when the last request ended in failure (a failed first batch or
    // template query, or an answer this requester cannot take).
    bool Failed = false;
    TClassData ClassData;
    bool FlagsRead = false;
    uint8_t ClassType = 0;
    uint8_t ClassUsage = 0;
    uint8_t TreeDisplay = 0;
    // Rows of the owner's lists refer to these records by index.
    std::vector<TPropertyData> Properties;
    std::vector<TRelationData> Relations;
    std::vector<TRPL_KEY> Themes;
    std::vector<TClassData> ValidParents;
    std::vector<TClassData> ValidChildren;
    std::vector<TClassData> JunctureClasses;
    TClassDefaultParent DefaultParent;
    std::vector<TTemplateInfo> Previews;
    std::vector<TTemplateInfo> Forms;
    uint8_t Step = cdsIdle;

private:
    // The class map named a default parent object.
    bool HasDefaultParentId = false;
    int Generation() const;
    // False when the answer cannot be taken (the request then ends failed).
    bool ReadFirstBatch(const std::string& name, const std::string& stream);
    bool ReadStep(const std::string& stream);
    bool ReadClassRow(const std::vector<XmlNode>& rows);
    bool ReadClassMap(const std::vector<XmlNode>& rows);
    void Continue();
    void SendQuery(uint8_t step);
    // The statement of a query step; empty for another step.
    std::string QueryText(uint8_t step) const;
    void SkipConstraints();
    // Ends the request: Failed set, the text logged, a fresh requester id so
    // that answers still on their way reach nobody.
    void Fail(const std::string& text);
};

}  // namespace kx
