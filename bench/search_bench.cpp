// SPDX-FileCopyrightText: 2026 The Vornak developers
// SPDX-License-Identifier: GPL-3.0-or-later
// "Поиск по всем материалам" over 1,000 documents holding 100 MB of text,
// in a vault of the old kind and in a sealed one: from the last key typed in
// the search box until the first lines found are drawn in the list, and
// until all of them are; beside it the search alone (the engine with no
// window, as vornak-cli grep runs it), taking turns round by round. Prints
// medians (min and max beside them); exits with 1 when a target is missed.
//
//   search_bench [ROUNDS]      (offscreen; under tests/desktop/with-xvfb.sh on X)
#include "core/vault/document_search.h"
#include "core/vault/vault_files.h"
#include "core/vault/vault_service.h"
#include "windows/frmSearch.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vornak;

namespace {

constexpr int kDocuments = 1000;
constexpr qsizetype kDocumentText = 100 * 1024; // characters, one byte each in the code page
const QString kPassword = QStringLiteral("Ключ для замеров 1");
// Searched for with the letter case ignored: a few hundred lines hold it.
const QString kNeedle = QStringLiteral("москва петербург");

// Pseudo-random Russian and Latin words in lines of 6 to 15 words.
QString DocumentText(int seed) {
    static const QStringList words =
        QStringLiteral(
            "материал пароль тетрадь запись хранилище документ строка письмо дневник встреча "
            "работа вечером утром сегодня завтра нужно купить позвонить проверить отправить "
            "Москва Петербург январь февраль note backup draft meeting 2026 version list item of "
            "the and 12:30 №5 ёлка съёмка")
            .split(QLatin1Char(' '));
    QRandomGenerator random(quint32(2026 + seed));
    QString text;
    text.reserve(kDocumentText + 200);
    while (text.size() < kDocumentText) {
        const int count = 6 + int(random.bounded(10));
        for (int i = 0; i < count; ++i) {
            if (i)
                text += QLatin1Char(' ');
            text += words[int(random.bounded(words.size()))];
        }
        text += QStringLiteral(".\r\n");
    }
    return text.left(kDocumentText);
}

struct Vault {
    QString dataPath;
    QString settingsFile;
    State state;
    std::unique_ptr<VaultService> service;
    QStringList names;
};

bool MakeVault(Vault &vault, const QString &root, bool sealedVault) {
    vault.dataPath = root + (sealedVault ? "/sealed/" : "/old/");
    vault.settingsFile = root + (sealedVault ? "/sealed.ini" : "/old.ini");
    QDir().mkpath(vault.dataPath);
    vault.service = std::make_unique<VaultService>(vault.state, vault.settingsFile);
    if (!vault.service
             ->create(vault.dataPath, kPassword, sealedVault ? VaultKind::Sealed : VaultKind::Digit)
             .ok() ||
        !vault.service->unlock(kPassword).ok())
        return false;
    for (int i = 0; i < kDocuments; ++i) {
        const QString name = QStringLiteral("документ %1.vnk").arg(i, 4, 10, QLatin1Char('0'));
        if (!vault.service->save(name, DocumentText(i)).ok())
            return false;
    }
    vault.names = vault.service->list().value.names;
    return vault.names.size() == kDocuments;
}

// Waits for the first paint of the list's viewport after `since`.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *viewport) { viewport->installEventFilter(this); }
    bool paintedWithRows = false;
    const QAbstractItemModel *model = nullptr;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && model && model->rowCount() > 0)
            paintedWithRows = true;
        return false;
    }
};

struct Times {
    double firstDrawn = 0, allDrawn = 0;
};

