#include "singlesignon.h"

#include <QByteArray>
#include <QUrl>

void SingleSignOn::allowHostsBeforeEngineStarts(const QStringList &hosts)
{
    QByteArrayList allowed;
    for (const QString &entry : hosts) {
        // A host name, an address or *.domain; nothing that could read as
        // another switch or separate into two. A "*" is no part of a host
        // name, so the domain alone is made ASCII.
        const QString host = entry.trimmed();
        const bool domain = host.startsWith(QLatin1String("*."));
        const QByteArray ace = QUrl::toAce(domain ? host.mid(2) : host);
        if (!ace.isEmpty() && !ace.startsWith('-') && !ace.contains(' ') && !ace.contains(','))
            allowed.append(domain ? "*." + ace : ace);
    }
    if (allowed.isEmpty())
        return;
    const QByteArray list = allowed.join(',');
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    flags += " --auth-server-whitelist=" + list + " --auth-server-allowlist=" + list;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}
