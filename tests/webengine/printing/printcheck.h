#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QDialog;

// Chooses the toolkit's own printer, a PDF file, under the name given, and
// prints.
void printToFile(QDialog *dialog, const QString &path);

// Runs a command-line tool for at most 10 s: whether it finished with status
// 0. What it wrote to standard output goes to output, when given.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);

// The text of a PDF file, as pdftotext reads it.
QString pdfText(const QString &path);

// Whether a library whose path contains name is loaded into this process.
bool isLoaded(const QByteArray &name);