// The last key of the needle typed into the window's box.
Times TimeWindow(frmSearch &window, PaintWatch &watch) {
    window.txtSearch->setText(kNeedle.chopped(1));
    QTest::qWait(20);
    watch.model = window.lstFound->model();
    watch.paintedWithRows = false;
    QElapsedTimer timer;
    timer.start();
    QTest::sendKeyEvent(QTest::Click, window.txtSearch, Qt::Key_unknown, kNeedle.right(1),
                        Qt::NoModifier);
    Times times;
    while (!watch.paintedWithRows && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    times.firstDrawn = timer.nsecsElapsed() / 1e9;
    while (window.searching() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    watch.paintedWithRows = false;
    while (!watch.paintedWithRows && timer.elapsed() < 20000) {
        window.lstFound->viewport()->update();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    times.allDrawn = timer.nsecsElapsed() / 1e9;
    return times;
}

double TimeEngine(const Vault &vault, int &lines) {
    LineQuery query;
    query.pattern = kNeedle;
    query.ignoreCase = true;
    lines = 0;
    QElapsedTimer timer;
    timer.start();
    SearchDocuments(*vault.service, vault.names, query, [&](DocumentFound &found) {
        lines += int(found.lines.size());
        return true;
    });
    return timer.nsecsElapsed() / 1e9;
}

struct Series {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double median() const {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
};

bool g_failed = false;

void Print(const char *what, const Series &series, double target = 0) {
    std::printf("  %-52s %8.3f s  (min %.3f, max %.3f)", what, series.median(), series.min(),
                series.max());
    if (target > 0) {
        const bool met = series.median() <= target;
        g_failed |= !met;
        std::printf("  target at most %.1f s: %s", target, met ? "met" : "MISSED");
    }
    std::printf("\n");
}

// The offscreen platform's notes on every window shown say nothing here.
void QuietPlatform(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s%s\n", type == QtWarningMsg ? "warning: " : "", qPrintable(message));
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietPlatform);
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    // VORNAK_BENCH_DIR keeps the vaults there (for vornak-cli beside it).
    QTemporaryDir temporary;
    QString rootPath = qEnvironmentVariable("VORNAK_BENCH_DIR");
    if (rootPath.isEmpty())
        rootPath = temporary.path();
    QDir().mkpath(rootPath);
    std::printf("Platform: %s; %d documents of %lld characters in each vault\n",
                qPrintable(QGuiApplication::platformName()), kDocuments,
                static_cast<long long>(kDocumentText));
    Vault vaults[2];
    for (int kind = 0; kind < 2; ++kind) {
        QElapsedTimer made;
        made.start();
        if (!MakeVault(vaults[kind], rootPath, kind == 1)) {
            std::fprintf(stderr, "search_bench: the vault could not be made\n");
            return 2;
        }
        std::printf("  %s vault made in %.1f s\n", kind ? "sealed" : "old-kind",
                    made.nsecsElapsed() / 1e9);
    }
    std::unique_ptr<frmSearch> windows[2];
    std::unique_ptr<PaintWatch> watches[2];
    for (int kind = 0; kind < 2; ++kind) {
        windows[kind] = std::make_unique<frmSearch>(*vaults[kind].service);
        windows[kind]->open();
        if (!QTest::qWaitForWindowExposed(windows[kind].get()))
            return 2;
        watches[kind] = std::make_unique<PaintWatch>(windows[kind]->lstFound->viewport());
    }
    Series first[2], all[2], engine[2];
    int lines[2] = {0, 0};
    // One round unmeasured: the documents come into the page cache.
    for (int round = 0; round <= rounds; ++round) {
        for (int kind = 0; kind < 2; ++kind) {
            const double alone = TimeEngine(vaults[kind], lines[kind]);
            const Times window = TimeWindow(*windows[kind], *watches[kind]);
            if (round == 0)
                continue;
            engine[kind].add(alone);
            first[kind].add(window.firstDrawn);
            all[kind].add(window.allDrawn);
        }
    }
    for (int kind = 0; kind < 2; ++kind) {
        std::printf("%s vault (%d lines found, %d rows listed):\n", kind ? "Sealed" : "Old-kind",
                    lines[kind], windows[kind]->lstFound->model()->rowCount());
        Print("the search alone (vornak-cli grep's engine)", engine[kind]);
        Print("last key to the first lines drawn", first[kind], 0.2);
        Print("last key to every line drawn", all[kind], 1.0);
    }
    return g_failed ? 1 : 0;
}
