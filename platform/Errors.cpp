/*
 * Throws list index errors, and passes reported ones to a single process-wide handler that
 * SetErrorReport swaps and ReportError calls.
 */
#include "platform/Errors.h"

#include <cstdio>
#include <utility>

namespace {
// Built on first use, and empty until SetErrorReport fills it.
ErrorReport &errorReport()
{
    static ErrorReport report;
    return report;
}
} // namespace

void RaiseListIndexError(int index)
{
    throw PlatformError("Indice de liste hors limites (" + std::to_string(index) + ")");
}

void ReportError(const std::exception &error)
{
    if (errorReport())
        errorReport()(error);
    else
        std::fprintf(stderr, "nagix: %s\n", error.what());
}

ErrorReport SetErrorReport(ErrorReport report)
{
    return std::exchange(errorReport(), std::move(report));
}
