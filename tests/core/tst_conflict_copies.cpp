// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Conflict copies that sync engines leave beside a document: told apart by
// their names, listed right after their document, marked, and reached by
// their own names like any document.

#include "core/text/codepage.h"
#include "core/vault/conflict_names.h"
#include "core/vault/state.h"
#include "core/vault/vault_service.h"
#include "support/temp_workdir.h"
#include "support/vaults.h"

#include <QTest>

using namespace vornak;
using namespace vornak::test;

namespace {

const QString kPassword = QStringLiteral("Тайна 2026");

} // namespace

// The first test judges names alone, with no vault on disk. The second saves real documents and
// checks that the same naming rules decide their order in the list, and that opening and removing
// go by the exact name.
class ConflictCopiesTest : public QObject {
    Q_OBJECT
private slots:
    void namesOfConflictCopies_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("copyOf"); // "" when no copy
        QTest::addColumn<QString>("mark");
        QTest::newRow("Syncthing") << "beta.sync-conflict-20261225-235010-IWXYC7I.vnk"
                                   << "beta.vnk"
                                   << "конфликт синхронизации, 25.12.2026 23:50";
        // The dot inside the document's own name must not be taken for the start of the mark, and
        // the extension keeps its capitals in the name of the document.
        QTest::newRow("Syncthing, a dotted name")
            << "v1.2 план.sync-conflict-20260101-090807-ABCDEF2.VNK"
            << "v1.2 план.VNK"
            << "конфликт синхронизации, 01.01.2026 09:08";
        // The time is written as six digits, 235010, and shown as 23:50 without the seconds.
        QTest::newRow("Nextcloud") << "Дела (conflicted copy 2026-12-25 235010).vnk"
                                   << "Дела.vnk"
                                   << "конфликт синхронизации, 25.12.2026 23:50";
        QTest::newRow("Nextcloud, with the user")
            << "Дела (conflicted copy anna 2026-12-25 235010).vnk"
            << "Дела.vnk"
            << "конфликт синхронизации, 25.12.2026 23:50";
        // This form of the name holds no time, so only the date is shown.
        QTest::newRow("Dropbox") << "notes (Anna's conflicted copy 2026-12-25).vnk"
                                 << "notes.vnk"
                                 << "конфликт синхронизации, 25.12.2026";
        QTest::newRow("Dropbox, numbered") << "notes (Anna's conflicted copy 2026-12-25) (1).vnk"
                                           << "notes.vnk"
                                           << "конфликт синхронизации, 25.12.2026";
        // Month 13, day 45 and hour 99 do not exist. The name still counts as a copy of beta.vnk,
        // but its mark is shown without a date.
        QTest::newRow("a date that is none") << "beta.sync-conflict-20261345-995010-IWXYC7I.vnk"
                                             << "beta.vnk"
                                             << "конфликт синхронизации";
        QTest::newRow("a document") << "beta.vnk"
                                    << ""
                                    << "";
        // With nothing before the mark there is no document it could be a copy of, so the name is
        // taken as a document's own.
        QTest::newRow("a mark and nothing before it")
            << ".sync-conflict-20261225-235010-IWXYC7I.vnk"
            << ""
            << "";
        QTest::newRow("another extension") << "beta.sync-conflict-20261225-235010-IWXYC7I.txt"
                                           << ""
                                           << "";
        // The date is incomplete and the time and the closing code are absent, so the mark is not
        // recognised.
        QTest::newRow("only like one") << "beta.sync-conflict-2026.vnk"
                                       << ""
                                       << "";
    }
    void namesOfConflictCopies() {
        QFETCH(QString, name);
        QFETCH(QString, copyOf);
        QFETCH(QString, mark);
        // The vault is neither created nor unlocked here: describe works from the name alone.
        State state;
        const VaultService vault(state);
        const ListedDocument listed = vault.describe(name);
        QCOMPARE(listed.name, name);
        QCOMPARE(listed.copyOf, copyOf);
        // The mark is compared only for copies, so the empty marks in the other rows are
        // placeholders.
        if (!copyOf.isEmpty())
            QCOMPARE(CopyMarkShown(listed.mark), mark);
    }

    // In the list's order a copy stands right after its document (plain
    // order would put "beta.sync-…" before "beta.vnk"); a copy whose
    // document is gone stands where the document would; each is read and
    // removed by its own name.
    void copiesStandBesideTheirDocument() {
        TempWorkDir dir;
        MakeVault(dir.dataPath(), kPassword);
        State state;
        VaultService vault(state);
        QVERIFY(vault.unlock(kPassword).ok());
        // The later copy is saved before the earlier one, so finding the earlier one first in the
        // list shows that the order does not come from the order of saving.
        const QString copy = "beta.sync-conflict-20261225-235010-IWXYC7I.vnk";
        const QString older = "beta.sync-conflict-20261224-100000-IWXYC7I.vnk";
        const QString orphan = "delta.sync-conflict-20261225-235010-IWXYC7I.vnk";
        for (const QString &name : {QString("alpha.vnk"), QString("beta.vnk"), copy, older,
                                    QString("beta2.vnk"), orphan, QString("gamma.vnk")})
            QVERIFY(vault.save(name, "текст " + name).ok());
        const Result<std::vector<ListedDocument>> listed = vault.documents();
        QVERIFY(listed.ok());
        QStringList names, copiesOf;
        for (const ListedDocument &l : listed.value)
            names << l.name, copiesOf << l.copyOf;
        // Both copies come before beta2.vnk, the earlier first. The orphan stands between
        // beta2.vnk and gamma.vnk, where delta.vnk would be.
        QCOMPARE(names, (QStringList{"alpha.vnk", "beta.vnk", older, copy, "beta2.vnk", orphan,
                                     "gamma.vnk"}));
        // The orphan still names delta.vnk as its document although the vault holds no such
        // document.
        QCOMPARE(copiesOf, (QStringList{"", "", "beta.vnk", "beta.vnk", "", "delta.vnk", ""}));
        // Every text contains its own document's name, so opening the wrong one of the pair would
        // show in the text.
        QCOMPARE(vault.open(copy).value.text, "текст " + copy);
        QVERIFY(vault.remove(copy).ok());
        // Removing the copy must leave the document it belongs to readable and unchanged.
        QCOMPARE(vault.open("beta.vnk").value.text, "текст beta.vnk");
    }
};

// Unlike an appless main, this one creates a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(ConflictCopiesTest)
#include "tst_conflict_copies.moc"
