#pragma once

struct WindowControllers;
struct WindowParts;

// What one controller announces, another does: the window's controllers
// wired once all of them are built, as a parent wires its children. Where
// several parts act on one signal, they act in the order connected here.
void wireControllers(const WindowParts& parts, const WindowControllers& controllers);
