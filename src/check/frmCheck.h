#pragma once
// The findings of "Skontrolovať deklarácie" for one code module: line, name, what differs
// and the database's declaration of the finding in focus; the errors can be chosen and
// put right with "Opraviť".
#include "check/DeclarationCheck.h"

#include <QDialog>
#include <QList>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class frmCheck : public QDialog {
    Q_OBJECT
public:
    frmCheck(const QString& componentName, const QList<DeclarationCheck::Finding>& findings,
             QWidget* parent = nullptr);

    // The findings whose check box is on, in line order.
    QList<DeclarationCheck::Finding> chosenFindings() const;

    QTreeWidget* lstFindings = nullptr;
    QPlainTextEdit* txtExpected = nullptr;
    QPushButton* cmdFix = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void lstFindings_CurrentChanged();
    void updateFixButton();

    QList<DeclarationCheck::Finding> findings_;
};

// For a scripted run of the program: how the next dialogs answer without showing, each
// at once, true for "Opraviť" with the errors chosen as they come, false for "Zavrieť".
// Empty: they show.
void SetCheckDialogAnswers(QList<bool> answers);
// Takes the next scripted answer, if there is one.
std::optional<bool> TakeCheckDialogAnswer();

// The severity as the dialog writes it: "chyba", "upozornenie", "neznáme".
QString SeverityText(DeclarationCheck::Severity severity);
