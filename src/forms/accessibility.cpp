#include "accessibility.h"

#include "controls/clicklabel.h"
#include "controls/clicklabelaccessible.h"
#include "core/form.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace Accessibility {

namespace {

struct ControlText
{
    const char *objectName;
    const char *name;
    const char *description;
};

// The controls of every window: each window takes the rows of its own.
const ControlText controlTexts[] = {
    {"Home", "主页", "在第一个标签页中打开主页"},
    {"Image1", "刷新", "工具栏上的刷新图标"},
    {"Image2", "后退", "工具栏上的后退图标"},
    {"Image3", "前进", "工具栏上的前进图标"},
    {"set", "设置", "打开或关闭设置菜单"},
    {"homeset", "主页", "设置菜单中的主页图标"},
    {"info", "关于", "打开关于窗口"},
    {"mem1", "主页锁", "有文字时主页图标不起作用"},
    {"mem2", "状态栏二", "没有特别用途的状态栏"},
    {"mem3", "状态栏三", "没有特别用途的状态栏"},
    {"mem4", "关于计数器", "关于项被点击的次数，第五次起询问是否开启调试模式"},
    {"cmdOK", "确定", "关闭关于窗口"},
    {"picIcon", "应用程序图标", "关于窗口中的应用程序图标"},
};

// The program's windows are frames, titled as on screen; its labels and
// pictures can be pressed where they have a click handler.
QAccessibleInterface *interfaceFor(const QString &className, QObject *object)
{
    if (className == QLatin1String(ClickLabel::staticMetaObject.className()))
        return new ClickLabelAccessible(static_cast<ClickLabel *>(object));
    if (className == QLatin1String(Form::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<Form *>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void install()
{
    QAccessible::installFactory(interfaceFor);
}

void describeControls(QWidget *window)
{
    for (const ControlText &row : controlTexts) {
        QWidget *control = window->findChild<QWidget *>(QString::fromLatin1(row.objectName));
        if (!control)
            continue;
        control->setAccessibleName(QString::fromUtf8(row.name));
        control->setAccessibleDescription(QString::fromUtf8(row.description));
    }
}

} // namespace Accessibility
