#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// One INI settings file of the browser component, read so that no file can
// hang or flood the program: only a regular file is opened (without blocking,
// so a pipe swapped in after the check cannot stall the read), and never more
// than maxSize bytes of it. Values are the text the user wrote: quoting and
// backslash escapes are honoured as QSettings writes them, but nothing is
// decoded as a typed value, and a comma is an ordinary character. Lines are
// read as QSettings reads them, whatever their ends, but for three things: a
// line starting with '#' is a comment, '%' in a key or a group name stands
// for itself, and a leading '@' means nothing.
class SettingsFile
{
public:
    enum class Status {
        Missing,
        Read,
        Directory,
        NotRegular,
        TooLarge,
        Unreadable,
    };

    static constexpr qint64 maxSize = 64 * 1024;

    static SettingsFile read(const QString &path);
    // Text that is not on disk (yet), read as a file of that content.
    static SettingsFile fromData(const QByteArray &data);

    QString path() const { return m_path; }
    Status status() const { return m_status; }
    // Bytes on disk, as far as they were learnt.
    qint64 size() const { return m_size; }
    // What is wrong with the file, as a sentence for the user; empty when the
    // file was read or does not exist.
    QString problem() const;
    // The bytes read; empty unless status() is Read.
    QByteArray data() const { return m_data; }

    // The value of key in [General] (or before any group); nullopt when the
    // file has no such key.
    std::optional<QString> generalValue(const QString &key) const;
    // The value of key in the named group (compared without case); only
    // [General] also holds the keys before any group.
    std::optional<QString> groupValue(QLatin1StringView group, const QString &key) const;
    // The same value as a list: split on commas and blanks outside quotes,
    // each item unescaped as a value is, empty items left out.
    std::optional<QStringList> groupList(QLatin1StringView group, const QString &key) const;

private:
    // The text after "key=" as it stands in the file.
    std::optional<QByteArrayView> rawValue(QLatin1StringView group, const QString &key) const;

    QString m_path;
    Status m_status = Status::Missing;
    qint64 m_size = 0;
    int m_error = 0;
    QString m_kind;
    QByteArray m_data;
};
