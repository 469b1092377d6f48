#pragma once

#include <functional>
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

// A file the game will not read: not a regular file (a folder, a FIFO, a
// device), or larger or emptier than any valid file of its kind.
class FileRefused : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// Shows an error to the player and goes on: for a file the game refuses and
// does without (a level, a sound). The application shows it in the error
// box; until one is set, it goes to standard error.
void ReportError(const std::exception &error);
// Sets how ReportError shows an error; returns the previous way.
using ErrorReport = std::function<void(const std::exception &)>;
ErrorReport SetErrorReport(ErrorReport report);
