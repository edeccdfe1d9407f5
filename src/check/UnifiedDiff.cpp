#include "check/UnifiedDiff.h"

#include <QList>
#include <algorithm>
#include <vector>

namespace {

constexpr int Context = 3;
constexpr qsizetype MaxEditDistance = 3000; // beyond it one hunk replaces the differing middle

enum class Op { Same, Remove, Add };

// The shortest edit script of a and b (Myers), as one op per line. Each step keeps only
// the diagonals it reached (2d + 1 of them), so the memory grows with the square of the
// number of changed lines, not with the texts' length.
std::vector<Op> editScript(const QStringList& a, const QStringList& b)
{
    const qsizetype n = a.size(), m = b.size();
    const qsizetype limit = std::min(n + m, MaxEditDistance);
    std::vector<std::vector<qint32>> trace; // trace[d][k + d]: furthest x on diagonal k after step d
    std::vector<qint32> previous;
    auto at = [](const std::vector<qint32>& row, qsizetype d, qsizetype k) -> qsizetype {
        return row[size_t(k + d)];
    };
    qsizetype found = -1;
    for (qsizetype d = 0; d <= limit && found < 0; ++d) {
        std::vector<qint32> row(size_t(2 * d + 1));
        for (qsizetype k = -d; k <= d; k += 2) {
            qsizetype x;
            if (d == 0)
                x = 0;
            else if (k == -d || (k != d && at(previous, d - 1, k - 1) < at(previous, d - 1, k + 1)))
                x = at(previous, d - 1, k + 1);
            else
                x = at(previous, d - 1, k - 1) + 1;
            qsizetype y = x - k;
            while (x < n && y < m && a[x] == b[y])
                ++x, ++y;
            row[size_t(k + d)] = qint32(x);
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
        trace.push_back(row);
        previous = std::move(row);
    }
    std::vector<Op> ops;
    if (found < 0) { // too far apart: all of a out, all of b in
        ops.assign(size_t(n), Op::Remove);
        ops.insert(ops.end(), size_t(m), Op::Add);
        return ops;
    }
    qsizetype x = n, y = m;
    for (qsizetype d = found; d > 0; --d) {
        const std::vector<qint32>& pv = trace[size_t(d - 1)];
        const qsizetype k = x - y;
        const bool down = k == -d || (k != d && at(pv, d - 1, k - 1) < at(pv, d - 1, k + 1));
        const qsizetype prevK = down ? k + 1 : k - 1;
        const qsizetype prevX = at(pv, d - 1, prevK);
        const qsizetype prevY = prevX - prevK;
        while (x > prevX && y > prevY) {
            ops.push_back(Op::Same);
            --x, --y;
        }
        ops.push_back(down ? Op::Add : Op::Remove);
        x = prevX, y = prevY;
    }
    while (x > 0 && y > 0) {
        ops.push_back(Op::Same);
        --x, --y;
    }
    std::reverse(ops.begin(), ops.end());
    return ops;
}

QString shown(const QString& line)
{
    QString text = line;
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

QString range(qsizetype start, qsizetype count)
{
    // diff -u numbers an empty range by the line before it
    return QStringLiteral("%1,%2").arg(count == 0 ? start : start + 1).arg(count);
}

} // namespace

QStringList SplitKeepingBreaks(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype feed = text.indexOf(u'\n', start);
        if (feed < 0) {
            lines.append(text.mid(start));
            break;
        }
        lines.append(text.mid(start, feed + 1 - start));
        start = feed + 1;
    }
    return lines;
}

QString UnifiedDiff(const QString& oldName, const QString& newName, const QString& oldText,
                    const QString& newText)
{
    if (oldText == newText)
        return {};
    const QStringList a = SplitKeepingBreaks(oldText);
    const QStringList b = SplitKeepingBreaks(newText);
    // The common start and end need no search.
    qsizetype prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    std::vector<Op> ops(size_t(prefix), Op::Same);
    const std::vector<Op> middle =
        editScript(a.mid(prefix, a.size() - prefix - suffix), b.mid(prefix, b.size() - prefix - suffix));
    ops.insert(ops.end(), middle.begin(), middle.end());
    ops.insert(ops.end(), size_t(suffix), Op::Same);

    // Each op with its positions in a and b.
    struct Step {
        Op op;
        qsizetype ai, bi;
    };
    std::vector<Step> steps;
    qsizetype ai = 0, bi = 0;
    for (Op op : ops) {
        steps.push_back({op, ai, bi});
        if (op != Op::Add)
            ++ai;
        if (op != Op::Remove)
            ++bi;
    }

    QString out = QStringLiteral("--- ") + oldName + u'\n' + QStringLiteral("+++ ") + newName + u'\n';
    size_t i = 0;
    while (i < steps.size()) {
        while (i < steps.size() && steps[i].op == Op::Same)
            ++i;
        if (i >= steps.size())
            break;
        // A hunk: from Context lines before this change to Context lines after the last
        // change that lies within 2 * Context lines of the one before it.
        const size_t start = i >= size_t(Context) ? i - Context : 0;
        size_t end = i;
        size_t sameRun = 0;
        for (size_t j = i; j < steps.size(); ++j) {
            if (steps[j].op == Op::Same) {
                if (++sameRun > size_t(2 * Context))
                    break;
            } else {
                sameRun = 0;
                end = j;
            }
        }
        const size_t stop = std::min(steps.size(), end + 1 + Context);
        qsizetype aCount = 0, bCount = 0;
        QString body;
        for (size_t j = start; j < stop; ++j) {
            const Step& s = steps[j];
            if (s.op == Op::Same) {
                body += u' ' + shown(a[s.ai]) + u'\n';
                ++aCount, ++bCount;
            } else if (s.op == Op::Remove) {
                body += u'-' + shown(a[s.ai]) + u'\n';
                ++aCount;
            } else {
                body += u'+' + shown(b[s.bi]) + u'\n';
                ++bCount;
            }
        }
        out += QStringLiteral("@@ -") + range(steps[start].ai, aCount) + QStringLiteral(" +") +
               range(steps[start].bi, bCount) + QStringLiteral(" @@\n") + body;
        i = stop;
    }
    return out;
}
