#pragma once
// The dialog services that the windows call: message box, input box, file dialogs and
// colour dialog. The real implementation shows Qt dialogs; tests install a script.
#include "product/Product.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The application's title, shown by message and input boxes without a title of their own.
inline const QString ApplicationTitle = QStringLiteral(QUILLORY_PRODUCT);

// Message box styles and answers use the Basic numbers, so call sites read like the
// system's own (vbYesNo + vbExclamation + vbDefaultButton2).
namespace Msg {
inline constexpr int OKOnly = 0;
inline constexpr int OKCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;

inline constexpr int AnswerOK = 1;
inline constexpr int AnswerCancel = 2;
inline constexpr int AnswerAbort = 3;
inline constexpr int AnswerRetry = 4;
inline constexpr int AnswerIgnore = 5;
inline constexpr int AnswerYes = 6;
inline constexpr int AnswerNo = 7;

inline constexpr int buttonsOf(int style)
{
    return style & 7;
}
inline constexpr int iconOf(int style)
{
    return style & 0x70;
}
inline constexpr int defaultButtonOf(int style)
{
    return (style >> 8) & 3;
} // 0, 1, 2
} // namespace Msg

struct FileDialogRequest {
    QString filter;     // Basic form: "Api Database|*.api|Text files|*.txt"
    QString initialDir; // "" for the dialog's own choice
    QString fileName;   // proposed file name (may be a full path)
    QString title;      // "" for the dialog's default
    // Appended to a chosen name without an extension ("api"), as the Windows dialogs do.
    QString defaultSuffix = {};
    // Endings of file names that the command adds to rather than replaces: choosing an
    // existing such file asks no overwrite question.
    QStringList addedToSuffixes = {};
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Returns one of the Msg::Answer values. An empty title means ApplicationTitle.
    virtual int messageBox(const QString& prompt, int style, const QString& title = {}) = 0;
    // nullopt when cancelled; an empty answer is "".
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title = {},
                                            const QString& defaultText = {}) = 0;
    // The chosen file's full path, or nullopt when cancelled.
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
    // A colour with red in the lowest byte, or nullopt when cancelled.
    virtual std::optional<std::uint32_t> chooseColour(std::uint32_t initial) = 0;
};

// The dialogs in use; the Qt ones unless a test installed others.
Dialogs& dialogs();
// Installs `replacement` (not owned); nullptr goes back to the Qt dialogs.
void setDialogs(Dialogs* replacement);
