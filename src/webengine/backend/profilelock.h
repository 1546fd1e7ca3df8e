#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

// The engine's persistent profile folder, used by one instance of the
// program at a time: two engines on one folder corrupt each other's site
// data. The lock is a file in the folder; the lock of an instance that died
// is taken over, and so is one whose holder cannot be read (what a crash
// between creating and writing it leaves) once it is older than the time an
// instance needs to write it. Kept as a child of the profile, so the folder
// stays locked until the profile is gone.
class ProfileLock : public QObject
{
    Q_OBJECT

public:
    // How old a lock file whose holder cannot be read must be to be taken over.
    static constexpr int unreadableStaleSeconds = 5;

    explicit ProfileLock(const QString &folder);

    // Creates the folder, checks that it can be written and takes the lock.
    bool tryLock();
    // Why tryLock() failed, as one line for the user.
    QString problem() const { return m_problem; }

private:
    bool fail(const QString &reason);

    QString m_folder;
    QLockFile m_lock;
    QString m_problem;
};
