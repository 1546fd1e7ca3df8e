/*
 * Runs the options page as a cycle of read, check and save. The constructor builds the widgets,
 * connects them and ends with load(), which fills the fields, remembers their texts as the saved
 * state and greys what the policy fixes. Edits run showProblems(), which only updates the notes,
 * while OK and Apply go through apply(), which saves the fields whose text differs from the saved
 * state. Whether a field is enabled is shared state too: the checks and the save both skip a
 * disabled one. Deleting browsing data stands apart from this cycle and takes effect at once,
 * whichever button closes the dialog.
 */
#include "optionsdialog.h"

#include "browsingdata.h"
#include "settingswriter.h"

#include "browser/browserpolicy.h"
#include "browser/browsersettings.h"
#include "browser/homepage.h"
#include "browser/settings/settingsfiles.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// apply() also compares against this key to tell whether the first value it saved was the home
// page.
const QString HomePageKey = QStringLiteral("HomePage");
const QString DownloadFolderKey = QStringLiteral("DownloadFolder");

// The label starts explicitly hidden, so showing the dialog does not reveal it; setNote() or
// load() does that when there is something to say. It has no parent until a layout takes it in.
QLabel *noteLabel(const QString &objectName, const QString &colour)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    label->hide();
    return label;
}

// Relative luminance of an sRGB colour, from 0 for black to 1 for white. Each channel is made
// linear before weighting, because the stored values are not proportional to light.
double luminance(const QColor &colour)
{
    auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

// Contrast ratio of two colours, in either order: 1 for equal ones, 21 for black and white (1.05 /
// 0.05). The added 0.05 also keeps the divisor above zero when one is black.
double contrast(const QColor &a, const QColor &b)
{
    const double one = luminance(a);
    const double other = luminance(b);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// A note that says why a row is greyed is quieter than the text around it,
// but readable: the grey halfway between the text and the window, darkened
// (or lightened, on a dark desktop) until it stands at 4.5:1 to the window.
QColor noteColour(const QPalette &palette)
{
    const QColor text = palette.color(QPalette::WindowText);
    const QColor window = palette.color(QPalette::Window);
    QColor colour;
    // share is the text colour's percentage in the mix. With black text on white, 50 gives a mid
    // grey at about 3.98:1, which is too faint, and 55 gives about 4.76:1 and ends the loop. If no
    // step reaches 4.5, the last one, 100, leaves the plain text colour.
    for (int share = 50; share <= 100; share += 5) {
        colour =
            QColor::fromRgbF(float((text.redF() * share + window.redF() * (100 - share)) / 100),
                             float((text.greenF() * share + window.greenF() * (100 - share)) / 100),
                             float((text.blueF() * share + window.blueF() * (100 - share)) / 100));
        if (contrast(colour, window) >= 4.5)
            break;
    }
    return colour;
}

// The text is set here once, so load() only has to show or hide the label. The colour is taken
// from the application palette at this moment, which needs a running QApplication.
QLabel *fixedLabel(const QString &objectName, const QString &text)
{
    QLabel *label = noteLabel(objectName, noteColour(QApplication::palette()).name(QColor::HexRgb));
    label->setText(text);
    return label;
}

// An empty text hides the label as well, so a row without a problem leaves no gap in the layout.
void setNote(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

} // namespace

// The widgets are created without a parent; adding them to the layouts below makes the dialog
// their owner. The two choosers start as the standard file dialogs and can be replaced through the
// setters.
OptionsDialog::OptionsDialog(QWidget *parent)
    : QDialog(parent)
    , m_fileProblem(noteLabel(QStringLiteral("fileProblem"), QStringLiteral("#b00000")))
    , m_homePage(new QLineEdit)
    , m_startPage(new QPushButton(QStringLiteral("使用起始页")))
    , m_chooseHomeFile(new QPushButton(QStringLiteral("选择文件…")))
    , m_homeProblem(noteLabel(QStringLiteral("homePageProblem"), QStringLiteral("#b00000")))
    , m_homeFixed(fixedLabel(QStringLiteral("homePageFixed"), QStringLiteral("由系统管理员设置")))
    , m_downloadFolder(new QLineEdit)
    , m_browse(new QPushButton(QStringLiteral("浏览…")))
    , m_downloadProblem(
          noteLabel(QStringLiteral("downloadFolderProblem"), QStringLiteral("#b00000")))
    , m_downloadFixed(
          fixedLabel(QStringLiteral("downloadFolderFixed"), QStringLiteral("系统管理员已禁止下载")))
    , m_deleteData(new QPushButton(QStringLiteral("删除浏览数据…")))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel
                                     | QDialogButtonBox::Apply))
    , m_chooseFile([](QWidget *parent, const QString &start) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("选择主页文件"), start,
                                            QStringLiteral("网页 (*.html *.htm);;所有文件 (*)"));
    })
    , m_chooseFolder([](QWidget *parent, const QString &start) {
        return QFileDialog::getExistingDirectory(parent, QStringLiteral("选择下载文件夹"), start);
    })
{
    setWindowTitle(title());
    setObjectName(QStringLiteral("OptionsDialog"));
    m_homePage->setObjectName(QStringLiteral("homePage"));
    m_homePage->setPlaceholderText(QStringLiteral("网址或本地文件；留空则使用内置起始页"));
    m_startPage->setObjectName(QStringLiteral("useStartPage"));
    m_chooseHomeFile->setObjectName(QStringLiteral("chooseHomeFile"));
    m_downloadFolder->setObjectName(QStringLiteral("downloadFolder"));
    m_downloadFolder->setPlaceholderText(BrowserSettings::defaultDownloadFolder());
    m_browse->setObjectName(QStringLiteral("browseDownloadFolder"));
    m_deleteData->setObjectName(QStringLiteral("deleteBrowsingData"));
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    m_buttons->button(QDialogButtonBox::Apply)->setText(QStringLiteral("应用"));

    auto *home = new QGroupBox(QStringLiteral("主页"));
    auto *homeLayout = new QVBoxLayout(home);
    homeLayout->addWidget(new QLabel(QStringLiteral("单击“主页”按钮时打开的网址或本地文件：")));
    homeLayout->addWidget(m_homePage);
    auto *homeButtons = new QHBoxLayout;
    homeButtons->addWidget(m_startPage);
    homeButtons->addWidget(m_chooseHomeFile);
    homeButtons->addStretch();
    homeLayout->addLayout(homeButtons);
    homeLayout->addWidget(m_homeProblem);
    homeLayout->addWidget(m_homeFixed);

    auto *downloads = new QGroupBox(QStringLiteral("下载"));
    auto *downloadLayout = new QVBoxLayout(downloads);
    downloadLayout->addWidget(new QLabel(QStringLiteral("下载的文件默认保存到：")));
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_downloadFolder, 1);
    folderRow->addWidget(m_browse);
    downloadLayout->addLayout(folderRow);
    downloadLayout->addWidget(m_downloadProblem);
    downloadLayout->addWidget(m_downloadFixed);

    auto *data = new QGroupBox(QStringLiteral("浏览数据"));
    auto *dataLayout = new QHBoxLayout(data);
    auto *dataText = new QLabel(QStringLiteral("Cookie、缓存和网站存储的数据。"));
    dataText->setWordWrap(true);
    dataLayout->addWidget(dataText, 1);
    dataLayout->addWidget(m_deleteData);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_fileProblem);
    layout->addWidget(home);
    layout->addWidget(downloads);
    layout->addWidget(data);
    layout->addStretch();
    layout->addWidget(m_buttons);
    setMinimumWidth(520);

    // The keyboard goes through the page from top to bottom.
    QWidget *order[] = {m_homePage,
                        m_startPage,
                        m_chooseHomeFile,
                        m_downloadFolder,
                        m_browse,
                        m_deleteData,
                        m_buttons->button(QDialogButtonBox::Ok),
                        m_buttons->button(QDialogButtonBox::Cancel),
                        m_buttons->button(QDialogButtonBox::Apply)};
    // Links neighbours in pairs, so nine widgets take eight calls. This has to follow the layouts,
    // since setTabOrder() needs both widgets in the same window.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // textChanged also fires when the program sets a text, so a chosen file or folder is checked
    // just like typed input.
    connect(m_homePage, &QLineEdit::textChanged, this, &OptionsDialog::showProblems);
    connect(m_downloadFolder, &QLineEdit::textChanged, this, &OptionsDialog::showProblems);
    connect(m_startPage, &QPushButton::clicked, m_homePage, &QLineEdit::clear);
    // The dialog opens in the folder of the current file: "/home/a/start.html" starts it in
    // "/home/a". A web address or an empty field is no absolute path and gives no starting folder.
    connect(m_chooseHomeFile, &QPushButton::clicked, this, [this] {
        const QString current = m_homePage->text().trimmed();
        const QString file = m_chooseFile(
            this, QDir::isAbsolutePath(current) ? QFileInfo(current).path() : QString());
        // An empty result means the choice was cancelled, and the field keeps its text.
        if (!file.isEmpty())
            m_homePage->setText(file);
    });
    connect(m_browse, &QPushButton::clicked, this, [this] {
        const QString folder = m_chooseFolder(this, BrowserSettings::downloadFolder());
        if (!folder.isEmpty())
            m_downloadFolder->setText(folder);
    });
    connect(m_deleteData, &QPushButton::clicked, this, &OptionsDialog::deleteBrowsingData);
    // OK closes the dialog only when apply() succeeds; otherwise it stays open with the text still
    // there to correct.
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (apply())
            accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The Apply button triggers neither accepted nor rejected, so it needs a connection of its
    // own.
    connect(m_buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &OptionsDialog::apply);

    // Comes last because it sets widgets and relies on the connections made above.
    load();
}

