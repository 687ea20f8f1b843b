// The welcome page the view shows on a first start (and from Help > Welcome
// page): a few statements to try, each a link that puts it into the command
// line, and where the manual and the lessons are. It is a view of its own,
// never written into the output page, so the page and the log stay the
// record of the work alone.
#pragma once

#include <QString>
#include <QStringList>

class QUrl;

namespace qv {

// The statements offered, in the order a beginner would try them.
QStringList welcomeStatements();

// The welcome page's HTML; statement i is linked as "try:i".
QString welcomeHtml();

// The statement a link of the welcome page stands for; empty for any other link.
QString welcomeStatementOf(const QUrl& link);

}  // namespace qv
