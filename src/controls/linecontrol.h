#pragma once

#include <QColor>
#include <QLine>
#include <QWidget>

// A straight line drawn on its container between two points given in the
// container's pixels. It takes no input.
class LineControl : public QWidget
{
    Q_OBJECT

public:
    LineControl(const QLine &line, const QColor &colour, int width, QWidget *parent = nullptr);

    QLine line() const { return m_line; }
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLine m_line;
    QColor m_colour;
    int m_width;
};
