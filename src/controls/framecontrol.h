#pragma once

#include <QFrame>

// A frame that holds other controls. With a border it draws a single line
// with its caption set into the top edge; without one it draws neither.
class FrameControl : public QFrame
{
    Q_OBJECT

public:
    FrameControl(const QString &caption, bool border, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    bool hasBorder() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    bool m_border;
};
