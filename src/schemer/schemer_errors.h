#pragma once
// Exceptions of the setup library. None of them leaves an exported entry point.
#include <exception>
#include <string>

#include "common/logging/errors.h"

namespace kx::schemer {

class ESchemerError : public EKxError {
public:
    using EKxError::EKxError;
};

// The schema description does not have the structure the installer needs.
class ESchemaStructure : public ESchemerError {
public:
    using ESchemerError::ESchemerError;
};

// A name or clause from the schema description that cannot be put into a
// statement safely.
class EBadSchemaItem : public ESchemerError {
public:
    using ESchemerError::ESchemerError;
};

// The class name of an exception without namespaces ("EDatabaseError"), as
// the install log names errors.
std::string ErrorTypeName(const std::exception& error);

}  // namespace kx::schemer
