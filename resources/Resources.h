#pragma once

#include <QIcon>
#include <QPixmap>

// Pictures compiled into the program. The SVG sources and render.sh that
// draws the PNGs are in resources/icons/.
namespace Resources {

QIcon applicationIcon();
QIcon trayBlinkIcon();    // icon 101
QIcon trayDisabledIcon(); // icon 102

// The toolbar image strip (bitmap 103): eleven 16x16 cells side by side.
constexpr int ToolbarImageSize = 16;
constexpr int ToolbarImageCount = 12;

// Cell indices of the strip, as the toolbar buttons address them.
enum ToolbarImage : int
{
    ImagePinOff = 0,         // push pin lying down: not always on top
    ImagePinOn = 1,          // push pin stuck in: always on top
    ImageNewDictionary = 2,  // closed book with a plus badge
    ImageOpenDictionary = 3, // open folder holding a book
    ImageMoveToTarget = 4,   // arrow into a book on the right
    ImageMoveBack = 5,       // arrow back into a book on the left
    ImageSound = 6,          // loudspeaker
    ImageRewind = 7,         // two triangles pointing left (slide show back)
    ImageForward = 8,        // two triangles pointing right (slide show forward)
    ImageTest = 9,           // sheet and pencil
    ImageSlideShow = 10,     // projection screen with a play mark
    ImageStatistics = 11,    // three bars on a base line
};

// The whole strip, 176x16.
QPixmap toolbarStrip();
// One 16x16 cell of the strip; a null pixmap for an index outside 0..10.
QPixmap toolbarImage(int index);
QIcon toolbarIcon(int index);

// The two pictures of the find button, by their numbers 101 and 102:
// 101 (magnifying glass) is shown while the record scroll bar is shown and
// offers the search box; 102 (scroll bar) is shown while the search box is
// shown and offers the list of words. A null pixmap for any other number.
constexpr int FindPictureSearch = 101;
constexpr int FindPictureList = 102;
QPixmap findPicture(int number);

// 16x16 pictures of the tools beside each word field.
QPixmap keyboardLayoutPicture(bool pressed);
QPixmap textDirectionPicture(bool rightToLeft);
QPixmap codingPicture();

} // namespace Resources
