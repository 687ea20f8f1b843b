// Reading and writing the window's own files. Nothing here touches the page
// file or the command log except to read them.
#include "ui/work_files.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include "output/file_io.h"
#include "ui/text_codec.h"

namespace qv {

// IoError takes a byte string, so the path goes through the file system's own encoding.
std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

void saveWhole(const QString& path, const std::string& bytes) {
    // QSaveFile writes to a temporary file and puts it in place of the target only in commit(), so
    // a throw before that discards the temporary and keeps the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw IoError(localPath(path), "cannot create file");
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit())
        throw IoError(localPath(path), "cannot write file");
}

std::string readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw IoError(localPath(path), "cannot open file");
    QByteArray bytes = file.readAll();
    // readAll() returns whatever it got before a failure, so this check is what keeps a cut-off
    // read from passing as the whole file.
    if (file.error() != QFileDevice::NoError) throw IoError(localPath(path), "cannot read file");
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string workFileText(const std::string& bytes) {
    std::string_view text(bytes);
    const bool bom = text.substr(0, 3) == "\xEF\xBB\xBF";
    if (bom) text.remove_prefix(3);
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return std::string(text);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    // The bytes CF F0, two Cyrillic letters in Windows-1251, fail here because F0 cannot follow CF
    // in UTF-8; the input is then returned whole, including any three leading bytes cut above.
    if (utf8.hasError()) return bytes;  // not UTF-8: Windows-1251 as the program writes it
    return toWindows1251(decoded);
}

}  // namespace qv
