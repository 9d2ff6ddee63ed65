#pragma once

#include <stdexcept>
#include <string>

namespace brindlemark {

// The failures a trapped statement can raise. The numbers follow the
// run-time error numbers users of the original platform quote in support mail.
enum class ErrorCode {
    InvalidProcedureCall = 5,
    Overflow = 6,
    SubscriptOutOfRange = 9,
    TypeMismatch = 13,
    ObjectNotSet = 91,
    KeyNotUnique = 35602,
    KeyNotFound = 35601,
    StoreFailure = 1001,
    // The store is busy (another program holds it) or its disk is full:
    // worth trying again later, unlike a StoreFailure.
    StoreUnavailable = 1002,
};

class AppError : public std::runtime_error {
public:
    AppError(ErrorCode code, const std::string& description)
        : std::runtime_error(description), code_(code) {}
    ErrorCode code() const { return code_; }

private:
    ErrorCode code_;
};

// Ready-made failures with the descriptions the error report shows.
namespace errors {
AppError overflow();
AppError indexOutOfRange();
AppError noSelection();
AppError keyNotUnique(const std::string& key);
AppError keyNotFound(const std::string& key);
AppError typeMismatch(const std::string& text);
AppError storeFailure(const std::string& detail);
AppError storeUnavailable(const std::string& detail);
}  // namespace errors

}  // namespace brindlemark
