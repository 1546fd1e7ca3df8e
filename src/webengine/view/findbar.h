#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWebEngineFindTextResult;
class QWebEngineView;
class ViewFrame;

// Find in page: a small bar at the foot of the view, with the text looked
// for, where the current match stands among all, previous and next, and
// match case. Escape closes it and takes the highlight away.
class FindBar : public QWidget
{
    Q_OBJECT

public:
    FindBar(QWebEngineView *view, ViewFrame *frame);

    // Shows the bar with its text selected, ready to type in.
    void open();
    // The next or previous match; opens the bar first if it is closed.
    void findNext();
    void findPrevious();
    void close();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Recheck { None, Asked, Done };

    void find(bool backward, Recheck recheck = Recheck::None);
    void handleFindTextFinished(const QWebEngineFindTextResult &result, bool backward);

    QWebEngineView *m_view;
    QLineEdit *m_text;
    QLabel *m_result;
    QCheckBox *m_matchCase;
    int m_search = 0;
    Recheck m_recheck = Recheck::None;
};
