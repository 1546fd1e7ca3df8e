#pragma once

#include "writefile.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

// One instance of the browser in a process of its own (the program
// PROFILE_INSTANCE names), with its own configuration on a data folder that
// instances may share, for the tests of the profile and its lock.
namespace ProfileInstances {

constexpr int instanceTimeout = 60000;

const QByteArray storePage = R"(<html><head><script>
const q = new URLSearchParams(location.search);
const prefix = q.get('prefix') || '';
const count = Number(q.get('count') || 0);
for (let i = 0; i < count; ++i)
    localStorage.setItem(prefix + i, 'v' + i);
const keys = [];
for (let i = 0; i < localStorage.length; ++i)
    keys.push(localStorage.key(i));
keys.sort();
document.title = 'done:' + keys.join(',');
</script></head></html>)";

inline QStringList keys(const QString &prefix, int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result.append(prefix + QString::number(i));
    result.sort(); // as the page lists them
    return result;
}

// One running instance and what it said.
class Instance
{
public:
    Instance(const QString &root, const QString &dataHome, const QString &name, const QUrl &page,
             const QString &prefix, int count)
    {
        const QString config = root + QStringLiteral("/config-") + name;
        QUrl url = page;
        url.setQuery(QStringLiteral("prefix=%1&count=%2").arg(prefix).arg(count));
        m_ok = writeFile(config + QStringLiteral("/quorvil/browser.ini"),
                         "[General]\nHomePage=" + url.toEncoded() + '\n');
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), root + QStringLiteral("/etc-xdg"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/cache-") + name);
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(PROFILE_INSTANCE), QStringList());
    }

    ~Instance()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(instanceTimeout);
        }
    }

    // The keys the page saw in its storage once it had written its own.
    QStringList pageKeys()
    {
        const QStringList noAnswer{QStringLiteral("<no answer>")};
        if (!m_ok || !m_process.waitForStarted(instanceTimeout))
            return noAnswer;
        QElapsedTimer timer;
        timer.start();
        while (!m_process.canReadLine() && timer.elapsed() < instanceTimeout
               && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(1000);
        if (!m_process.canReadLine())
            return noAnswer;
        const QList<QByteArray> fields = m_process.readLine().trimmed().split('\t');
        qInfo("page done after %s ms", fields.value(1).constData());
        const QString title = QString::fromUtf8(fields.first()).mid(5);
        return title.isEmpty() ? QStringList() : title.split(u',');
    }

    bool quit()
    {
        m_process.write("quit\n");
        return m_process.waitForFinished(instanceTimeout)
            && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

    qint64 pid() const { return m_process.processId(); }

    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(instanceTimeout);
    }

    // The lines of standard error that are the program's own, not the engine's.
    QStringList ownErrorLines()
    {
        QStringList lines;
        const QList<QByteArray> all = m_process.readAllStandardError().split('\n');
        for (const QByteArray &line : all) {
            if (line.startsWith("Quorvil浏览器"))
                lines.append(QString::fromUtf8(line));
        }
        return lines;
    }

private:
    QProcess m_process;
    bool m_ok = false;
};

} // namespace ProfileInstances
