#include "clicklabelaccessible.h"

#include "clicklabel.h"

#include <QApplication>

namespace {

// Where the mouse cannot click, neither can assistive technology: not while
// the control is hidden or disabled, nor while a modal window holds the
// program.
bool reachable(const ClickLabel *label)
{
    if (!label->hasClickHandler() || !label->isVisible() || !label->isEnabled())
        return false;
    const QWidget *modal = QApplication::activeModalWidget();
    return !modal || modal == label->window();
}

} // namespace

ClickLabelAccessible::ClickLabelAccessible(ClickLabel *label)
    : QAccessibleWidget(label)
{ }

ClickLabel *ClickLabelAccessible::label() const
{
    return static_cast<ClickLabel *>(widget());
}

QAccessible::Role ClickLabelAccessible::role() const
{
    return label()->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic;
}

QAccessible::State ClickLabelAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
}

QString ClickLabelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && label()->accessibleName().isEmpty() && !label()->text().isEmpty())
        return label()->text();
    return QAccessibleWidget::text(t);
}

void *ClickLabelAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::ImageInterface)
        return static_cast<QAccessibleImageInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QStringList ClickLabelAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (label()->hasClickHandler())
        names.prepend(pressAction());
    return names;
}

// The click is queued, so that the request returns at once even when the
// handler opens a modal prompt; whether it can be clicked is decided when it
// runs, as for a mouse click at that moment.
void ClickLabelAccessible::doAction(const QString &actionName)
{
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    ClickLabel *target = label();
    QMetaObject::invokeMethod(
        target,
        [target] {
            if (reachable(target))
                target->click();
        },
        Qt::QueuedConnection);
}

QString ClickLabelAccessible::imageDescription() const
{
    return label()->toolTip();
}

QSize ClickLabelAccessible::imageSize() const
{
    return label()->pixmap().size();
}

QPoint ClickLabelAccessible::imagePosition() const
{
    if (label()->pixmap().isNull())
        return QPoint();
    return label()->mapToGlobal(QPoint(0, 0));
}
