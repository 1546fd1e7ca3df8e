#pragma once

#include <QString>

// The engine verifies every certificate itself, for pages, frames, fetches,
// WebSockets, service workers, downloads and the PDF viewer alike, against
// the trust anchors of its NSS: NSS's built-in roots and the user's own
// database (~/.pki/nssdb). This gives it the system's authorities too, for
// the whole process and in memory only: each becomes a temporary NSS
// certificate trusted to issue servers' certificates. Nothing is written,
// neither to the system's store nor to the user's database, which NSS
// opens read-only. A certificate the user's database or NSS's built-in
// roots hold keeps the trust it has there and is not given again.
namespace EngineTrust {

// Once, before the engine's first connection (it starts NSS at its first
// secure one). The number of authorities given, or -1 with the reason.
int trustSystemAuthorities(QString *problem = nullptr);

} // namespace EngineTrust
