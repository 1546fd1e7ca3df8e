#include "clientcertificatedialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString nameOf(const QStringList &commonNames, const QStringList &organizations)
{
    if (!commonNames.isEmpty())
        return commonNames.join(QLatin1Char(' '));
    return organizations.join(QLatin1Char(' '));
}

} // namespace

ClientCertificateDialog::ClientCertificateDialog(const QUrl &host,
                                                 const QList<QSslCertificate> &certificates)
    : m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("ClientCertificateDialog"));
    setWindowTitle(QStringLiteral("选择证书"));
    auto *layout = new QVBoxLayout(this);
    // The engine names the server by its host and port only, with no scheme.
    auto *message = new QLabel(QStringLiteral("选择一个证书，向 %1 证明您的身份：")
                                   .arg(host.adjusted(QUrl::RemoveUserInfo).authority()),
                               this);
    message->setObjectName(QStringLiteral("message"));
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    layout->addWidget(message);

    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        {QStringLiteral("颁发给"), QStringLiteral("颁发者"), QStringLiteral("有效期至")});
    for (const QSslCertificate &certificate : certificates) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0,
                      nameOf(certificate.subjectInfo(QSslCertificate::CommonName),
                             certificate.subjectInfo(QSslCertificate::Organization)));
        item->setText(1,
                      nameOf(certificate.issuerInfo(QSslCertificate::CommonName),
                             certificate.issuerInfo(QSslCertificate::Organization)));
        item->setText(
            2, certificate.expiryDate().toLocalTime().toString(QStringLiteral("yyyy-MM-dd")));
    }
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->setCurrentItem(m_list->topLevelItem(0));
    layout->addWidget(m_list);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(420);
}

int ClientCertificateDialog::chosen() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    return item ? m_list->indexOfTopLevelItem(item) : -1;
}
