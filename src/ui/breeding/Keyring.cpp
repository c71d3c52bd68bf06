#include "ui/breeding/Keyring.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace Keyring {

namespace {
const QString kService = QStringLiteral("Nidarel");
constexpr int WaitMs = 3000;

// Runs the job to its end, or gives up after WaitMs; true when it ended without error.
bool finished(QKeychain::Job &job, QKeychain::Error *error = nullptr)
{
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(WaitMs, &loop, &QEventLoop::quit);
    job.start();
    if (!done)
        loop.exec();
    if (error)
        *error = done ? job.error() : QKeychain::OtherError;
    return done && job.error() == QKeychain::NoError;
}
} // namespace

Reading read(const QString &key)
{
    QKeychain::ReadPasswordJob job(kService);
    job.setAutoDelete(false);
    job.setKey(key);
    QKeychain::Error error = QKeychain::NoError;
    if (finished(job, &error))
        return {true, job.textData()};
    return {error == QKeychain::EntryNotFound, QString()};
}

bool write(const QString &key, const QString &password)
{
    QKeychain::WritePasswordJob job(kService);
    job.setAutoDelete(false);
    job.setKey(key);
    job.setTextData(password);
    return finished(job);
}

} // namespace Keyring
