#include "platform/Errors.h"

void RaiseListIndexError(int index)
{
    throw EPlatformError("List index out of bounds (" + std::to_string(index) + ")");
}
