#pragma once
// The colour options dialog: the three colours of the text display, stored on OK.
#include <QDialog>
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class frmOptions;

// One colour swatch of the dialog: a 17 by 17 picture with a sunken border whose back
// colour is the colour being edited. The dialog routes its events to its handlers.
class ColourSwatch : public QWidget {
    Q_OBJECT
public:
    ColourSwatch(frmOptions* owner, int index, QWidget* parent);

    std::uint32_t BackColor() const { return backColor_; }
    void setBackColor(std::uint32_t colour);

    // The inner area inside the border, where the colour and the focus mark are drawn.
    static QRect clientRect();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    frmOptions* owner_;
    int index_;
    std::uint32_t backColor_ = 0;
};

class frmOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);

    // Keywords, comments, other words.
    std::array<ColourSwatch*, 3> picColor{};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command2 = nullptr; // OK, the default button
    QPushButton* Command1 = nullptr; // Cancel

    void Form_Load();
    void picColor_DblClick(int index);
    void picColor_KeyDown(int index, int& keyCode, int shift);
    void picColor_GotFocus(int index);
    void picColor_LostFocus(int index);
    // Draws swatch `index` (its colour, and the focus mark when it has the focus).
    void picColor_Paint(int index, QPainter& painter);
    void Command2_Click();
    void Command1_Click();

    // The swatch that has the keyboard focus, or -1.
    int FocusedIndex = -1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The focus mark: a 13 by 13 dotted square, set pixels white on black.
    QImage picTemp1;
    std::vector<std::unique_ptr<QObject>> swatchRoutes_; // go before the controls
};
