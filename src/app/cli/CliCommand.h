#pragma once
// Commands of quillory-cli register themselves here; each lives in its own file.
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace cli {

// 4 only from check: it found differences.
enum ExitCode : int { Success = 0, NotFound = 1, Usage = 2, FileError = 3, Differences = 4 };

// The words after the command name, with the common flags taken out.
struct Arguments {
    QStringList positional;
    std::map<QString, QString> options; // "--name" -> value ("" for a flag without one)
    bool json = false;

    bool has(const QString& option) const { return options.count(option) != 0; }
    QString value(const QString& option, const QString& fallback = {}) const;
};

using Handler = std::function<int(const Arguments&)>;

struct CommandInfo {
    QString usage;
    QStringList valueOptions; // options that take a value, such as "--name"
    QStringList flagOptions;  // options without a value, such as "--replace"
    Handler run;
};

std::map<QString, CommandInfo>& commands();

struct Registration {
    Registration(const QString& name, CommandInfo info);
};

// Writes to standard output / standard error as UTF-8.
void out(const QString& text);
void err(const QString& text);

// "constants"/"declares"/"types" or "0"/"1"/"2"; -1 for anything else.
int parseCategory(const QString& word);

// Prints a usage error and returns ExitCode::Usage.
int usageError(const QString& message);
// Prints the message of a failed write, and why the file was refused when it was;
// returns ExitCode::FileError.
int writeFailure(const QString& message, const QString& path);

} // namespace cli
