#include "enginepane.h"
#include "intranet.h"
#include "testmain.h"
#include "windowreset.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineView>
#include <QtTest>

namespace {

constexpr int engineTimeout = 20000;
const QString pageTitle = QStringLiteral("企业内网测试页面");
const QString pageText =
    QStringLiteral("这是企业维基上的一页。\n第二行：中文内容，保存后经 API 读回。");

bool isFileDialog(QDialog *dialog)
{
    return qobject_cast<QFileDialog *>(dialog) != nullptr;
}

QString statusOf(const QWidget &pane)
{
    const auto rows = pane.findChildren<QWidget *>(QStringLiteral("downloadRow"));
    if (rows.isEmpty() || !rows.last()->isVisible())
        return {};
    auto *status = rows.last()->findChild<QLabel *>(QStringLiteral("status"));
    return status ? status->text() : QString();
}

} // namespace

// Debian's MediaWiki on Apache over https, used as a person would: its login
// form, an edit in Chinese, an upload through <input type=file>, the file
// downloaded back, and the login after the browser starts again on the same
// profile (a second run of this program: "loginSurvivesRestart").
class TestWiki : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void logsInWithItsForm();
    void editsAPageInChinese();
    void uploadsAFile();
    void downloadsTheFileBack_data();
    void downloadsTheFileBack();
    void loginSurvivesRestart();

private:
    QUrl wiki(const QString &title, const QString &query = {}) const;
    // The wiki's answer to an API query, read by the test itself.
    QJsonObject api(const QString &query);
    // Opens a wiki page in the pane and waits until MediaWiki's page script
    // has set its configuration; the name of the user it shows signed in.
    QString openAndGetUser(PaneWindow &w, const QUrl &url);
    QString uploadName() const { return m_intranet.value("INTRANET_WIKI_USER") + "-upload.png"; }

    Intranet m_intranet;
    QTemporaryDir m_home;
    QNetworkAccessManager m_network;
};

void TestWiki::initTestCase()
{
    QString why;
    QVERIFY2(m_intranet.load(&why), qPrintable(why));
    // The profile outlives this run, for the run that starts the browser again.
    qputenv("XDG_DATA_HOME", (m_intranet.folder() + QStringLiteral("/browser-data")).toUtf8());
    QVERIFY2(m_intranet.startTest(m_home, {}, &why), qPrintable(why));
}

void TestWiki::cleanup()
{
    unloadAllWindows();
}

QUrl TestWiki::wiki(const QString &title, const QString &query) const
{
    QUrl url = m_intranet.url("INTRANET_FULL_PORT", QStringLiteral("/wiki/index.php"));
    QUrlQuery q(query);
    q.addQueryItem(QStringLiteral("title"), title);
    url.setQuery(q);
    return url;
}

QJsonObject TestWiki::api(const QString &query)
{
    QUrl url = m_intranet.url("INTRANET_FULL_PORT", QStringLiteral("/wiki/api.php"));
    url.setQuery(query + QStringLiteral("&format=json&formatversion=2"));
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(m_intranet.value("INTRANET_ROOT_CA")));
    request.setSslConfiguration(tls);
    QNetworkReply *reply = m_network.get(request);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->isFinished() ? reply->readAll() : QByteArray();
    if (reply->error() != QNetworkReply::NoError)
        qWarning("api.php: %s", qPrintable(reply->errorString()));
    reply->deleteLater();
    return QJsonDocument::fromJson(body).object();
}

QString TestWiki::openAndGetUser(PaneWindow &w, const QUrl &url)
{
    w.goHome(url.toString(QUrl::FullyEncoded));
    const QString script = QStringLiteral(
        "window.mw && mw.config.get('wgPageName') ? String(mw.config.get('wgUserName')) : ''");
    QString user;
    if (!intranetWait(
            [&] {
                user = viewOf(*w.pane) && viewOf(*w.pane)->url() != QUrl()
                    ? evaluate(*w.pane, script).toString()
                    : QString();
                return !user.isEmpty();
            },
            engineTimeout))
        qWarning("no wiki page: %s", qPrintable(titleOf(*w.pane)));
    return user;
}

// The user signs in with the wiki's own form, asking it to remember them.
void TestWiki::logsInWithItsForm()
{
    PaneWindow w;
    QCOMPARE(openAndGetUser(w, wiki(QStringLiteral("Special:UserLogin"))), QStringLiteral("null"));
    const QString script =
        QStringLiteral("document.getElementById('wpName1').value = %1;"
                       "document.getElementById('wpPassword1').value = %2;"
                       "document.getElementById('wpRemember').checked = true;"
                       "document.getElementById('wpLoginAttempt').click();"
                       "'sent'")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{m_intranet.value("INTRANET_WIKI_USER")})
                                       .toJson(QJsonDocument::Compact)
                                       .mid(1)
                                       .chopped(1)),
                 QString::fromUtf8(
                     QJsonDocument(QJsonArray{m_intranet.value("INTRANET_WIKI_PASSWORD")})
                         .toJson(QJsonDocument::Compact)
                         .mid(1)
                         .chopped(1)));
    QCOMPARE(evaluate(*w.pane, script).toString(), QStringLiteral("sent"));
    const QString user =
        QStringLiteral("window.mw && mw.config.get('wgCanonicalSpecialPageName') !== 'Userlogin' ? "
                       "String(mw.config.get('wgUserName')) : ''");
    INTRANET_TRY(evaluate(*w.pane, user).toString() == m_intranet.value("INTRANET_WIKI_USER"),
                 qPrintable(titleOf(*w.pane)), engineTimeout);
}

