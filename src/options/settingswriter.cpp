#include "settingswriter.h"

#include "browser/settings/settingsfile.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// One logical line of the file: a line break inside quotes or after a
// backslash does not end it, as the reader takes it.
struct Entry
{
    enum Kind { Blank, Comment, Group, Key } kind;
    QByteArray name; // the group's or the key's
    qsizetype start; // first byte
    qsizetype end; // the line break that ends it, or the end of the text
    qsizetype next; // after that line break
    // A key's value: from its first byte after "key=" and the blanks, to
    // its last before the blanks and the comment that may end the line.
    qsizetype valueStart = -1;
    qsizetype valueEnd = -1;
};

QList<Entry> entries(QByteArrayView data, qsizetype from)
{
    QList<Entry> result;
    qsizetype i = from;
    while (i < data.size()) {
        Entry entry{Entry::Blank, QByteArray(), i, i, i};
        qsizetype j = i;
        while (j < data.size() && isBlank(data.at(j)))
            ++j;
        const char first = j < data.size() ? data.at(j) : '\n';
        qsizetype equals = -1;
        bool inQuotes = false;
        if (first == ';' || first == '#' || first == '[' || isLineBreak(first)) {
            entry.kind = first == '[' ? Entry::Group
                : isLineBreak(first)  ? Entry::Blank
                                      : Entry::Comment;
            while (j < data.size() && !isLineBreak(data.at(j)))
                ++j;
        } else {
            entry.kind = Entry::Key;
            bool comment = false;
            for (; j < data.size(); ++j) {
                const char c = data.at(j);
                if (isLineBreak(c) && (comment || !inQuotes))
                    break;
                if (comment)
                    continue;
                if (c == '=' && !inQuotes && equals < 0)
                    equals = j;
                else if (c == '"')
                    inQuotes = !inQuotes;
                else if (c == ';' && !inQuotes) {
                    comment = true;
                    entry.valueEnd = j;
                } else if (c == '\\' && j + 1 < data.size()) {
                    ++j;
                    if (data.at(j) == '\r' && j + 1 < data.size() && data.at(j + 1) == '\n')
                        ++j;
                }
            }
        }
        entry.end = j;
        if (equals >= 0) {
            entry.valueStart = equals + 1;
            while (entry.valueStart < j && isBlank(data.at(entry.valueStart)))
                ++entry.valueStart;
            if (entry.valueEnd < 0)
                entry.valueEnd = j;
            entry.valueEnd = std::max(entry.valueEnd, entry.valueStart);
            while (entry.valueEnd > entry.valueStart && isBlank(data.at(entry.valueEnd - 1)))
                --entry.valueEnd;
        }
        if (j < data.size())
            j += data.at(j) == '\r' && j + 1 < data.size() && data.at(j + 1) == '\n' ? 2 : 1;
        entry.next = j;
        const QByteArrayView line = data.sliced(entry.start, entry.end - entry.start).trimmed();
        if (entry.kind == Entry::Group) {
            const qsizetype close = line.indexOf(']');
            entry.name =
                line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed().toByteArray();
        } else if (entry.kind == Entry::Key) {
            entry.name = equals < 0
                ? line.toByteArray()
                : data.sliced(entry.start, equals - entry.start).trimmed().toByteArray();
            if (equals < 0)
                entry.kind = Entry::Comment; // a line without '=' sets nothing
        }
        result.append(entry);
        i = j;
    }
    return result;
}

bool isGeneral(QByteArrayView group)
{
    return group.compare("general", Qt::CaseInsensitive) == 0;
}

// The line break the file uses; a new file gets '\n'.
QByteArray lineBreakOf(QByteArrayView data)
{
    const qsizetype at = data.indexOf('\n');
    if (at > 0 && data.at(at - 1) == '\r')
        return "\r\n";
    if (at < 0 && data.contains('\r'))
        return "\r";
    return "\n";
}

QString problemOf(const QString &path, const QString &why)
{
    return QStringLiteral("无法保存设置到 %1：%2").arg(QDir::toNativeSeparators(path), why);
}

