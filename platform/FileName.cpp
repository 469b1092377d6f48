/*
 * Carries file name bytes through QString and back without loss. FileNameFromBytes decodes the
 * well-formed UTF-8 runs that sequenceLength finds and turns each other byte into one code unit;
 * FileNameBytes recognises those units with isEscapedByte and restores the bytes. ShownFileName is
 * one-way, for display: it tries the locale's encoding on each run of escaped bytes, then falls
 * back to hexadecimal.
 */
#include "platform/FileName.h"

#include <QStringDecoder>

#include <langinfo.h>

namespace {
constexpr char16_t EscapedByteBase = 0xDC00;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of bytes (of
// which `left` remain), or 0 when its first byte starts none. Overlong
// forms, surrogates and code points past U+10FFFF are not well-formed.
int sequenceLength(const unsigned char *bytes, qsizetype left)
{
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return 1;
    int length = 0;
    // Only the second byte has a range that depends on the lead: E0 80 would be overlong, ED A0 a
    // surrogate, F0 80 overlong and F4 90 past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first, so a sequence cut short by the end of the name is never read
    // past it.
    if (left < length || bytes[1] < low || bytes[1] > high)
        return 0;
    for (int i = 2; i < length; ++i)
        if (!isContinuation(bytes[i]))
            return 0;
    return length;
}

// A low surrogate after a high one is half of a real character, not a byte: U+1F480 is D83D DC80,
// and its DC80 must stay text.
bool isEscapedByte(const QString &text, qsizetype at)
{
    const char16_t unit = text[at].unicode();
    return unit >= EscapedByteBase + 0x80 && unit <= EscapedByteBase + 0xFF
           && !(at > 0 && text[at - 1].isHighSurrogate());
}

// Bytes that are not UTF-8 as the locale reads them, when it reads them
// in an encoding of its own and they are valid there.
QString inLocaleEncoding(const QByteArray &bytes)
{
    const char *encoding = ::nl_langinfo(CODESET);
    // In a UTF-8 locale there is nothing more to try: these bytes already failed as UTF-8.
    if (encoding == nullptr || QByteArray(encoding).toUpper().replace('-', "") == "UTF8")
        return QString();
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return QString();
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

QString escapedBytes(const QByteArray &bytes)
{
    constexpr char Digits[] = "0123456789ABCDEF";
    QString shown;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        shown += QLatin1String("\\x");
        shown += QLatin1Char(Digits[byte >> 4]);
        shown += QLatin1Char(Digits[byte & 0xF]);
    }
    return shown;
}
} // namespace

QString FileNameFromBytes(const QByteArray &bytes)
{
    QString name;
    name.reserve(bytes.size());
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    // Start of the well-formed run not yet decoded. The bytes 61 E9 62 give "a", U+DCE9, "b": the
    // run is flushed at E9 and starts again after it.
    qsizetype validFrom = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const int length = sequenceLength(data + at, bytes.size() - at);
        if (length > 0) {
            at += length;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + validFrom, at - validFrom);
        name += QChar(static_cast<char16_t>(EscapedByteBase + data[at]));
        validFrom = ++at;
    }
    name += QString::fromUtf8(bytes.constData() + validFrom, bytes.size() - validFrom);
    return name;
}

QByteArray FileNameBytes(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype textFrom = 0;
    for (qsizetype at = 0; at < name.size(); ++at) {
        if (!isEscapedByte(name, at))
            continue;
        bytes += QStringView(name).mid(textFrom, at - textFrom).toUtf8();
        bytes += static_cast<char>(name[at].unicode() - EscapedByteBase);
        textFrom = at + 1;
    }
    bytes += QStringView(name).mid(textFrom).toUtf8();
    return bytes;
}

QString ShownFileName(const QString &text)
{
    QString shown;
    qsizetype at = 0;
    while (at < text.size()) {
        if (!isEscapedByte(text, at)) {
            shown += text[at++];
            continue;
        }
        // Neighbouring bytes are decoded together, since a character may take several bytes in the
        // locale's encoding.
        QByteArray run;
        for (; at < text.size() && isEscapedByte(text, at); ++at)
            run += static_cast<char>(text[at].unicode() - EscapedByteBase);
        const QString decoded = inLocaleEncoding(run);
        shown += decoded.isEmpty() ? escapedBytes(run) : decoded;
    }
    return shown;
}
