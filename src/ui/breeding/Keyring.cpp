#include "ui/breeding/Keyring.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace Keyring {

namespace {
const QString kService = QStringLiteral("Nidarel");
constexpr int WaitMs = 3000;

// Runs the job to its end, or gives up waiting after WaitMs (the job, made with new, then ends
// and deletes itself whenever the keyring answers); NoError when it ended well.
template <class Job, class Done>
QKeychain::Error run(Job *job, const QString &key, Done &&done)
{
    bool ended = false;
    QKeychain::Error error = QKeychain::OtherError;
    // Bound to the loop: an answer coming after the wait reaches nothing of this call.
    QEventLoop loop;
    job->setAutoDelete(true);
    job->setKey(key);
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *finished) {
        ended = true;
        error = finished->error();
        if (error == QKeychain::NoError)
            done(static_cast<Job *>(finished));
        loop.quit();
    });
    QTimer::singleShot(WaitMs, &loop, &QEventLoop::quit);
    job->start();
    if (!ended)
        loop.exec();
    return ended ? error : QKeychain::OtherError;
}
} // namespace

Reading read(const QString &key)
{
    Reading reading;
    const QKeychain::Error error = run(new QKeychain::ReadPasswordJob(kService), key,
                                       [&](QKeychain::ReadPasswordJob *job) { reading.password = job->textData(); });
    reading.available = error == QKeychain::NoError || error == QKeychain::EntryNotFound;
    return reading;
}

bool write(const QString &key, const QString &password)
{
    auto *job = new QKeychain::WritePasswordJob(kService);
    job->setTextData(password);
    return run(job, key, [](QKeychain::WritePasswordJob *) {}) == QKeychain::NoError;
}

} // namespace Keyring
