/*
 * Draws the whole field again, column by column, through DrawCell.
 */
#include "render/Drawing.h"

void Drawing::RedrawField(const Playfield &field)
{
    for (int x = 0; x < FieldWidth; ++x) {
        for (int y = 0; y < FieldHeight; ++y)
            DrawCell(field, x, y);
    }
}
