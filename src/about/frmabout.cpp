#include "frmabout.h"

#include "app/accessibility.h"
#include "app/appidentity.h"
#include "app/errorguard.h"
#include "app/formbuilder.h"
#include "app/twips.h"
#include "controls/clicklabel.h"
#include "frmaboutlayout.h"
#include "sysinfo/sysinfolauncher.h"

FrmAbout::FrmAbout()
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于我的应用程序"));
    // A fixed dialog of its own: no minimise or maximise, no taskbar entry,
    // not owned by the main window.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setBackground(Qt::black);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setFixedSize(Twips::size(FrmAboutLayout::clientWidth, FrmAboutLayout::clientHeight));
    FormBuilder::build(this, FrmAboutLayout::rows());
    centreWhenFirstShown();

    connect(control<ClickLabel>(QStringLiteral("cmdOK")), &ClickLabel::clicked, this, [this] {
        ErrorGuard::runHandler(QStringLiteral("cmdOK_Click"), [this] { cmdOK_Click(); });
    });
    Accessibility::describeControls(this);
}

void FrmAbout::Load()
{
    setWindowTitle(QStringLiteral("关于 ") + AppIdentity::title());
    control<QLabel>(QStringLiteral("lblVersion"))
        ->setText(QStringLiteral("版本 %1.%2.%3")
                      .arg(AppIdentity::major())
                      .arg(AppIdentity::minor())
                      .arg(AppIdentity::revision()));
    control<QLabel>(QStringLiteral("lblTitle"))->setText(AppIdentity::title());
}

void FrmAbout::cmdOK_Click()
{
    Unload();
}

FrmAbout::~FrmAbout() = default;

SysInfoLauncher &FrmAbout::sysInfo()
{
    if (!m_sysInfo)
        m_sysInfo = std::make_unique<SysInfoLauncher>();
    return *m_sysInfo;
}

bool FrmAbout::GetKeyValue(quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                           QString &KeyVal)
{
    return sysInfo().GetKeyValue(KeyRoot, KeyName, SubKeyRef, KeyVal);
}

void FrmAbout::StartSysInfo()
{
    sysInfo().StartSysInfo();
}
