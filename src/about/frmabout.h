#pragma once

#include "core/form.h"
#include "frmaboutcontrols.h"

#include <memory>

class SysInfoLauncher;

// The About window: the application title and version, and the operations
// that find and start the system information tool.
class FrmAbout : public Form
{
    Q_OBJECT

public:
    FrmAbout();
    ~FrmAbout() override;

    void Load() override;
    void cmdOK_Click();

    // Nothing on screen leads to these two; they are the window's public
    // operations for whoever wants the system information tool.
    bool GetKeyValue(quint32 KeyRoot, const QString &KeyName, const QString &SubKeyRef,
                     QString &KeyVal);
    void StartSysInfo();

private:
    SysInfoLauncher &sysInfo();

    std::unique_ptr<SysInfoLauncher> m_sysInfo;
};
