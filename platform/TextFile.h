#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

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

// Reads a whole text file (at most MaxTextFileBytes) into lines; raises
// as ReadDataFile does.
QStringList LoadTextLines(const QString &path);

// Writes lines, each followed by CR LF, replacing the file in one step: the
// file holds either its old content or the new one, never a part. A symbolic
// link is followed and the file it leads to is replaced in its own folder,
// keeping its owner and mode. Raises PlatformError naming the full path,
// worded by the cause, when it cannot be written or is not a regular file.
void SaveTextLines(const QString &path, const QStringList &lines);

// The temporary file a save writes before it replaces `path` is named
// "<file name>.XXXXXX" (six letters or digits) beside the file. A save that
// was killed leaves it behind: this removes such files, and only those that
// are regular files of this user, last written before `before`.
void RemoveStaleSaveFiles(const QString &path, std::chrono::system_clock::time_point before);

// When the running process started (as the library was loaded).
std::chrono::system_clock::time_point ProcessStartTime();
