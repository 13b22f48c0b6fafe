#include "map_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#endif

#include "azmap/map_file.h"
#include "azmap/svg.h"
#include "mapdraw.h"
#include "text/system_error_text.h"

namespace velmora::mapdraw {
namespace {

// Qt names no cause but in English: the system's own, read as the failing call left it,
// where it set one; else what the names on the disc show.
MapFileProblem causeOf(const QString& path, int error) {
    if (error == 0) {
        const QFileInfo folder(QFileInfo(path).absolutePath());
        error = !folder.exists() ? ENOENT : !folder.isDir() ? ENOTDIR : EIO;
    }
    return {false, SystemErrorText(error)};
}

// Before a call whose failure causeOf is to tell.
void clearError() {
    errno = 0;
#ifdef _WIN32
    SetLastError(ERROR_SUCCESS);
#endif
}

// What the failing call left: errno on Unix; on Windows, where Qt's files call Win32 and
// set no errno, the Win32 error as the errno of the same meaning.
int lastError() {
#ifdef _WIN32
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_NAME: return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    default: break;
    }
#endif
    return errno;
}

}  // namespace

std::optional<MapFileProblem> EncodeMap(const azmap::MapScene& scene, azmap::MapFormat format, QByteArray& bytes) {
    bytes.clear();
    if (format == azmap::MapFormat::Svg) {
        const std::string svg = azmap::WriteSvg(scene);
        bytes = QByteArray(svg.data(), static_cast<qsizetype>(svg.size()));
        return std::nullopt;
    }
    const QImage image = Render(scene);
    // a picture that could not be made is one whose pixels found no memory
    if (image.isNull())
        return MapFileProblem{false, "PNG non scritto: " + SystemErrorText(ENOMEM)};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(image))
        return MapFileProblem{false, writer.error() == QImageWriter::UnsupportedFormatError
                                         ? "PNG non scritto: questo Qt non ha il formato PNG"
                                         : "PNG non scritto: " + SystemErrorText(ENOMEM)};
    return std::nullopt;
}

std::optional<MapFileProblem> WriteMapFile(const azmap::MapScene& scene, const std::string& path) {
    const std::optional<azmap::MapFormat> format = azmap::MapFormatOf(path);
    if (!format)
        return MapFileProblem{true, azmap::kMapNameRefused};
    QByteArray bytes;
    if (std::optional<MapFileProblem> problem = EncodeMap(scene, *format, bytes))
        return problem;
    const QString name = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
    if (QFileInfo(name).isDir())
        return MapFileProblem{false, SystemErrorText(EISDIR)};
    QSaveFile file(name);
    clearError();
    if (!file.open(QIODevice::WriteOnly))
        return causeOf(name, lastError());
    clearError();
    if (file.write(bytes) != bytes.size())
        return causeOf(name, lastError());  // the temporary file goes with QSaveFile
    clearError();
    if (!file.commit())
        return causeOf(name, lastError());
    return std::nullopt;
}

}  // namespace velmora::mapdraw
