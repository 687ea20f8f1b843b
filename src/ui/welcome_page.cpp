/*
 * Builds the welcome view and turns a click on it back into a statement. Links carry only an index
 * into the shared statement list, which both the HTML and the link lookup read, so the two agree
 * without any stored state.
 */
#include "ui/welcome_page.h"

#include <QObject>
#include <QUrl>

namespace qv {

namespace {
const QLatin1String kScheme("try");
}

QStringList welcomeStatements() {
    return {QStringLiteral("v:=vec(0110,(a,b));"), QStringLiteral("m:=mindnf(v);"),
            QStringLiteral("f(a,b):=a&!b;"), QStringLiteral("carnau(f(a,b),(a),(b));")};
}

QString welcomeHtml() {
    // Paired with the statements by position: a statement added to the list needs its text here at
    // the same index, or the loop below reads past the array.
    const QString what[] = {
        QObject::tr("stores the truth vector v of the inputs a and b"),
        QObject::tr("stores its minimal DNF as the expression m"),
        QObject::tr("defines a function and draws its formula"),
        QObject::tr("shows the Karnaugh map of f"),
    };
    const QStringList statements = welcomeStatements();
    QString items;
    // Statements are escaped because they hold characters such as the & in a&!b.
    for (qsizetype i = 0; i < statements.size(); ++i)
        items += QStringLiteral("<li><a href=\"%1:%2\"><tt>%3</tt></a> &mdash; %4</li>")
                     .arg(kScheme)
                     .arg(i)
                     .arg(statements[i].toHtmlEscaped(), what[i].toHtmlEscaped());
    return QStringLiteral("<h2>%1</h2><p>%2</p><ol>%3</ol><p>%4</p><p>%5</p>")
        .arg(QObject::tr("Welcome to Quorvel").toHtmlEscaped(),
             QObject::tr("Type a statement into the command line above and press Enter. Click a statement "
                         "below to put it into the command line, then press Enter:")
                 .toHtmlEscaped(),
             items,
             QObject::tr("The manual opens with F1 (Help > help) at its first steps; the lessons are under "
                         "File > Examples.")
                 .toHtmlEscaped(),
             QObject::tr("This page goes away with your first statement; Help > Welcome page brings it back.")
                 .toHtmlEscaped());
}

// "try:2" has the path "2" and gives the third statement, while "try:9" and "try:x" give an empty
// string.
QString welcomeStatementOf(const QUrl& link) {
    if (link.scheme() != kScheme) return {};
    bool ok = false;
    const int i = link.path().toInt(&ok);
    const QStringList statements = welcomeStatements();
    return ok && i >= 0 && i < statements.size() ? statements[i] : QString();
}

}  // namespace qv
