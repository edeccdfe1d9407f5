#pragma once
// --help and --version of the three programs, answered before anything else: before a
// window system is needed, and before the window's rule that its whole command line is one
// database path (a database of either name is opened as ./--help).
#include <QString>
#include <optional>

// "quillory-cli 3.0": the program's name and the version of project(VERSION ...).
QString VersionLine(const char* program);

// When the arguments are exactly `program --help` or `program --version`: the usage or the
// version line printed on standard output, and the exit code 0.
std::optional<int> AnswerInfoRequest(int argc, const char* const* argv, const char* program,
                                     const QString& usage);
