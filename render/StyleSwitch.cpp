#include "app/Form1.h"

void TForm1::RedrawAll()
{
    DrawIntroBackground();
    for (int x = 0; x < FieldWidth; ++x) {
        for (int y = 0; y < FieldHeight; ++y)
            DrawCell(x, y);
    }
}

namespace {
struct StyleLook {
    uint8_t style;
    TColor window;
    TColor values; // the five value labels
};
constexpr StyleLook ToonsLook{StyleToons, ToonsWindowColor, clBlack};
constexpr StyleLook RetroLook{Style8Bits, clBlack, clWhite};
} // namespace

static void applyStyle(TForm1 &form, const StyleLook &look, QAction *item)
{
    form.SetStyle(look.style);
    form.SetColor(look.window);
    form.RedrawAll();
    form.InitDemoSerpent();
    item->setChecked(true);
    for (TLabel *label : {form.lblPoints1, form.LblVies1, form.lblPoints2, form.LblVies2, form.LblTemps})
        label->SetFontColor(look.values);
    form.repaint();
}

void TForm1::Toons1Click()
{
    applyStyle(*this, ToonsLook, Toons1);
}

void TForm1::N8bits1Click()
{
    applyStyle(*this, RetroLook, N8bits1);
}
