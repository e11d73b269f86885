#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QRegularExpression>
#include <QString>

#include <functional>

namespace vornak {

// Whether a line of a text, in code-page bytes, holds a pattern: a fixed
// string, or a regular expression (Perl's syntax, as QRegularExpression
// reads it). Ignoring letter case folds Cyrillic letters as well as Latin
// ones ("Ёлка" holds "ЁЛ" and "ёл"). One matcher is for one thread at a time.
class LineMatcher {
public:
    LineMatcher(const QString &pattern, bool expression, bool ignoreCase);

    // False for a regular expression that does not parse; error() says why.
    bool isValid() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // Whether `line` (without its line end) holds the pattern.
    bool matches(QByteArrayView line);
    // False when no line of `text` can hold the pattern (a quick test over
    // many lines at once); true says nothing.
    bool mayMatch(QByteArrayView text);

private:
    QByteArrayView folded(QByteArrayView bytes);

    bool m_expression = false;
    bool m_ignoreCase = false;
    bool m_never = false;  // a fixed string with characters the code page lacks
    QByteArray m_needle;   // the fixed string's bytes, folded when case is ignored
    QRegularExpression m_regex;
    QString m_error;
    QByteArray m_scratch;
};

// The lines of a text given piece by piece (the pieces may cut a line or its
// end anywhere). A line ends at LF, at CR LF or at a lone CR, as the editor
// shows it; a last line without an end is still a line.
class LineSplitter {
public:
    // Receives each line (without its end) and its number from 1; false
    // stops the splitting.
    using LineSink = std::function<bool(QByteArrayView line, qsizetype number)>;
    // `wanted`, when given, is asked first whether a run of whole lines can
    // hold anything of interest; lines it refuses are only counted.
    using Filter = std::function<bool(QByteArrayView lines)>;

    LineSplitter(LineSink sink, Filter wanted = nullptr)
        : m_sink(std::move(sink)), m_wanted(std::move(wanted)) {}
    // False when the sink stopped the splitting.
    bool feed(QByteArrayView piece);
    bool finish();

private:
    bool lines(QByteArrayView text);

    LineSink m_sink;
    Filter m_wanted;
    QByteArray m_pending; // the start of a line not ended yet
    bool m_afterCr = false; // the last piece ended with a CR: a LF next is part of its end
    qsizetype m_number = 0;
    bool m_stopped = false;
};

} // namespace vornak
