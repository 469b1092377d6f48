#pragma once

#include <QFont>
#include <QString>

// A font by family, pixel height and style. A positive height is the whole
// character cell (ascent + descent); a negative one the character height
// without internal leading. A family missing here (the Windows fonts
// "Lucida Console" and "Terminal") falls back to a fixed-pitch font of the
// same height and style.
// The size is first guessed on `sameFace`, a font already loaded (the
// same face at another size guesses best), else on the application's font:
// the font is then usually loaded at the size it keeps, and no other.
QFont MakeFont(const QString &family, int height, bool bold, const QFont *sameFace = nullptr);

// The family itself when it is installed, else the fixed-pitch family that
// stands for it.
QString InstalledFamily(const QString &family);
