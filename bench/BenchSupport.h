#pragma once
// What every case of nidarel-bench shares: the breeding it runs on, the raw connection beside
// the screens, the goals and the row and case types the subsystems hand to the table.
// Every case runs on a breeding file and, when a server is given, on the same breeding copied
// to it: one case body per operation, whatever the engine.
#include "core/common/Clock.h"
#include "core/settings/SettingsStore.h"
#include "support/ScriptedPrompter.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Session.h"
#include "ui/shell/ShellNavigator.h"

#include <QCoreApplication>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

constexpr double kRefreshMs = 50;
constexpr double kOpeningMs = 150;
constexpr double kSeasonReviewMs = 100; // the season review's five charts drawn for another year
constexpr double kStartupRatio = 2; // Nidarel's median start-up against a Qt program showing one window
constexpr double kMemoryMb = 120;
constexpr double kMemoryMbScaled = 150; // on a breeding ten times larger
constexpr double kScaleRatio = 1.5; // a screen's time on the larger breeding against its time at 1
constexpr double kImportMs = 15000; // an Access breeding of twenty seasons converted

// One row of the table.
struct Operation
{
    QString name;
    QString screenCase; // benchmark names; empty when the program does not have it yet
    QString rawCase;
    double goalMs = kRefreshMs;
    double goalRatio = 2; // 3 where the screen must also draw
};

// One Google Benchmark case.
struct BenchCase
{
    const char *name;
    void (*run)(benchmark::State &);
    bool filesOnly = false; // the work of a breeding file (its copy of the day, compaction, import)
};

// A move repeated on an open screen (the next record, another month...), timed from the input to
// the end of the repaint that follows it: what a screen leaves for after its paint (a
// coefficient, a photo) is not counted, but it is done before the next move starts.
struct Navigation
{
    QString name;
    std::function<QWidget *()> open; // the screen, opened
    std::function<void(QWidget *, int)> move; // move number i (from 0)
    std::function<void(QWidget *)> close;
};
constexpr double kFrameMs = 16; // the 95th percentile of a navigation's moves
constexpr int kMoves = 200;

// What the benchmark runs on: the generated breeding opened as the program opens it, the
// shell's navigator over an MDI area on screen, and a second connection for the raw reads (QtSql
// on the same engine: SQLite, or PostgreSQL once the session has moved to the server).
struct Bench
{
    QTemporaryDir home;
    QString breedingPath;
    ScriptedPrompter prompter;
    Clock clock;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AmbientSound> sound;
    std::unique_ptr<Session> session;
    std::unique_ptr<QMdiArea> mdi;
    std::unique_ptr<ShellNavigator> navigator;
    QSqlDatabase raw;
    int year = 0; // the year with the most records among the last twenty
    bool onServer = false;
    QString failure;

    // A fresh prepared query on the raw connection; every value of every row is read.
    int fetch(const QString &statement, const QVariantList &values = {});
    QVariant scalar(const QString &statement, const QVariantList &values = {});
    // The first statement on a breeding file, the second on the server, where the engines'
    // SQL differ.
    QString sql(const QString &onFile, const QString &onServer) const { return this->onServer ? onServer : onFile; }
    // Anything the screens said (an error, an unexpected question) spoils the measure.
    bool silent(benchmark::State &state);
};

extern Bench *bench;

// A record's characteristic values, as the record screen reads them.
extern const QString kValues;

// Reads the parent links of one generation of birds, bound as one list of keys (a fresh prepared
// query, every value of every row read), and gives the parents not met yet: the next generation.
// statement: its "%1" takes the list; columns: the values of a row, the father's key in column 1
// and the mother's in column `columns` / 2 + 1.
QList<qint64> parentsRead(const QString &statement, const QList<qint64> &generation, int columns, QSet<qint64> &asked);
// The parent keys behind the coefficients of these birds, read one generation at a time over
// `generations` generations above them; asked holds the birds already met.
void ancestryRead(QList<qint64> generation, int generations, QSet<qint64> &asked);

void settle();

template <class Screen> void closeScreen(Screen *screen)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(screen->parentWidget()))
        sub->close();
    settle();
}

// A screen opened through the navigator and shown, as a navigation starts from it.
template <class Screen> QWidget *openShown()
{
    QWidget *screen = bench->navigator->open<Screen>();
    QCoreApplication::processEvents();
    return screen;
}

// The book stays open in the background until its "Fermer" is pressed.
void closeBook(QWidget *book);
