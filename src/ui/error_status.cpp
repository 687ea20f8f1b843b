// The status bar's words for a failed command. The manual (help/help.html)
// has one section per error number, anchored "err-N"; an outcome outside 1..6
// names none.
#include "ui/error_status.h"

#include <QCoreApplication>

#include "ui/text_codec.h"

namespace qv {

namespace {
bool describedError(std::uint8_t error) { return error >= ErrSyntax && error <= ErrLongTask; }
}  // namespace

QString errorStatusText(const CommandOutcome& failure) {
    QString text = QCoreApplication::translate("TForm1", "Error %1: %2")
                       .arg(failure.error)
                       .arg(fromWindows1251(errorMessage(failure.error, failure.param)));
    if (!failure.cause.empty()) text += QStringLiteral(" - ") + fromWindows1251(failure.cause);
    if (describedError(failure.error))
        text += QCoreApplication::translate("TForm1", " (F1: error %1 in the manual)").arg(failure.error);
    return text;
}

QString errorHelpAnchor(const CommandOutcome& failure) {
    return describedError(failure.error) ? QStringLiteral("err-%1").arg(failure.error) : QString();
}

}  // namespace qv
