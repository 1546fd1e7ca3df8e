#pragma once

#include <QLabel>

// A line of plain text that fits whatever room the layout gives it: cut
// where mode says, with "…", and whole in its tool tip. A file name cut in
// its middle keeps its extension whole. It never asks for
// more room than a few characters, so a long text cannot push what stands
// beside it out of view.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    ElidedLabel(Qt::TextElideMode mode, QWidget *parent);

    void setFullText(const QString &text);
    QString fullText() const { return m_fullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();
    QSize sizeFor(int chars) const;

    Qt::TextElideMode m_mode;
    QString m_fullText;
};
