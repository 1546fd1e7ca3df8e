/*
 * Builds the About window from its layout table and fills in the program's title and version when
 * it loads. The constructor sets design-time values; Load() then overwrites the caption, title and
 * version texts. Requests about the system information tool pass through to one launcher, which is
 * made at the first of them.
 */
#include "frmabout.h"

#include "controls/clicklabel.h"
#include "core/appidentity.h"
#include "core/twips.h"
#include "forms/accessibility.h"
#include "forms/errorguard.h"
#include "forms/formbuilder.h"
#include "frmaboutlayout.h"
#include "sysinfo/sysinfolauncher.h"

#include <QLabel>

namespace {

const Accessibility::ControlText accessibleTexts[] = {
    {FrmAboutControls::cmdOK, "确定", "关闭关于窗口"},
    {FrmAboutControls::picIcon, "应用程序图标", "关于窗口中的应用程序图标"},
};

} // namespace

FrmAbout::FrmAbout()
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于我的应用程序"));
    // A fixed dialog of its own: no minimise or maximise, no taskbar entry,
    // not owned by the main window.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setBackground(Qt::black);
    // Read after setBackground(), which writes the palette too: putting back a copy taken earlier
    // would lose the black background.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setFixedSize(Twips::size(FrmAboutLayout::clientWidth, FrmAboutLayout::clientHeight));
    FormBuilder::build(this, FrmAboutLayout::rows());
    setPlacement(Placement::Centred);

    // The OK label and the described controls exist only once build() has run, so these two calls
    // come after it.
    ErrorGuard::connectClick(this, FrmAboutControls::cmdOK, &FrmAbout::cmdOK_Click);
    Accessibility::describeControls(*this, accessibleTexts);
}

void FrmAbout::Load()
{
    setWindowTitle(QStringLiteral("关于 ") + AppIdentity::title());
    control(FrmAboutControls::lblVersion)
        ->setText(QStringLiteral("版本 %1.%2.%3")
                      .arg(AppIdentity::major())
                      .arg(AppIdentity::minor())
                      .arg(AppIdentity::revision()));
    control(FrmAboutControls::lblTitle)->setText(AppIdentity::title());
}

void FrmAbout::cmdOK_Click()
{
    Unload();
}

// Defaulted here, where SysInfoLauncher is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
FrmAbout::~FrmAbout() = default;

SysInfoLauncher &FrmAbout::sysInfo()
{
    // Both public operations share this launcher, which then lives as long as the window.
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
