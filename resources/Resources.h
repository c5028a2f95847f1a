#pragma once

#include <QIcon>
#include <QPixmap>

// Pictures compiled into the program.
namespace Resources {
QIcon applicationIcon();
QIcon trayBlinkIcon();    // icon 101
QIcon trayDisabledIcon(); // icon 102
} // namespace Resources
