#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <algorithm>

// Waits for the next modal QMessageBox, notes what it shows and answers it
// the way a person would: a click on a button, a key, or its close box.
class MessageBoxProbe : public QObject
{
public:
    enum Action { Click, Key, Close };

    struct Seen
    {
        bool found = false;
        QString text;
        QString title;
        QStringList buttons;
        QString defaultButton;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::WindowModality modality = Qt::NonModal;
        bool forcedClose = false;
    };

    MessageBoxProbe(Action action, const QString &buttonText = QString(),
                    Qt::Key key = Qt::Key_unknown)
        : m_action(action)
        , m_buttonText(buttonText)
        , m_key(key)
    {
        connect(&m_timer, &QTimer::timeout, this, &MessageBoxProbe::poll);
        m_timer.start(10);
    }

    const Seen &seen() const { return m_seen; }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        m_timer.stop();
        m_seen.found = true;
        m_seen.text = box->text();
        m_seen.title = box->windowTitle();
        // In the order a person sees them, left to right.
        QList<QAbstractButton *> buttons = box->buttons();
        std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton *a, QAbstractButton *b) {
            return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
        });
        for (QAbstractButton *button : buttons)
            m_seen.buttons.append(button->text());
        if (box->defaultButton())
            m_seen.defaultButton = box->defaultButton()->text();
        m_seen.icon = box->icon();
        m_seen.modality = box->windowModality();
        answer(box);
        // An answer that did not end the box must not hang the test: close it,
        // and let the test see that it had to.
        QTimer::singleShot(2000, this, [this, guarded = QPointer<QMessageBox>(box)] {
            if (guarded && guarded->isVisible()) {
                m_seen.forcedClose = true;
                guarded->close();
            }
        });
    }

    void answer(QMessageBox *box)
    {
        switch (m_action) {
        case Click:
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == m_buttonText) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
            box->close(); // the asked-for button is missing: the seen buttons tell
            return;
        case Key: {
            QWidget *target = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(target, m_key);
            return;
        }
        case Close:
            box->close();
            return;
        }
    }

    Action m_action;
    QString m_buttonText;
    Qt::Key m_key;
    QTimer m_timer;
    Seen m_seen;
};
