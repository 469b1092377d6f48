#pragma once

#include <QIcon>

// The window's icon, from "nagix.png" beside the program. Its picture is
// read from the file each time the window system asks for it (once for
// each window) and is not kept: the desktop keeps its own copy, and
// 256 x 256 pixels held for the whole game would be a quarter of a
// megabyte. An empty icon when the file cannot be read: the window goes
// without it.
QIcon GameIcon();
