#include "settingsfile.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// The length of the line break at text[i]: CRLF and LFCR count as one, as a
// lone CR or LF does; 0 when there is none.
qsizetype lineBreakAt(QByteArrayView text, qsizetype i)
{
    if (i >= text.size() || !isLineBreak(text.at(i)))
        return 0;
    return i + 1 < text.size() && isLineBreak(text.at(i + 1)) && text.at(i + 1) != text.at(i) ? 2
                                                                                              : 1;
}

// The value of a hexadecimal digit, or -1.
int hexDigit(char c)
{
    static constexpr QByteArrayView digits("0123456789abcdef");
    return std::isxdigit(uchar(c)) ? int(digits.indexOf(char(std::tolower(uchar(c))))) : -1;
}

// A value as QSettings writes it: blanks around it dropped, double quotes
// keeping what they enclose, C-style backslash escapes, a backslash before a
// line break continuing the line. Unlike QSettings, a comma is kept as it is
// and a leading '@' means nothing.
QString unescapedValue(QByteArrayView text)
{
    QString result;
    QStringDecoder utf8(QStringDecoder::Utf8);
    bool inQuotes = false;
    bool quoted = false;
    qsizetype i = 0;
    qsizetype chopLimit = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text.at(i)))
            ++i;
        chopLimit = result.size();
    };
    skipBlanks();
    while (i < text.size()) {
        const char c = text.at(i);
        if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
            continue;
        }
        if (c != '\\') {
            qsizetype j = i + 1;
            while (j < text.size() && text.at(j) != '\\' && text.at(j) != '"')
                ++j;
            result += utf8(text.sliced(i, j - i));
            i = j;
            continue;
        }
        // Even a backslash that ends the file keeps the blanks before it.
        chopLimit = result.size();
        if (++i >= text.size())
            break;
        if (const qsizetype lineBreak = lineBreakAt(text, i)) {
            i += lineBreak; // the value goes on on the next line
            continue;
        }
        const char e = text.at(i++);
        static const char escapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                          {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                          {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
        const auto *escape = std::find_if(std::begin(escapes), std::end(escapes),
                                          [e](const char *pair) { return pair[0] == e; });
        if (escape != std::end(escapes)) {
            result += QLatin1Char((*escape)[1]);
        } else if (e == 'x') {
            // A bare \x, with no digit, stands for nothing.
            if (i < text.size() && hexDigit(text.at(i)) >= 0) {
                char16_t code = 0;
                while (i < text.size() && hexDigit(text.at(i)) >= 0)
                    code = char16_t(code * 16 + hexDigit(text.at(i++)));
                result += QChar(code);
            }
        } else if (e >= '0' && e <= '7') {
            char16_t code = char16_t(e - '0');
            while (i < text.size() && text.at(i) >= '0' && text.at(i) <= '7')
                code = char16_t(code * 8 + (text.at(i++) - '0'));
            result += QChar(code);
        }
        chopLimit = result.size();
    }
    if (!quoted) {
        qsizetype end = result.size();
        while (end > chopLimit && (result.at(end - 1) == u' ' || result.at(end - 1) == u'\t'))
            --end;
        result.truncate(end);
    }
    return result;
}

QString errnoText(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return QStringLiteral("没有读取权限");
    case ELOOP:
        return QStringLiteral("符号链接层数过多");
    case EIO:
        return QStringLiteral("输入/输出错误");
    case ENAMETOOLONG:
        return QStringLiteral("路径过长");
    default:
        return QStringLiteral("系统错误代码 %1").arg(error);
    }
}

QString kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("命名管道");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("设备");
    if (S_ISSOCK(mode))
        return QStringLiteral("套接字");
    return QString();
}

} // namespace

SettingsFile SettingsFile::read(const QString &path)
{
    SettingsFile file;
    file.m_path = path;
    const QByteArray name = QFile::encodeName(path);
    auto fail = [&file](Status status, int error = 0) {
        file.m_status = status;
        file.m_error = error;
        return file;
    };

    // The type is checked before anything is opened: opening a pipe waits
    // for a writer, and opening a device can have effects of its own.
    struct stat info;
    if (::stat(name.constData(), &info) != 0) {
        const int error = errno;
        return fail(error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Unreadable,
                    error);
    }
    if (S_ISDIR(info.st_mode))
        return fail(Status::Directory);
    if (!S_ISREG(info.st_mode)) {
        file.m_kind = kindOf(info.st_mode);
        return fail(Status::NotRegular);
    }
    file.m_size = info.st_size;
    if (info.st_size > maxSize)
        return fail(Status::TooLarge);

    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(Status::Unreadable, errno);
    // The path may have been replaced between the check and the open.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        file.m_kind = kindOf(info.st_mode);
        ::close(fd);
        return fail(Status::NotRegular);
    }

    // One byte more than allowed tells a file that grew past the limit.
    QByteArray data(maxSize + 1, Qt::Uninitialized);
    qsizetype total = 0;
    int error = 0;
    while (total < data.size()) {
        const ssize_t count = ::read(fd, data.data() + total, size_t(data.size() - total));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            error = errno;
        if (count <= 0)
            break;
        total += count;
    }
    ::close(fd);
    if (error != 0)
        return fail(Status::Unreadable, error);
    file.m_size = qMax<qint64>(info.st_size, total);
    if (total > maxSize)
        return fail(Status::TooLarge);
    data.truncate(total);
    file.m_data = data;
    file.m_status = Status::Read;
    return file;
}

