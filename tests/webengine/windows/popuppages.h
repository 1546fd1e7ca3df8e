#pragma once

#include <QByteArray>
#include <QPoint>
#include <QWebEngineView>
#include <QWidget>

// The pop-up tests' pages: a form at the top and, below it, what the user
// clicks.
namespace PopupPages {

// Where the test pages put what the user clicks: all of the page below the
// form.
inline const QPoint inPage(320, 300);

inline QByteArray page(const QByteArray &title, const QByteArray &body)
{
    return "<html><head><title>" + title
        + "</title></head><body style='margin:0'>"
          "<input id='f' value=''>"
        + body + "</body></html>";
}

// A link or button that covers the page below the form.
inline QByteArray covering(const QByteArray &element, const QByteArray &attributes)
{
    return "<" + element + " id='target' " + attributes
        + " style='position:fixed; left:0; top:60px; width:100%; height:400px; display:block'>"
          "x</"
        + element + ">";
}

inline QWebEngineView *popupView(QWidget *popup)
{
    return popup->findChild<QWebEngineView *>();
}

} // namespace PopupPages
