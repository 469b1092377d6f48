#pragma once

#include "platform/Bitmap.h"
#include "platform/Colors.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// A piece of intro page text: the part of the title or of a line that
// shows, where it is written and the box drawn under it (its advance by the
// font's height).
struct PageText {
    QString text;
    QPoint at;
    QRect box;
};

// The text of the 8 bits intro page, kept in white so that it can take new
// colours without being drawn again: the page's colours are made of full
// channels (red, lime, yellow, aqua, white), and text drawn on black in one
// of them is the white text with only that colour's channels kept.
//
// The page is drawn as a black box, then each text in turn on a black box
// of its own; a glyph may reach out of its box (an accent above a capital),
// and a later text's box wipes what reached into it. Each text keeps the
// ink that stays on the page, its pixels only. A page where ink would fall
// on other ink or outside the black boxes is not kept.
//
// The intro shows its pages in turn, over and over: the ink of the last few
// pages made is kept in white, so that each is made once.
class PageInk {
public:
    // True when the ink kept is that of this page.
    bool IsFor(const QString &title, const QStringList &lines, uint8_t mode) const;
    // Draws each text in white with the font `useFont` gives a canvas, and
    // keeps its ink for the page named by title, lines and mode; `pageBox`
    // is the page's black box, `picture` the rectangle of the picture the
    // page is drawn on. False when the page cannot be kept. A page made
    // before is taken back as it was kept.
    bool Make(const QString &title, const QStringList &lines, uint8_t mode, const std::vector<PageText> &texts,
              const std::function<void(Canvas &)> &useFont, const QRect &pageBox, const QRect &picture);
    bool Usable() const { return page_ && page_->usable; }
    // Writes the ink of text i in colors[i] over the black boxes. With `all`
    // false, only the texts whose colour changed since they were last
    // written: the canvas must then still show them as they were left.
    void Show(Canvas &canvas, const std::vector<Color> &colors, bool all);
    // Forgets every page.
    void Clear();

private:
    struct Piece {
        QPoint at;    // where the ink's rectangle goes
        QImage white; // the ink's rectangle in white, black where it has none; null: no ink
        // The rows of the rectangle that are this text's ink or black page,
        // not another text's ink nor the picture around the page.
        std::vector<RowSpan> spans;
        // The rectangle in each colour it was shown in, made once.
        std::vector<std::pair<QRgb, QImage>> tinted;
        std::optional<Color> shown;

        const QImage &In(QRgb channels);
    };

    struct Page {
        QString title;
        QStringList lines;
        uint8_t mode = 0;
        bool usable = false;
        std::vector<Piece> pieces;

        bool Is(const QString &otherTitle, const QStringList &otherLines, uint8_t otherMode) const
        {
            return mode == otherMode && title == otherTitle && lines == otherLines;
        }
    };
    // The intro's five pages, and the hall of fame drawn once more with the
    // last page's text when the intro starts its round again.
    static constexpr std::size_t MostKeptPages = 6;

    bool takeBack(const QString &title, const QStringList &lines, uint8_t mode);
    void putAside();

    std::optional<Page> page_; // the page made last, once there is one
    std::vector<Page> kept_;   // the oldest first; not page_
};

// True when every channel of the colour is either full or empty.
bool HasFullChannels(Color color);
