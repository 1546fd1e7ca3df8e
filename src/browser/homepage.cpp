#include "homepage.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString HomePage::settingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/quorvil/browser.ini");
}

QUrl HomePage::startPage()
{
    return QUrl(QStringLiteral("qrc:/browser/startpage.html"));
}

HomePage HomePage::fromSettings()
{
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    const QVariant value = settings.value(QStringLiteral("HomePage"));
    // An unquoted comma makes QSettings read a list; the user wrote one value.
    if (value.typeId() == QMetaType::QStringList)
        return fromValue(value.toStringList().join(QLatin1Char(',')));
    return fromValue(value.toString());
}

HomePage HomePage::fromValue(const QString &value)
{
    HomePage page;
    page.m_value = value;
    const QString text = value.trimmed();
    if (text.isEmpty()) {
        page.m_url = startPage();
        return page;
    }

    if (QDir::isAbsolutePath(text)) {
        if (QFileInfo(text).isFile())
            page.m_url = QUrl::fromLocalFile(text);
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

QString HomePage::errorPageHtml() const
{
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
               "<title>无法打开主页：%1</title></head>"
               "<body style=\"font-family: sans-serif; margin: 2em;\">"
               "<h1>无法打开主页</h1>"
               "<p>设置 <code>HomePage</code> 的值不是可用的主页地址：</p>"
               "<pre id=\"value\">%1</pre>"
               "<p>%2</p>"
               "<p>请修改 <code>%3</code> 中 <code>[General]</code> 组的 <code>HomePage</code>，"
               "或将其删除以使用内置起始页。</p>"
               "</body></html>")
        .arg(m_value.toHtmlEscaped(), m_problem.toHtmlEscaped(), settingsFile().toHtmlEscaped());
}
