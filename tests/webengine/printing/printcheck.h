#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class LocalHttpServer;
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

// The pages the printing tests print: /plain.html that asks nothing,
// /quiet.html with a line of text to find in the print, and /printing.html
// that asks to print itself 300 ms after it loads, then says "printed" in its
// title.
void addPrintPages(LocalHttpServer &server);
