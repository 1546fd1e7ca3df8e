#pragma once

#include <QString>

// Text that a server sent in a header without saying how it is encoded. The
// engine reads such bytes as Latin-1; older Chinese servers (OA systems,
// IIS) send GBK, and others UTF-8.
namespace LegacyText {

// The text of the bytes the engine read as engineText: UTF-8 where they are
// valid UTF-8, else GB18030 where they are that and do not read as a Latin
// word ("Müller", "ação"); else engineText as it is. Text the engine
// decoded itself (a character above U+00FF) is returned as it is.
QString fromHeaderBytes(const QString &engineText);

} // namespace LegacyText
