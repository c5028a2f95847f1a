#pragma once

// The terminal side of the program: importing and exporting word lists,
// listing vocabularies, the statistics and the history of answers, without a window, a tray icon or
// the single-instance lock. Errors go to standard error with a non-zero status: 1 when the work
// failed, 2 for arguments that do not make sense.
namespace CommandLine {

enum Status
{
    Success = 0,
    Failure = 1,
    Usage = 2
};

// Whether the arguments ask for the terminal side (any of its options).
bool isRequested(int argc, char** argv);
// Runs it in a QCoreApplication; returns the exit status.
int run(int argc, char** argv);

} // namespace CommandLine
