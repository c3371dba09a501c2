// The toolbar's 16 x 15 images, drawn in code, and the program's icon. The menu items
// show the same image as the toolbar button of their command.
#pragma once

#include <QIcon>
#include <QPixmap>

inline constexpr int TOOLBAR_IMAGE_WIDTH = 16;
inline constexpr int TOOLBAR_IMAGE_HEIGHT = 15;

// The image of a toolbar command; a null pixmap for a command without one.
QPixmap ToolbarImage(int a_nCommand);

// The icon of a command with a check mark: the image, and for the checked state the image
// with a tick over it. A menu item with an icon shows the icon instead of a check box, so
// the tick is what tells that the item is checked.
QIcon CheckableIcon(const QPixmap& a_image);

// The program's icon (a chip with its pins), in the sizes a window title and a task bar
// ask for.
QIcon ProgramIcon();
