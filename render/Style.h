#pragma once

#include "platform/Colors.h"

#include <cstdint>

// Drawing styles.
inline constexpr uint8_t Style8Bits = 0;
inline constexpr uint8_t StyleToons = 1;

// Colours of the "Toons" style.
inline constexpr Color ToonsWindowColor = 0x17D960;
inline constexpr Color ToonsTextBoxColor = 0x68C0E4;

// A bright colour drawn at random: the "8 bits" style's text colours.
Color RandomColor();
