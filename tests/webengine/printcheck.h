#pragma once

#include <QByteArray>
#include <QString>

class QDialog;

// Chooses the toolkit's own printer, a PDF file, under the name given, and
// prints.
void printToFile(QDialog *dialog, const QString &path);

// The text of a PDF file, as pdftotext reads it.
QString pdfText(const QString &path);

// Whether a library whose path contains name is loaded into this process.
bool isLoaded(const QByteArray &name);
