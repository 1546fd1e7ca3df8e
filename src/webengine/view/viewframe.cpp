/*
 * Stacks a view and its bars in one column; index 0 keeps the view topmost when it returns after
 * bars were added.
 */
#include "viewframe.h"

#include <QVBoxLayout>

ViewFrame::ViewFrame(QWidget *pane)
    : QWidget(pane)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("viewFrame"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

void ViewFrame::setView(QWidget *view)
{
    m_layout->insertWidget(0, view, 1);
}

void ViewFrame::addBar(QWidget *bar)
{
    m_layout->addWidget(bar, 0);
}
