#pragma once

#include <QLineEdit>

// A single-line text box. Locked keeps the user from changing the text while
// the program can still set it.
class TextBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent = nullptr);

    bool isLocked() const { return isReadOnly(); }
    void setLocked(bool locked) { setReadOnly(locked); }
};
