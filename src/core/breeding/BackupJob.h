#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class QThread;

// The day's copy of a breeding, made on a worker thread with its own connection so that the
// opening does not wait for it. One copy at a time; whatever replaces or closes the file waits
// for it first (wait()), and so does the job's end.
class BackupJob : public QObject
{
    Q_OBJECT
public:
    BackupJob() = default;
    ~BackupJob() override;

    // Starts Backups::make(breedingPath, folder, now, keep) on a worker. onFailure receives the
    // French description, on this object's thread, once the work has failed.
    void start(const QString &breedingPath, const QString &folder, const QDateTime &now, int keep,
               const std::function<void(const QString &)> &onFailure);
    bool running() const;
    // Blocks until the copy under way (if any) is written, then tells a failure.
    void wait();

private:
    void finish();

    QThread *m_thread = nullptr;
    quint64 m_generation = 0;
    QString m_failure;
    std::function<void(const QString &)> m_onFailure;
};
