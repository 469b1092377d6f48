#pragma once

#include <QFont>
#include <QString>

// MakeFont worked out once per family, height and style and shared by every
// caller: the family lookup (and its fallback) and the size search happen
// once per font for the whole run of the program.
const QFont &SharedFont(const QString &family, int height, bool bold);