QString errorText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("磁盘空间不足");
    case EDQUOT:
        return QStringLiteral("超出了磁盘配额");
    case EFBIG:
        return QStringLiteral("文件超出了系统允许的大小");
    case EROFS:
        return QStringLiteral("文件系统是只读的");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EIO:
        return QStringLiteral("输入/输出错误");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Writes data into a new file beside path and renames it over path once it
// is on the disk as it should be. Every step is checked, and on any failure
// the new file goes and path keeps what it held. Returns why it failed, or
// an empty string.
QString replaceFile(const QString &path, const QByteArray &data)
{
    const QString kept = QStringLiteral("原有的设置文件没有改动。");
    auto failed = [&kept](const QString &step, int error) {
        return QStringLiteral("%1时出错：%2。").arg(step, errorText(error)) + kept;
    };
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    // mkostemp makes the file with mode 0600.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failed(QStringLiteral("创建临时文件"), errno);
    auto discard = [&](const QString &step, int error) {
        ::unlink(temporary.constData());
        return failed(step, error);
    };

    for (qsizetype done = 0; done < data.size();) {
        const ssize_t count = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            const int error = count < 0 ? errno : EIO;
            ::close(fd);
            return discard(QStringLiteral("写入"), error);
        }
        done += count;
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return discard(QStringLiteral("写入磁盘"), error);
    }
    if (::close(fd) != 0)
        return discard(QStringLiteral("写入磁盘"), errno);

    const SettingsFile written = SettingsFile::read(QFile::decodeName(temporary));
    if (written.status() != SettingsFile::Status::Read || written.data() != data) {
        ::unlink(temporary.constData());
        return QStringLiteral("写入的内容读回时与应写入的不一致。") + kept;
    }
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        return discard(QStringLiteral("替换设置文件"), errno);

    // The rename itself reaches the disk with the folder.
    const int folder = ::open(QFile::encodeName(QFileInfo(path).path()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return QString();
}

// Makes each missing folder of path with mode 0700.
bool makeFolders(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo(clean).isDir())
        return true;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !makeFolders(parent))
        return false;
    return ::mkdir(QFile::encodeName(clean).constData(), 0700) == 0 || errno == EEXIST;
}

} // namespace

SettingsWriter::SettingsWriter(const QString &path)
    : m_path(path)
{ }

QByteArray SettingsWriter::encoded(const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    const bool plain =
        std::none_of(utf8.cbegin(), utf8.cend(),
                     [](char c) {
                         return c == '"' || c == '\\' || c == ';' || uchar(c) < 0x20 || c == 0x7f;
                     })
        && (utf8.isEmpty() || (!isBlank(utf8.front()) && !isBlank(utf8.back())));
    if (plain)
        return utf8;

    QByteArray text = "\"";
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        switch (c) {
        case '"':
        case '\\':
            text += '\\';
            text += c;
            break;
        case '\t':
            text += "\\t";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        default:
            if (uchar(c) < 0x20 || c == 0x7f) {
                text += "\\x" + QByteArray::number(uchar(c), 16);
                // The reader takes every hex digit after \x: a pair of
                // quotes ends the escape without adding anything.
                if (i + 1 < utf8.size() && std::isxdigit(uchar(utf8.at(i + 1))))
                    text += "\"\"";
            } else {
                text += c;
            }
        }
    }
    return text + '"';
}

