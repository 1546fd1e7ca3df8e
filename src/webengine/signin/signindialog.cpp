#include "signindialog.h"

#include "webengine/shared/legacytext.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr qsizetype realmShown = 100;

QLabel *plainLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

SignInDialog::SignInDialog(const Request &request)
    : m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("SignInDialog"));
    setWindowTitle(QStringLiteral("登录"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(plainLabel(
        request.proxy ? QStringLiteral("代理服务器 %1 要求提供用户名和密码。").arg(request.host)
                      : QStringLiteral("%1 要求提供用户名和密码。").arg(request.host),
        QStringLiteral("message"), this));
    if (const QString realm = shownRealm(request.realm); !realm.isEmpty())
        layout->addWidget(
            plainLabel(QStringLiteral("服务器提示：%1").arg(realm), QStringLiteral("realm"), this));
    if (request.insecure)
        layout->addWidget(plainLabel(QStringLiteral("您与此网站的连接不是私密连接。"),
                                     QStringLiteral("insecure"), this));
    if (request.retry)
        layout->addWidget(plainLabel(QStringLiteral("用户名或密码不正确，请重试。"),
                                     QStringLiteral("retry"), this));

    auto *form = new QFormLayout;
    m_user->setObjectName(QStringLiteral("user"));
    m_user->setText(request.user);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("用户名："), m_user);
    form->addRow(QStringLiteral("密码："), m_password);
    layout->addLayout(form);
    (request.user.isEmpty() ? m_user : m_password)->setFocus();

    // The toolkit's own, translated captions for the standard buttons.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(380);
}

// The engine reads a realm as Latin-1; a server that sends UTF-8, or GBK as
// older Chinese servers do, gets its own words back, read by the rule for
// download names. They stay one line of text:
// a control, a line break or a character that reorders the text (a
// right-to-left override) could make the realm pass for the dialog's own
// words, so each shows as a space.
QString SignInDialog::shownRealm(const QString &given)
{
    const QString realm = LegacyText::fromHeaderBytes(given);
    QString line;
    line.reserve(realm.size());
    for (char32_t c : realm.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            line += QLatin1Char(' ');
            break;
        default:
            line += QString::fromUcs4(&c, 1);
        }
    }
    line = line.simplified();
    if (line.size() <= realmShown)
        return line;
    qsizetype cut = realmShown;
    if (line.at(cut - 1).isHighSurrogate())
        --cut;
    return line.left(cut) + QStringLiteral("…");
}

QString SignInDialog::user() const
{
    return m_user->text();
}

QString SignInDialog::password() const
{
    return m_password->text();
}
