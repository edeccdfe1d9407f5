#pragma once
// `quillory --component` with QUILLORY_CONTROL set: commands on standard input, one a
// line, each answered by one JSON line on standard output, so that scripts and the
// end-to-end tests can use the add-in's main window as a user would. Message boxes are
// answered from the script instead of being shown; every prompt is reported.
#include "platform/Dialogs.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <deque>

class AddInScript : public QObject, public Dialogs {
    Q_OBJECT
public:
    explicit AddInScript(QObject* parent = nullptr);
    ~AddInScript() override;

    QJsonObject run(const QString& line);

    int messageBox(const QString& prompt, int style, const QString& title = {}) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title = {},
                                    const QString& defaultText = {}) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    std::optional<std::uint32_t> chooseColour(std::uint32_t initial) override;

private:
    QJsonObject state() const;

    std::deque<int> answers_; // for the next message boxes, in order
    QStringList prompts_;     // every message box shown
};
