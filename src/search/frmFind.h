#pragma once
// The detailed search dialog: criteria, categories, the run with its progress, and the
// results, which show in the main window and add to the selection.
#include "search/DetailedSearch.h"
#include "selection/ItemList.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QModelIndex>
#include <array>
#include <atomic>
#include <memory>
#include <thread>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QProgressBar;
class QPushButton;
class QWidget;
class ItemList;
class frmMain;

class frmFind : public QDialog {
    Q_OBJECT
public:
    // Created when opened, destroyed when closed; `owner` shows the results.
    explicit frmFind(frmMain& owner);
    ~frmFind() override;

    QGroupBox* Frame1 = nullptr;
    QCheckBox* Check1 = nullptr; // Constants
    QCheckBox* Check2 = nullptr; // Declares
    QCheckBox* Check3 = nullptr; // Types
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Text1 = nullptr; // name
    QLineEdit* Text2 = nullptr; // type
    QLineEdit* Text3 = nullptr; // constant
    QLineEdit* Text4 = nullptr; // value
    QLineEdit* Text6 = nullptr; // argument
    QLineEdit* Text5 = nullptr; // full text
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check5 = nullptr;
    QCheckBox* Check6 = nullptr;
    QCheckBox* Check7 = nullptr;
    QCheckBox* Check8 = nullptr;
    QCheckBox* Check9 = nullptr;
    QCheckBox* Check10 = nullptr;
    QPushButton* Command2 = nullptr; // "&Hľadať"
    QPushButton* Command1 = nullptr; // "&Zrušiť"
    QLabel* labCount = nullptr;
    QWidget* Picture1 = nullptr;
    QProgressBar* PB = nullptr;
    QListView* LV1 = nullptr;
    ItemList* Results = nullptr; // LV1's entries
    QList<QIcon> ImageList1;     // 1 Constants, 2 Declares, 3 Types

    // Check box 1..10.
    QCheckBox* checkBox(int number) const;
    // The value of check box 1..10: 0 clear, 1 ticked, 2 greyed.
    int checkValue(int number) const;

    void Form_Load();
    void Form_Unload(int& cancel);
    void Command1_Click();
    void Command2_Click();
    void LV1_MouseDown(int button, int shift, int x, int y);
    void LV1_ItemClick(const QModelIndex& item);
    void LV1_GotFocus();
    void LV1_DblClick();
    void LV1_KeyDown(int& keyCode, int shift);

    // Set while old results are being released; a run started then returns at once.
    bool Busy = false;
    // A search runs on worker threads; its results are listed when it ends.
    bool Running() const { return running_; }
    // The last mouse press in LV1 landed on an entry.
    bool MouseDownOnEntry = false;

public Q_SLOTS:
    void reject() override; // Esc closes (unloads) the dialog

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AddChosenResult();
    // The end of a run: the worker is done, the results are listed.
    void finishRun(QList<ItemEntry> entries);
    void setRunning(bool running);
    void stopRun(); // cancels a run and waits for its worker
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    bool running_ = false;
    frmMain& owner_;
    std::unique_ptr<QObject> LV1Route_; // goes before the controls
    std::array<QCheckBox*, 10> checks_{};
    bool unloaded_ = false;
};

// The one search dialog: created when needed and shown without blocking, or shown again
// unchanged when it is already open.
frmFind& ShowFindDialog(frmMain& owner);
// The open search dialog, or nullptr.
frmFind* FindDialog();
