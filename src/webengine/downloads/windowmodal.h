#pragma once

class QDialog;

namespace WindowModal {

// Runs a dialog, modal to its window only, in a loop of its own, and
// deletes it: the engine, or a window that is closing, waits for the answer.
// The window may go meanwhile and take the dialog with it; that is no
// answer (-1).
int answerOf(QDialog *shown);

} // namespace WindowModal