// An edit in Chinese is saved as typed: the wiki's API reads it back.
void TestWiki::editsAPageInChinese()
{
    PaneWindow w;
    QCOMPARE(openAndGetUser(w, wiki(pageTitle, QStringLiteral("action=edit"))),
             m_intranet.value("INTRANET_WIKI_USER"));
    const QString text = QString::fromUtf8(
        QJsonDocument(QJsonArray{pageText}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
    QCOMPARE(evaluate(*w.pane,
                      QStringLiteral("document.getElementById('wpTextbox1').value = %1;"
                                     "document.getElementById('wpSummary').value = "
                                     "'中文编辑';"
                                     "document.getElementById('wpSave').click(); 'sent'")
                          .arg(text))
                 .toString(),
             QStringLiteral("sent"));
    INTRANET_TRY(evaluate(*w.pane,
                          QStringLiteral("window.mw && mw.config.get('wgAction') === 'view' && "
                                         "mw.config.get('wgCurRevisionId') > 0"))
                     .toBool(),
                 qPrintable(titleOf(*w.pane)), engineTimeout);

    const QJsonObject answer =
        api(QStringLiteral(
                "action=query&prop=revisions&rvprop=content|user|comment&rvslots=main&titles=")
            + QString::fromUtf8(QUrl::toPercentEncoding(pageTitle)));
    const QJsonObject revision =
        answer[QStringLiteral("query")][QStringLiteral("pages")][0][QStringLiteral("revisions")][0]
            .toObject();
    QCOMPARE(revision[QStringLiteral("slots")][QStringLiteral("main")][QStringLiteral("content")]
                 .toString(),
             pageText);
    QCOMPARE(revision[QStringLiteral("user")].toString(), m_intranet.value("INTRANET_WIKI_USER"));
    QCOMPARE(revision[QStringLiteral("comment")].toString(), QStringLiteral("中文编辑"));
}

// A picture chosen through the page's <input type=file> (the file dialog the
// engine opens) reaches the wiki byte for byte.
void TestWiki::uploadsAFile()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(QRandomGenerator::global()->generate()));
    QPainter(&image).drawText(image.rect(), Qt::AlignCenter,
                              QString::number(QDateTime::currentMSecsSinceEpoch()));
    const QString file = m_home.filePath(QStringLiteral("报表图.png"));
    QVERIFY(image.save(file));

    PaneWindow w;
    w.window.resize(1000, 800);
    w.pane->setGeometry(0, 0, 1000, 800);
    QCOMPARE(openAndGetUser(w, wiki(QStringLiteral("Special:Upload"))),
             m_intranet.value("INTRANET_WIKI_USER"));
    DialogDriver files(isFileDialog, [&](QDialog *dialog, int) {
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(file);
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
    });
    // The user clicks the field: only a user's click may open the dialog.
    // The wiki's scripts lay the form out anew once the page has loaded, so
    // the click is given once it stands, and again if it fell beside it.
    INTRANET_TRY(evaluate(*w.pane, QStringLiteral("document.readyState")).toString()
                     == QLatin1String("complete"),
                 "", engineTimeout);
    QWidget *surface = viewOf(*w.pane)->focusProxy();
    QVERIFY(surface);
    for (int click = 0; click < 3 && files.seen() == 0; ++click) {
        QTest::qWait(300);
        const QVariantList box =
            evaluate(*w.pane,
                     QStringLiteral("(() => { const e = document.getElementById('wpUploadFile');"
                                    "e.scrollIntoView({block: 'center'});"
                                    "const r = e.getBoundingClientRect();"
                                    "return [r.left + 10, r.top + r.height / 2]; })()"))
                .toList();
        QCOMPARE(box.size(), 2);
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(box[0].toInt(), box[1].toInt()));
        intranetWait([&] { return files.seen() > 0; }, 3000);
    }
    INTRANET_TRY(files.seen() == 1, "the file dialog never opened", 1000);
    INTRANET_TRY(
        evaluate(*w.pane, QStringLiteral("document.getElementById('wpUploadFile').files.length"))
                .toInt()
            == 1,
        "", 10000);
    QCOMPARE(
        evaluate(*w.pane, QStringLiteral("document.getElementById('wpUploadFile').files[0].name"))
            .toString(),
        QStringLiteral("报表图.png"));
    QCOMPARE(
        evaluate(*w.pane,
                 QStringLiteral("document.getElementById('wpDestFile').value = '%1';"
                                "document.getElementById('wpUploadDescription').value = '报表';"
                                "const i = document.querySelector('[name=wpIgnoreWarning]');"
                                "if (i) i.checked = true;"
                                "document.querySelector('[name=wpUpload]').click(); 'sent'")
                     .arg(uploadName()))
            .toString(),
        QStringLiteral("sent"));
    INTRANET_TRY(
        evaluate(*w.pane, QStringLiteral("window.mw && mw.config.get('wgCanonicalNamespace')"))
                .toString()
            == QLatin1String("File"),
        qPrintable(titleOf(*w.pane)), engineTimeout);

    QFile read(file);
    QVERIFY(read.open(QIODevice::ReadOnly));
    const QByteArray bytes = read.readAll();
    const QJsonObject info =
        api(QStringLiteral("action=query&prop=imageinfo&iiprop=sha1|size|url|user&titles=File:")
            + uploadName())[QStringLiteral("query")][QStringLiteral("pages")][0]
                           [QStringLiteral("imageinfo")][0]
                               .toObject();
    QCOMPARE(info[QStringLiteral("size")].toInteger(), bytes.size());
    QCOMPARE(info[QStringLiteral("sha1")].toString().toLatin1(),
             QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    QCOMPARE(info[QStringLiteral("user")].toString(), m_intranet.value("INTRANET_WIKI_USER"));
}

