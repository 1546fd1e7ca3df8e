#pragma once

#include <QStringList>

// The hosts the engine may sign on to with the desktop's Kerberos
// credentials (Negotiate). The engine reads them once, from its switches
// when it starts, so they are given before the profile is made:
// --auth-server-whitelist, the name Qt WebEngine 6.4 reads, and
// --auth-server-allowlist, its newer name, added to whatever
// QTWEBENGINE_CHROMIUM_FLAGS already holds.
namespace SingleSignOn {

void allowHostsBeforeEngineStarts(const QStringList &hosts);

} // namespace SingleSignOn
