#pragma once

#include <QString>
#include <cstdint>

// Strict text to 32-bit integer: optional leading blanks, an optional sign,
// then decimal digits, or hexadecimal digits after "$" or "0x". Anything
// else, an empty text or a value out of range raises PlatformError quoting
// the text.
int32_t StrToInt(const QString &text);
