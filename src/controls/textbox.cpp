#include "textbox.h"

#include <limits>

TextBox::TextBox(QWidget *parent)
    : QLineEdit(parent)
{
    // A text box keeps its text as typed; nothing the user types is acted on.
    setMaxLength(std::numeric_limits<int>::max());
}
