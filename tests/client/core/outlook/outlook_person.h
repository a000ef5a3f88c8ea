#pragma once
// A contact of the mail client's store with a first and last name and,
// when paired, the key of its object.
#include <string>

#include "client/core/pim/outlook_ole_application.h"

namespace kx::test {

inline TContactItem Person(const std::string& first, const std::string& last, TRPL_KEY key = {}) {
    TContactItem c;
    c.FirstName = first;
    c.LastName = last;
    c.Key = key;
    return c;
}

}  // namespace kx::test
