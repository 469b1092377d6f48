#include "platform/Errors.h"

void RaiseListIndexError(int index)
{
    throw PlatformError("List index out of bounds (" + std::to_string(index) + ")");
}
