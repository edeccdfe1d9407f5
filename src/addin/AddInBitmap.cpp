#include "addin/AddInBitmap.h"

namespace {

// A quill over an open book. One letter a pixel, indexing the palette below; '.' is the
// button's grey, which the toolbar shows as its own background.
const char* const Pixels[16] = {
    "...........W#...", //
    "..........WW#...", //
    ".........WWW#...", //
    "........WWWW#...", //
    ".......WWWW#....", //
    "......WWWW#.....", //
    ".....WWWW#......", //
    ".....WWW#.......", //
    "....WWW#........", //
    "....W#..........", //
    "...#bbbbb.bbbbb.", //
    "..#BwwwwwBwwwwwB", //
    "..#BwkkwwBwkkwwB", //
    "...BwwwwwBwwwwwB", //
    "...BBBBBBBBBBBBB", //
    "................", //
};

// A green tick over a page of lines: the declarations check.
const char* const CheckPixels[16] = {
    "................", //
    "..BBBBBBBBB.....", //
    "..Bwwwwwwwwb....", //
    "..Bwkkkkkwwwb...", //
    "..Bwwwwwwwwwwb..", //
    "..Bwkkkkkkkwwb.g", //
    "..Bwwwwwwwwwwbgg", //
    "..Bwkkkkkkwwwggb", //
    "..Bwwwwwwwwwggwb", //
    "..Bwkkgwwkwggwwb", //
    "..Bwwwggwwggwwwb", //
    "..Bwkkwggggkkwwb", //
    "..Bwwwwwgggwwwwb", //
    "..Bwwwwwwgwwwwwb", //
    "..BBBBBBBBBBBBBB", //
    "................", //
};

QRgb paletteColour(char letter)
{
    switch (letter) {
    case 'W':
        return qRgb(255, 255, 255);
    case '#':
        return qRgb(0, 0, 0);
    case 'b':
        return qRgb(0, 0, 128);
    case 'B':
        return qRgb(0, 0, 255);
    case 'w':
        return qRgb(255, 255, 192);
    case 'k':
        return qRgb(128, 128, 128);
    case 'g':
        return qRgb(0, 128, 0);
    default:
        return qRgb(192, 192, 192);
    }
}

} // namespace

static QImage pictureOf(const char* const pixels[16])
{
    // The sixteen colours of the standard palette; the picture uses a few of them.
    const QRgb standard[16] = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    QImage image(16, 16, QImage::Format_Indexed8);
    image.setColorCount(16);
    for (int i = 0; i < 16; ++i)
        image.setColor(i, standard[i]);
    image.setColor(11, qRgb(255, 255, 192)); // the pages' paper instead of plain yellow
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const QRgb colour = paletteColour(pixels[y][x]);
            int index = 7;
            for (int i = 0; i < 16; ++i)
                if (image.color(i) == colour)
                    index = i;
            image.setPixel(x, y, uint(index));
        }
    return image;
}

QImage AddInBitmap101()
{
    return pictureOf(Pixels);
}

QImage CheckBitmap()
{
    return pictureOf(CheckPixels);
}
