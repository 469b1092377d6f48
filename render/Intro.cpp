#include "render/Drawing.h"

#include "halloffame/HallOfFame.h"
#include "platform/AppDir.h"
#include "platform/Errors.h"
#include "platform/FileName.h"
#include "platform/Random.h"
#include "platform/TextFile.h"
#include "render/CellPictures.h"

#include <algorithm>

namespace {
constexpr int IntroColumns = 36;
constexpr int IntroRows = 29;
constexpr int ToonIntroDefaultTile = 17;
constexpr int ToonIntroFirstRandomTile = 13;
constexpr int TextBoxLeft = 32;
constexpr int TextBoxWidth = 528;
constexpr int TextBoxHeight = 216;
constexpr int TextCentre = 288;

struct PageLayout {
    const char *title;
    int firstLine; // in "instructions.txt"
    int lastLine;  // -1: to the end of the file
};
// Page 0 is the hall of fame. The file's 22nd line is on no page.
constexpr PageLayout Pages[] = {
    {"Hall of fames", 0, 0},
    {"Instructions 1/3", 0, 10},
    {"Instructions 2/3", 11, 20},
    {"Instructions 3/3", 22, 31},
    {"", 32, -1},
};

// Toons intro: "A".."Q" are terrain tiles 0..16, "R" a random tile (tile 17
// sixteen times in twenty, each of 13..16 once), anything else tile 17.
int toonIntroTile(QChar c)
{
    const char16_t code = c.unicode();
    if (code == u'R')
        return std::min(Random(20) + ToonIntroFirstRandomTile, ToonIntroDefaultTile);
    if (code >= u'A' && code <= u'Q')
        return code - u'A';
    return ToonIntroDefaultTile;
}
} // namespace

void Drawing::DrawIntroBackground()
{
    const QString path = AppDirFile(Style == StyleToons ? QStringLiteral("intro.txt") : QStringLiteral("intro8.txt"));
    const QStringList lines = LoadTextLines(path);
    Canvas &canvas = IntroBitmap.canvas();
    for (int i = 0; i < IntroRows; ++i) {
        if (i >= lines.size())
            throw PlatformError("Le fichier " + ShownFileName(path).toStdString() + " a " + std::to_string(lines.size())
                                 + " lignes au lieu de " + std::to_string(IntroRows)
                                 + " : le fond de l'écran d'accueil reste incomplet.");
        const QString &line = lines[i];
        for (int j = 0; j < IntroColumns; ++j) {
            // A short line leaves the rest of its row to the default cell.
            const QChar c = j < line.size() ? line[j] : QLatin1Char(' ');
            const QRect dest(CellSize * j, CellSize * i, CellSize, CellSize);
            if (Style == Style8Bits) {
                if (c == QLatin1Char('R')) {
                    canvas.CopyRect(dest, RetroSheet.Image(), QRect(RetroBlockX, RetroIntroRow, CellSize, CellSize));
                } else {
                    canvas.BrushColor = c == QLatin1Char('1') ? clYellow : c == QLatin1Char('2') ? clRed : clBlack;
                    canvas.FillRect(dest);
                }
            } else {
                const QRect tile(ToonPitch * toonIntroTile(c), 0, CellSize, CellSize);
                canvas.CopyRect(dest, TerrainSheet.Image(), tile);
            }
        }
    }
}

void Drawing::FillPage(uint8_t mode, const HallOfFame &hallOfFame, Canvas &intro)
{
    PageLines.clear();
    if (mode <= 4) {
        const PageLayout &page = Pages[mode];
        PageTitle = QString::fromLatin1(page.title);
        if (mode == 0) {
            for (int k = 0; k < RankedScores; ++k)
                PageLines.append(hallOfFame[k].Line);
        } else {
            // A file too short for a page leaves it with its title only.
            const int needed = page.lastLine < 0 ? page.firstLine + 1 : page.lastLine + 1;
            if (Instructions.size() >= needed) {
                const int last = page.lastLine < 0 ? static_cast<int>(Instructions.size()) - 1 : page.lastLine;
                for (int k = page.firstLine; k <= last; ++k)
                    PageLines.append(Instructions.at(k));
            }
        }
    }
    if (Style == StyleToons)
        DrawPageText(intro, mode);
}

void Drawing::DrawPageText(Canvas &intro, uint8_t mode)
{
    Canvas &canvas = intro;
    canvas.SetFont(QStringLiteral("Lucida Console"), 16, true);
    int rowOffset = 0;
    canvas.BrushColor = ToonsTextBoxColor;
    canvas.FontColor = clPurple;
    if (Style == Style8Bits) {
        rowOffset = 2;
        canvas.BrushColor = clBlack;
        canvas.FontColor = RandomColor();
    }
    const int top = CellSize * (rowOffset + 14);
    canvas.FillRect(QRect(TextBoxLeft, top, TextBoxWidth, TextBoxHeight));
    if (!PageTitle.isEmpty())
        canvas.TextOut(TextCentre - canvas.TextWidth(PageTitle) / 2, top, PageTitle);

    const int blockWidth = canvas.TextWidth(QStringLiteral(" ")) * (mode == 0 ? 26 : 40);
    const int left = TextCentre - blockWidth / 2;
    int y = CellSize * (rowOffset + 16);
    // Lines below the intro screen could never show: a long instructions
    // file must not stall the window drawing them.
    const int screenBottom = CellSize * IntroRows;
    const int charWidth = canvas.TextWidth(QStringLiteral(" "));
    for (const QString &line : PageLines) {
        if (y >= screenBottom)
            break;
        if (Style == Style8Bits)
            canvas.FontColor = RandomColor();
        canvas.TextOut(left, y, VisiblePart(line, left, charWidth));
        y += CellSize;
    }
}

QString VisiblePart(const QString &line, int left, int charWidth)
{
    // The fonts are fixed-pitch: character i starts at left + i * charWidth.
    // One more than fits keeps the glyph that the picture's edge cuts.
    const int screenRight = CellSize * IntroColumns;
    if (charWidth <= 0 || left >= screenRight)
        return line.left(0);
    const qsizetype fits = (screenRight - left) / charWidth + 1;
    return line.size() <= fits ? line : line.left(fits);
}

void Drawing::PaintIntro(Canvas &intro, uint8_t mode)
{
    intro.Draw(0, 0, IntroBitmap.Image());
    DrawPageText(intro, mode);
}