QString OptionsDialog::title()
{
    return QStringLiteral("Quorvil浏览器 选项");
}

// The m_saved texts must equal what the fields show, since apply() takes any difference for a
// user's change.
void OptionsDialog::load()
{
    const BrowserPolicy policy = BrowserPolicy::read();
    const HomePage page = HomePage::fromSettings();
    // When the problem lies with the settings file, the field shows empty instead of a value, and
    // stays unsaved unless the user types something.
    m_savedHomePage = page.isFileProblem() ? QString() : page.value();
    m_savedDownloadFolder = BrowserSettings::value(DownloadFolderKey).value_or(QString());
    m_homePage->setText(m_savedHomePage);
    m_downloadFolder->setText(m_savedDownloadFolder);

    const bool homeFixed = policy.isHomePageLocked();
    // Disabling does more than grey the row: showProblems() and apply() read the enabled state to
    // leave a fixed value alone.
    for (QWidget *widget : {static_cast<QWidget *>(m_homePage), static_cast<QWidget *>(m_startPage),
                            static_cast<QWidget *>(m_chooseHomeFile)})
        widget->setEnabled(!homeFixed);
    m_homeFixed->setVisible(homeFixed);
    const bool downloadFixed = !policy.allowsDownloads();
    m_downloadFolder->setEnabled(!downloadFixed);
    m_browse->setEnabled(!downloadFixed);
    m_downloadFixed->setVisible(downloadFixed);
    // Called explicitly because setText() sends no signal when the text stays the same, and
    // because the enabled states were set only after the texts.
    showProblems();
}

