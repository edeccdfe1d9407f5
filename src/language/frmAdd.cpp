#include "language/frmAdd.h"

#include "language/ImportDeclarations.h"
#include "mainwindow/frmMain.h"
#include "platform/Screen.h"
#include "store/ItemStore.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// The form is laid out in twips; the screen has 15 twips to a pixel.
QRect twips(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}
} // namespace

frmAdd::frmAdd(frmMain& owner) : QDialog(&owner), owner_(owner)
{
    setWindowTitle(QStringLiteral("Pridať položku"));
    setFixedSize(7110 / 15, 3975 / 15);

    Label1 = new QLabel(QStringLiteral("Zdajte deklaráciu"), this);
    Label1->setGeometry(twips(120, 120, 2895, 255));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips(120, 360, 6870, 2895));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the buttons, as in the system's text boxes; pasted tabs stay.
    Text1->setTabChangesFocus(true);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(9.75);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    Text1->setFont(font);

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setGeometry(twips(5895, 3480, 1095, 375));
    // Not the default button: Enter in the text box starts a new line.
    Command1->setAutoDefault(false);
    Command1->setDefault(false);

    Command2 = new QPushButton(QStringLiteral("&Zrušiť"), this);
    Command2->setGeometry(twips(4680, 3480, 1095, 375));
    Command2->setAutoDefault(false);

    setTabOrder(Text1, Command1);
    setTabOrder(Command1, Command2);
    Text1->setFocus();

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmAdd::Command1_Click()
{
    QString text = Text1->toPlainText();
    if (!text.isEmpty()) {
        HourglassScope hourglass;
        // The text box's line breaks are CR LF, as in a source file.
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        // The merge keeps the present items and sets the changed flag.
        const MergeSummary summary = AddDeclarations(Store(), text);
        hide();
        if (summary.merged)
            owner_.RefreshCategoryLists();
    }
    accept();
}

void frmAdd::Command2_Click()
{
    reject();
}

void frmAdd::keyPressEvent(QKeyEvent* event)
{
    // Escape presses the cancel button, whatever has the focus.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command2->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
