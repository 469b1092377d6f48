#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>


// The game's text files are 8-bit Windows-1252 (Western European) text.
QString DecodeWindows1252(const QByteArray &bytes);
QByteArray EncodeWindows1252(const QString &text);

// Splits text into lines at CR LF, CR or LF. A last line without a break
// counts; no empty line is invented after the final break.
QStringList SplitLines(const QString &text);

// The shipped text files are a few kilobytes; no valid one comes near this.
inline constexpr qint64 MaxTextFileBytes = 1024 * 1024;

// Reads a whole regular file of at most maxBytes bytes. Never waits on a
// FIFO or a device. Raises PlatformError naming the full path when the
// file cannot be opened or read, FileRefused when it is not a regular file
// or is larger than maxBytes.
QByteArray ReadDataFile(const QString &path, qint64 maxBytes);
// The same for a file already opened (non-blocking) as fd; path names it in
// errors.
QByteArray ReadOpenedFile(int fd, const QString &path, qint64 maxBytes);

// Reads a whole text file (at most MaxTextFileBytes) into lines; raises
// as ReadDataFile does.
QStringList LoadTextLines(const QString &path);

// The lines as the game writes its text files: Windows-1252, each line
// followed by CR LF.
QByteArray EncodeTextLines(const QStringList &lines);
