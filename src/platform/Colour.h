#pragma once
// Colours are 32-bit values with red in the lowest byte, then green, then blue (the
// layout the settings store keeps); QColor is used only where something is drawn.
#include <QColor>
#include <cstdint>

// The top byte is ignored, as the colour values never name system colours here.
QColor ColourToQColor(std::uint32_t value);
std::uint32_t QColorToColour(const QColor& colour);
