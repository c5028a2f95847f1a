#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class SingleInstance;

// The terminal side of the program: importing and exporting word lists,
// listing vocabularies, the statistics and the history of answers, without a
// window, a tray icon or the single-instance lock; and the checks before a
// file named on the command line is opened in the window. Errors go to
// standard error with a non-zero status: 1 when the work failed, 2 for
// arguments that do not make sense, 3 when an import found no word to add.
namespace CommandLine {

enum Status
{
    Success = 0,
    Failure = 1,
    Usage = 2,
    NothingImported = 3
};

// What the arguments ask for, judged before any window system is touched.
struct Request
{
    enum Kind
    {
        // The tray program, with no file or only the window system's options.
        Window,
        // One file to open in the window (a dictionary, or a word list to
        // import first).
        OpenFile,
        // Any option of the terminal side, an unknown option or more than one
        // file: the terminal side answers.
        Terminal
    };
    Kind kind = Window;
    // The file of OpenFile, as an absolute path: as given, and as Qt opens
    // it (a stand-in when the name is not valid UTF-8: see core/ByteNames.h;
    // made by beforeOpening).
    QByteArray bytes;
    QString file;
};

Request requestOf(int argc, char** argv);

// Runs the terminal side in a QCoreApplication; returns the exit status.
int run(int argc, char** argv);

// Before the window opens the request's file: a missing file is refused; a
// name Qt cannot hold gets its stand-in; a running copy (holding the
// instance lock, unlike `instance`) is handed the file; without
// a display a word list is imported as --import does and a dictionary is
// refused. Returns the exit status, or nothing when the window is to start.
// Runs in a QCoreApplication of its own.
std::optional<int> beforeOpening(int argc, char** argv, Request& request, SingleInstance& instance,
                                 bool displayAvailable);

// Without a display the tray program cannot start: says so instead of
// letting the window system abort the process.
int withoutDisplay(int argc, char** argv);

} // namespace CommandLine
