#include "breeding/BackupJob.h"

#include "breeding/Backups.h"
#include "common/NidarelError.h"

#include <QThread>

BackupJob::~BackupJob()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void BackupJob::start(const QString &breedingPath, const QString &folder, const QDateTime &now, int keep,
                      const std::function<void(const QString &)> &onFailure)
{
    wait();
    m_failure.clear();
    m_onFailure = onFailure;
    m_thread = QThread::create([this, breedingPath, folder, now, keep] {
        try {
            Backups::make(breedingPath, folder, now, keep);
        } catch (const NidarelError &error) {
            m_failure = error.description(); // read only once the thread has ended
        }
    });
    // Told once back on this thread; a late word from a copy already waited for is ignored.
    const quint64 generation = ++m_generation;
    connect(
        m_thread, &QThread::finished, this,
        [this, generation] {
            if (generation == m_generation)
                wait();
        },
        Qt::QueuedConnection);
    m_thread->start(QThread::LowPriority);
}

bool BackupJob::running() const
{
    return m_thread && !m_thread->isFinished();
}

void BackupJob::wait()
{
    if (!m_thread)
        return;
    m_thread->wait();
    ++m_generation;
    finish();
}

void BackupJob::finish()
{
    delete m_thread;
    m_thread = nullptr;
    const QString failure = std::exchange(m_failure, QString());
    if (!failure.isEmpty() && m_onFailure)
        m_onFailure(failure);
}
