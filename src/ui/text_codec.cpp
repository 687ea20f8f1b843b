#include "ui/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "output/encoding.h"

namespace qv {

// Qt converts Windows-1251 through ICU; a Qt built without it falls back on the
// core's own table.
std::string toWindows1251(const QString& text) {
    QStringEncoder encoder("windows-1251");
    if (!encoder.isValid()) return utf8ToCp1251(text.toStdString());
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError()) return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // ICU puts a control character (SUB) for what it cannot convert; a '?' is
    // what the page and the syntax check should see.
    std::string out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder one("windows-1251");
        QByteArray b = one.encode(QStringView(text).mid(i, n));
        if (one.hasError() || b.size() != 1)
            out += '?';
        else
            out += b.at(0);
        i += n;
    }
    return out;
}

QString fromWindows1251(std::string_view bytes) {
    QStringDecoder decoder("windows-1251");
    if (!decoder.isValid()) return QString::fromStdString(cp1251ToUtf8(bytes));
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace qv
