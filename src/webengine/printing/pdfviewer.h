#pragma once

class QWebEnginePage;

// PDF documents, in a frame or as the page itself, are shown by the
// engine's own viewer, whose save and print buttons go the way of every
// download and print request. On this engine the plugins setting lets in
// that viewer alone: it runs no other plugin.
namespace PdfViewer {

void enable(QWebEnginePage *page);

} // namespace PdfViewer
