/*
 * Shifts and masks the three channels: 0x00FF8000 is red 0, green 128, blue 255; alpha is dropped
 * on the way back.
 */
#include "platform/Colour.h"

QColor ColourToQColor(std::uint32_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

std::uint32_t QColorToColour(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return std::uint32_t(rgb.red()) | (std::uint32_t(rgb.green()) << 8) | (std::uint32_t(rgb.blue()) << 16);
}
