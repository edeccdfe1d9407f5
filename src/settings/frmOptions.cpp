#include "settings/frmOptions.h"

#include "language/SyntaxColour.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/KeyCodes.h"
#include "settings/Settings.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <optional>

namespace {

constexpr int SwatchSize = 17;
constexpr int BorderWidth = 2; // the sunken 3D border of a picture box
constexpr int MarkSize = 13;

// The dotted square of the focus mark: every second pixel of its one-pixel border set.
QImage focusMarkPattern()
{
    QImage pattern(MarkSize, MarkSize, QImage::Format_RGB32);
    pattern.fill(Qt::black);
    for (int y = 0; y < MarkSize; ++y) {
        for (int x = 0; x < MarkSize; ++x) {
            const bool onBorder = x == 0 || y == 0 || x == MarkSize - 1 || y == MarkSize - 1;
            if (onBorder && (x + y) % 2 == 0)
                pattern.setPixel(x, y, 0xFFFFFFFFu);
        }
    }
    return pattern;
}

// Combines `source` into `target` at its top left corner, pixel by pixel, with `op` on
// the colour bits, as a bit-block transfer would.
template <typename Op> void combine(QImage& target, const QImage& source, Op op)
{
    const int width = std::min(target.width(), source.width());
    const int height = std::min(target.height(), source.height());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb colour = op(target.pixel(x, y) & 0xFFFFFFu, source.pixel(x, y) & 0xFFFFFFu);
            target.setPixel(x, y, 0xFF000000u | colour);
        }
    }
}

} // namespace

ColourSwatch::ColourSwatch(frmOptions* owner, int index, QWidget* parent)
    : QWidget(parent), owner_(owner), index_(index)
{
    setFixedSize(SwatchSize, SwatchSize);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColourSwatch::setBackColor(std::uint32_t colour)
{
    backColor_ = colour & 0xFFFFFFu;
    update();
}

QRect ColourSwatch::clientRect()
{
    return QRect(BorderWidth, BorderWidth, SwatchSize - 2 * BorderWidth, SwatchSize - 2 * BorderWidth);
}

void ColourSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Sunken border: shadow and dark shadow above and left, highlight and face below and right.
    const QPalette& pal = palette();
    const int last = SwatchSize - 1;
    painter.setPen(pal.color(QPalette::Dark));
    painter.drawLine(0, 0, last - 1, 0);
    painter.drawLine(0, 0, 0, last - 1);
    painter.setPen(pal.color(QPalette::Shadow));
    painter.drawLine(1, 1, last - 2, 1);
    painter.drawLine(1, 1, 1, last - 2);
    painter.setPen(pal.color(QPalette::Light));
    painter.drawLine(0, last, last, last);
    painter.drawLine(last, 0, last, last);
    painter.setPen(pal.color(QPalette::Button));
    painter.drawLine(1, last - 1, last - 1, last - 1);
    painter.drawLine(last - 1, 1, last - 1, last - 1);
    owner_->picColor_Paint(index_, painter);
}

frmOptions::frmOptions(QWidget* parent) : QDialog(parent), picTemp1(focusMarkPattern())
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Nastavenia"));
    setFixedSize(233, 123);

    const QString captions[3] = {QStringLiteral("Farba kľúčových slov"), QStringLiteral("Farba komentárov"),
                                 QStringLiteral("Farba ostatných slov")};
    QLabel** labels[3] = {&Label1, &Label2, &Label3};
    for (int i = 0; i < 3; ++i) {
        const int top = 10 + 25 * i;
        picColor[i] = new ColourSwatch(this, i, this);
        picColor[i]->setObjectName(QStringLiteral("picColor%1").arg(i));
        picColor[i]->move(10, top);
        // Enter and Escape belong to the dialog's default and cancel buttons, as Tab
        // belongs to the focus order; every other key is the swatch's.
        swatchRoutes_.push_back(RouteControlEvents(
            picColor[i], {.KeyDown =
                              [this, i](int& keyCode, int shift) {
                                  if (keyCode != Key::Return && keyCode != Key::Escape)
                                      picColor_KeyDown(i, keyCode, shift);
                              },
                          .DblClick = [this, i] { picColor_DblClick(i); },
                          .GotFocus = [this, i] { picColor_GotFocus(i); },
                          // The focus stays while another window (the colour dialog) is active.
                          .LostFocus = [this, i] { picColor_LostFocus(i); }}));
        *labels[i] = new QLabel(captions[i], this);
        (*labels[i])->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        (*labels[i])->setGeometry(35, top, 190, SwatchSize);
    }

    Command2 = new QPushButton(QStringLiteral("OK"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(73, 90, 73, 25);
    Command2->setDefault(true);
    Command1 = new QPushButton(QStringLiteral("&Zrušiť"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(152, 90, 73, 25);

    setTabOrder(picColor[0], picColor[1]);
    setTabOrder(picColor[1], picColor[2]);
    setTabOrder(picColor[2], Command2);
    setTabOrder(Command2, Command1);

    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Form_Load();
}

void frmOptions::Form_Load()
{
    const DisplayColours& colours = CurrentColours();
    picColor[0]->setBackColor(colours.keyword);
    picColor[1]->setBackColor(colours.comment);
    picColor[2]->setBackColor(colours.normal);
}

void frmOptions::picColor_DblClick(int index)
{
    // Cancel leaves the swatch as it was.
    const std::optional<std::uint32_t> chosen = dialogs().chooseColour(picColor[index]->BackColor());
    // Take the keyboard back from the closed colour dialog even where no window manager
    // hands it back, so that Enter and Escape keep working here.
    activateWindow();
    if (!chosen)
        return;
    picColor[index]->setBackColor(*chosen);
}

void frmOptions::picColor_KeyDown(int index, int& keyCode, int)
{
    if (keyCode == Key::Space)
        picColor_DblClick(index);
    keyCode = 0;
}

void frmOptions::picColor_GotFocus(int index)
{
    FocusedIndex = index;
    picColor[index]->update();
}

void frmOptions::picColor_LostFocus(int index)
{
    FocusedIndex = -1;
    picColor[index]->update();
}

void frmOptions::picColor_Paint(int index, QPainter& painter)
{
    const QRect client = ColourSwatch::clientRect();
    QImage swatch(client.size(), QImage::Format_RGB32);
    swatch.fill(ColourToQColor(picColor[index]->BackColor()));
    if (index == FocusedIndex) {
        QImage picTemp2(picTemp1.size(), QImage::Format_RGB32);
        picTemp2.fill(Qt::black);
        combine(picTemp2, picTemp1, [](QRgb target, QRgb source) { return target | source; });
        combine(swatch, picTemp2, [](QRgb target, QRgb source) { return target ^ source; });
    }
    painter.drawImage(client.topLeft(), swatch);
}

void frmOptions::Command2_Click()
{
    DisplayColours& colours = CurrentColours();
    colours.keyword = picColor[0]->BackColor();
    colours.comment = picColor[1]->BackColor();
    colours.normal = picColor[2]->BackColor();
    writeNumber(Setting::KeywordColor, int(colours.keyword));
    writeNumber(Setting::CommentColor, int(colours.comment));
    writeNumber(Setting::NormalColor, int(colours.normal));
    accept();
}

void frmOptions::Command1_Click()
{
    reject();
}

void frmOptions::keyPressEvent(QKeyEvent* event)
{
    // Escape presses the cancel button wherever the focus is.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
