// Expected pictures drawn as text: one string per dot row, '#' a dot that is on, '.' one
// that is off; rows shorter than the picture are off to the right. Expanded to screen
// pixels of the dot size for a pixel-for-pixel comparison.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/display/model/QvPicture.h"

inline QvPixels ExpectedPicture(const std::vector<std::string>& a_rows, int32_t a_columns, int32_t a_size)
{
    QvPixels picture;
    picture.width = a_columns * a_size;
    picture.height = int32_t(a_rows.size()) * a_size;
    picture.pixels.assign(size_t(picture.width) * size_t(picture.height), QV_DOT_OFF);
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            const std::string& row = a_rows[size_t(y / a_size)];
            const size_t column = size_t(x / a_size);
            if (column < row.size() && row[column] == '#')
                picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] = QV_DOT_ON;
        }
    return picture;
}

// The first pixel that differs, for a readable failure.
inline ::testing::AssertionResult SamePicture(const QvPixels& a_got, const QvPixels& a_expected)
{
    if (a_got.width != a_expected.width || a_got.height != a_expected.height)
        return ::testing::AssertionFailure() << "size " << a_got.width << "x" << a_got.height << ", expected "
                                             << a_expected.width << "x" << a_expected.height;
    for (int32_t y = 0; y < a_got.height; ++y)
        for (int32_t x = 0; x < a_got.width; ++x)
            if (a_got.At(x, y) != a_expected.At(x, y))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                                     << a_got.At(x, y) << ", expected " << a_expected.At(x, y);
    return ::testing::AssertionSuccess();
}
