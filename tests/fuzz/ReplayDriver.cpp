// Runs a fuzz target without libFuzzer (any compiler): every file of the seed folders, then
// a fixed number of inputs mutated from them (NIDAREL_FUZZ_RUNS, 3000 by default; the
// mutations follow NIDAREL_FUZZ_SEED, so a failure replays). An input that breaks a property
// aborts; it is printed in hexadecimal first.
#include "FuzzCheck.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
// The input being run, kept at namespace scope so the SIGABRT handler can print the bytes that
// made a check fail.
QByteArray current;

// Writes with ::write to descriptor 2 rather than stdio, since it runs as a signal handler while
// the failing target is still on the stack.
void printCurrent(int)
{
    static const char digits[] = "0123456789abcdef";
    const char head[] = "\ninput that failed (hex): ";
    (void)::write(2, head, sizeof head - 1);
    for (const char c : std::as_const(current)) {
        // Each byte becomes two digits, high half first; the masks keep a negative char in range,
        // so 0xAB (char -85) prints as "ab".
        const char pair[2] = {digits[(c >> 4) & 0xF], digits[c & 0xF]};
        (void)::write(2, pair, 2);
    }
    (void)::write(2, "\n", 1);
    // Restores the default action first, so this abort ends the process instead of calling the
    // handler again.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void run(const QByteArray &input)
{
    current = input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
}

QByteArray mutate(QByteArray input, const QList<QByteArray> &seeds, QRandomGenerator &random)
{
    static const char interesting[] = {'\0', '\x1f', '\x7f', '\xff', '_', '.', ' ', '/', '\\', '-', '0', '9', 'e'};
    // One to four edits are stacked on a copy of the chosen seed; each edit picks a position below
    // the current size, or 0 when the input is empty.
    const int steps = 1 + int(random.bounded(4));
    for (int s = 0; s < steps; ++s) {
        const qsizetype at = input.isEmpty() ? 0 : qsizetype(random.bounded(quint32(input.size())));
        switch (random.bounded(6)) {
        case 0:
            if (!input.isEmpty())
                input[at] = char(input[at] ^ (1 << random.bounded(8)));
            break;
        case 1:
            input.insert(at, interesting[random.bounded(quint32(sizeof interesting))]);
            break;
        case 2:
            if (!input.isEmpty())
                input.remove(at, 1 + qsizetype(random.bounded(quint32(std::min<qsizetype>(8, input.size() - at)))));
            break;
        case 3:
            input.insert(at, char(random.bounded(256)));
            break;
        case 4: {
            const QByteArray &other = seeds[random.bounded(quint32(seeds.size()))];
            // Splice: keeps the head before at, then a tail of a random seed from any offset up to
            // its size; offset == size gives an empty tail.
            input = input.left(at) + other.mid(qsizetype(random.bounded(quint32(other.size() + 1))));
            break;
        }
        default:
            // Copies up to 16 bytes starting at at (mid stops at the end) and inserts the copy
            // just before them.
            input.insert(at, input.mid(at, 1 + qsizetype(random.bounded(16))));
            break;
        }
    }
    return input;
}
} // namespace

int main(int argc, char **argv)
{
    QList<QByteArray> seeds;
    for (int i = 1; i < argc; ++i) {
        const QDir folder(QString::fromLocal8Bit(argv[i]));
        // Files are read in name order, so the seed list, and with it each mutation that a given
        // seed value produces, comes out the same from run to run.
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                seeds << file.readAll();
        }
    }
    // Every mutation starts from a seed and may splice in another, so at least one seed file is
    // needed.
    if (seeds.isEmpty()) {
        std::fprintf(stderr, "no seed input found\n");
        return 1;
    }
    // Installed before the seeds run, so a failure on a plain seed file prints its bytes too.
    std::signal(SIGABRT, printCurrent);
    for (const QByteArray &seed : seeds)
        run(seed);
    bool ok = false;
    int runs = qEnvironmentVariableIntValue("NIDAREL_FUZZ_RUNS", &ok);
    // ok stays false when the variable is unset or not a number; an explicit 0 is accepted and
    // skips mutation.
    if (!ok)
        runs = 3000;
    // An unset variable reads as 0, so a default run mutates the same way each time.
    const quint32 seed = quint32(qEnvironmentVariableIntValue("NIDAREL_FUZZ_SEED"));
    QRandomGenerator random(seed);
    for (int i = 0; i < runs; ++i)
        run(mutate(seeds[random.bounded(quint32(seeds.size()))], seeds, random));
    std::printf("%lld seed inputs and %d mutated inputs passed\n", static_cast<long long>(seeds.size()), runs);
    return 0;
}
