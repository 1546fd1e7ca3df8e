#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Saves keys of [General] into the user's browser.ini so that the browser's
// reader reads them back as given. Every other byte of the file stays as it
// was: comments, other keys and groups, their order and line ends; only the
// line of each key edited changes, or a line is added for a new key. The
// file is written whole or not at all: a new file, each of whose writes is
// checked, synced and read back before it is renamed over the old one, with
// mode 0600, in a folder created 0700. On a full disk the old file stays.
class SettingsWriter
{
public:
    enum class Outcome {
        Saved,
        // Never written: a symbolic link, a pipe, a device, a folder, a file
        // over the reader's size limit, or a result that would be one.
        Refused,
        // The file exists but cannot be read: saving replaces what it holds.
        NeedsConfirmation,
        Failed,
    };
    struct Result
    {
        Outcome outcome;
        QString message; // why not saved, as sentences for the user
    };
    using Values = QList<std::pair<QString, QString>>;

    explicit SettingsWriter(const QString &path);

    // What saving would meet now: Saved when nothing stands in its way.
    Result check() const;
    // Writes values (key, value) into the file. A file that cannot be read is
    // replaced only with replaceUnreadable.
    Result save(const Values &values, bool replaceUnreadable = false) const;

    // The file's text with key set to value.
    static QByteArray edited(const QByteArray &data, const QString &key, const QString &value);
    // A value as the text after "key=".
    static QByteArray encoded(const QString &value);

private:
    QString m_path;
};
