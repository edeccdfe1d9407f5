#pragma once
// The dialog that adds typed or pasted declarations to the open database.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class frmMain;

class frmAdd : public QDialog {
    Q_OBJECT
public:
    // Created when opened, destroyed when closed; `owner` shows what was added.
    explicit frmAdd(frmMain& owner);

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Cancel

    void Command1_Click();
    void Command2_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmMain& owner_;
};
