#pragma once
// The splash window of a direct start: borderless, centred, on top of every window,
// gone half a second after the main window's load.
#include <QTimer>
#include <QWidget>

// The splash window is up.
extern bool SplashShown;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    ~frmSplash() override;

    QTimer* tmrUnload = nullptr;

    void tmrUnload_Timer();
    void Form_Unload(int& cancel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// The splash window while it is up, or nullptr.
frmSplash* SplashWindow();

// Shows the splash window on top and sets SplashShown.
void ShowSplash();

// Starts the timer that unloads the splash window after 500 milliseconds.
void StartSplashUnloadTimer();

// Unloads the splash window at once (so that it cannot cover a message box).
void UnloadSplash();
