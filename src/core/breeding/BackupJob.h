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

    // On a worker: unless the folder holds a whole copy of now's day already,
    // Backups::make(breedingPath, folder, now, keep). Once the work has failed, on this object's
    // thread: when SQLite's integrity check then finds the breeding file itself damaged, onDamage
    // receives what it found (the engine's words); otherwise onFailure the French description.
    void start(const QString &breedingPath, const QString &folder, const QDateTime &now, int keep,
               const std::function<void(const QString &)> &onFailure,
               const std::function<void(const QString &)> &onDamage = {});
    bool running() const;
    // Blocks until the copy under way (if any) is written, then tells a failure.
    void wait();

private:
    void finish();

    QThread *m_thread = nullptr;
    quint64 m_generation = 0;
    QString m_failure;
    QString m_damage;
    std::function<void(const QString &)> m_onFailure;
    std::function<void(const QString &)> m_onDamage;
};
