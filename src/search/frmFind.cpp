#include "search/frmFind.h"

#include "mainwindow/Pictures.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"
#include "platform/KeyCodes.h"
#include "platform/ListFocus.h"
#include "platform/Screen.h"
#include "search/DetailedSearch.h"
#include "search/frmWait.h"
#include "selection/ItemList.h"
#include "selection/ItemLookup.h"
#include "selection/Selection.h"
#include "settings/Settings.h"
#include "store/ItemStore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <memory>

namespace {

QPointer<frmFind>& openDialog()
{
    static QPointer<frmFind> dialog;
    return dialog;
}

// The default states of a first start; also stands in for a position that the stored
// value lacks or holds no state for.
const QString DefaultCheckStates = QStringLiteral("1110111011");

// Left column.
constexpr int Margin = 8;
constexpr int ColumnWidth = 340;
constexpr int TextWidth = 176;
constexpr int CheckLeft = 8 + TextWidth + 8;
constexpr int CheckWidth = ColumnWidth - CheckLeft - 10;
constexpr int RowHeight = 42;
constexpr int CaptionHeight = 16;
constexpr int BoxHeight = 21;
// Right column.
constexpr int ListLeft = Margin + ColumnWidth + Margin;
constexpr int ListWidth = 270;
constexpr int DialogWidth = ListLeft + ListWidth + Margin;

// The run's progress, from the worker threads to the dialog: each report is queued to
// the dialog's thread and dropped if the dialog is gone by then.
class DialogProgress : public SearchProgress {
public:
    DialogProgress(frmFind& form, const std::atomic<bool>& cancel) : form_(&form), cancel_(cancel) {}

    void setBarMaximum(int maximum) override
    {
        post([maximum](frmFind& form) { form.PB->setMaximum(maximum); });
    }
    void setBarValue(int value) override
    {
        post([value](frmFind& form) { form.PB->setValue(value); });
    }
    void showCount(const QString& text) override
    {
        post([text](frmFind& form) { form.labCount->setText(text); });
    }
    bool cancelled() const override { return cancel_.load(std::memory_order_relaxed); }

private:
    template <typename Change> void post(Change change)
    {
        frmFind* form = form_;
        QMetaObject::invokeMethod(
            form, [form, change] { change(*form); }, Qt::QueuedConnection);
    }

    frmFind* form_;
    const std::atomic<bool>& cancel_;
};

} // namespace

