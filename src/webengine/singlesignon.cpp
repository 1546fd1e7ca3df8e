#include "singlesignon.h"

#include <QByteArray>
#include <QUrl>

void SingleSignOn::allowHostsBeforeEngineStarts(const QStringList &hosts)
{
    QByteArrayList allowed;
    for (const QString &host : hosts) {
        const QByteArray ace = QUrl::toAce(host.trimmed());
        // A host name, an address or *.domain; nothing that could read as
        // another switch or separate into two.
        if (!ace.isEmpty() && !ace.startsWith('-') && !ace.contains(' ') && !ace.contains(','))
            allowed.append(ace);
    }
    if (allowed.isEmpty())
        return;
    const QByteArray list = allowed.join(',');
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += " --auth-server-whitelist=" + list + " --auth-server-allowlist=" + list;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}
