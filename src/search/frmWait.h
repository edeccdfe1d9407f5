#pragma once
// The small window that covers the release of a long result list. Its caller shows it,
// lets it paint, posts a mouse press to picEvent and goes on with the release; the press
// is handled when the caller is back in the message loop, and unloads the window.
#include <QDialog>
#include <memory>

class QLabel;
class QWidget;

class frmWait : public QDialog {
    Q_OBJECT
public:
    explicit frmWait(QWidget* parent = nullptr);
    ~frmWait() override;

    QLabel* Label1 = nullptr;
    QWidget* picEvent = nullptr; // only the target of the posted mouse message

    void picEvent_MouseDown(int button, int shift, int x, int y);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    std::unique_ptr<QObject> picEventRoute_; // goes before the controls
};

// The wait window while it is up, or nullptr.
frmWait* WaitWindow();

// Shows the wait window without blocking, lets it paint, and posts the left-button press
// to its picEvent that will unload it once the caller's work is done.
void ShowWaitWindowUntilIdle();
