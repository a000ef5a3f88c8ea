#pragma once
// One item of the universal import's mapping: a source column or a constant,
// what its value is written to, how the record is found again and how a
// property value is written.
#include <cstdint>
#include <string>
#include <vector>

#include "common/records/rpl_key.h"

namespace kx {

// What each row becomes.
enum TImportRowKind : uint8_t { rkObjects = 0, rkRelations = 1, rkClasses = 2 };

enum TImportItemKind : uint8_t { ikColumn = 0, ikConstant = 1 };

// What the value is written to or used for.
enum TImportOption : uint8_t {
    ioNone = 0,
    ioClass = 1,
    ioName = 2,
    ioNote = 3,
    ioPropValue = 4,
    ioPropText = 5,
    ioPropBinary = 6,
    ioParent = 7,
    ioParentByProp = 8,
    ioRelation = 9,
    ioRelPropValue = 10,
    ioRelPropText = 11,
    ioRelPropBinary = 12,
    ioSysAttr = 13,
    ioEndObject = 14,
};

enum TImportAddOption : uint8_t {
    iaNone = 0,
    iaPathBackslash = 1,
    iaPathBlank = 2,
    iaSolId = 3,
    iaId = 4,
    iaLastUpdate = 5,
    iaLastUpdateBy = 6,
    iaLocated = 7,
    iaLocatedBy = 8,
};

enum TImportUpdateOption : uint8_t { iuNone = 0, iuFillEmpty = 1, iuOverwrite = 2 };

enum TImportRelationSide : uint8_t { irRelation = 0, irFrom = 1, irTo = 2 };

struct TImportColumn {
    std::string Name;
    uint8_t Kind = ikColumn;
    uint8_t Option = ioNone;
    uint8_t AddOpt = iaNone;
    uint8_t UpdOpt = iuNone;
    uint8_t RelOpt = irRelation;
    TRPL_KEY OptKey;
    std::string OptValue;
    int16_t OptPropKind = 0;
    TRPL_KEY ConstKey;
    std::string ConstVal;
    uint8_t Ident = 0;
    TRPL_KEY ResolvedKey;  // during a run only; never stored

    bool isConstant() const { return Kind == ikConstant; }
};

using TImportColumns = std::vector<TImportColumn>;

}  // namespace kx
