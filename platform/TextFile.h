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

// Reads a whole text file into lines; raises PlatformError naming the full
// path when the file cannot be opened or read.
QStringList LoadTextLines(const QString &path);

// Writes lines, each followed by CR LF, replacing the file in one step: the
// file holds either its old content or the new one, never a part. Raises
// PlatformError naming the full path when it cannot be written.
void SaveTextLines(const QString &path, const QStringList &lines);
