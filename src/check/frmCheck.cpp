/*
 * Fills a modal dialog with one row per finding and reports which rows are ticked when the caller
 * asks. A row holds only the index of its finding in findings_, and both the expected-declaration
 * box and chosenFindings() go through that index. Ticking a row re-evaluates whether cmdFix is
 * usable. The scripted answers are a separate queue: the dialog never reads it, so the caller
 * takes an answer and decides whether to call exec() at all.
 */
#include "check/frmCheck.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using DeclarationCheck::Finding;
using DeclarationCheck::Severity;

namespace {
// The list is created on first use and handed out by reference, so the setter and the taker work
// on the same queue for the whole run.
QList<bool>& scriptedAnswers()
{
    static QList<bool> answers;
    return answers;
}
} // namespace

void SetCheckDialogAnswers(QList<bool> answers)
{
    // Replaces the queue; answers left over from an earlier call are dropped, not kept in front.
    scriptedAnswers() = std::move(answers);
}

std::optional<bool> TakeCheckDialogAnswer()
{
    // An empty result differs from false: false answers the dialog with closing it, while no value
    // means it has to be shown. The test must also come first because takeFirst() needs a
    // non-empty list.
    if (scriptedAnswers().isEmpty())
        return std::nullopt;
    return scriptedAnswers().takeFirst();
}

QString SeverityText(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return QStringLiteral("chyba");
    case Severity::Warning:
        return QStringLiteral("upozornenie");
    case Severity::Unknown:
        break;
    }
    return QStringLiteral("neznáme");
}

// The rows are filled before the signals are connected, so building them triggers no handler; the
// first selection and the button state are then set after the connections.
frmCheck::frmCheck(const QString& componentName, const QList<Finding>& findings, QWidget* parent)
    : QDialog(parent), findings_(findings)
{
    setObjectName(QStringLiteral("frmCheck"));
    setWindowTitle(QStringLiteral("Skontrolovať deklarácie - ") + componentName);
    setModal(true);

    auto* label = new QLabel(QStringLiteral("&Rozdiely oproti databáze:"), this);
    lstFindings = new QTreeWidget(this);
    lstFindings->setObjectName(QStringLiteral("lstFindings"));
    lstFindings->setHeaderLabels({QStringLiteral("Riadok"), QStringLiteral("Názov"),
                                  QStringLiteral("Závažnosť"), QStringLiteral("Rozdiel")});
    lstFindings->setRootIsDecorated(false);
    lstFindings->setUniformRowHeights(true);
    lstFindings->setAllColumnsShowFocus(true);
    label->setBuddy(lstFindings);
    for (qsizetype i = 0; i < findings_.size(); ++i) {
        const Finding& f = findings_[i];
        auto* item =
            new QTreeWidgetItem(lstFindings, {QString::number(f.line + 1), f.name, SeverityText(f.severity),
                                              f.differences.join(QStringLiteral("; "))});
        // The row's link back to findings_, which is this dialog's own copy and is not changed
        // after construction, so the index stays valid.
        item->setData(0, Qt::UserRole, int(i));
        item->setToolTip(3, f.differences.join(u'\n'));
        // Only what the database can put right can be chosen; the errors are chosen at first.
        if (f.severity == Severity::Error && f.databaseItem >= 0) {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Checked);
        } else {
            // Tree items are user-checkable by default, so the flag has to be removed.
            // chosenFindings() tests the same flag.
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        }
    }
    // Columns 0 to 2 fit their contents; the fourth, with the differences, takes the remaining
    // width because the header stretches its last section by default.
    for (int column = 0; column < 3; ++column)
        lstFindings->resizeColumnToContents(column);

    auto* expectedLabel = new QLabel(QStringLiteral("&Deklarácia v databáze:"), this);
    txtExpected = new QPlainTextEdit(this);
    txtExpected->setObjectName(QStringLiteral("txtExpected"));
    txtExpected->setReadOnly(true);
    txtExpected->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtExpected->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtExpected->setMaximumHeight(120);
    expectedLabel->setBuddy(txtExpected);

    auto* buttons = new QDialogButtonBox(this);
    cmdFix = buttons->addButton(QStringLiteral("&Opraviť"), QDialogButtonBox::AcceptRole);
    cmdFix->setObjectName(QStringLiteral("cmdFix"));
    cmdFix->setDefault(true);
    cmdClose = buttons->addButton(QStringLiteral("&Zavrieť"), QDialogButtonBox::RejectRole);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lstFindings, 1);
    layout->addWidget(expectedLabel);
    layout->addWidget(txtExpected);
    layout->addWidget(buttons);
    resize(720, 420);

    connect(lstFindings, &QTreeWidget::currentItemChanged, this, [this] { lstFindings_CurrentChanged(); });
    connect(lstFindings, &QTreeWidget::itemChanged, this, [this] { updateFixButton(); });
    // Selecting the first row fires currentItemChanged, which fills txtExpected; this therefore
    // has to follow the connect above.
    if (lstFindings->topLevelItemCount() > 0)
        lstFindings->setCurrentItem(lstFindings->topLevelItem(0));
    lstFindings->setFocus();
    // The check states were set before itemChanged was connected, so the button needs this first
    // evaluation; without it, it would be enabled even with nothing ticked.
    updateFixButton();
}

// Walks the rows from top to bottom, so the result keeps the order of findings_: with rows 0 and 2
// of three ticked, it returns findings 0 and 2.
QList<Finding> frmCheck::chosenFindings() const
{
    QList<Finding> chosen;
    for (int i = 0; i < lstFindings->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lstFindings->topLevelItem(i);
        if ((item->flags() & Qt::ItemIsUserCheckable) && item->checkState(0) == Qt::Checked)
            chosen.append(findings_[item->data(0, Qt::UserRole).toInt()]);
    }
    return chosen;
}

void frmCheck::lstFindings_CurrentChanged()
{
    const QTreeWidgetItem* item = lstFindings->currentItem();
    // With no current row the box is emptied, so it never shows a declaration for a row no longer
    // selected.
    txtExpected->setPlainText(item ? findings_[item->data(0, Qt::UserRole).toInt()].expected : QString());
}

void frmCheck::updateFixButton()
{
    cmdFix->setEnabled(!chosenFindings().isEmpty());
}
