#pragma once

#include <stdexcept>
#include <string>

// The one kind of error the game raises: a failed file operation, a bad
// number, a list index out of range. Nothing in the game catches it except
// level loading; it travels to the application object, which shows it in an
// error box and drops the rest of the event.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void RaiseListIndexError(int index);
