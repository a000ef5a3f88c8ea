#pragma once
// A working user form generated for a class from its description (the
// server's newFormInfo): one of the two built-in templates, a group of
// controls per property and per relation, and every control's mapping, so
// the form can be saved and opened at once.
#include <memory>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "common/files/component_text.h"

namespace kx {

class TBuffer;

struct TClassDescription {
    TClassData Class;
    std::string IconSmall;  // Base64
    struct TPropertyRow {
        TPropertyData Data;
        bool HasValues = false;
    };
    std::vector<TPropertyRow> Properties;
    std::vector<TRelationData> Relations;
};

// False for a text without a root element. gen is the database generation.
bool ReadClassDescription(int gen, const std::string& xml, TClassDescription& out);

enum TGeneratedFormStyle { gfsSimple = 0, gfsElegant = 1 };
// The form (its stored text in form) and its buffer; style 1 elegant, any
// other simple.
std::unique_ptr<TBuffer> GenerateClassForm(const TClassDescription& description, int style, bool addSysInfo,
                                           TComponentText& form);
// Reads the description, asks for the style and generates; null for a text
// without root or a cancelled style dialog.
std::unique_ptr<TBuffer> CreateFormForClass(int gen, const std::string& xml, TComponentText& form);

}  // namespace kx
