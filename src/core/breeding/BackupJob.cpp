#include "core/breeding/BackupJob.h"

#include "core/breeding/Backups.h"
#include "core/breeding/BreedingDatabase.h"
#include "core/common/NidarelError.h"

#include <QThread>

BackupJob::~BackupJob()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void BackupJob::start(const QString &breedingPath, const QString &folder, const QDateTime &now, int keep,
                      const std::function<void(const QString &)> &onFailure,
                      const std::function<void(const QString &)> &onDamage)
{
    wait();
    m_failure.clear();
    m_damage.clear();
    m_onFailure = onFailure;
    m_onDamage = onDamage;
    m_thread = QThread::create([this, breedingPath, folder, now, keep] {
        // Read only once the thread has ended.
        try {
            if (!Backups::madeOn(folder, now.date()))
                Backups::make(breedingPath, folder, now, keep);
        } catch (const NidarelError &error) {
            m_failure = error.description();
            // A copy refused by its check may come from the file itself: an index that lost rows
            // is copied as it is, and only the copy's check sees it.
            m_damage = BreedingDatabase::damageOfFile(breedingPath);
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
    const QString damage = std::exchange(m_damage, QString());
    if (!damage.isEmpty() && m_onDamage)
        m_onDamage(damage);
    else if (!failure.isEmpty() && m_onFailure)
        m_onFailure(failure);
}
