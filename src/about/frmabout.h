#pragma once

#include "app/form.h"

// The About window: the application title and version, and the operations
// that find and start the system information tool.
class FrmAbout : public Form
{
    Q_OBJECT

public:
    FrmAbout();

    void Load() override;
    void cmdOK_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_centred = false;
};
