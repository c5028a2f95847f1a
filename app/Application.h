#pragma once

// The composition root: builds the settings store, the platform services and
// the main window, and runs the program.
namespace Application {

// The program's start-up procedure; returns the exit status.
int Main(int argc, char** argv);

} // namespace Application
