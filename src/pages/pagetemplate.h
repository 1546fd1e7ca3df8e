#pragma once

#include <QHash>
#include <QString>

// The program's own pages are HTML files in the resources with places for
// values: {{name}} takes the value of name, escaped for HTML text and
// attributes, and {{?name}}…{{/name}} keeps what it encloses only when name
// has a value that is not empty. The page is read once, front to back, so a
// value can neither add markup nor name another place, and the result is at
// most the page plus six characters for each character of the values.
class PageTemplate
{
public:
    using Values = QHash<QString, QString>;

    static QString fill(QStringView page, const Values &values);
    // The page at a resource path, filled; empty when there is no such page.
    static QString fromResource(const QString &path, const Values &values);

    static QString escaped(const QString &value);
};
