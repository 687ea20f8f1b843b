// What the status bar says after a command that failed, and where the manual
// explains its error: the error line, then its cause in words, then the key
// that opens the manual at that error's section.
#pragma once

#include <QString>

#include "commands/executor.h"

namespace qv {

// "Error N: message - cause (F1: error N in the manual)"; the cause, in the
// program's Windows-1251 bytes, is left out when the command gave none.
QString errorStatusText(const CommandOutcome& failure);

// The manual's anchor of the error ("err-N"), empty when the outcome holds
// no error the manual describes.
QString errorHelpAnchor(const CommandOutcome& failure);

}  // namespace qv