QByteArray SettingsWriter::edited(const QByteArray &data, const QString &key, const QString &value)
{
    const qsizetype bom = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QList<Entry> list = entries(data, bom);
    const QByteArray name = key.toUtf8();
    const QByteArray line = name + '=' + encoded(value);
    const QByteArray lineBreak = lineBreakOf(data);

    // The reader takes the last line of the key in [General] or before any
    // group: that one is changed. A new key goes after the last line of the
    // first part of the file the reader takes as [General].
    const Entry *last = nullptr;
    const Entry *generalEnd = nullptr;
    int region = 0; // 0 before any group, then one for each group
    int firstGeneral = -1;
    bool general = true;
    for (const Entry &entry : list) {
        if (entry.kind == Entry::Group) {
            ++region;
            general = isGeneral(entry.name);
        }
        // Comments before the first key belong to the file, not to a group.
        if (!general || entry.kind == Entry::Blank
            || (firstGeneral < 0 && entry.kind == Entry::Comment))
            continue;
        if (firstGeneral < 0)
            firstGeneral = region;
        if (region == firstGeneral)
            generalEnd = &entry;
        if (entry.kind == Entry::Key && entry.name == name)
            last = &entry;
    }

    if (last) {
        // What surrounds the value stays: the indentation, the blanks around
        // '=' and a comment after it.
        const bool empty = last->valueStart == last->valueEnd;
        const bool commentFollows = last->valueEnd < last->end && data.at(last->valueEnd) == ';';
        return data.first(last->valueStart) + encoded(value) + (empty && commentFollows ? " " : "")
            + data.sliced(last->valueEnd);
    }
    if (!generalEnd) {
        // A [General] group of its own, before the other groups (after the
        // comments that open the file) or at the end of a file without any.
        const QByteArray group = "[General]" + lineBreak + line + lineBreak;
        const auto firstGroup = std::find_if(list.cbegin(), list.cend(), [](const Entry &entry) {
            return entry.kind == Entry::Group;
        });
        if (firstGroup != list.cend())
            return data.first(firstGroup->start) + group + lineBreak
                + data.sliced(firstGroup->start);
        const bool breakBefore = !list.isEmpty() && list.last().next == list.last().end;
        return data + (breakBefore ? lineBreak : QByteArray()) + group;
    }
    const bool breakBefore = generalEnd->next == generalEnd->end;
    return data.first(generalEnd->next) + (breakBefore ? lineBreak : QByteArray()) + line
        + lineBreak + data.sliced(generalEnd->next);
}

SettingsWriter::Result SettingsWriter::check() const
{
    struct stat info;
    if (::lstat(QFile::encodeName(m_path).constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        return {Outcome::Refused,
                problemOf(m_path,
                          QStringLiteral("它是一个符号链接。为安全起见，不通过符号链接写入设置，"
                                         "请把它换成普通文件。"))};
    }
    const SettingsFile file = SettingsFile::read(m_path);
    switch (file.status()) {
    case SettingsFile::Status::Missing:
    case SettingsFile::Status::Read:
        return {Outcome::Saved, QString()};
    case SettingsFile::Status::Directory:
    case SettingsFile::Status::NotRegular:
    case SettingsFile::Status::TooLarge:
        return {Outcome::Refused, problemOf(m_path, file.problem())};
    case SettingsFile::Status::Unreadable:
        break;
    }
    return {
        Outcome::NeedsConfirmation,
        QStringLiteral("设置文件 %1 无法读取：%2保存会用新的设置替换它，其中原有的内容都将丢失。")
            .arg(QDir::toNativeSeparators(m_path), file.problem())};
}

SettingsWriter::Result SettingsWriter::save(const Values &values, bool replaceUnreadable) const
{
    const Result state = check();
    if (state.outcome == Outcome::Refused
        || (state.outcome == Outcome::NeedsConfirmation && !replaceUnreadable))
        return state;

    // A file that cannot be read is replaced whole: what it held is lost.
    QByteArray data = SettingsFile::read(m_path).data();
    for (const auto &[key, value] : values)
        data = edited(data, key, value);
    const SettingsFile result = SettingsFile::fromData(data);
    if (result.status() != SettingsFile::Status::Read)
        return {Outcome::Refused,
                problemOf(m_path,
                          QStringLiteral("保存后的文件将有 %1 字节，超过了最多允许的 %2 字节。")
                              .arg(data.size())
                              .arg(SettingsFile::maxSize))};
    for (const auto &[key, value] : values) {
        if (result.generalValue(key) != value)
            return {Outcome::Failed,
                    problemOf(m_path, QStringLiteral("%1 的值无法按原样写入。").arg(key))};
    }

    if (!makeFolders(QFileInfo(m_path).path()))
        return {Outcome::Failed,
                problemOf(m_path,
                          QStringLiteral("无法创建文件夹（%1）。")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))))};
    const QString problem = replaceFile(m_path, data);
    if (!problem.isEmpty())
        return {Outcome::Failed, problemOf(m_path, problem)};
    return {Outcome::Saved, QString()};
}
