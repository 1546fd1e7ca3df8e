#include "browserpolicy.h"

#include "browser/settings/settingsfile.h"
#include "browser/settings/settingsfiles.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {

constexpr int shownLength = 80;

QString shown(const QString &value)
{
    return value.size() > shownLength ? value.first(shownLength) + QStringLiteral("…") : value;
}

// Case and outer blanks do not matter, so " Yes " gives true. Other text, the empty value
// included, gives nullopt, which read() reports and replaces with the key's safe value.
std::optional<bool> yesOrNo(const QString &value)
{
    const QString text = value.trimmed().toLower();
    if (text == u"yes" || text == u"true" || text == u"on" || text == u"1")
        return true;
    if (text == u"no" || text == u"false" || text == u"off" || text == u"0")
        return false;
    return std::nullopt;
}

// A host name in its ASCII form, or with "*." before it a domain; empty when
// the entry is no such thing (a URL, a bare "*", a port, a path).
QString hostEntry(const QString &entry)
{
    const bool domain = entry.startsWith(QLatin1String("*."));
    const QString host = QString::fromLatin1(QUrl::toAce(domain ? entry.mid(2) : entry)).toLower();
    // Labels of 1 to 63 letters, digits and inner hyphens, joined by dots, at most 253 characters
    // in all. The lookahead needs one character, so an empty toAce() result fails here too.
    // "*.Example.ORG" is matched as "example.org" and returned as "*.example.org".
    static const QRegularExpression name(
        QStringLiteral("^(?=.{1,253}$)[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?(?:\\.[a-z0-9](?:[a-z0-9-"
                       "]{0,61}[a-z0-9])?)*$"));
    if (!name.match(host).hasMatch())
        return QString();
    return domain ? QStringLiteral("*.") + host : host;
}

// Whether problem is new for what the file at path holds (its bytes, or
// why it cannot be read): each is reported once, and again only once the
// file changes. Home and the engine read the policy at every click.
bool isNewProblem(const QString &path, const QByteArray &signature, const QString &problem)
{
    static QMutex mutex;
    static QHash<QString, std::pair<QByteArray, QSet<QString>>> reported;
    const QMutexLocker lock(&mutex);
    auto &[seen, problems] = reported[path];
    if (seen != signature) {
        seen = signature;
        problems.clear();
    }
    if (problem.isEmpty() || problems.contains(problem))
        return false;
    problems.insert(problem);
    return true;
}

} // namespace

QStringList BrowserPolicy::policyFiles()
{
    QStringList files = SettingsFiles::policy();
    // The user's own file never sets a policy, even when the user's
    // configuration folder is one of the fixed ones.
    files.removeAll(SettingsFiles::user());
    return files;
}

// A new Key needs a case here and a place in the list read() stores for an unreadable file; a
// yes-or-no key also needs a row in its switches table.
QString BrowserPolicy::keyName(Key key)
{
    switch (key) {
    case Key::CertificateExceptions:
        return QStringLiteral("CertificateExceptions");
    case Key::Downloads:
        return QStringLiteral("Downloads");
    case Key::SingleSignOnHosts:
        return QStringLiteral("SingleSignOnHosts");
    case Key::HomePageLocked:
        return QStringLiteral("HomePageLocked");
    }
    return QString();
}

BrowserPolicy BrowserPolicy::read()
{
    BrowserPolicy policy;
    // The yes-or-no keys, each with its safe value.
    const struct
    {
        Key key;
        bool BrowserPolicy::*field;
        bool safe;
    } switches[] = {
        {Key::CertificateExceptions, &BrowserPolicy::m_certificateExceptions, false},
        {Key::Downloads, &BrowserPolicy::m_downloads, false},
        {Key::HomePageLocked, &BrowserPolicy::m_homePageLocked, true},
    };
    QString path;
    QByteArray signature;
    auto report = [&](const QString &problem) {
        policy.m_problems.append(problem);
        if (isNewProblem(path, signature, problem))
            qWarning("%s", qUtf8Printable(problem));
    };

    for (const QString &name : policyFiles()) {
        path = name;
        const SettingsFile file = SettingsFile::read(path);
        signature = file.status() == SettingsFile::Status::Read
            ? QCryptographicHash::hash(file.data(), QCryptographicHash::Sha256)
            : file.problem().toUtf8();
        if (file.status() == SettingsFile::Status::Missing) {
            isNewProblem(path, QByteArray(), QString());
            continue;
        }
        if (file.status() != SettingsFile::Status::Read) {
            // What the file says is unknown: every key it may set takes its
            // safe value, and later files are not asked.
            report(QStringLiteral("Quorvil浏览器：无法读取系统设置文件 %1：%2"
                                  "管理策略中尚未设置的项一律从严。")
                       .arg(path, file.problem()));
            for (const auto &entry : switches) {
                if (!policy.isFixed(entry.key))
                    policy.*entry.field = entry.safe;
            }
            policy.m_fixed =
                QStringList{keyName(Key::CertificateExceptions), keyName(Key::Downloads),
                            keyName(Key::SingleSignOnHosts), keyName(Key::HomePageLocked)};
            break;
        }
        auto value = [&](Key key) -> std::optional<QString> {
            if (policy.isFixed(key))
                return std::nullopt;
            const std::optional<QString> found =
                file.groupValue(QLatin1StringView(Group), keyName(key));
            if (found)
                policy.m_fixed.append(keyName(key));
            return found;
        };
        auto bad = [&](Key key, const QString &what, const QString &instead) {
            report(QStringLiteral("Quorvil浏览器：系统设置文件 %1 中 [Policy] 组的 %2 "
                                  "有不可用的值“%3”，%4。")
                       .arg(path, keyName(key), shown(what), instead));
        };

        for (const auto &entry : switches) {
            if (const std::optional<QString> text = value(entry.key)) {
                const std::optional<bool> yes = yesOrNo(*text);
                policy.*entry.field = yes.value_or(entry.safe);
                if (!yes)
                    bad(entry.key, *text,
                        entry.safe ? QStringLiteral("按“是”处理") : QStringLiteral("按“否”处理"));
            }
        }
        const std::optional<QStringList> entries = policy.isFixed(Key::SingleSignOnHosts)
            ? std::nullopt
            : file.groupList(QLatin1StringView(Group), keyName(Key::SingleSignOnHosts));
        if (entries) {
            policy.m_fixed.append(keyName(Key::SingleSignOnHosts));
            for (const QString &entry : *entries) {
                const QString host = hostEntry(entry);
                if (host.isEmpty())
                    bad(Key::SingleSignOnHosts, entry, QStringLiteral("这一项不用"));
                else if (!policy.m_singleSignOnHosts.contains(host))
                    policy.m_singleSignOnHosts.append(host);
            }
        }
    }
    return policy;
}