frmFind::frmFind(frmMain& owner) : QDialog(&owner), owner_(owner)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(QStringLiteral("Rozšírené vyhľadávanie"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto makeCheck = [this](QWidget* parent, int number, const QString& caption) {
        auto* box = new QCheckBox(caption, parent);
        box->setObjectName(QStringLiteral("Check") + QString::number(number));
        checks_[size_t(number - 1)] = box;
        return box;
    };

    // Categories, side by side.
    Frame1 = new QGroupBox(QStringLiteral("Vyhľadávať v kategóriách"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(Margin, Margin, ColumnWidth, 50);
    Check1 = makeCheck(Frame1, 1, QStringLiteral("Constants"));
    Check1->setGeometry(10, 20, 95, 22);
    Check2 = makeCheck(Frame1, 2, QStringLiteral("Declares"));
    Check2->setGeometry(115, 20, 95, 22);
    Check3 = makeCheck(Frame1, 3, QStringLiteral("Types"));
    Check3->setGeometry(220, 20, 95, 22);

    // The six criteria from top to bottom; the value has its second check box below.
    Frame2 = new QGroupBox(QStringLiteral("Kritériá"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    int top = 22;
    int labelNumber = 1;
    auto criterion = [&](QLineEdit*& box, const char* name, const QString& caption, QCheckBox*& check,
                         int checkNumber, const QString& checkCaption) {
        auto* label = new QLabel(caption, Frame2);
        label->setObjectName(QStringLiteral("Label") + QString::number(labelNumber++));
        label->setGeometry(10, top, TextWidth, CaptionHeight);
        box = new QLineEdit(Frame2);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(10, top + CaptionHeight, TextWidth, BoxHeight);
        label->setBuddy(box);
        check = makeCheck(Frame2, checkNumber, checkCaption);
        check->setGeometry(CheckLeft, top + CaptionHeight, CheckWidth, BoxHeight);
        top += RowHeight;
    };
    const QString wholeNames = QStringLiteral("Iba celé názvy");
    criterion(Text1, "Text1", QStringLiteral("Hľadaný názov"), Check4, 4, wholeNames);
    criterion(Text2, "Text2", QStringLiteral("Hľadaný typ"), Check5, 5, wholeNames);
    criterion(Text3, "Text3", QStringLiteral("Hľadaná konštanta"), Check6, 6, wholeNames);
    criterion(Text4, "Text4", QStringLiteral("Hľadaná hodnota"), Check7, 7,
              QStringLiteral("Iba celé hodnoty"));
    Check9 = makeCheck(Frame2, 9, QStringLiteral("Hľadať ako číslo"));
    Check9->setGeometry(CheckLeft, top - RowHeight + CaptionHeight + BoxHeight, CheckWidth, BoxHeight);
    Check9->setToolTip(QStringLiteral("Budú prehľadávané všetky sústavy"));
    top += BoxHeight - 4;
    criterion(Text6, "Text6", QStringLiteral("Hľadaný argument"), Check10, 10, wholeNames);
    criterion(Text5, "Text5", QStringLiteral("Fulltextové vyhľadávanie"), Check8, 8,
              QStringLiteral("Iba celé slová"));
    const int frame2Top = Margin + 50 + 6;
    Frame2->setGeometry(Margin, frame2Top, ColumnWidth, top + 4);

    // Buttons, count and progress under the criteria.
    const int buttonsTop = frame2Top + Frame2->height() + 8;
    Command2 = new QPushButton(QStringLiteral("&Hľadať"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(Margin, buttonsTop, 100, 27);
    Command2->setDefault(true);
    Command1 = new QPushButton(QStringLiteral("&Zrušiť"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Margin + 108, buttonsTop, 100, 27);
    labCount = new QLabel(this);
    labCount->setObjectName(QStringLiteral("labCount"));
    labCount->setGeometry(Margin + 220, buttonsTop, ColumnWidth - 220, 27);
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(Margin, buttonsTop + 27 + 8, ColumnWidth, 18);
    PB = new QProgressBar(Picture1);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setGeometry(0, 0, ColumnWidth, 18);
    PB->setTextVisible(false);
    PB->setRange(0, 100);
    PB->setValue(0);
    const int dialogHeight = Picture1->geometry().bottom() + 1 + Margin;

    // The results fill the right part.
    ImageList1 = {CategoryPicture(1), CategoryPicture(2), CategoryPicture(3)};
    Results = new ItemList(this);
    Results->setDecorationProvider([this](int icon) {
        return icon >= 1 && icon <= ImageList1.size() ? QVariant(ImageList1.at(icon - 1)) : QVariant();
    });
    LV1 = new NoChoiceOnFocus<QListView>(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setModel(Results);
    LV1->setUniformItemSizes(true);
    // Many results are laid out a batch at a time, the dialog answering in between.
    LV1->setLayoutMode(QListView::Batched);
    LV1->setBatchSize(65536);
    LV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV1->setSelectionMode(QAbstractItemView::SingleSelection);
    LV1->setIconSize(QSize(16, 16));
    LV1->setGeometry(ListLeft, Margin + 6, ListWidth, dialogHeight - 2 * Margin - 6);
    LV1Route_ =
        RouteControlEvents(LV1, {.KeyDown = [this](int& keyCode, int shift) { LV1_KeyDown(keyCode, shift); },
                                 .MouseDown =
                                     [this](int button, int shift, const QPoint& at) {
                                         const QModelIndex before = LV1->currentIndex();
                                         LV1_MouseDown(button, shift, at.x(), at.y());
                                         // A click on the entry already chosen shows it
                                         // again; a new choice shows itself through the
                                         // current-entry change.
                                         const QModelIndex hit = LV1->indexAt(at);
                                         if (hit.isValid() && hit == before)
                                             LV1_ItemClick(hit);
                                     },
                                 .DblClick = [this] { LV1_DblClick(); },
                                 .GotFocus = [this] { LV1_GotFocus(); }});

    setFixedSize(DialogWidth, dialogHeight);

    setTabOrder(Check1, Check2);
    setTabOrder(Check2, Check3);
    QWidget* previous = Check3;
    for (QWidget* next :
         std::initializer_list<QWidget*>{Text1, Check4, Text2, Check5, Text3, Check6, Text4, Check7, Check9,
                                         Text6, Check10, Text5, Check8, Command2, Command1, LV1}) {
        setTabOrder(previous, next);
        previous = next;
    }

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(LV1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { LV1_ItemClick(current); });

    Form_Load();
    Text1->setFocus();
}

frmFind::~frmFind()
{
    // The main window may be going as well: only the worker is stopped here.
    cancel_.store(true);
    if (worker_.joinable())
        worker_.join();
    if (openDialog() == this)
        openDialog() = nullptr;
}

QCheckBox* frmFind::checkBox(int number) const
{
    return number >= 1 && number <= 10 ? checks_[size_t(number - 1)] : nullptr;
}

int frmFind::checkValue(int number) const
{
    const QCheckBox* box = checkBox(number);
    if (!box)
        return 0;
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void frmFind::Form_Load()
{
    const QString stored = readText(Setting::FindCheckBox);
    for (int i = 1; i <= 10; ++i) {
        // A stored value that is too short or holds something else than a box's state
        // leaves that box at its first-start state.
        QChar state = i - 1 < stored.size() ? stored.at(i - 1) : QChar();
        if (state != u'0' && state != u'1' && state != u'2')
            state = DefaultCheckStates.at(i - 1);
        QCheckBox* box = checkBox(i);
        box->setCheckState(state == u'1'   ? Qt::Checked
                           : state == u'2' ? Qt::PartiallyChecked
                                           : Qt::Unchecked);
    }
}

void frmFind::Form_Unload(int&)
{
    QString states;
    for (int i = 1; i <= 10; ++i)
        states += QString::number(checkValue(i));
    writeText(Setting::FindCheckBox, states);
    if (Results->count() > 0) {
        hide();
        ShowWaitWindowUntilIdle();
        // The release itself: the posted press closes the wait window once it is done.
        Results->clear();
    }
}

void frmFind::Command1_Click()
{
    close();
}

void frmFind::reject()
{
    close();
}

void frmFind::closeEvent(QCloseEvent* event)
{
    // A close that arrives while the old results are being released waits for the user.
    if (Busy) {
        event->ignore();
        return;
    }
    // Closing cancels a run; its results are never listed.
    stopRun();
    if (!unloaded_) {
        int cancel = 0;
        Form_Unload(cancel);
        if (cancel != 0) {
            event->ignore();
            return;
        }
        unloaded_ = true;
    }
    // Not QDialog's own close handling, which would reject (and so close) again.
    QWidget::closeEvent(event);
}

void frmFind::Command2_Click()
{
    // Enter in the result list can ask for a run while one goes: it waits for that one.
    if (Busy || running_)
        return;
    SearchRequest request;
    request.name = Text1->text();
    request.type = Text2->text();
    request.constant = Text3->text();
    request.value = Text4->text();
    request.argument = Text6->text();
    request.fullText = Text5->text();
    for (int i = 1; i <= 10; ++i)
        request.checks[size_t(i - 1)] = checkValue(i);

    // The checks of the run come first: a run that will not search leaves the old
    // results as they are.
    const QString refusal = DetailedSearchRefusal(StoreItems(Store()), request);
    if (!refusal.isEmpty()) {
        dialogs().messageBox(refusal, Msg::OKOnly | Msg::Exclamation);
        return;
    }
    if (Results->count() > 0) {
        // The old count stays up while the old results go, behind the wait window.
        labCount->setText(FoundCountText(Results->count()));
        QPointer<frmFind> self(this);
        Busy = true;
        ShowWaitWindowUntilIdle();
        Results->clear();
        Screen::DoEvents(); // delivers the posted press: the wait window goes
        if (!self)
            return;
        Busy = false;
    }

    // The run reads a copy of the store's lists (they share their texts with it), so
    // whatever the window does meanwhile, the run sees the database it started on.
    auto items = std::make_shared<const ItemStore>(Store());
    cancel_.store(false);
    setRunning(true);
    worker_ = std::thread([this, items, request] {
        DialogProgress progress(*this, cancel_);
        DetailedSearchResult result = RunDetailedSearch(*items, request, 0, progress);
        if (cancel_.load())
            return;
        // The list's entries are made here, off the dialog's thread, which only takes them.
        QList<ItemEntry> entries;
        entries.reserve(result.entries.size());
        for (const SearchResultEntry& entry : std::as_const(result.entries))
            entries.append(ItemEntry{entry.name, entry.icon});
        result.entries.clear();
        QMetaObject::invokeMethod(
            this, [this, entries = std::move(entries)]() mutable { finishRun(std::move(entries)); },
            Qt::QueuedConnection);
    });
}

void frmFind::finishRun(QList<ItemEntry> entries)
{
    if (!running_)
        return; // cancelled after the run had ended
    if (worker_.joinable())
        worker_.join();
    setRunning(false);
    // The old results went before the run, and nothing else lists any meanwhile.
    Results->assign(std::move(entries));
    // The run leaves no entry chosen.
    LV1->selectionModel()->clear();
    MouseDownOnEntry = false;
}

void frmFind::setRunning(bool running)
{
    running_ = running;
    // Nothing starts another run or changes the database while one runs.
    Command2->setEnabled(!running);
    owner_.SetDatabaseCommandsBlocked(running);
}

void frmFind::stopRun()
{
    if (!worker_.joinable())
        return;
    cancel_.store(true);
    worker_.join();
    setRunning(false);
}

void frmFind::LV1_MouseDown(int, int, int x, int y)
{
    MouseDownOnEntry = LV1->indexAt(QPoint(x, y)).isValid();
}

void frmFind::LV1_ItemClick(const QModelIndex& item)
{
    if (!item.isValid())
        return;
    const ItemEntry entry = Results->entry(item.row() + 1);
    if (entry.icon < 1 || entry.icon > CategoryCount)
        return;
    // A result whose item is gone (deleted, or another database loaded) shows nothing.
    if (!owner_.SharedItems)
        return;
    const std::optional<QString> text =
        ShowStoredItem(Store(), entry.icon - 1, entry.text, *owner_.SharedItems);
    if (text)
        owner_.PrintFormatText(*text);
}

void frmFind::LV1_GotFocus()
{
    LV1_ItemClick(LV1->currentIndex());
}

void frmFind::LV1_DblClick()
{
    if (MouseDownOnEntry)
        AddChosenResult();
}

void frmFind::LV1_KeyDown(int& keyCode, int)
{
    // Enter adds the chosen result, as a double click does, instead of searching again.
    if (keyCode != Key::Return || !LV1->currentIndex().isValid())
        return;
    keyCode = 0;
    AddChosenResult();
}

void frmFind::AddChosenResult()
{
    const QModelIndex chosen = LV1->currentIndex();
    if (!chosen.isValid())
        return;
    const ItemEntry entry = Results->entry(chosen.row() + 1);
    if (entry.icon < 1 || entry.icon > CategoryCount)
        return;
    AddStoredItem(CurrentSelection(), Store(), entry.icon - 1, entry.text, AddVariant::SearchResult);
}

frmFind& ShowFindDialog(frmMain& owner)
{
    QPointer<frmFind>& dialog = openDialog();
    if (!dialog)
        dialog = new frmFind(owner);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return *dialog;
}

frmFind* FindDialog()
{
    return openDialog().data();
}
