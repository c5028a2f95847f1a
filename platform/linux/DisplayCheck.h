#pragma once

// Whether the window system Qt is about to load can be reached. Qt aborts
// the process when it cannot connect; the program says so instead.
namespace DisplayCheck {

// Judged by QT_QPA_PLATFORM (its first entry) as Qt will judge it: the X
// server of DISPLAY for xcb (also when none is named), a Wayland socket for
// wayland, an installed plugin for any other.
bool available();

} // namespace DisplayCheck
