/*
 * Parses the text in one pass from left to right: blanks, sign, base prefix, then digits gathered
 * in 64 bits; a failure at any stage goes through notAnInteger, which throws with the whole
 * original text.
 */
#include "platform/Convert.h"

#include "platform/Errors.h"

namespace {
[[noreturn]] void notAnInteger(const QString &text)
{
    throw PlatformError("« " + text.toStdString() + " » n'est pas un nombre entier valide");
}

// Gives -1 for a character that is no digit of the base: 'a' is 10 in base 16 but -1 in base 10.
int digitValue(QChar ch, int base)
{
    const char16_t c = ch.unicode();
    int value = -1;
    if (c >= u'0' && c <= u'9')
        value = c - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c - u'A' + 10;
    return value < base ? value : -1;
}
} // namespace

int32_t StrToInt(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == QLatin1Char('0')
               && (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        notAnInteger(text);

    // Hexadecimal texts may spell any 32-bit pattern ($FFFFFFFF is -1);
    // decimal ones must fit the signed range.
    const int64_t limit = base == 16 ? 0xFFFFFFFFLL : (negative ? 2147483648LL : 2147483647LL);
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            notAnInteger(text);
        value = value * base + digit;
        // Checked after each digit, so the 64-bit product cannot overflow however long the text
        // is.
        if (value > limit)
            notAnInteger(text);
    }
    // The pattern becomes signed before the sign applies: $FFFFFFFF gives -1, and -$FFFFFFFF gives
    // 1.
    if (base == 16)
        value = static_cast<int32_t>(static_cast<uint32_t>(value));
    return static_cast<int32_t>(negative ? -value : value);
}
