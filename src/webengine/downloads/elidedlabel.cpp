#include "elidedlabel.h"

#include <QResizeEvent>

namespace {

// What the label asks for at most, and at least, in average characters.
constexpr int widestChars = 40;
constexpr int narrowestChars = 4;

} // namespace

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget *parent)
    : QLabel(parent)
    , m_mode(mode)
{
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString &text)
{
    if (text == m_fullText)
        return;
    m_fullText = text;
    setToolTip(text);
    setAccessibleName(text);
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const
{
    return sizeFor(widestChars);
}

QSize ElidedLabel::minimumSizeHint() const
{
    return sizeFor(narrowestChars);
}

// The whole text, or as many average characters as given where it is longer.
QSize ElidedLabel::sizeFor(int chars) const
{
    const QMargins margins = contentsMargins();
    const int text = fontMetrics().horizontalAdvance(m_fullText);
    const int width = qMin(text, chars * fontMetrics().averageCharWidth());
    return {width + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    const QFontMetrics metrics = fontMetrics();
    const int room = qMax(0, contentsRect().width());
    if (m_mode != Qt::ElideMiddle || metrics.horizontalAdvance(m_fullText) <= room) {
        setText(metrics.elidedText(m_fullText, m_mode, room));
        return;
    }
    // A file's extension says what it is: it stays whole while there is room
    // for it and a little of the rest.
    const qsizetype dot = m_fullText.lastIndexOf(QLatin1Char('.'));
    const QString ending =
        dot > 0 && m_fullText.size() - dot <= 16 ? m_fullText.mid(dot) : QString();
    const int endingWidth = metrics.horizontalAdvance(ending);
    const int stemRoom = room - endingWidth;
    if (ending.isEmpty() || stemRoom < 3 * metrics.averageCharWidth()) {
        setText(metrics.elidedText(m_fullText, m_mode, room));
        return;
    }
    setText(metrics.elidedText(m_fullText.left(dot), Qt::ElideMiddle, stemRoom) + ending);
}
