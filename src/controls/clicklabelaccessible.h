#pragma once

#include <QAccessibleWidget>

class ClickLabel;

// What assistive technology sees of a label or picture: its text or picture
// as before, and, when it has a click handler, the press action, which clicks
// it as the mouse does.
class ClickLabelAccessible : public QAccessibleWidget, public QAccessibleImageInterface
{
public:
    explicit ClickLabelAccessible(ClickLabel *label);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

    QString imageDescription() const override;
    QSize imageSize() const override;
    QPoint imagePosition() const override;

private:
    ClickLabel *label() const;
};
