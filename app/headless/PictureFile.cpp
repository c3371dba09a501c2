/*
 * Encodes the image as PNG into a memory buffer and writes those bytes with
 * OutputFile::WriteWhole, whose result is returned as is.
 */
#include "app/headless/PictureFile.h"

#include <QBuffer>
#include <QByteArray>

#include <cerrno>
#include <string_view>

#include "platform/OutputFile.h"

int32_t SavePngFile(const QImage& a_image, const std::string& a_strPath)
{
    if (a_image.isNull()) return EINVAL;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !a_image.save(&buffer, "PNG")) return EINVAL;
    return OutputFile::WriteWhole(a_strPath, std::string_view(bytes.constData(), size_t(bytes.size())));
}
