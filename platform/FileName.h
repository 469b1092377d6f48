#pragma once

#include <QByteArray>
#include <QString>

// A file name on Linux is bytes, not text: a folder may be called by bytes
// that are no valid UTF-8. The game carries every name it gets from the
// system (its own executable, the environment) as a QString that gives the
// very same bytes back: valid UTF-8 is decoded, and each byte that is not
// part of it becomes the lone code unit U+DC80 + byte, which no decoded
// text contains.
QString FileNameFromBytes(const QByteArray &bytes);
// The bytes to hand the system for a name made by FileNameFromBytes (or
// written in the game's own text).
QByteArray FileNameBytes(const QString &name);

// A name, or a message quoting one, as a player can read it: the bytes that
// are not UTF-8 are decoded in the locale's own encoding where it has one
// and they are valid in it, else each is shown as \xNN.
QString ShownFileName(const QString &text);
