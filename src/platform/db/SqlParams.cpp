/*
 * Scans the statement once from left to right and copies it, replacing named parameters with "?"
 * or with SQL text from the callback. Each turn of the main loop consumes one whole piece: a
 * quoted string, a comment, a name or a run of plain text, so a colon inside quotes or comments is
 * not tested as a name. A name is listed in the same step that writes its marker, which keeps both
 * in the same order.
 */
#include "platform/db/SqlParams.h"

namespace db {

namespace {
bool isNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
// Has to list the first character of every special case in the loop below: one left out would be
// swallowed by a plain run, and its quote, comment or name missed.
bool mayStartSomething(QChar c)
{
    switch (c.unicode()) {
    case '\'':
    case '"':
    case '`':
    case '#':
    case '-':
    case '/':
    case ':':
        return true;
    default:
        return false;
    }
}
} // namespace

PositionalSql toPositional(const QString& sql)
{
    return toPositional(sql, nullptr);
}

PositionalSql toPositional(const QString& sql, const std::function<QString(const QString& name)>& literal)
{
    PositionalSql out;
    out.text.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            // copy the quoted text as it is; a backslash or a doubled quote does not end it
            out.text += c;
            ++i;
            while (i < n) {
                const QChar d = sql.at(i);
                out.text += d;
                ++i;
                // A backslash takes the next character with it, so 'a\'b' stays one string; inside
                // back-quotes it is an ordinary character.
                if (d == QLatin1Char('\\') && c != QLatin1Char('`') && i < n) {
                    out.text += sql.at(i++);
                } else if (d == c) {
                    if (i < n && sql.at(i) == c) {
                        out.text += sql.at(i++);
                        continue;
                    }
                    break;
                }
            }
        } else if (c == QLatin1Char('#')
                   || (c == QLatin1Char('-') && sql.mid(i, 3) == QStringLiteral("-- "))) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            const int stop = end < 0 ? n : end;
            out.text += sql.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            out.text += sql.mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char(':') && i + 1 < n && isNameStart(sql.at(i + 1))
                   && (i == 0 || (!isNameChar(sql.at(i - 1)) && sql.at(i - 1) != QLatin1Char(':')))) {
            // The colons in 12:30, a:b and ::x do not get here; they are copied as plain text.
            int j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            const QString text = literal ? literal(name) : QString();
            if (text.isEmpty()) {
                out.names.append(name);
                out.text += QLatin1Char('?');
            } else {
                out.text += text;
            }
            i = j;
        } else {
            // the plain text up to the next character that may start a quote, a comment or a name
            int j = i + 1;
            // The character at i is taken untested, even a lone ':' or '-', so the scan moves on.
            while (j < n && !mayStartSomething(sql.at(j)))
                ++j;
            out.text.append(sql.constData() + i, j - i);
            i = j;
        }
    }
    return out;
}

} // namespace db
