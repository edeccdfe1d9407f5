/*
 * Stands in for the program's dialogs: the expect calls queue steps in a deque, and each override
 * compares the front step with the request and returns the prepared answer without showing
 * anything. The object installs itself through setDialogs on construction and withdraws on
 * destruction, so it has to be alive while the tested code prompts. Steps are used up in order and
 * must be queued before the action that asks for them. A mismatch is recorded as a test failure,
 * but control still returns to the caller with some answer. Afterwards finished() tells whether
 * steps are left over.
 */
#pragma once
// A script of the prompts a test expects and the answers to give; any prompt that is
// not next in the script fails the test.
#include "platform/Dialogs.h"
#include "platform/FileFilter.h"

#include <QStringList>
#include <QTest>
#include <deque>
#include <variant>

class ScriptedDialogs : public Dialogs {
public:
    struct Message {
        QString prompt;
        int style;
        int answer;
    };
    struct Input {
        QString prompt;
        std::optional<QString> answer;
        QString expectedDefault;
        // Kept apart from the text because an empty default is a valid expectation: expectInput(p,
        // a) stores false, while expectInput(p, a, "") stores true and demands an empty default.
        bool checkDefault;
    };
    struct File {
        bool save;
        // An empty optional plays the cancelled dialog: it goes back to the caller as it is, with
        // no suffix added.
        std::optional<QString> answer;
        QString expectedFilter;
    };
    struct Colour {
        std::optional<std::uint32_t> answer;
    };
    using Step = std::variant<Message, Input, File, Colour>;

    ScriptedDialogs() { setDialogs(this); }
    // Passes null, not an earlier pointer, so of two objects alive together the first to go leaves
    // none installed; keep one at a time.
    ~ScriptedDialogs() override { setDialogs(nullptr); }

    // Expect a message box with exactly this prompt and style; answer it.
    ScriptedDialogs& expectMessage(const QString& prompt, int style, int answer = Msg::AnswerOK)
    {
        steps_.push_back(Message{prompt, style, answer});
        return *this;
    }
    ScriptedDialogs& expectInput(const QString& prompt, std::optional<QString> answer)
    {
        steps_.push_back(Input{prompt, std::move(answer), {}, false});
        return *this;
    }
    ScriptedDialogs& expectInput(const QString& prompt, std::optional<QString> answer,
                                 const QString& expectedDefault)
    {
        steps_.push_back(Input{prompt, std::move(answer), expectedDefault, true});
        return *this;
    }
    // expectedFilter "" means: any filter.
    ScriptedDialogs& expectOpenFile(std::optional<QString> answer, const QString& expectedFilter = {})
    {
        steps_.push_back(File{false, std::move(answer), expectedFilter});
        return *this;
    }
    ScriptedDialogs& expectSaveFile(std::optional<QString> answer, const QString& expectedFilter = {})
    {
        steps_.push_back(File{true, std::move(answer), expectedFilter});
        return *this;
    }
    ScriptedDialogs& expectColour(std::optional<std::uint32_t> answer)
    {
        steps_.push_back(Colour{answer});
        return *this;
    }

    // Also true after a prompt of the wrong kind, because next() then drops the rest of the
    // script; in that case the recorded failure is what marks the test.
    bool finished() const { return steps_.empty(); }
    int remaining() const { return int(steps_.size()); }
    // Every prompt shown, in order, for diagnostics.
    const QStringList& shown() const { return shown_; }
    // The last file dialog request seen.
    const FileDialogRequest& lastFileRequest() const { return lastFile_; }
    QString lastTitle() const { return lastTitle_; }

