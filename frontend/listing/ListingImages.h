// The listing's two small images, 16 x 16 with a transparent background: image 0 is blank
// (lines without an enabled break point), image 1 the break point mark, a red disc with a
// dark rim so that it also stands out on the program counter's red line.
#pragma once

#include <QPixmap>

// Image 2 marks a break point with a condition, hit count or log message: the same disc
// with a yellow centre.
enum ListingImage { LISTING_IMAGE_BLANK = 0, LISTING_IMAGE_BREAKPOINT = 1, LISTING_IMAGE_CONDITION = 2 };

constexpr int LISTING_IMAGE_SIZE = 16;

// Needs the application object (a QPixmap is made).
QPixmap MakeListingImage(ListingImage a_image);
