#pragma once
// The findings of "Skontrolovať deklarácie" for one code module: line, name, what differs
// and the database's declaration of the finding in focus; the errors can be chosen and
// put right with "Opraviť".
#include "check/DeclarationCheck.h"

#include <QDialog>
#include <QList>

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

// The severity as the dialog writes it: "chyba", "upozornenie", "neznáme".
QString SeverityText(DeclarationCheck::Severity severity);
