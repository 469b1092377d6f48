/*
 * Takes data files in as bytes under a size limit and turns them into lines of text, and turns
 * lines back into bytes. On the way in, ReadDataFile opens the path, ReadOpenedFile checks and
 * reads the descriptor, DecodeWindows1252 makes one UTF-16 unit of each byte, and SplitLines cuts
 * the result. EncodeTextLines only builds bytes in memory and leaves the writing to its caller.
 * Failures to open or read leave as exceptions, so an empty result means an empty file.
 */
#include "platform/TextFile.h"

#include "platform/Errors.h"
#include "platform/FileName.h"
#include "platform/FileDescriptor.h"
#include "platform/SystemError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {
// Bytes 0x80 to 0x9F; every other byte has the same value in Windows-1252
// as in Unicode. 0 marks the five bytes that Windows-1252 leaves undefined,
// which decode to the same code point.
constexpr std::array<char16_t, 32> HighControlRange = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::string fileError(const char *what, const QString &path)
{
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(what), ShownFileName(path)).toStdString();
}
} // namespace

QString DecodeWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *to = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        char16_t unit = byte;
        if (byte >= 0x80 && byte <= 0x9F && HighControlRange[byte - 0x80] != 0)
            unit = HighControlRange[byte - 0x80];
        *to++ = QChar(unit);
    }
    return text;
}

QByteArray EncodeWindows1252(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        char byte = '?';
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            byte = static_cast<char>(unit);
        } else {
            for (std::size_t i = 0; i < HighControlRange.size(); ++i) {
                // An undefined slot stands for its own code point, as in decoding, so any byte
                // decoded and encoded again comes back the same: 0x80 goes to U+20AC and back
                // through index 0, 0x81 to U+0081 and back through index 1.
                const char16_t mapped = HighControlRange[i] ? HighControlRange[i] : char16_t(0x80 + i);
                if (mapped == unit) {
                    byte = static_cast<char>(0x80 + i);
                    break;
                }
            }
        }
        bytes.append(byte);
    }
    return bytes;
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0; // where the line being read began
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch != QLatin1Char('\r') && ch != QLatin1Char('\n'))
            continue;
        lines.append(text.sliced(start, i - start));
        // The LF of a CR LF pair is skipped so that it does not end a second, empty line:
        // "a\r\n\nb" gives "a", "" and "b".
        if (ch == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A last line with no line end after it.
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

QByteArray ReadDataFile(const QString &path, qint64 maxBytes)
{
    // Non-blocking: opening a FIFO must not wait for a writer.
    const FileDescriptor file(::open(FileNameBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        // errno is saved before the message is built, since the calls that build it may change it.
        const int error = errno;
        throw PlatformError(fileError("Impossible d'ouvrir le fichier", path) + " : " + SystemErrorText(error) + ".");
    }
    return ReadOpenedFile(file.get(), path, maxBytes);
}

QByteArray ReadOpenedFile(int fd, const QString &path, qint64 maxBytes)
{
    struct stat info {};
    // The check is made on the open descriptor and not on the path, so the file examined is the
    // very one that is read.
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        throw PlatformError(fileError("Impossible de lire le fichier", path) + " : " + SystemErrorText(error) + ".");
    }
    if (!S_ISREG(info.st_mode))
        throw FileRefused(fileError("Le fichier", path) + " n'est pas un fichier ordinaire : Nagix ne le lit pas.");
    const std::string tooLarge = fileError("Le fichier", path) + " dépasse "
                                 + std::to_string(maxBytes / 1024) + " Ko, plus qu'aucun fichier valide : Nagix ne le lit pas.";
    if (info.st_size > maxBytes)
        throw FileRefused(tooLarge);

    // The file may grow while it is read: never read past the limit.
    QByteArray bytes(static_cast<qsizetype>(info.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        // The buffer must have room before each read, because a read of zero bytes returns 0 and
        // would pass for the end of the file. The one byte beyond st_size lets an unchanged file
        // reach its end without growing the buffer.
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                throw FileRefused(tooLarge);
            // The cap of maxBytes + 1 leaves room for just the one byte that proves the file too
            // large. With a limit of 10 and a file first seen at 4 bytes, the buffer goes from 5
            // to 11, and filling all 11 raises the refusal.
            bytes.resize(std::min<qsizetype>(filled * 2 + 1, maxBytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        const int error = errno;
        // A signal that interrupts the read before any data arrives is no failure; the same read
        // is tried again.
        if (got < 0 && error == EINTR)
            continue;
        if (got < 0)
            throw PlatformError(fileError("Impossible de lire le fichier", path) + " : " + SystemErrorText(error) + ".");
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxBytes)
        throw FileRefused(tooLarge);
    bytes.truncate(filled);
    return bytes;
}

QStringList LoadTextLines(const QString &path)
{
    return SplitLines(DecodeWindows1252(ReadDataFile(path, MaxTextFileBytes)));
}

// An empty list gives no bytes at all. A string that itself holds CR or LF would be read back as
// several lines.
QByteArray EncodeTextLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes.append(EncodeWindows1252(line));
        bytes.append("\r\n");
    }
    return bytes;
}
