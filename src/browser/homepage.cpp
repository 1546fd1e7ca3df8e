#include "homepage.h"

#include "browserpolicy.h"

#include "browser/settings/settingsfile.h"
#include "browser/settings/settingsfiles.h"

#include "pages/pagetemplate.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The start of a long value, cut at a character boundary.
QString shownValue(const QString &value)
{
    qsizetype end = 0;
    for (int count = 0; end < value.size() && count < HomePage::shownLength; ++count)
        end += value.at(end).isHighSurrogate() && end + 1 < value.size() ? 2 : 1;
    return end < value.size() ? value.first(end) + QStringLiteral("…") : value;
}

qsizetype characterCount(const QString &value)
{
    return value.size()
        - std::count_if(value.cbegin(), value.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

} // namespace

QUrl HomePage::startPage()
{
    return QUrl(QStringLiteral("qrc:/browser/startpage.html"));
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
    return page;
}

HomePage HomePage::fromUnreadable(const SettingsFile &file)
{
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

    const QUrl url(text, QUrl::StrictMode);
    static const QStringList schemes = {
        QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
        QStringLiteral("qrc"),  QStringLiteral("about"),
    };
    if (!url.isValid() || !schemes.contains(url.scheme()))
        page.m_problem = QStringLiteral(
            "它既不是以 http://、https://、file:// 等开头的网址，也不是本地文件的绝对路径。");
    else if (url.scheme().startsWith(QLatin1String("http")) && url.host().isEmpty())
        page.m_problem = QStringLiteral("网址中缺少主机名。");
    // The engine's other about: pages show nothing, or end the renderer.
    else if (url.scheme() == QLatin1String("about") && url.path() != QLatin1String("blank"))
        page.m_problem = QStringLiteral("about: 网址只能是 about:blank。");
    else
        page.m_url = url;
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
        if (m_locked)
            values.insert(QStringLiteral("locked"), yes);
        else if (m_source == SettingsFiles::user())
            values.insert(QStringLiteral("fromUserFile"), yes);
        else
            values.insert(QStringLiteral("fromSystemFile"), yes);
        values.insert(QStringLiteral("userFile"), SettingsFiles::user());
    }
    return PageTemplate::fromResource(QStringLiteral(":/browser/errorpage.html"), values);
}