    int messageBox(const QString& prompt, int style, const QString& title) override
    {
        // Noted before the script is consulted, so a prompt that fails the test is in shown() too.
        shown_ << prompt;
        lastTitle_ = title;
        Message* step = next<Message>(QStringLiteral("message box: ") + prompt);
        if (!step)
            return Msg::AnswerCancel;
        // The pointer leads into the front element, which pop_front() destroys, so the step is
        // copied first. The other dialogs do the same.
        const Message expected = *step;
        steps_.pop_front();
        if (expected.prompt != prompt || expected.style != style) {
            fail(QStringLiteral("message box \"%1\" style %2, expected \"%3\" style %4")
                     .arg(prompt)
                     .arg(style)
                     .arg(expected.prompt)
                     .arg(expected.style));
            // A wrong message box gets Cancel, whatever the script holds. Input and file dialogs
            // differ: after a mismatch they record the failure and still give the scripted answer.
            return Msg::AnswerCancel;
        }
        return expected.answer;
    }

    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override
    {
        shown_ << prompt;
        lastTitle_ = title;
        Input* step = next<Input>(QStringLiteral("input box: ") + prompt);
        if (!step)
            return std::nullopt;
        const Input expected = *step;
        steps_.pop_front();
        // One failure at most for each box: the default text is compared only when the prompt was
        // right and the step asks for it.
        if (expected.prompt != prompt)
            fail(QStringLiteral("input box \"%1\", expected \"%2\"").arg(prompt, expected.prompt));
        else if (expected.checkDefault && expected.expectedDefault != defaultText)
            fail(QStringLiteral("input box default \"%1\", expected \"%2\"")
                     .arg(defaultText, expected.expectedDefault));
        return expected.answer;
    }

    std::optional<QString> openFile(const FileDialogRequest& request) override
    {
        return file(false, request);
    }
    std::optional<QString> saveFile(const FileDialogRequest& request) override { return file(true, request); }

    // The colour passed in is not compared with anything; only the place in the script counts.
    std::optional<std::uint32_t> chooseColour(std::uint32_t) override
    {
        shown_ << QStringLiteral("colour dialog");
        Colour* step = next<Colour>(QStringLiteral("colour dialog"));
        if (!step)
            return std::nullopt;
        const Colour expected = *step;
        steps_.pop_front();
        return expected.answer;
    }

private:
    // Returns the front step if it is of kind T, without removing it; the caller pops it. Null
    // means that the failure is already recorded and the caller must return its cancel value.
    template <typename T> T* next(const QString& what)
    {
        if (steps_.empty()) {
            fail(QStringLiteral("unexpected ") + what);
            return nullptr;
        }
        T* step = std::get_if<T>(&steps_.front());
        if (!step) {
            fail(QStringLiteral("unexpected ") + what +
                 QStringLiteral(" (the script expects another dialog)"));
            // One dialog out of place would shift every later step, so the rest is dropped. With
            // Message, Input queued and an input box coming first, both go, and each later prompt
            // is reported as unexpected.
            steps_.clear();
        }
        return step;
    }

    std::optional<QString> file(bool save, const FileDialogRequest& request)
    {
        // Stored before any check, so lastFileRequest() also shows a request that the script
        // refused.
        lastFile_ = request;
        shown_ << (save ? QStringLiteral("save dialog") : QStringLiteral("open dialog"));
        File* step = next<File>(save ? QStringLiteral("save dialog") : QStringLiteral("open dialog"));
        if (!step)
            return std::nullopt;
        const File expected = *step;
        steps_.pop_front();
        // Open and save share one step type, so next() cannot tell them apart; a save step met by
        // an open dialog is caught here, and its answer is still used.
        if (expected.save != save)
            fail(QStringLiteral("file dialog of the wrong kind"));
        else if (!expected.expectedFilter.isEmpty() && expected.expectedFilter != request.filter)
            fail(QStringLiteral("file filter \"%1\", expected \"%2\"")
                     .arg(request.filter, expected.expectedFilter));
        // The platform's dialogs append the default extension to a bare name.
        if (expected.answer)
            return WithDefaultSuffix(*expected.answer, request.defaultSuffix);
        return expected.answer;
    }

    // Records the failure in the running test; the test's own checks then stop it.
    static void fail(const QString& message) { QTest::qFail(qPrintable(message), __FILE__, __LINE__); }

    std::deque<Step> steps_;
    QStringList shown_;
    FileDialogRequest lastFile_;
    QString lastTitle_;
};
