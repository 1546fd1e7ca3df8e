#include "homepage.h"

#include "browserpolicy.h"
#include "settingsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString RelativeFile = QStringLiteral("quorvil/browser.ini");

// The start of a long value, cut at a character boundary.
QString shownValue(const QString &value)
{
    qsizetype end = 0;
    for (int count = 0; end < value.size() && count < HomePage::ShownLength; ++count)
        end += value.at(end).isHighSurrogate() && end + 1 < value.size() ? 2 : 1;
    return end < value.size() ? value.first(end) + QStringLiteral("…") : value;
}

qsizetype characterCount(const QString &value)
{
    return value.size()
        - std::count_if(value.cbegin(), value.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

} // namespace

QString HomePage::settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/'
        + RelativeFile;
}

QStringList HomePage::settingsFiles()
{
    QStringList files{settingsFile()};
    const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    const QStringList system = dirs.isEmpty() ? QStringList{QStringLiteral("/etc/xdg")}
                                              : dirs.split(u':', Qt::SkipEmptyParts);
    for (const QString &dir : system) {
        // A relative entry would make the home page depend on the working
        // directory; the XDG rules ignore such entries.
        if (QDir::isAbsolutePath(dir))
            files.append(QDir::cleanPath(dir) + u'/' + RelativeFile);
    }
    files.removeDuplicates();
    return files;
}

QUrl HomePage::startPage()
{
    return QUrl(QStringLiteral("qrc:/browser/startpage.html"));
}

HomePage HomePage::fromSettings()
{
    const bool locked = BrowserPolicy::read().isHomePageLocked();
    HomePage page = [locked] {
        const QStringList files = locked ? BrowserPolicy::policyFiles() : settingsFiles();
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
    else
        page.m_url = url;
    return page;
}

// The page is kept small whatever the setting holds: it shows the start of a
// long value only, so it always fits what the engine accepts.
QString HomePage::errorPageHtml() const
{
    const QString head =
        QStringLiteral("<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                       "<title>%1</title></head>"
                       "<body style=\"font-family: sans-serif; margin: 2em;\">"
                       "<h1>无法打开主页</h1>");
    const QString source = m_source.toHtmlEscaped();
    if (m_fileProblem) {
        return head.arg(QStringLiteral("无法读取主页设置：") + source)
            + QStringLiteral("<p>无法读取主页的设置文件 <code id=\"file\">%1</code>：</p>"
                             "<p id=\"problem\">%2</p>"
                             "<p>请把它换成普通的文本文件（最多 %3 字节），"
                             "或将其删除以使用内置起始页。</p></body></html>")
                  .arg(source, m_problem.toHtmlEscaped(), QString::number(SettingsFile::MaxSize));
    }

    const QString shown = shownValue(m_value).toHtmlEscaped();
    const qsizetype length = characterCount(m_value);
    const QString whole = length > ShownLength
        ? QStringLiteral("<p id=\"length\">这个值共有 %1 个字符，上面只显示了开头的 %2 个。</p>")
              .arg(length)
              .arg(ShownLength)
        : QString();
    const QString advice = m_locked
        ? QStringLiteral("<p>这个值由系统管理员在 <code id=\"file\">%1</code> 中设置并锁定，"
                         "请与系统管理员联系。</p>")
              .arg(source)
        : m_source == settingsFile()
        ? QStringLiteral("<p>请修改 <code id=\"file\">%1</code> 中 <code>[General]</code> 组的 "
                         "<code>HomePage</code>，或将其删除以使用内置起始页。</p>")
              .arg(source)
        : QStringLiteral("<p>这个值来自系统的设置文件 <code id=\"file\">%1</code>。"
                         "在 <code>%2</code> 的 <code>[General]</code> 组中设置 "
                         "<code>HomePage</code> 即可代替它（留空则使用内置起始页）。</p>")
              .arg(source, settingsFile().toHtmlEscaped());
    return head.arg(QStringLiteral("无法打开主页：") + shown)
        + QStringLiteral("<p>设置 <code>HomePage</code> 的值不是可用的主页地址：</p>"
                         "<pre id=\"value\" style=\"white-space: pre-wrap; "
                         "overflow-wrap: anywhere;\">%1</pre>%2"
                         "<p id=\"problem\">%3</p>%4</body></html>")
              .arg(shown, whole, m_problem.toHtmlEscaped(), advice);
}
