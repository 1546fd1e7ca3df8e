#pragma once

#include <QLabel>

// A label or picture that reports a click: the left button pressed and
// released over it.
class ClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(QWidget *parent = nullptr);

    // Whether a handler listens for the click: only then is there anything
    // for assistive technology to press.
    bool hasClickHandler() const;
    // Clicks it as the mouse does.
    void click();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
