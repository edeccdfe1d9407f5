#pragma once
// Bitmap 101: the face of the add-in's toolbar button and menu item, 16 by 16 pixels in
// 16 colours.
#include <QImage>

QImage AddInBitmap101();

// The face of the declarations check's button, the same size and colours.
QImage CheckBitmap();
