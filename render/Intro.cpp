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
// The page's title is on this row of the Toons intro; the 8 bits page is
// two rows lower.
constexpr int ToonsTitleRow = 14;
constexpr int RetroPageRowOffset = 2;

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

void Drawing::LoadIntroBackground()
{
    const QString path = AppDirFile(Style == StyleToons ? QStringLiteral("intro.txt") : QStringLiteral("intro8.txt"));
    const QStringList lines = LoadTextLines(path);
    introCells_.resize(IntroColumns * IntroRows);
    for (int i = 0; i < IntroRows; ++i) {
        if (i >= lines.size())
            throw PlatformError("Le fichier " + ShownFileName(path).toStdString() + " a " + std::to_string(lines.size())
                                 + " lignes au lieu de " + std::to_string(IntroRows)
                                 + " : le fond de l'écran d'accueil reste incomplet.");
        const QString &line = lines[i];
        for (int j = 0; j < IntroColumns; ++j) {
            // A short line leaves the rest of its row to the default cell.
            const QChar c = j < line.size() ? line[j] : QLatin1Char(' ');
            IntroCell &cell = introCells_[i * IntroColumns + j];
            if (Style == Style8Bits) {
                if (c == QLatin1Char('R')) {
                    cell = IntroCell{&RetroSheet, QPoint(RetroBlockX, RetroIntroRow), clBlack};
                } else {
                    const Color color = c == QLatin1Char('1') ? clYellow : c == QLatin1Char('2') ? clRed : clBlack;
                    cell = IntroCell{nullptr, QPoint(), color};
                }
            } else {
                cell = IntroCell{&TerrainSheet, QPoint(ToonPitch * toonIntroTile(c), 0), clBlack};
            }
        }
    }
}

void Drawing::FillPage(uint8_t mode, const HallOfFame &hallOfFame, Canvas &intro, bool shown)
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
        DrawPageText(intro, mode, shown);
}

namespace {
void usePageFont(Canvas &canvas)
{
    canvas.SetFont(QStringLiteral("Lucida Console"), 16, true);
}

int pageTop(uint8_t style)
{
    return CellSize * (ToonsTitleRow + (style == Style8Bits ? RetroPageRowOffset : 0));
}

// Lines below the intro screen could never show: a long instructions file
// must not stall the window drawing them.
int linesThatShow(uint8_t style, qsizetype lines)
{
    const int firstLine = pageTop(style) + 2 * CellSize;
    const int screenBottom = CellSize * IntroRows;
    const int room = (screenBottom - firstLine + CellSize - 1) / CellSize;
    return static_cast<int>(std::min<qsizetype>(lines, std::max(room, 0)));
}
} // namespace

// The title first (empty when the page has none), then the lines that show.
std::vector<PageText> Drawing::pageTexts(Canvas &intro, uint8_t mode) const
{
    std::vector<PageText> texts;
    const int top = pageTop(Style);
    const int titleWidth = intro.TextWidth(PageTitle);
    texts.push_back(PageText{PageTitle, QPoint(TextCentre - titleWidth / 2, top), QRect()});
    const int charWidth = intro.TextWidth(QStringLiteral(" "));
    const int blockWidth = charWidth * (mode == 0 ? 26 : 40);
    const int left = TextCentre - blockWidth / 2;
    const int shown = linesThatShow(Style, PageLines.size());
    for (int k = 0; k < shown; ++k)
        texts.push_back(PageText{VisiblePart(PageLines[k], left, charWidth), QPoint(left, top + CellSize * (2 + k)), QRect()});
    return texts;
}

namespace {
// The boxes the texts are drawn on, as TextOut draws them.
void measureBoxes(Canvas &intro, std::vector<PageText> &texts)
{
    const int height = intro.TextHeight();
    for (PageText &text : texts)
        text.box = QRect(text.at, QSize(intro.TextWidth(text.text), height));
}
} // namespace

// The 8 bits page takes new colours at every step, drawn at random: the
// title's (even on a page without one), then each line's.
std::vector<Color> Drawing::pageColors(int texts) const
{
    std::vector<Color> colors;
    colors.reserve(texts);
    for (int i = 0; i < texts; ++i)
        colors.push_back(Style == Style8Bits ? RandomColor() : clPurple);
    return colors;
}

void Drawing::DrawPageText(Canvas &intro, uint8_t mode, bool shown)
{
    if (Style != Style8Bits) {
        if (shown)
            drawPageSlowly(intro, mode, pageColors(1 + linesThatShow(Style, PageLines.size())));
        return;
    }
    const std::vector<Color> colors = pageColors(1 + linesThatShow(Style, PageLines.size()));
    if (shown)
        draw8BitsPage(intro, mode, colors);
}

void Drawing::draw8BitsPage(Canvas &intro, uint8_t mode, const std::vector<Color> &colors)
{
    const bool allFull = std::all_of(colors.begin(), colors.end(), HasFullChannels);
    if (allFull && pageDrawn_.StillOn(intro) && pageInk_.IsFor(PageTitle, PageLines, mode) && pageInk_.Usable()) {
        pageInk_.Show(intro, colors, false);
        pageDrawn_.Now(intro);
        return;
    }
    usePageFont(intro);
    std::vector<PageText> texts = pageTexts(intro, mode);
    measureBoxes(intro, texts);
    const QRect pageBox(TextBoxLeft, pageTop(Style), TextBoxWidth, TextBoxHeight);
    if (!pageInk_.IsFor(PageTitle, PageLines, mode))
        pageInk_.Make(PageTitle, PageLines, mode, texts, usePageFont, pageBox, intro.Rect());
    if (!allFull || !pageInk_.Usable()) {
        drawPageSlowly(intro, mode, colors);
        return;
    }
    intro.BrushColor = clBlack;
    intro.FillRect(pageBox);
    for (const PageText &text : texts) {
        if (!pageBox.contains(text.box))
            intro.FillRect(text.box);
    }
    pageInk_.Show(intro, colors, true);
    pageDrawn_.Now(intro);
}

void Drawing::drawPageSlowly(Canvas &intro, uint8_t mode, const std::vector<Color> &colors)
{
    Canvas &canvas = intro;
    usePageFont(canvas);
    canvas.BrushColor = Style == Style8Bits ? clBlack : ToonsTextBoxColor;
    canvas.FillRect(QRect(TextBoxLeft, pageTop(Style), TextBoxWidth, TextBoxHeight));
    const std::vector<PageText> texts = pageTexts(canvas, mode);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        canvas.FontColor = colors[i];
        // A page without a title still takes its colour, and draws nothing.
        if (i > 0 || !texts[i].text.isEmpty())
            canvas.TextOut(texts[i].at.x(), texts[i].at.y(), texts[i].text);
    }
    pageDrawn_ = {};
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

void Drawing::IntroHidden()
{
    pageInk_.Clear();
}

void Drawing::PaintIntro(Canvas &intro, uint8_t mode)
{
    introCells_.resize(IntroColumns * IntroRows);
    for (int i = 0; i < IntroRows; ++i) {
        for (int j = 0; j < IntroColumns; ++j) {
            const IntroCell &cell = introCells_[i * IntroColumns + j];
            const QRect dest(CellSize * j, CellSize * i, CellSize, CellSize);
            if (cell.sheet) {
                intro.CopyRect(dest, cell.sheet->Image(), QRect(cell.tile, QSize(CellSize, CellSize)));
            } else {
                intro.BrushColor = cell.color;
                intro.FillRect(dest);
            }
        }
    }
    DrawPageText(intro, mode);
}
