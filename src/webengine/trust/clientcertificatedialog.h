#pragma once

#include <QDialog>
#include <QList>
#include <QSslCertificate>

class QTreeWidget;
class QUrl;

// The list a server that asks for a client certificate is answered from:
// whom each certificate was issued to, by whom, and until when it is valid.
class ClientCertificateDialog : public QDialog
{
    Q_OBJECT

public:
    ClientCertificateDialog(const QUrl &host, const QList<QSslCertificate> &certificates);

    // The row chosen, or -1.
    int chosen() const;

private:
    QTreeWidget *m_list;
};
