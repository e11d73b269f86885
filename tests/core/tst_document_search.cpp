// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The search of all documents, as the search window and vornak-cli grep
// share it: the same lines and matches in a vault of either kind, documents
// in the list's order, and a search that stops when asked.
#include "core/vault/document_search.h"
#include "core/vault/vault_files.h"
#include "core/vault/vault_service.h"
#include "support/temp_workdir.h"
#include "support/vaults.h"

#include <QTest>

using namespace vornak;
using namespace vornak::test;

Q_DECLARE_METATYPE(vornak::LineQuery)

namespace {

const QString kPassword = QStringLiteral("Ключ 2026");

// A vault of the old kind or a sealed one, unlocked, holding `documents`.
struct SearchedVault {
    TempWorkDir dir;
    State state;
    VaultService vault{state};
    SearchedVault(bool sealedVault, const QList<std::pair<QString, QString>> &documents) {
        if (sealedVault)
            MakeSealedVault(dir.dataPath(), kPassword);
        else
            MakeVault(dir.dataPath(), kPassword);
        if (!vault.unlock(kPassword).ok())
            qFatal("not unlocked");
        QVERIFY((vault.kind() == VaultKind::Sealed) == sealedVault);
        for (const auto &[name, text] : documents)
            QVERIFY(vault.save(name, text).ok());
    }

    // Every line found, as "name:line:start+length:text", and the failures.
    QStringList search(const LineQuery &query, const QStringList &names) {
        QStringList found;
        SearchDocuments(vault, names, query, [&](DocumentFound &document) {
            for (const LineFound &line : document.lines)
                found << QStringLiteral("%1:%2:%3+%4:%5")
                             .arg(document.name)
                             .arg(line.number)
                             .arg(line.matchStart)
                             .arg(line.matchLength)
                             .arg(line.text);
            if (document.done && !document.failure.ok())
                found << document.name +
                             QStringLiteral(": fault %1").arg(int(document.failure.fault));
            return true;
        });
        return found;
    }
};

const QList<std::pair<QString, QString>> kDocuments{
    {"b.vnk", "Под ЁЛКОЙ\r\nничего\r\nёлка"},
    {"а.vnk", "нет\rзелёная Елка\nконец"},
    {"c.vnk", "ни одной\r\n"},
};
const QStringList kNames{"b.vnk", "а.vnk", "c.vnk"};

LineQuery Fixed(const QString &pattern, bool matchCase, bool yoAsYe = false) {
    LineQuery query;
    query.pattern = pattern;
    query.ignoreCase = !matchCase;
    query.yoAsYe = yoAsYe;
    return query;
}

} // namespace

class DocumentSearchTest : public QObject {
    Q_OBJECT
private slots:
    void sameLinesInEitherKind_data() {
        QTest::addColumn<bool>("sealedVault");
        QTest::addColumn<LineQuery>("query");
        QTest::addColumn<QStringList>("found");
        LineQuery expression;
        expression.pattern = "^[а-яё]+$";
        expression.expression = true;
        for (const bool sealedVault : {false, true}) {
            const char *kind = sealedVault ? "sealed" : "old kind";
            QTest::addRow("%s: either case", kind)
                << sealedVault << Fixed("ёлк", false)
                << QStringList{"b.vnk:1:4+3:Под ЁЛКОЙ", "b.vnk:3:0+3:ёлка"};
            QTest::addRow("%s: either case, ё = е", kind)
                << sealedVault << Fixed("елк", false, true)
                << QStringList{"b.vnk:1:4+3:Под ЁЛКОЙ", "b.vnk:3:0+3:ёлка",
                               "а.vnk:2:8+3:зелёная Елка"};
            QTest::addRow("%s: case as typed", kind)
                << sealedVault << Fixed("Елк", true) << QStringList{"а.vnk:2:8+3:зелёная Елка"};
            QTest::addRow("%s: expression", kind)
                << sealedVault << expression
                << QStringList{"b.vnk:2:0+6:ничего", "b.vnk:3:0+4:ёлка", "а.vnk:1:0+3:нет",
                               "а.vnk:3:0+5:конец"};
        }
    }
    void sameLinesInEitherKind() {
        QFETCH(bool, sealedVault);
        QFETCH(LineQuery, query);
        QFETCH(QStringList, found);
        SearchedVault v(sealedVault, kDocuments);
        QCOMPARE(v.search(query, kNames), found);
    }

    // A document that cannot be read is named with its fault; the others
    // are searched; one line a document when that is all that is asked.
    void failuresAndFirstLines() {
        SearchedVault v(false, kDocuments);
        WriteBytes(v.dir.dataPath() + "bad.vnk", "11\r\n");
        LineQuery query = Fixed("ёлк", false);
        query.firstLineOnly = true;
        QCOMPARE(v.search(query, {"bad.vnk", "b.vnk", "а.vnk"}),
                 (QStringList{"bad.vnk: fault " + QString::number(int(Fault::Undecipherable)),
                              "b.vnk:1:4+3:Под ЁЛКОЙ"}));
    }

    // A receiver that says stop, or the flag, ends the search at once.
    void stopping() {
        QList<std::pair<QString, QString>> many;
        QStringList names;
        for (int i = 0; i < 40; ++i) {
            many.append({QStringLiteral("%1.vnk").arg(i, 2, 10, QChar('0')), "ёлка"});
            names << many.last().first;
        }
        SearchedVault v(false, many);
        QStringList handed;
        SearchDocuments(v.vault, names, Fixed("ёлка", true), [&](DocumentFound &found) {
            handed << found.name;
            return handed.size() < 3;
        });
        QCOMPARE(handed, (QStringList{"00.vnk", "01.vnk", "02.vnk"}));

        const std::atomic_bool stop = true;
        handed.clear();
        SearchDocuments(
            v.vault, names, Fixed("ёлка", true),
            [&](DocumentFound &found) {
                handed << found.name;
                return true;
            },
            &stop);
        QCOMPARE(handed, QStringList());
    }
};

QTEST_GUILESS_MAIN(DocumentSearchTest)
#include "tst_document_search.moc"
