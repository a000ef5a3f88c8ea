#pragma once
// Exceptions of the SQL access layer.
#include <exception>
#include <string>

#include "common/logging/errors.h"

namespace kx {

// Root of this library's exceptions; a plain failure of the layer ("Not in
// transaction", "Field 'X' not found.") is raised as this class itself.
class EDBError : public EKxError {
public:
    using EKxError::EKxError;
};

// A provider call failed, or the provider could not be loaded.
class EDatabaseError : public EDBError {
public:
    using EDBError::EDBError;
};

// The parameters of a statement could not be fetched.
class EIBSQLParseError : public EDBError {
public:
    using EDBError::EDBError;
};

// A precondition of the caller does not hold (no database, no library).
class EAssertionFailed : public EDBError {
public:
    using EDBError::EDBError;
};

// The class name under which an error is reported in error texts
// ("EDatabaseError", "EIBSQLParseError", "Exception", ...).
std::string ExceptionClassName(const std::exception& e);

// Replaces every CR LF (and lone CR or LF) by the two characters "\n",
// so that an error text fits one protocol line; line breaks before and
// after the message are dropped.
std::string OneLineError(const std::string& text);

}  // namespace kx
