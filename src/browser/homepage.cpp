#include "homepage.h"

#include "browserpolicy.h"

#include "browser/settings/settingsfile.h"
#include "browser/settings/settingsfiles.h"

#include "pages/pagetemplate.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The start of a long value, cut at a character boundary.
QString shownValue(const QString &value)
{
    qsizetype end = 0;
    // A surrogate pair counts as one character but moves end by two, so 300 emoji take 600 code
    // units and are not split. The bounds test keeps a lone high surrogate at the end from pushing
    // end past the size.
    for (int count = 0; end < value.size() && count < HomePage::shownLength; ++count)
        end += value.at(end).isHighSurrogate() && end + 1 < value.size() ? 2 : 1;
    return end < value.size() ? value.first(end) + QStringLiteral("…") : value;
}

// What a browser's address box would not take as it stands either: it
// drops tabs and line breaks, turns a backslash into a slash and sends a
// '%' that starts no escape as it is, where Home would send another address.
QString addressProblem(const QString &text)
{
    if (std::any_of(text.cbegin(), text.cend(),
                    [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }))
        return QStringLiteral("网址中不能有制表符、换行等控制字符。");
    if (text.contains(u'\\'))
        return QStringLiteral("网址中不能有反斜杠（\\）；网址中的路径用 / 分隔。");
    static const QRegularExpression brokenEscape(QStringLiteral("%(?![0-9A-Fa-f]{2})"));
    if (text.contains(brokenEscape))
        return QStringLiteral("网址中的 % 后面应是两位十六进制数字（空格写作 %20），"
                              "或者写作 %25 代表 % 本身。");
    return QString();
}

// Each surrogate pair has one low half, so leaving those out counts it once: "a" and an emoji are
// three code units but two characters.
qsizetype characterCount(const QString &value)
{
    return value.size()
        - std::count_if(value.cbegin(), value.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

} // namespace

QUrl HomePage::startPage(bool locked)
{
    // The page is built in and the same for everyone; what it says of the
    // user's own file, and whether the user may change the home page at all,
    // it reads from its address.
    QUrl url(QStringLiteral("qrc:/browser/startpage.html"));
    QString query = QStringLiteral("file=")
        + QString::fromLatin1(SettingsFiles::user().toUtf8().toPercentEncoding());
    if (locked)
        query += QStringLiteral("&locked=1");
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

HomePage HomePage::fromSettings()
{
    const bool locked = BrowserPolicy::read().isHomePageLocked();
    HomePage page = [locked] {
        const QStringList files = locked ? BrowserPolicy::policyFiles() : SettingsFiles::all();
        for (const QString &path : files) {
            const SettingsFile file = SettingsFile::read(path);
            if (file.status() == SettingsFile::Status::Missing)
                continue;
            // A file that cannot be read may hold the key: falling through
            // to the next one would silently ignore what it says.
            if (file.status() != SettingsFile::Status::Read)
                return fromUnreadable(file);
            // An explicit empty value is a choice too: the start page.
            if (const std::optional<QString> value = file.generalValue(QStringLiteral("HomePage")))
                return fromValue(*value, path);
        }
        return fromValue(QString());
    }();
    page.m_locked = locked;
    if (locked && page.m_value.trimmed().isEmpty() && page.isUsable())
        page.m_url = startPage(true);
    return page;
}

HomePage HomePage::fromUnreadable(const SettingsFile &file)
{
    // No value or URL is set; the problem text alone makes isUsable() false.
    HomePage page;
    page.m_source = file.path();
    page.m_problem = file.problem();
    page.m_fileProblem = true;
    return page;
}

HomePage HomePage::fromValue(const QString &value, const QString &source)
{
    HomePage page;
    page.m_value = value;
    page.m_source = source;
    const QString text = value.trimmed();
    if (text.isEmpty()) {
        page.m_url = startPage();
        return page;
    }

    if (QDir::isAbsolutePath(text)) {
        const QFileInfo info(text);
        if (info.isFile())
            page.m_url = QUrl::fromLocalFile(text);
        else if (info.isDir())
            page.m_problem = QStringLiteral("这个路径是一个文件夹，不是文件。");
        else if (info.exists())
            page.m_problem = QStringLiteral("这个路径不是普通文件。");
        else
            page.m_problem = QStringLiteral("找不到这个本地文件。");
        return page;
    }

    static const QStringList schemes = {
        QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
        QStringLiteral("qrc"),  QStringLiteral("about"),
    };
    static const QRegularExpression schemePart(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QString scheme = schemePart.match(text).captured(1).toLower();
    if (!schemes.contains(scheme)) {
        page.m_problem = QStringLiteral(
            "它既不是以 http://、https://、file:// 等开头的网址，也不是本地文件的绝对路径。");
        return page;
    }
    page.m_problem = addressProblem(text);
    if (!page.m_problem.isEmpty())
        return page;

    // A browser's address box takes a space, a Chinese letter or a '|' in an
    // address and sends it percent-encoded: so does Home.
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid()) {
        const QString error = url.errorString();
        page.m_problem = error.contains(QLatin1String("port"))
            ? QStringLiteral("网址中的端口号无效。")
            : error.contains(QLatin1String("host")) || error.contains(QLatin1Char(']'))
            ? QStringLiteral("网址中的主机名无效：主机名里不能有空格或其他特殊字符。")
            : QStringLiteral("这个网址的格式不正确。");
    } else if (scheme.startsWith(QLatin1String("http")) && url.host().isEmpty()) {
        page.m_problem = QStringLiteral("网址中缺少主机名。");
    } else if (scheme == QLatin1String("about") && url.path() != QLatin1String("blank")) {
        // The engine's other about: pages show nothing, or end the renderer.
        page.m_problem = QStringLiteral("about: 网址只能是 about:blank。");
    } else {
        page.m_address = url.toString(QUrl::FullyEncoded);
        page.m_url = QUrl(page.m_address);
    }
    return page;
}

// The page is kept small whatever the setting holds: it shows the start of a
// long value only, so it always fits what the engine accepts.
QString HomePage::errorPageHtml() const
{
    const QString yes = QStringLiteral("1");
    PageTemplate::Values values{
        {QStringLiteral("source"), m_source},
        {QStringLiteral("problem"), m_problem},
    };
    if (m_fileProblem) {
        values.insert(QStringLiteral("title"), QStringLiteral("无法读取主页设置：") + m_source);
        values.insert(QStringLiteral("fileProblem"), yes);
        values.insert(QStringLiteral("maxSize"), QString::number(SettingsFile::maxSize));
    } else {
        const QString shown = shownValue(m_value);
        const qsizetype length = characterCount(m_value);
        values.insert(QStringLiteral("title"), QStringLiteral("无法打开主页：") + shown);
        values.insert(QStringLiteral("valueProblem"), yes);
        values.insert(QStringLiteral("value"), shown);
        if (length > shownLength) {
            values.insert(QStringLiteral("length"), QString::number(length));
            values.insert(QStringLiteral("shownLength"), QString::number(shownLength));
        }
    }
    // Whose file it is says who can mend it: the user's own, or the
    // administrator's, which the user can only stand in for while the
    // home page is not locked.
    if (m_locked)
        values.insert(QStringLiteral("locked"), yes);
    else if (m_source == SettingsFiles::user())
        values.insert(QStringLiteral("fromUserFile"), yes);
    else
        values.insert(QStringLiteral("fromSystemFile"), yes);
    values.insert(QStringLiteral("userFile"), SettingsFiles::user());
    return PageTemplate::fromResource(QStringLiteral(":/browser/errorpage.html"), values);
}
