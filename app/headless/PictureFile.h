// A picture written as a PNG file whole or not at all (OutputFile): the image is encoded
// in memory first, so a full disk or a failing close can never leave a short or empty
// file under the name, as QImage::save can.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>

// 0, or an errno value (EINVAL when the image is empty or cannot be encoded).
int32_t SavePngFile(const QImage& a_image, const std::string& a_strPath);
