#pragma once
// The fields of the item records by name, for the programs and tests that
// show or fill records field by field.
#include <string_view>
#include <variant>
#include <vector>

#include "client/core/pim/pim_records.h"

namespace kx {

template <class Record>
struct TPimField {
    std::string_view Name;
    std::variant<std::string Record::*, TDateTime Record::*, int Record::*, bool Record::*, TRPL_KEY Record::*> Member;
};

const std::vector<TPimField<TAppointmentItem>>& AppointmentFields();
const std::vector<TPimField<TTaskItem>>& TaskFields();
const std::vector<TPimField<TContactItem>>& ContactFields();
const std::vector<TPimField<TMailItem>>& MailFields();

}  // namespace kx
