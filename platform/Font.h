#pragma once

#include <QFont>
#include <QString>

// A font by family, pixel height and style. A positive height is the whole
// character cell (ascent + descent); a negative one the character height
// without internal leading. A family missing here (the Windows fonts
// "Lucida Console" and "Terminal") falls back to a fixed-pitch font of the
// same height and style.
// `sameFace`, a font of the same installed family and style at any size,
// spares the system's font matching for each size tried.
QFont MakeFont(const QString &family, int height, bool bold, const QFont *sameFace = nullptr);

// The family itself when it is installed, else the fixed-pitch family that
// stands for it.
QString InstalledFamily(const QString &family);
