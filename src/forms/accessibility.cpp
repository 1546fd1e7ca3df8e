#include "accessibility.h"

#include "controls/clicklabel.h"
#include "controls/clicklabelaccessible.h"
#include "core/form.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace Accessibility {

namespace {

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

void describeControls(const Form &window, std::span<const ControlText> texts)
{
    for (const ControlText &row : texts) {
        QWidget *control = window.control(QString::fromLatin1(row.control.name));
        control->setAccessibleName(QString::fromUtf8(row.name));
        control->setAccessibleDescription(QString::fromUtf8(row.description));
    }
}

} // namespace Accessibility