void TestWiki::downloadsTheFileBack_data()
{
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<bool>("downloadLink"); // <a download>: no navigation, a download at once
    // Apache closes an idle connection after 2 s (KeepAliveTimeout).
    QTest::newRow("link, on the page's connection") << 0 << false;
    QTest::newRow("link, after the connection closed") << 3500 << false;
    QTest::newRow("download link, on the page's connection") << 0 << true;
    QTest::newRow("download link, after the connection closed") << 3500 << true;
}

// The uploaded file, downloaded back from its page, is what was uploaded:
// at once, on the connection the page came over, and after the user read
// the page for longer than Apache keeps that connection open, so the
// download needs a connection of its own.
void TestWiki::downloadsTheFileBack()
{
    QFETCH(int, waitMs);
    QFETCH(bool, downloadLink);
    const QJsonObject info =
        api(QStringLiteral("action=query&prop=imageinfo&iiprop=sha1|url&titles=File:")
            + uploadName())[QStringLiteral("query")][QStringLiteral("pages")][0]
                           [QStringLiteral("imageinfo")][0]
                               .toObject();
    const QString sha1 = info[QStringLiteral("sha1")].toString();
    QVERIFY2(!sha1.isEmpty(), "no upload to download: run uploadsAFile first");
    // A query of its own, so no copy the engine keeps answers for the server.
    QUrl file(info[QStringLiteral("url")].toString());
    file.setQuery(QStringLiteral("row=%1-%2").arg(waitMs).arg(downloadLink));

    const QString target =
        m_home.filePath(QStringLiteral("downloaded-%1-%2.png").arg(waitMs).arg(downloadLink));
    DialogDriver save(isFileDialog, [&](QDialog *dialog, int) {
        qobject_cast<QFileDialog *>(dialog)->setDirectory(m_home.path());
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
            ->setText(QFileInfo(target).fileName());
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
    });
    PaneWindow w;
    w.window.resize(800, 600);
    w.pane->setGeometry(0, 0, 800, 600);
    QCOMPARE(openAndGetUser(w, wiki(QStringLiteral("File:") + uploadName())),
             m_intranet.value("INTRANET_WIKI_USER"));
    QTest::qWait(waitMs);
    QCOMPARE(evaluate(*w.pane,
                      QStringLiteral("const a = document.createElement('a');"
                                     "a.href = '%1'; a.textContent = 'download';"
                                     "if (%2) a.download = 'upload.png';"
                                     "document.body.prepend(a); a.click(); 'clicked'")
                          .arg(file.toString(QUrl::FullyEncoded))
                          .arg(downloadLink ? "true" : "false"))
                 .toString(),
             QStringLiteral("clicked"));
    INTRANET_TRY(save.seen() == 1, "", 10000);
    // Done, or failed with the reason.
    INTRANET_TRY(
        statusOf(*w.pane) == QStringLiteral("完成")
            || statusOf(*w.pane).startsWith(QStringLiteral("下载失败"))
            || statusOf(*w.pane) == QStringLiteral("已取消"),
        qPrintable(QStringLiteral("status \"%1\", %2 rows, page %3")
                       .arg(statusOf(*w.pane))
                       .arg(w.pane->findChildren<QWidget *>(QStringLiteral("downloadRow")).size())
                       .arg(titleOf(*w.pane))),
        15000);
    qInfo("the download strip says: %s", qPrintable(statusOf(*w.pane)));
    QCOMPARE(statusOf(*w.pane), QStringLiteral("完成"));
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QCryptographicHash::hash(saved.readAll(), QCryptographicHash::Sha1).toHex(),
             sha1.toLatin1());
}

// The browser starts again on the same profile: the wiki's "remember me"
// cookie is kept on disk, so the user is still signed in.
void TestWiki::loginSurvivesRestart()
{
    PaneWindow w;
    QCOMPARE(openAndGetUser(w, wiki(pageTitle)), m_intranet.value("INTRANET_WIKI_USER"));
}

QUORVIL_TEST_MAIN(TestWiki)
#include "tst_wiki.moc"
