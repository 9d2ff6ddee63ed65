/*
 * Builds the ready-made AppError values that trapped statements throw. Each pairs an ErrorCode
 * with the description the error report shows. Key, text and detail arguments are put into that
 * description exactly as passed, with keys and texts set between double quotes.
 */
#include "core/AppError.h"

namespace brindlemark::errors {

AppError overflow()
{
    // The figure in the text is Int16::Max, the bound whose crossing raises this error.
    return {ErrorCode::Overflow, "Overflow: a counter went past its largest value, 32767."};
}

AppError indexOutOfRange()
{
    return {ErrorCode::SubscriptOutOfRange, "Subscript out of range: there is no item at that position."};
}

AppError noSelection()
{
    return {ErrorCode::ObjectNotSet, "Object variable not set: nothing is selected."};
}

AppError keyNotUnique(const std::string& key)
{
    return {ErrorCode::KeyNotUnique, "Key is not unique in collection: \"" + key + "\" is already in use."};
}

AppError keyNotFound(const std::string& key)
{
    return {ErrorCode::KeyNotFound, "Element not found: no item has the key \"" + key + "\"."};
}

AppError typeMismatch(const std::string& text)
{
    return {ErrorCode::TypeMismatch, "Type mismatch: \"" + text + "\" is not a number."};
}

AppError storeFailure(const std::string& detail)
{
    return {ErrorCode::StoreFailure, "The settings store could not be used: " + detail};
}

AppError storeUnavailable(const std::string& detail)
{
    return {ErrorCode::StoreUnavailable, "The settings store is busy or full: " + detail};
}

}  // namespace brindlemark::errors