SettingsFile SettingsFile::fromData(const QByteArray &data)
{
    SettingsFile file;
    file.m_status = data.size() > maxSize ? Status::TooLarge : Status::Read;
    file.m_size = data.size();
    if (file.m_status == Status::Read)
        file.m_data = data;
    return file;
}

QString SettingsFile::problem() const
{
    switch (m_status) {
    case Status::Missing:
    case Status::Read:
        break;
    case Status::Directory:
        return QStringLiteral("它不是普通文件，而是一个文件夹。");
    case Status::NotRegular:
        return m_kind.isEmpty() ? QStringLiteral("它不是普通文件。")
                                : QStringLiteral("它不是普通文件，而是%1。").arg(m_kind);
    case Status::TooLarge:
        return QStringLiteral("文件过大：%1 字节，最多允许 %2 字节。").arg(m_size).arg(maxSize);
    case Status::Unreadable:
        return QStringLiteral("无法读取这个文件：%1。").arg(errnoText(m_error));
    }
    return QString();
}

std::optional<QString> SettingsFile::generalValue(const QString &key) const
{
    return groupValue(QLatin1StringView("General"), key);
}

std::optional<QString> SettingsFile::groupValue(QLatin1StringView group, const QString &key) const
{
    const std::optional<QByteArrayView> raw = rawValue(group, key);
    if (!raw)
        return std::nullopt;
    return unescapedValue(*raw);
}

std::optional<QStringList> SettingsFile::groupList(QLatin1StringView group,
                                                   const QString &key) const
{
    const std::optional<QByteArrayView> raw = rawValue(group, key);
    if (!raw)
        return std::nullopt;
    QStringList items;
    const QByteArrayView text = *raw;
    auto add = [&](qsizetype from, qsizetype to) {
        const QString item = unescapedValue(text.sliced(from, to - from));
        if (!item.isEmpty())
            items.append(item);
    };
    bool inQuotes = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '\\' && i + 1 < text.size()) {
            i += qMax<qsizetype>(lineBreakAt(text, i + 1), 1);
        } else if (!inQuotes && (c == ',' || isBlank(c) || isLineBreak(c))) {
            add(start, i);
            start = i + 1;
        }
    }
    add(start, text.size());
    return items;
}

std::optional<QByteArrayView> SettingsFile::rawValue(QLatin1StringView group,
                                                     const QString &key) const
{
    const QByteArrayView wantedGroup(group.data(), group.size());
    const QByteArrayView data(m_data);
    const QByteArray wanted = key.toUtf8();

    std::optional<QByteArrayView> value;
    bool inGroup = wantedGroup.compare("general", Qt::CaseInsensitive) == 0;
    // The lines start after a byte order mark at the start of the file; the
    // key of the first line, as QSettings takes it, starts before it.
    qsizetype i = data.startsWith(byteOrderMark) ? byteOrderMark.size() : 0;
    bool firstLine = true;
    while (i < data.size()) {
        while (i < data.size() && (isBlank(data.at(i)) || isLineBreak(data.at(i))))
            ++i;
        if (i >= data.size())
            break;
        if (data.at(i) == ';' || data.at(i) == '#') {
            while (i < data.size() && !isLineBreak(data.at(i)))
                ++i;
            continue;
        }

        // A logical line: a line break inside quotes or after a backslash
        // does not end it; a semicolon outside quotes starts a comment.
        const qsizetype start = i;
        const QByteArrayView before = data.first(start);
        const qsizetype keyStart =
            firstLine && !before.contains('\n') && !before.contains('\r') ? 0 : start;
        firstLine = false;
        qsizetype equals = -1;
        bool inQuotes = false;
        for (; i < data.size(); ++i) {
            const char c = data.at(i);
            if (c == '=' && !inQuotes && equals < 0)
                equals = i;
            else if (c == '"')
                inQuotes = !inQuotes;
            else if (c == '\\' && i + 1 < data.size())
                i += qMax<qsizetype>(lineBreakAt(data, i + 1), 1);
            else if ((isLineBreak(c) || c == ';') && !inQuotes)
                break;
        }
        const QByteArrayView line = data.sliced(start, i - start);

        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QByteArrayView name =
                line.sliced(1, (close < 0 ? line.size() : close) - 1).trimmed();
            inGroup = name.compare(wantedGroup, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inGroup || equals < 0)
            continue;
        // A byte order mark before a key, as a file pasted after another
        // leaves it, is no part of the key; blanks after it are.
        QByteArrayView name = data.sliced(keyStart, equals - keyStart).trimmed();
        if (name.startsWith(byteOrderMark))
            name = name.sliced(byteOrderMark.size());
        if (name == wanted)
            value = line.sliced(equals - start + 1);
    }
    return value;
}
