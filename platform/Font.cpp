#include "platform/Font.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace {
QString availableFamily(const QString &family)
{
    if (QFontDatabase::hasFamily(family))
        return family;
    for (const char *fixed : {"DejaVu Sans Mono", "Liberation Mono", "Monospace"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(fixed)))
            return QString::fromLatin1(fixed);
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}
} // namespace

QFont MakeFont(const QString &family, int height, bool bold)
{
    QFont font(availableFamily(family));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setBold(bold);
    // Whole-pixel advances: a line of N characters then measures exactly N
    // blanks, so text blocks measured in blanks are as wide as their lines.
    font.setHintingPreference(QFont::PreferFullHinting);
    if (height < 0) {
        font.setPixelSize(-height);
        return font;
    }
    // The largest pixel size whose character cell fits the height asked for.
    int size = qMax(1, height);
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > height) {
        --size;
        font.setPixelSize(size);
    }
    return font;
}