// Runs at each change of a text, so it reports through the notes and never opens a message box.
// The settings file is checked anew each time.
void OptionsDialog::showProblems()
{
    const SettingsWriter::Result state = SettingsWriter(SettingsFiles::user()).check();
    setNote(m_fileProblem, state.message);
    // A disabled field gets an empty note, as the user could not correct the value anyway.
    setNote(m_homeProblem,
            m_homePage->isEnabled() ? HomePage::fromValue(m_homePage->text()).problem()
                                    : QString());
    setNote(m_downloadProblem,
            m_downloadFolder->isEnabled()
                ? BrowserSettings::downloadFolderProblem(m_downloadFolder->text())
                : QString());
}

// Both fields are checked before anything is written, so an unusable download folder also holds
// back a changed home page.
bool OptionsDialog::apply()
{
    SettingsWriter::Values values;
    if (m_homePage->isEnabled() && m_homePage->text() != m_savedHomePage) {
        const HomePage page = HomePage::fromValue(m_homePage->text());
        if (!page.isUsable()) {
            MsgBox::show(
                QStringLiteral("无法打开主页。设置 HomePage 的值不是可用的主页地址：\n%1\n%2")
                    .arg(m_homePage->text(), page.problem()),
                MsgBox::OkOnly | MsgBox::Exclamation, title());
            m_homePage->setFocus();
            return false;
        }
        // What is stored, and then shown, is the address the browser loads.
        values.append({HomePageKey, page.storedValue()});
    }
    if (m_downloadFolder->isEnabled() && m_downloadFolder->text() != m_savedDownloadFolder) {
        const QString problem = BrowserSettings::downloadFolderProblem(m_downloadFolder->text());
        if (!problem.isEmpty()) {
            MsgBox::show(
                QStringLiteral("下载文件夹不可用：\n%1\n%2").arg(m_downloadFolder->text(), problem),
                MsgBox::OkOnly | MsgBox::Exclamation, title());
            m_downloadFolder->setFocus();
            return false;
        }
        values.append({DownloadFolderKey, m_downloadFolder->text()});
    }
    // With nothing changed the file is not touched, and true lets OK close the dialog.
    if (values.isEmpty())
        return true;

    const SettingsWriter writer(SettingsFiles::user());
    SettingsWriter::Result result = writer.save(values);
    // The first save does not replace the file on its own but returns here with a question. No is
    // the default button, and declining leaves both the dialog and the saved state as they were.
    if (result.outcome == SettingsWriter::Outcome::NeedsConfirmation) {
        if (MsgBox::show(result.message + QStringLiteral("\n\n要替换它吗？"),
                         MsgBox::YesNo | MsgBox::Exclamation | MsgBox::DefaultButton2, title())
            != MsgBox::Yes)
            return false;
        result = writer.save(values, true);
    }
    // Covers the second attempt as well. The m_saved texts are not updated on failure, so the next
    // Apply tries the same changes again.
    if (result.outcome != SettingsWriter::Outcome::Saved) {
        MsgBox::show(result.message, MsgBox::OkOnly | MsgBox::Critical, title());
        return false;
    }
    // The home page is appended before the folder, so if it was saved it is the first entry. The
    // field then takes the stored form, which may differ from what was typed.
    if (!values.isEmpty() && values.first().first == HomePageKey)
        m_homePage->setText(values.first().second);
    // Taken after the field has its stored form, so pressing Apply again finds no change.
    m_savedHomePage = m_homePage->text();
    m_savedDownloadFolder = m_downloadFolder->text();
    // Saving may have changed the state of the settings file without any text changing, so the
    // notes are refreshed here.
    showProblems();
    return true;
}

// No is the default button, so a stray Enter deletes nothing.
void OptionsDialog::deleteBrowsingData()
{
    if (MsgBox::show(QStringLiteral("要删除 Quorvil浏览器的全部浏览数据吗？\n\n"
                                    "Cookie、缓存和网站存储的数据都将删除，"
                                    "已登录的网站需要重新登录。"),
                     MsgBox::YesNo | MsgBox::Question | MsgBox::DefaultButton2, title())
        != MsgBox::Yes)
        return;
    // The result carries a message for success and failure alike; only the icon depends on whether
    // the data was removed.
    const BrowsingData::Result result = BrowsingData::remove();
    MsgBox::show(result.message,
                 MsgBox::OkOnly | (result.removed ? MsgBox::Information : MsgBox::Exclamation),
                 title());
}
