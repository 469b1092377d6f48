#include "platform/Font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRawFont>
#include <QSet>

namespace {
// The families installed, read once: asking whether one family is there
// costs a round of the system's font matching each time, and the game asks
// for families that are mostly missing ("Lucida Console", "Terminal").
bool installed(const QString &family)
{
    static const QSet<QString> families = [] {
        QSet<QString> names;
        for (const QString &name : QFontDatabase::families())
            names.insert(name.toCaseFolded());
        return names;
    }();
    return families.contains(family.toCaseFolded());
}

// The cell height of a face scaled to `size` pixels, as QFontMetrics
// gives it for the font at that size; 0 when the face cannot be scaled.
int cellHeight(QRawFont face, int size)
{
    face.setPixelSize(size);
    return face.isValid() ? qRound(face.ascent()) + qRound(face.descent()) : 0;
}

// The largest pixel size, `height` at most, at which `face` has a cell no
// taller than `height`; 0 when the face cannot be scaled.
int largestFitting(const QRawFont &face, int height)
{
    if (!face.isValid())
        return 0;
    int size = qMax(1, height);
    while (size > 1 && cellHeight(face, size) > height)
        --size;
    return cellHeight(face, size) > 0 ? size : 0;
}
} // namespace

QString InstalledFamily(const QString &family)
{
    if (installed(family))
        return family;
    for (const char *fixed : {"DejaVu Sans Mono", "Liberation Mono"}) {
        if (installed(QString::fromLatin1(fixed)))
            return QString::fromLatin1(fixed);
    }
    // "Monospace" is a name the system's font setup gives to a font.
    if (QFontDatabase::hasFamily(QStringLiteral("Monospace")))
        return QStringLiteral("Monospace");
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

QFont MakeFont(const QString &family, int height, bool bold, const QFont *sameFace)
{
    QFont font(InstalledFamily(family));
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
    // The largest pixel size whose character cell fits the height asked for,
    // tried on the font's own face scaled to each size: asking the system
    // for the font at each size would match it anew every time. The face is
    // loaded at a size guessed on a face already loaded, so that the size
    // found is usually the one loaded; the size found is checked on the
    // font itself.
    int size = qMax(1, height);
    const int guess = largestFitting(QRawFont::fromFont(sameFace ? *sameFace : QGuiApplication::font()), height);
    font.setPixelSize(guess > 0 ? guess : size);
    const QRawFont face = QRawFont::fromFont(font);
    const int fitting = largestFitting(face, height);
    if (fitting > 0) {
        font.setPixelSize(fitting);
        if (QFontMetrics(font).height() <= height)
            return font;
    }
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > height) {
        --size;
        font.setPixelSize(size);
    }
    return font;
}
