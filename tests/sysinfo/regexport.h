#pragma once

#include "getkeyvaluecases.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Registry export files as regedit writes them, for the tests to read back.
namespace RegExport {

inline const QString header = QStringLiteral("Windows Registry Editor Version 5.00\r\n");

// The file as regedit saves it: UTF-16LE with its byte order mark.
QByteArray utf16File(const QString &text);

// "text" with its backslashes and quotes escaped.
QString quoted(const QString &text);
// hex(type): bytes, continued on the next line every eight bytes.
QString hexData(quint32 type, const QByteArray &bytes);

// A complete export holding the fixtures below HKEY_LOCAL_MACHINE.
QString fromFixtures(const std::vector<GetKeyValueCases::Fixture> &fixtures);

// Writes bytes to path, making its folders.
bool write(const QString &path, const QByteArray &bytes);

// Where the system registry file goes for the running test.
QString systemFilePath();

} // namespace RegExport
